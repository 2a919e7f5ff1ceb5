#pragma once
// The working papers of this asset type, as the shared opening and closing of its generator
// read them (library/papers/asset_papers.h).

#include "library/machinery/parameter_sheet.h"
#include "library/machinery/row_pass.h"
#include "library/machinery/texts.h"
#include "library/papers/asset_papers.h"

namespace machinery {

inline const papers::AssetPapers kWorkingPapers{
    kTypeCode,
    kParameterSheet,
    layout::kMachineryPaper,
    kCountCell,
    kSummaryCell,
    kBatchesCell,
    runRowPass,
    kSelectionPass,
    {texts::kNeedsParameterSheet,
     texts::kJumpToGenerate,
     texts::kNoPapers,
     texts::kNoPapersTitle,
     {texts::kCheckFirst, papers::LF, papers::LF, texts::kOkToGeneratePapers, papers::LF},
     texts::kPapersSummaryTitle,
     {texts::kManyPapers1, texts::kManyPapers2, texts::kManyPapers3, texts::kOkToGeneratePapers,
      texts::kManyPapersTitle},
     texts::kPapersUnit},
};

}  // namespace machinery

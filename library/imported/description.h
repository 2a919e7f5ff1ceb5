#pragma once
// The working papers of this asset type, as the shared opening and closing of its generator
// read them (library/papers/asset_papers.h).

#include "library/imported/parameter_sheet.h"
#include "library/imported/row_pass.h"
#include "library/imported/texts.h"
#include "library/papers/asset_papers.h"

namespace imported {

inline const papers::AssetPapers kWorkingPapers{
    kTypeCode,
    kParameterSheet,
    kPage,
    kCountCell,
    kSummaryCell,
    kBatchesCell,
    runRowPass,
    kSelectionPass,
    {texts::kNeedsParameterSheet,
     texts::kJumpToGenerate,
     texts::kNoPapers,
     texts::kNoPapersTitle,
     {texts::kAllEntered, papers::LF},
     texts::kPapersSummaryTitle,
     {texts::kManyPapers1, texts::kManyPapers2, texts::kManyPapers3, texts::kOkToGenerate,
      texts::kManyPapersTitle},
     texts::kPapersUnit},
};

}  // namespace imported

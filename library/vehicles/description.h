#pragma once
// The working papers of this asset type, as the shared opening and closing of its generator
// read them (library/papers/asset_papers.h).

#include "library/papers/asset_papers.h"
#include "library/vehicles/parameter_sheet.h"
#include "library/vehicles/row_pass.h"
#include "library/vehicles/texts.h"

namespace vehicles {

inline const papers::AssetPapers kWorkingPapers{
    kTypeCode,
    kParameterSheet,
    layout::kVehiclePaper,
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
     {texts::kManyPapers1, texts::kManyPapers2, texts::kManyPapers3, texts::kOkToGeneratePapers,
      texts::kManyPapersTitle},
     texts::kPapersUnit},
};

}  // namespace vehicles

#pragma once
// One asset type's working papers as the shared opening and closing of its generator read them:
// where they come from (the parameter sheet, its cells, the page), what makes its rows current
// (the row pass), and what the person is told. Each type gives one (description.h in its
// folder); each generator keeps its own order of steps between the opening and the closing.

#include <array>
#include <string_view>

#include "library/core/outcome.h"
#include "library/host/application.h"
#include "library/host/variant.h"
#include "library/layout/pages.h"
#include "library/papers/batch_report.h"
#include "library/papers/confirmations.h"
#include "library/papers/message.h"
#include "library/papers/page_stack.h"
#include "library/papers/row_pass.h"

namespace papers {

struct PaperTexts {
  std::string_view needsParameterSheet;        // the command was started away from the parameter sheet
  std::string_view jumpToGenerate;             // and what happens next
  std::string_view nothingText, nothingTitle;  // the count cell says there is nothing to make
  // The first question: the parameter sheet's summary, two line feeds, then these parts.
  std::array<std::string_view, 5> afterSummary;
  std::string_view summaryTitle;
  ManyPagesQuestion many;  // the second question, above 500 papers
  std::string_view unit;   // what the closing report counts ("份设备底稿")
};

struct AssetPapers {
  std::string_view typeCode;
  std::string_view parameterSheet;
  const layout::PageLayout& page;
  std::string_view countCell, summaryCell, batchesCell;
  RowPassEnd (*rowPass)(host::Application& app);
  PassWords selectionPass;
  PaperTexts texts;
};

// A generator's opening: the batch opened on the parameter sheet (a foreign workbook refused),
// the count read into `count` (nothing to make refused), the questions asked (a Cancel ends the
// command), then the row pass run, which makes numbers, marks and formulas current, and noted.
core::Stop openGenerator(PageBatch& batch, const AssetPapers& type, host::Variant& count);

}  // namespace papers

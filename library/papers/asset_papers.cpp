/*
 * Runs the shared opening of an asset generator in a fixed order: open the batch on the parameter
 * sheet, check the count cell, read the summary and batch cells, ask, then run the row pass and
 * note it on the batch. Any stage's Stop ends the command; std::nullopt lets the generator go on.
 */
#include "library/papers/asset_papers.h"

namespace papers {

core::Stop openGenerator(PageBatch& batch, const AssetPapers& type, host::Variant& count) {
  const PaperTexts& texts = type.texts;
  if (auto refused = openBatch(batch, type.typeCode, texts.needsParameterSheet, texts.jumpToGenerate))
    return refused;
  if (auto nothing = somethingToMake(batch, type.countCell, count, texts.nothingText, texts.nothingTitle))
    return nothing;
  host::Variant summary, batches;
  batch.readParameter(type.summaryCell, summary);
  batch.readParameter(type.batchesCell, batches);
  const auto& after = texts.afterSummary;
  // The first question is the summary, two line feeds and the five afterSummary parts; a count
  // above 500 adds the second question with `batches`.
  if (auto cancelled = confirmBatch(
          count, batches,
          {compose({summary, LF, LF, after[0], after[1], after[2], after[3], after[4]}), texts.summaryTitle},
          texts.many))
    return cancelled;
  // A pass that stops leaves the rest as it was; the closing report names it.
  batch.noteRowPass(type.rowPass(batch.app), type.selectionPass);
  return std::nullopt;
}

}  // namespace papers

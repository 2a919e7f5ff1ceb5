/*
 * Asks the questions before a batch and reads its count. confirmBatch turns any Cancel into a
 * cancelled outcome naming the question; std::nullopt means every box shown got OK.
 */
#include "library/papers/confirmations.h"

#include "library/papers/message.h"
#include "platform/ui/prompter.h"

namespace papers {

bool confirmed(std::string_view text, std::string_view title) {
  return ui::messageBox(text, kConfirmationStyle, title) == ui::Answer::Ok;
}

core::Stop confirmBatch(const host::Variant& count, const host::Variant& batches, const Confirmation& first,
                        const ManyPagesQuestion& many) {
  if (!confirmed(first.text, first.title))
    return core::Outcome::cancelled("cancelled at the confirmation; nothing was made");
  const auto n = count.toNumber();
  // A count that is no number skips the second question; 500 asks once, 501 asks twice.
  if (n && *n > kSecondConfirmationAbove &&
      !confirmed(compose({many.beforeCount, count, many.beforeBatches, batches, many.afterBatches, LF, LF,
                          many.okLine, LF}),
                 many.title))
    return core::Outcome::cancelled(
        "cancelled at the second confirmation (more than 500 at once); nothing was made");
  return std::nullopt;
}

bool nothingToMake(const host::Variant& count) {
  const auto n = count.toNumber();
  // 0, -3 or a non-number all mean nothing to make.
  return !n || *n <= 0;
}

}  // namespace papers

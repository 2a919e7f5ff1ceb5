#pragma once
// The questions before a batch of papers is made: the first confirmation always, the second
// when more than 500 are to be made at once, both with OK and Cancel and Cancel as the default
// button; and the count cell that decides whether there is anything to make at all.

#include <string>
#include <string_view>

#include "library/core/outcome.h"
#include "library/host/variant.h"

namespace papers {

// OK and Cancel, question icon, Cancel the default button.
inline constexpr int kConfirmationStyle = 1 + 32 + 256;
// An information message with OK only.
inline constexpr int kInformationStyle = 0 + 64;
// A refusal or a warning with OK only.
inline constexpr int kExclamationStyle = 0 + 48;
// Question icon with the button code 11, which names no standard button set; the commands
// never read its answer.
inline constexpr int kQuestionStyle43 = 43;

// More papers than this at once ask a second time.
inline constexpr double kSecondConfirmationAbove = 500;

// True when the user pressed OK.
bool confirmed(std::string_view text, std::string_view title);

struct Confirmation {
  std::string text;
  std::string_view title;
};

// The second question, in parts: the count and the number of batches stand between the first
// three, then two line feeds, `okLine` and a line feed.
struct ManyPagesQuestion {
  std::string_view beforeCount;
  std::string_view beforeBatches;
  std::string_view afterBatches;
  std::string_view okLine;
  std::string_view title;
};

// Asks `first`, then, when `count` is above 500, `many` with the count and `batches`. Goes on
// when every box shown was answered with OK; a Cancel ends the command, naming the question.
core::Stop confirmBatch(const host::Variant& count, const host::Variant& batches, const Confirmation& first,
                        const ManyPagesQuestion& many);

// The count cell says there is nothing to make: 0 or less, or no number at all.
bool nothingToMake(const host::Variant& count);

}  // namespace papers

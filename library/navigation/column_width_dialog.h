#pragma once
// The column width dialog: the width of the active cell's column to edit; OK sets it on the
// selected columns, "适中(&M)" fits them to their contents, each with the active sheet
// unprotected for the change and fully protected again.

#include <string>
#include <string_view>

#include "library/core/outcome.h"
#include "library/navigation/dialog.h"

namespace navigation {

class ColumnWidthDialog final : public Dialog {
public:
  static constexpr std::string_view kCaption = "调整列宽";
  static constexpr std::string_view kPrompt = "请输入拟调整的列宽";
  static constexpr std::string_view kOkButton = "确定(&Y)";
  static constexpr std::string_view kFitButton = "适中(&M)";
  static constexpr std::string_view kCancelButton = "取消(&N)";

  // The text starts as the width of the active cell's column; empty when it cannot be read.
  ColumnWidthDialog();

  const std::string& text() const { return text_; }
  void setText(std::string text);

  // "确定(&Y)": a width the host refuses (not a number, outside 0 to 255) leaves the columns
  // as they were and is told; the sheet is fully protected again and the dialog unloads either
  // way.
  core::Outcome pressOk();
  // "适中(&M)".
  core::Outcome pressFit();
  // "取消(&N)".
  void pressCancel() { unload(); }

private:
  std::unique_ptr<DialogView> makeView(DialogViews& views) override { return views.columnWidth(*this); }

  std::string text_;
};

// The column width dialog open on this thread, or nullptr.
ColumnWidthDialog* openColumnWidthDialog();

// "sdlk": the workbook marker checked; on "首页" a notice that the page needs no widths; else
// the dialog shown (brought forward when it is open).
core::Outcome showColumnWidthDialog();
// "tiaozhengliekuan": as "sdlk", but a foreign workbook and "首页" end it without a word.
core::Outcome showColumnWidthDialogQuietly();

}  // namespace navigation

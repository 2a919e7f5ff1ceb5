#pragma once
// The print dialog: the papers now shown on the left, the papers to preview or print on the
// right, moved across with > >> < <<; each paper on the right is previewed in turn or printed
// once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/outcome.h"
#include "library/navigation/dialog.h"

namespace navigation {

class PrintDialog final : public Dialog {
public:
  static constexpr std::string_view kCaption = "打印";
  static constexpr std::string_view kOfferedLabel = "底稿表清单：";
  static constexpr std::string_view kToPrintLabel = "拟打印清单：";
  static constexpr std::string_view kPreviewButton = "预览";
  static constexpr std::string_view kPrintButton = "打印";
  static constexpr std::string_view kCancelButton = "取消";
  static constexpr std::string_view kMoveRightButton = ">";
  static constexpr std::string_view kMoveAllRightButton = ">>";
  static constexpr std::string_view kMoveLeftButton = "<";
  static constexpr std::string_view kMoveAllLeftButton = "<<";

  enum class List { Offered, ToPrint };  // List1 and List2

  // Reads the directory: every row from 6 to cs B3 whose mark cell is not empty offers its name,
  // an empty one included. A failing read of cs B3 reaches the caller.
  PrintDialog();

  const std::vector<std::string>& items(List list) const {
    return list == List::Offered ? offered_ : toPrint_;
  }
  std::optional<std::size_t> selected(List list) const {
    return list == List::Offered ? offeredSelected_ : toPrintSelected_;
  }
  void select(List list, std::size_t item);

  // ">" and ">>" need papers on the left; "<", "<<" and "打印" need papers on the right.
  bool canMoveRight() const { return !offered_.empty(); }
  bool canMoveLeft() const { return !toPrint_.empty(); }
  bool canPrint() const { return !toPrint_.empty(); }

  void pressMoveRight();     // ">"
  void pressMoveAllRight();  // ">>"
  void pressMoveLeft();      // "<"
  void pressMoveAllLeft();   // "<<"

  // "预览": the dialog hides, each paper on the right is previewed in turn (the next when the
  // previous preview is closed), the dialog shows again and "首页" is selected.
  core::Outcome pressPreview();
  // "打印": the dialog hides, each paper on the right is printed once, the dialog unloads.
  core::Outcome pressPrint();
  // "取消".
  void pressCancel() { unload(); }

private:
  std::unique_ptr<DialogView> makeView(DialogViews& views) override { return views.printDialog(*this); }
  static void moveOne(std::vector<std::string>& from, std::optional<std::size_t>& selected,
                      std::vector<std::string>& to);
  static void moveAll(std::vector<std::string>& from, std::optional<std::size_t>& selected,
                      std::vector<std::string>& to);

  std::vector<std::string> offered_;
  std::vector<std::string> toPrint_;
  std::optional<std::size_t> offeredSelected_;
  std::optional<std::size_t> toPrintSelected_;
};

// The print dialog open on this thread, or nullptr.
PrintDialog* openPrintDialog();

// "tddg": the workbook marker checked; with no paper shown (cs F5) a message and no dialog;
// otherwise the dialog shown (brought forward when it is open).
core::Outcome showPrintDialog();

}  // namespace navigation

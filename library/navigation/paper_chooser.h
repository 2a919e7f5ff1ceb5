#pragma once
// The paper chooser: every directory entry of "首页" with a tick for the papers now shown; OK
// shows the ticked papers, hides the others and rewrites the directory's marks and colours to
// match.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/core/outcome.h"
#include "library/navigation/dialog.h"

namespace navigation {

class PaperChooser final : public Dialog {
public:
  static constexpr std::string_view kCaption = "选择底稿表";
  static constexpr std::string_view kOkButton = "确定(&Y)";
  static constexpr std::string_view kAllButton = "全部(&A)";
  static constexpr std::string_view kCancelButton = "取消(&N)";

  struct Item {
    std::string name;
    bool ticked = false;
  };

  // Reads the directory into the list; a failing read ends the list there.
  PaperChooser();

  // Item i stands for directory row i + 6.
  const std::vector<Item>& items() const { return items_; }
  void setTicked(std::size_t item, bool ticked);

  // "全部(&A)": every item takes the opposite of the first item's tick.
  void pressAll();
  // "确定(&Y)": the directory and the papers follow the ticks; the dialog unloads.
  core::Outcome pressOk();
  // "取消(&N)": the dialog unloads; nothing changes.
  void pressCancel() { unload(); }

private:
  std::unique_ptr<DialogView> makeView(DialogViews& views) override { return views.paperChooser(*this); }

  std::vector<Item> items_;
};

// The chooser open on this thread, or nullptr.
PaperChooser* openPaperChooser();

// "qbxzdg": the workbook marker checked, the chooser shown (brought forward when it is open).
core::Outcome showPaperChooser();

}  // namespace navigation

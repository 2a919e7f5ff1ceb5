#pragma once
// The dialogs on the real template: views that record what the presenter asks of them, and the
// dialogs of the thread closed after every test, as a person closes what is left open.

#include <string>
#include <vector>

#include "library/navigation/navigation.h"
#include "tests/library/navigation/navigation_fixture.h"

namespace navigation_test {

// Every call a presenter makes on its view, as "选择底稿表 show", "打印 hide", ...
class RecordingViews final : public navigation::DialogViews {
public:
  std::vector<std::string> calls;

  std::unique_ptr<navigation::DialogView> paperChooser(navigation::PaperChooser&) override {
    return std::make_unique<View>(*this, navigation::PaperChooser::kCaption);
  }
  std::unique_ptr<navigation::DialogView> printDialog(navigation::PrintDialog&) override {
    return std::make_unique<View>(*this, navigation::PrintDialog::kCaption);
  }
  std::unique_ptr<navigation::DialogView> columnWidth(navigation::ColumnWidthDialog&) override {
    return std::make_unique<View>(*this, navigation::ColumnWidthDialog::kCaption);
  }

private:
  struct View final : navigation::DialogView {
    View(RecordingViews& views, std::string_view name) : owner(views), caption(name) {}
    void show() override { note("show"); }
    void hide() override { note("hide"); }
    void refresh() override { note("refresh"); }
    void unload() override { note("unload"); }
    void note(const char* what) { owner.calls.push_back(caption + " " + what); }
    RecordingViews& owner;
    std::string caption;
  };
};

class DialogTest : public NavigationTest {
protected:
  void SetUp() override {
    NavigationTest::SetUp();
    navigation::installDialogViews(&views_);
  }
  void TearDown() override {
    navigation::releaseDialogs();
    navigation::installDialogViews(nullptr);
    app().onPrint(nullptr);
  }

  // The directory rows of the template, first to last.
  static std::vector<int> directoryRows() {
    std::vector<int> rows;
    for (int row = 6; row <= 40; ++row) rows.push_back(row);
    return rows;
  }

  RecordingViews views_;
};

}  // namespace navigation_test

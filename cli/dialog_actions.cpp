#include "cli/dialog_actions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>

#include "cli/arguments.h"
#include "library/navigation/navigation.h"

namespace cli {

namespace {

using navigation::ColumnWidthDialog;
using navigation::PaperChooser;
using navigation::PrintDialog;
using List = PrintDialog::List;

std::string trimmed(std::string_view s) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && isSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && isSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "确定(&Y)" answers to "确定(&Y)", "确定", "Y" and "y".
bool namesButton(std::string_view caption, const std::string& given) {
  if (given == caption) return true;
  const auto open = caption.find("(&");
  if (open == std::string_view::npos) return false;
  if (given == caption.substr(0, open)) return true;
  const char letter = caption.size() > open + 2 ? caption[open + 2] : '\0';
  return given.size() == 1 && std::toupper(static_cast<unsigned char>(given[0])) == letter;
}

struct Button {
  std::string_view caption;
  std::function<bool()> enabled;
  std::function<core::Outcome()> press;
};

// A button that only changes the dialog's own state.
template <class Press>
std::function<core::Outcome()> inDialog(Press press) {
  return [press] {
    press();
    return core::Outcome::done();
  };
}

// The item `given` names among `items`: a position from 1, or the item's text.
std::size_t itemOf(const std::vector<std::string>& items, const DialogAction& action,
                   std::string_view where) {
  const std::string& given = action.argument;
  if (!given.empty() &&
      std::all_of(given.begin(), given.end(), [](unsigned char c) { return std::isdigit(c); }) &&
      given.size() < 6) {
    const std::size_t n = std::stoul(given);
    if (n >= 1 && n <= items.size()) return n - 1;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == given) return i;
  throw CommandFailed("run: --dialog \"" + action.written + "\": " + std::string(where) + " holds no item " +
                      inQuotes(given) + " (" + std::to_string(items.size()) + " items)");
}

core::Outcome pressButton(const std::vector<Button>& buttons, std::string_view caption,
                          const DialogAction& action) {
  for (const Button& b : buttons) {
    if (!namesButton(b.caption, action.argument)) continue;
    if (!b.enabled())
      throw CommandFailed("run: --dialog \"" + action.written + "\": the button " + inQuotes(b.caption) +
                          " of " + inQuotes(caption) + " is disabled");
    return b.press();
  }
  std::string names;
  for (const Button& b : buttons) names += (names.empty() ? "" : ", ") + inQuotes(b.caption);
  throw CommandFailed("run: --dialog \"" + action.written + "\": " + inQuotes(caption) + " has no button " +
                      inQuotes(action.argument) + " (it has " + names + ")");
}

[[noreturn]] void notHere(const DialogAction& action, std::string_view caption) {
  throw CommandFailed("run: --dialog \"" + action.written + "\": the dialog " + inQuotes(caption) +
                      " has nothing to " + action.verb);
}

std::vector<std::string> namesOf(const PaperChooser& chooser) {
  std::vector<std::string> names;
  for (const auto& item : chooser.items()) names.push_back(item.name);
  return names;
}

core::Outcome apply(PaperChooser& d, const DialogAction& a) {
  const auto always = [] { return true; };
  if (a.verb == "tick" || a.verb == "untick") d.setTicked(itemOf(namesOf(d), a, "List1"), a.verb == "tick");
  else if (a.verb == "press")
    return pressButton({{PaperChooser::kOkButton, always, [&] { return d.pressOk(); }},
                        {PaperChooser::kAllButton, always, inDialog([&] { d.pressAll(); })},
                        {PaperChooser::kCancelButton, always, inDialog([&] { d.pressCancel(); })}},
                       PaperChooser::kCaption, a);
  else if (a.verb == "close") d.close();
  else notHere(a, PaperChooser::kCaption);
  return core::Outcome::done();
}

core::Outcome apply(PrintDialog& d, const DialogAction& a) {
  const auto always = [] { return true; };
  if (a.verb == "select") {
    const List list = a.list == "List1" ? List::Offered : List::ToPrint;
    d.select(list, itemOf(d.items(list), a, a.list));
  } else if (a.verb == "press") {
    return pressButton(
        {{PrintDialog::kPreviewButton, always, [&] { return d.pressPreview(); }},
         {PrintDialog::kPrintButton, [&] { return d.canPrint(); }, [&] { return d.pressPrint(); }},
         {PrintDialog::kCancelButton, always, inDialog([&] { d.pressCancel(); })},
         {PrintDialog::kMoveRightButton, [&] { return d.canMoveRight(); },
          inDialog([&] { d.pressMoveRight(); })},
         {PrintDialog::kMoveAllRightButton, [&] { return d.canMoveRight(); },
          inDialog([&] { d.pressMoveAllRight(); })},
         {PrintDialog::kMoveLeftButton, [&] { return d.canMoveLeft(); },
          inDialog([&] { d.pressMoveLeft(); })},
         {PrintDialog::kMoveAllLeftButton, [&] { return d.canMoveLeft(); },
          inDialog([&] { d.pressMoveAllLeft(); })}},
        PrintDialog::kCaption, a);
  } else if (a.verb == "close") d.close();
  else notHere(a, PrintDialog::kCaption);
  return core::Outcome::done();
}

core::Outcome apply(ColumnWidthDialog& d, const DialogAction& a) {
  const auto always = [] { return true; };
  if (a.verb == "type") d.setText(a.argument);
  else if (a.verb == "press")
    return pressButton({{ColumnWidthDialog::kOkButton, always, [&] { return d.pressOk(); }},
                        {ColumnWidthDialog::kFitButton, always, [&] { return d.pressFit(); }},
                        {ColumnWidthDialog::kCancelButton, always, inDialog([&] { d.pressCancel(); })}},
                       ColumnWidthDialog::kCaption, a);
  else if (a.verb == "close") d.close();
  else notHere(a, ColumnWidthDialog::kCaption);
  return core::Outcome::done();
}

// ---- printing the dialogs

void printItems(std::ostream& out, std::string_view label, const std::vector<std::string>& items,
                std::optional<std::size_t> selected) {
  out << "  " << label << "\n";
  if (items.empty()) out << "    (empty)\n";
  for (std::size_t i = 0; i < items.size(); ++i)
    out << "    " << (selected == i ? "> " : "  ") << i + 1 << " " << items[i] << "\n";
}

class ConsoleView final : public navigation::DialogView {
public:
  ConsoleView(std::ostream& out, std::string_view caption, std::function<void(std::ostream&)> body)
      : out_(out), caption_(caption), body_(std::move(body)) {}
  void show() override {
    out_ << "dialog " << inQuotes(caption_) << " shown\n";
    body_(out_);
  }
  void hide() override { out_ << "dialog " << inQuotes(caption_) << " hidden\n"; }
  void refresh() override {}
  void unload() override { out_ << "dialog " << inQuotes(caption_) << " closed\n"; }

private:
  std::ostream& out_;
  std::string_view caption_;
  std::function<void(std::ostream&)> body_;
};

class ConsoleViews final : public navigation::DialogViews {
public:
  explicit ConsoleViews(std::ostream& out) : out_(out) {}

  std::unique_ptr<navigation::DialogView> paperChooser(PaperChooser& d) override {
    return std::make_unique<ConsoleView>(out_, PaperChooser::kCaption, [&d](std::ostream& out) {
      out << "  List1\n";
      if (d.items().empty()) out << "    (empty)\n";
      for (std::size_t i = 0; i < d.items().size(); ++i)
        out << "    [" << (d.items()[i].ticked ? "x" : " ") << "] " << i + 1 << " " << d.items()[i].name
            << "\n";
    });
  }
  std::unique_ptr<navigation::DialogView> printDialog(PrintDialog& d) override {
    return std::make_unique<ConsoleView>(out_, PrintDialog::kCaption, [&d](std::ostream& out) {
      printItems(out, "List1 " + std::string(PrintDialog::kOfferedLabel), d.items(List::Offered),
                 d.selected(List::Offered));
      printItems(out, "List2 " + std::string(PrintDialog::kToPrintLabel), d.items(List::ToPrint),
                 d.selected(List::ToPrint));
    });
  }
  std::unique_ptr<navigation::DialogView> columnWidth(ColumnWidthDialog& d) override {
    return std::make_unique<ConsoleView>(out_, ColumnWidthDialog::kCaption, [&d](std::ostream& out) {
      out << "  " << ColumnWidthDialog::kPrompt << "\n  Text1: " << d.text() << "\n";
    });
  }

private:
  std::ostream& out_;
};

}  // namespace

std::vector<DialogAction> parseDialogActions(const std::vector<std::string>& values) {
  std::vector<DialogAction> actions;
  for (const std::string& value : values) {
    std::size_t start = 0;
    while (start <= value.size()) {
      std::size_t end = value.find(';', start);
      if (end == std::string::npos) end = value.size();
      const std::string written = trimmed(std::string_view(value).substr(start, end - start));
      start = end + 1;
      if (written.empty()) continue;
      DialogAction a;
      a.written = written;
      const std::size_t space = written.find(' ');
      a.verb = written.substr(0, space);
      std::string rest = space == std::string::npos ? "" : trimmed(std::string_view(written).substr(space));
      if (a.verb == "select") {
        const std::size_t gap = rest.find(' ');
        a.list = rest.substr(0, gap);
        if (a.list != "List1" && a.list != "List2")
          throw UsageError("run: --dialog \"" + written + "\": select names List1 or List2, then the item");
        rest = gap == std::string::npos ? "" : trimmed(std::string_view(rest).substr(gap));
      }
      a.argument = rest;
      const bool needsArgument =
          a.verb == "tick" || a.verb == "untick" || a.verb == "select" || a.verb == "press";
      const bool known = needsArgument || a.verb == "type" || a.verb == "close";
      if (!known)
        throw UsageError("run: --dialog \"" + written +
                         "\": the actions are tick ITEM, untick ITEM, select List1|List2 ITEM, type TEXT, "
                         "press BUTTON and close");
      if (needsArgument && a.argument.empty())
        throw UsageError("run: --dialog \"" + written + "\": " + a.verb + " needs what it acts on");
      if (a.verb == "close" && !a.argument.empty())
        throw UsageError("run: --dialog \"" + written + "\": close takes nothing after it");
      actions.push_back(std::move(a));
    }
  }
  return actions;
}

std::unique_ptr<navigation::DialogViews> consoleDialogViews(std::ostream& out) {
  return std::make_unique<ConsoleViews>(out);
}

core::Outcome driveOpenDialog(const std::vector<DialogAction>& actions, const std::string& method,
                              std::ostream& out) {
  // A command opens at most one dialog; it is the one to drive.
  PaperChooser* chooser = navigation::openPaperChooser();
  PrintDialog* print = navigation::openPrintDialog();
  ColumnWidthDialog* width = navigation::openColumnWidthDialog();
  navigation::Dialog* dialog = chooser ? static_cast<navigation::Dialog*>(chooser)
                               : print ? static_cast<navigation::Dialog*>(print)
                                       : static_cast<navigation::Dialog*>(width);
  if (!dialog) {
    if (!actions.empty()) throw CommandFailed("run: --dialog given, but " + method + " opened no dialog");
    return core::Outcome::done();
  }
  // The first button whose work fell short decides how the dialog's work ended.
  core::Outcome ended = core::Outcome::done();
  for (const DialogAction& a : actions) {
    if (!dialog->isOpen())
      throw CommandFailed("run: --dialog \"" + a.written + "\": the dialog is closed already");
    out << "action: " << a.written << "\n";
    core::Outcome pressed = chooser ? apply(*chooser, a) : print ? apply(*print, a) : apply(*width, a);
    if (ended == core::Ending::Done) ended = std::move(pressed);
  }
  if (dialog->isOpen()) {
    out << "dialog left open: closed as with its close box\n";
    dialog->close();
  }
  return ended;
}

}  // namespace cli

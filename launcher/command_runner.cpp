#include "launcher/command_runner.h"

#include "launcher/registration.h"
#include "library/commands/class1.h"
#include "library/core/prologue.h"
#include "library/host/attach.h"
#include "library/host/embedded/embedded_host.h"
#include "library/host/embedded/workbook_file.h"
#include "library/host/error.h"
#include "library/host/selection/selection.h"
#include "platform/com/create_object.h"
#include "platform/com/error_info.h"
#include "platform/ui/prompter.h"

namespace launcher {

namespace {

constexpr int kFailureStyle = ui::style::kExclamation + ui::style::kOkOnly;
constexpr std::string_view kFailureTitle = "提示";

void tell(const std::string& text) { ui::messageBox(text, kFailureStyle, kFailureTitle); }

std::string quoted(std::string_view what) { return "“" + std::string(what) + "”"; }

// Ends the flag however the command ends.
struct Busy {
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  bool& flag_;
};

}  // namespace

CommandRunner::CommandRunner(Registration* registration) : registration_(registration) {}

void CommandRunner::openWorkbook(const std::filesystem::path& file) {
  auto lock = host::embedded::lockWorkbookFile(file);
  book_ = &host::embedded::openWorkbookFile(file);
  lock_ = std::move(lock);
  file_ = book_->path();
  tellWarnings(host::embedded::processApplication().openWarnings(), "打开时");
}

// What the file held that the workbook in memory does not is never lost in silence.
void CommandRunner::tellWarnings(const std::vector<std::string>& lines, std::string_view when) {
  if (lines.empty()) return;
  std::string text = "工作簿文件" + std::string(when) + "有未能保留的内容：\n";
  for (const std::string& line : lines) text += "\n" + line;
  tell(text);
}

bool CommandRunner::call(int position, std::string_view what) {
  if (busy_) return false;
  Busy busy(busy_);
  if (registration_) registration_->waitUntilDone();

  com::ObjectRef object;
  try {
    object = com::createObject(commands::kProgId);
  } catch (const std::exception& e) {
    tell(quoted(what) + "无法执行：命令库未能创建对象 papergen.Class1。\n\n" + e.what());
    return false;
  }
  const com::Status status = com::callByPosition(object.get(), position);
  object.reset();
  if (!handBackToHost(what)) return false;
  const auto info = com::takeErrorInfo();
  const std::string why = info ? info->description : com::statusText(status);
  const core::Outcome outcome = commands::outcomeOfCall(status, why);
  if (outcome == core::Ending::NotBuilt) {
    tell(quoted(what) + "暂不可用：此版本尚未包含这项功能。\n\n" + why);
    return false;
  }
  // A failure that reached the object from a command without a trap of its own: no box of the
  // command told it.
  if (status == com::kFail)
    tell(quoted(what) + "未能完成：\n\n" + why +
         (file_ ? "\n\n工作簿文件保持命令之前的样子。" : "\n\n命令在此之前写入的内容仍在电子表格中。"));
  else if (outcome == core::Ending::Unfinished && file_ && book_ && !book_->saved())
    tell(quoted(what) + "没有全部完成（见上一个提示），工作簿文件保持命令之前的样子。");
  return settle(outcome);
}

// The one place the launcher decides from how a command ended: the work is kept (the file
// saved) only when everything asked for was made; otherwise the file is read again, so the next
// command starts from what is on disk. An office keeps what was written, as a person's work.
bool CommandRunner::settle(const core::Outcome& outcome) {
  keepFileInStep(outcome.madeAll());
  return outcome.madeAll();
}

void CommandRunner::hotKey(int position) {
  if (busy_) return;
  bool system = false;
  {
    Busy busy(busy_);
    try {
      system = core::isSystemWorkbook(host::attach());
    } catch (const host::Error&) {
      system = false;  // no host to attach to: no system workbook either
    }
    if (!system)
      ui::messageBox(core::kRefusalText, ui::style::kExclamation + ui::style::kOkOnly, core::kRefusalTitle);
  }
  if (system) call(position, "Ctrl+D");
  else handBackToHost("Ctrl+D");
}

void CommandRunner::afterDialogWork(std::string_view what, const core::Outcome& outcome) {
  if (!handBackToHost(what)) return;
  static_cast<void>(settle(outcome));
}

// A host over a pipe keeps writes and what it read until it is let go of. Letting go after
// every command shows the work in the office at once, and the next command reads what the
// person changed there in between. The embedded host holds nothing back.
bool CommandRunner::handBackToHost(std::string_view what) {
  try {
    host::detach();
    return true;
  } catch (const std::exception& e) {
    tell(quoted(what) + "的结果未能全部交给电子表格：\n\n" + std::string(e.what()));
    return false;
  }
}

void CommandRunner::keepFileInStep(bool succeeded) {
  if (!book_) return;
  try {
    if (succeeded) {
      if (!host::embedded::saveIfChanged(*book_)) return;
      // Told once: the same lines come back with every later save of the same workbook.
      const auto& lines = host::embedded::processApplication().saveWarnings();
      if (lines != lastSaveWarnings_) tellWarnings(lines, "保存时");
      lastSaveWarnings_ = lines;
      return;
    }
    if (book_->saved()) return;
    book_->close();
    book_ = nullptr;
    book_ = &host::embedded::openWorkbookFile(*file_);
  } catch (const host::Error& e) {
    tell("工作簿文件未能保存或重新打开：\n\n" + std::string(e.what()));
  }
}

}  // namespace launcher

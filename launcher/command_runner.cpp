#include "launcher/command_runner.h"

#include <unistd.h>

#include "launcher/registration.h"
#include "library/commands/class1.h"
#include "library/commands/method_table.h"
#include "library/core/prologue.h"
#include "library/core/protection_password.h"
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

namespace {

bool onOffice() { return host::hostName() == "office"; }

const std::string kNoWorkbookInOffice =
    "LibreOffice Calc 中没有打开的电子表格。\n\n请先在 Calc 中打开评估工作簿（或用“新建项目”新建一个），"
    "再使用本工具栏；本工具栏总是作用于 Calc 当前的工作簿。";
const std::string kOfficeGone =
    "LibreOffice Calc 在命令执行过程中关闭了，或与本工具栏的连接断开了。\n\n"
    "命令已写入的内容只在 Calc 中；Calc 关闭时若没有保存，这些内容已经丢失。"
    "请在 Calc 中重新打开工作簿，确认其中的内容后再执行。";

}  // namespace

void CommandRunner::openWorkbook(const std::filesystem::path& file) {
  auto lock = host::embedded::lockWorkbookFile(file);
  host::Workbook& book = host::embedded::openWorkbookFile(file);
  // The commands unprotect with the password papergen is set to use: under another, every such
  // step would fail on its own, so the workbook is refused once, here.
  const engine::WorkbookProtection& p = host::embedded::processApplication().model(book).protection();
  if ((p.structure || p.windows) && !engine::verifyPassword(p.password, core::protectionPassword())) {
    book.close();
    throw host::Error(
        host::Refusal::WrongPassword, {},
        file.string() + " is protected with another password than PAPERGEN_PROTECTION_PASSWORD");
  }
  book_ = &book;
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

bool CommandRunner::openEmbeddedWorkbook(const std::filesystem::path& file) {
  try {
    openWorkbook(file);
    return true;
  } catch (const host::Error& e) {
    // The reasons, as a person can act on them; the file is left as it was.
    std::error_code ec;
    std::string why = "文件无法读取，或不是评估工作簿";
    if (e.kind() == host::Refusal::WrongPassword)
      why =
          "它的保护密码与本系统设定的密码不同，请把环境变量 PAPERGEN_PROTECTION_PASSWORD 设为该工作簿的密码";
    else if (!std::filesystem::is_regular_file(file, ec)) why = "没有这个文件";
    else if (std::filesystem::exists(engine::xlsx::WorkbookLock::lockFileOf(file), ec))
      why = "它正在另一个程序（例如电子表格）中打开，请先在那里关闭它";
    else if (::access(file.c_str(), W_OK) != 0) why = "文件是只读的";
    tell("无法打开工作簿“" + file.string() + "”：" + why + "。文件保持原样。");
    return false;
  }
}

std::optional<std::string> CommandRunner::openInOffice(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    tell("无法在 LibreOffice Calc 中打开“" + file.string() + "”：没有这个文件。");
    return std::nullopt;
  }
  std::string name;
  bool loaded = false;
  try {
    host::Application& app = host::attach();
    const std::size_t before = app.workbookCount();
    name = app.open(file).name();
    loaded = app.workbookCount() > before;
    host::keepStartedOfficeRunning();
  } catch (const host::Error& e) {
    tell("无法在 LibreOffice Calc 中打开“" + file.string() + "”：" + host::refusalText(e) + "。");
    handBackToHost("打开工作簿");
    return std::nullopt;
  }
  opened_ = file;
  if (!handBackToHost("打开工作簿") || !loaded) return std::nullopt;
  return name;
}

std::string CommandRunner::whereCommandsWork() const {
  if (onOffice())
    return "命令作用于 LibreOffice Calc 当前的工作簿" +
           (opened_ ? "（已打开 " + opened_->filename().string() + "）" : "");
  if (file_) return "命令作用于工作簿文件 " + file_->string() + "（内置表格引擎）";
  return "命令作用于内置表格引擎（尚未打开工作簿文件）";
}

// On the office host, a command that works on a workbook needs one open there. The check is the
// launcher's own, so even a silent command does not end in silence when there is none.
bool CommandRunner::officeHasWorkbook(int position, std::string_view what) {
  if (!onOffice()) return true;
  if (const commands::Method* m = commands::methodAt(position); m && commands::worksWithoutWorkbook(*m))
    return true;
  bool has = false;
  std::string failure;
  try {
    has = host::attach().hasActiveWorkbook();
  } catch (const host::Error& e) {
    failure = host::refusalText(e);
  }
  if (has) return true;
  // An office started only to find none open is not the person's: letting go of it stops it.
  static_cast<void>(handBackToHost(what));
  tell(quoted(what) + "无法执行：" +
       (failure.empty() ? kNoWorkbookInOffice : "无法连接或启动 LibreOffice Calc（" + failure + "）。"));
  return false;
}

bool CommandRunner::call(int position, std::string_view what) {
  if (busy_) return false;
  Busy busy(busy_);
  if (registration_) registration_->waitUntilDone();
  if (!officeHasWorkbook(position, what)) return false;

  com::ObjectRef object;
  try {
    object = com::createObject(commands::kProgId);
  } catch (const std::exception&) {
    tell(quoted(what) +
         "无法执行：命令库未能创建对象 papergen.Class1（命令库没有注册，或找不到它）。\n\n"
         "请关闭并重新启动本工具栏：每次启动都会重新注册命令库。");
    return false;
  }
  const com::Status status = com::callByPosition(object.get(), position);
  object.reset();
  // The office went away during the command: one box says so, and what became of the work.
  if (status == commands::kHostGone) {
    com::takeErrorInfo();
    static_cast<void>(handBackToHost(what, true));
    tell(quoted(what) + "没有完成：" + kOfficeGone);
    return false;
  }
  if (!handBackToHost(what)) return false;
  const auto info = com::takeErrorInfo();
  const std::string why = info ? info->description : com::statusText(status);
  // A box speaks the person's language: the object's own words for it, else a general one.
  const std::string forBox = info && !info->forBox.empty() ? info->forBox : "表格程序拒绝了这一步操作";
  const core::Outcome outcome = commands::outcomeOfCall(status, why);
  if (outcome == core::Ending::NotBuilt) {
    tell(quoted(what) + "暂不可用：此版本尚未包含这项功能。");
    return false;
  }
  // A failure that reached the object from a command without a trap of its own: no box of the
  // command told it.
  if (status == com::kFail)
    tell(quoted(what) + "未能完成：\n\n" + forBox +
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

void CommandRunner::answerWorkbookOpened(const std::string& workbook, int position) {
  if (busy_) return;
  bool system = false;
  {
    Busy busy(busy_);
    try {
      // The opened workbook made the active one for the host, so the command works on it.
      host::Application& app = host::attach();
      for (std::size_t i = 0; i < app.workbookCount() && !system; ++i) {
        host::Workbook& book = app.workbook(i);
        if (book.name() != workbook) continue;
        book.activate();
        system = core::isSystemWorkbook(app);
      }
    } catch (const host::Error&) {
      system = false;
    }
    if (!system) static_cast<void>(handBackToHost("启动", true));
  }
  if (system) call(position, "启动时隐藏参数表");
}

void CommandRunner::answerSheetActivated(int position) {
  if (busy_) return;
  call(position, "设置表隐藏区保护");
}

void CommandRunner::hotKey(int position) {
  if (busy_) return;
  bool system = false;
  {
    Busy busy(busy_);
    if (!officeHasWorkbook(position, "Ctrl+D")) return;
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
bool CommandRunner::handBackToHost(std::string_view what, bool quietly) {
  try {
    host::detach();
    return true;
  } catch (const host::Error& e) {
    if (quietly) return false;
    if (e.kind() == host::Refusal::HostGone) tell(quoted(what) + "没有完成：" + kOfficeGone);
    else tell(quoted(what) + "的结果未能全部交给电子表格：\n\n" + host::refusalText(e));
    return false;
  } catch (const std::exception& e) {
    if (!quietly) tell(quoted(what) + "的结果未能全部交给电子表格。");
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

#include "library/host/office/connection.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/bridge/XBridgeFactory2.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <rtl/bootstrap.hxx>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "library/host/office/pipe_socket.h"

extern char** environ;

namespace host::office {

namespace {

constexpr const char* kProgramDir = "file:///usr/lib/libreoffice/program";

std::string setting(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::move(fallback);
}

// The local side of the bridge: the URE of the installed office, named here rather than in an
// ini file beside the executable.
Reference<css::uno::XComponentContext> bootstrapLocal() {
  const std::string dir = kProgramDir;
  rtl::Bootstrap::set(ou("URE_INTERNAL_LIB_DIR"), ou(dir));
  rtl::Bootstrap::set(ou("UNO_TYPES"), ou(dir + "/types.rdb " + dir + "/types/offapi.rdb"));
  rtl::Bootstrap::set(ou("UNO_SERVICES"), ou(dir + "/services.rdb"));
  return cppu::defaultBootstrap_InitialComponentContext();
}

// A new profile makes the office run its graphics tests on every start, because a headless
// office never records that the version was set up. Recording it up front saves seconds.
void seedProfile(const std::filesystem::path& profile) {
  const auto registry = profile / "user" / "registrymodifications.xcu";
  std::error_code ec;
  if (std::filesystem::exists(registry, ec)) return;
  std::filesystem::create_directories(registry.parent_path(), ec);
  std::ofstream out(registry);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
         "oor:op=\"fuse\"><value>7.4</value></prop></item>\n"
         "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" "
         "oor:op=\"fuse\"><value>false</value></prop></item>\n"
         "</oor:items>\n";
}

// The bridge's side of a socket this process connected itself, after checking whose it is: the
// office's own connector would connect to whatever answers under the pipe's name.
class SocketConnection : public cppu::WeakImplHelper1<css::connection::XConnection> {
public:
  SocketConnection(int fd, std::string description) : fd_(fd), description_(std::move(description)) {}
  ~SocketConnection() override { ::close(fd_); }
  SocketConnection(const SocketConnection&) = delete;
  SocketConnection& operator=(const SocketConnection&) = delete;

  // The bridge asks for whole messages: fewer bytes than asked means the office went away.
  sal_Int32 SAL_CALL read(Sequence<sal_Int8>& bytes, sal_Int32 count) override {
    bytes.realloc(count);
    sal_Int32 got = 0;
    while (got < count) {
      const ssize_t n = ::recv(fd_, bytes.getArray() + got, static_cast<std::size_t>(count - got), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        throw css::io::IOException(
            ou("cannot read from the office pipe: " + std::string(std::strerror(errno))));
      if (n == 0) break;
      got += static_cast<sal_Int32>(n);
    }
    bytes.realloc(got);
    return got;
  }
  void SAL_CALL write(const Sequence<sal_Int8>& bytes) override {
    const sal_Int8* p = bytes.getConstArray();
    std::size_t left = static_cast<std::size_t>(bytes.getLength());
    while (left > 0) {
      const ssize_t n = ::send(fd_, p, left, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        throw css::io::IOException(
            ou("cannot write to the office pipe: " + std::string(std::strerror(errno))));
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  void SAL_CALL flush() override {}
  // Wakes the bridge's reader; the descriptor itself is closed with the last reference, so no
  // other file can take its number while the reader still holds it.
  void SAL_CALL close() override { ::shutdown(fd_, SHUT_RDWR); }
  rtl::OUString SAL_CALL getDescription() override { return ou(description_); }

private:
  int fd_;
  std::string description_;
};

}  // namespace

OfficeSettings OfficeSettings::fromEnvironment() {
  OfficeSettings s;
  s.pipe = setting("PAPERGEN_OFFICE_PIPE", s.pipe);
  s.profile = setting("PAPERGEN_OFFICE_PROFILE", "");
  s.program = setting("PAPERGEN_OFFICE_PROGRAM", s.program);
  const std::string headless = setting("PAPERGEN_OFFICE_HEADLESS", "");
  s.headless = headless.empty() ? setting("DISPLAY", "").empty() : headless != "0";
  s.printer = setting("PAPERGEN_PRINTER", "");
  return s;
}

Connection::Connection(const OfficeSettings& settings, Reach reach) : settings_(settings) {
  guarded("cannot reach the office", [&] {
    local_ = bootstrapLocal();
    if (!tryResolve()) {
      if (reach == Reach::AttachOnly)
        throw Error(Refusal::HostGone, {}, "no office answers on the pipe \"" + settings_.pipe + "\"");
      start();
    }
    desktop_ = css::frame::Desktop::create(remote_);
  });
}

Connection::~Connection() {
  try {
    close();
  } catch (...) {
    // An office that went away on its own needs no stopping.
  }
}

bool Connection::tryResolve() {
  const int fd = connectToOwnPipe(settings_.pipe);
  if (fd < 0) return false;
  Reference<css::connection::XConnection> socket(new SocketConnection(fd, "pipe,name=" + settings_.pipe));
  bridge_ =
      css::bridge::BridgeFactory::create(local_)->createBridge(rtl::OUString(), ou("urp"), socket, nullptr);
  remote_.set(bridge_->getInstance(ou("StarOffice.ComponentContext")), UNO_QUERY_THROW);
  return true;
}

void Connection::start() {
  std::vector<std::string> args = {settings_.program, "--accept=pipe,name=" + settings_.pipe + ";urp;",
                                   "--norestore",     "--nologo",
                                   "--nodefault",     "--nolockcheck"};
  if (settings_.headless) {
    args.push_back("--headless");
    args.push_back("--invisible");
  }
  if (!settings_.profile.empty()) {
    const auto profile = std::filesystem::absolute(settings_.profile);
    seedProfile(profile);
    args.push_back("-env:UserInstallation=file://" + profile.string());
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group: our signals stay ours
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, settings_.program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0)
    throw Error("no office answers on the pipe \"" + settings_.pipe + "\" and \"" + settings_.program +
                "\" could not be started (" + std::strerror(rc) + ")");
  child_ = pid;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (child_ > 0) {
      int status = 0;
      // An office already running on the same profile takes over the accept string and the
      // started process ends: that office is not ours to stop.
      if (::waitpid(child_, &status, WNOHANG) == child_) child_ = -1;
    }
    if (tryResolve()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  close();
  throw Error("the office started for the pipe \"" + settings_.pipe + "\" did not answer within 60 s");
}

void Connection::close() {
  if (child_ > 0) {
    try {
      if (desktop_.is()) desktop_->terminate();
    } catch (const css::uno::Exception&) {
      // The bridge drops as the office ends; that is the expected answer.
    }
    int status = 0;
    for (int i = 0; i < 200; ++i) {  // up to 10 s for a clean end
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (child_ > 0) {
      ::kill(-child_, SIGKILL);
      ::waitpid(child_, &status, 0);
      child_ = -1;
    }
  }
  desktop_.clear();
  remote_.clear();
  // The bridge would otherwise keep its reader thread and the socket until the process ends.
  if (Reference<css::lang::XComponent> bridge{bridge_, UNO_QUERY}; bridge.is()) bridge->dispose();
  bridge_.clear();
}

}  // namespace host::office

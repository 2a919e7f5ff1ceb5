#pragma once
// Runs the papergen command as a person would from a shell: a process of its own, no terminal,
// and a registry inside the test's folder. The test program defines PAPERGEN_CLI, the path of
// the command.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Output goes through files in `dir`; `tag` keeps those of writers running side by side apart.
// `environment` is set in the command's process on top of the test's own.
inline Result runPapergen(const std::filesystem::path& dir, const std::vector<std::string>& args,
                          const std::string& tag = "", const Environment& environment = {}) {
  const std::filesystem::path out = dir / ("stdout" + tag), err = dir / ("stderr" + tag);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("PAPERGEN_REGISTRY", (dir / "registry").c_str(), 1);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(PAPERGEN_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PAPERGEN_CLI, argv.data());
    ::_exit(127);
  }
  Result r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = test_support::readFile(out);
  r.err = test_support::readFile(err);
  return r;
}

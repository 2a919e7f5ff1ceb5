#include "launcher/system_information.h"

#include <unistd.h>

#include <cstdlib>

namespace launcher {

namespace {

// System-information programs of the common Linux desktops, the most informative first.
constexpr std::string_view kDesktopPrograms[] = {"kinfocenter", "hardinfo", "gnome-system-monitor",
                                                 "mate-system-monitor", "xfce4-taskmanager"};

bool isExecutable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> readRegistryValue(const com::RegistryStore& store, std::string_view key,
                                             std::string_view name) {
  try {
    return store.value(key, name);
  } catch (const com::RegistryError&) {
    return std::nullopt;  // an unreadable store holds nothing the about box can use
  }
}

std::optional<std::filesystem::path> findSystemInformation(const com::RegistryStore& store) {
  if (auto path = readRegistryValue(store, kSystemInformationKey, kSystemInformationPath))
    return std::filesystem::path(*path);
  if (auto folder = readRegistryValue(store, kSystemInformationFolderKey, kSystemInformationFolder)) {
    const auto file = std::filesystem::path(*folder) / kSystemInformationFile;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> desktopSystemInformation() {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  for (std::string_view program : kDesktopPrograms) {
    std::string_view dirs = path;
    while (!dirs.empty()) {
      const auto colon = dirs.find(':');
      const std::string_view dir = dirs.substr(0, colon);
      dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
      if (dir.empty()) continue;
      const auto candidate = std::filesystem::path(dir) / program;
      if (isExecutable(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

void recordSystemInformation(com::RegistryStore& store) {
  const auto program = desktopSystemInformation();
  const std::string name(kSystemInformationPath);
  store.update([&](com::RegistryKey& root) {
    const std::string* recorded = nullptr;
    if (const auto* key = root.find(kSystemInformationKey))
      if (auto it = key->values.find(name); it != key->values.end()) recorded = &it->second;
    // A record that still names a program is kept: someone chose it.
    if (recorded && isExecutable(*recorded)) return;
    if (program) root.create(kSystemInformationKey).values[name] = program->string();
    else if (recorded) root.create(kSystemInformationKey).values.erase(name);
  });
}

}  // namespace launcher

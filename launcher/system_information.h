#pragma once
// Where the about box finds the system-information program: two values of the registry store,
// the program's full path, else its folder holding "MSINFO32.EXE". Registration records the
// desktop's own system-information program under the first when one is installed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/registry_store.h"

namespace launcher {

inline constexpr std::string_view kSystemInformationKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr std::string_view kSystemInformationPath = "PATH";
inline constexpr std::string_view kSystemInformationFolderKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr std::string_view kSystemInformationFolder = "MSINFO";
inline constexpr std::string_view kSystemInformationFile = "MSINFO32.EXE";

// A text value of the store; nullopt when the key or value is missing or the store unreadable.
std::optional<std::string> readRegistryValue(const com::RegistryStore& store, std::string_view key,
                                             std::string_view name);

// The program the about box runs: the recorded path as it stands, else the file in the recorded
// folder when it exists; nullopt when neither.
std::optional<std::filesystem::path> findSystemInformation(const com::RegistryStore& store);

// The desktop's own system-information program found on PATH, if one is installed.
std::optional<std::filesystem::path> desktopSystemInformation();

// Records desktopSystemInformation() under the path value where no installed program is recorded
// yet, and removes a record of a program that is no longer installed.
void recordSystemInformation(com::RegistryStore& store);

}  // namespace launcher

// Whether a path can be a settings file (".kxc") at all, before it is read. A settings file is
// a few kilobytes of text; a device, a pipe, a folder, a binary file or a huge one is a mistake
// on the command line, and reading one line by line could take forever or fill the memory.
#pragma once

#include <cstdint>
#include <string>

namespace kx::config {

// Larger than any settings file the program writes by three orders of magnitude.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 1024 * 1024;

enum class SettingsFileState { Usable, Missing, NotAFile, TooLarge, Binary, Unreadable };

// Looks at the path without reading more than its first kilobytes.
SettingsFileState checkSettingsFile(const std::string& path);

// The reason a settings file is refused, for the error output ("" for Usable and Missing).
std::string settingsFileProblem(const std::string& path, SettingsFileState state);

}  // namespace kx::config

/*
 * Sorts a path into one state by cheap checks first and reading last, then turns a refused state
 * into a message. The checks run from file type to size to content, and the first that fails
 * decides. File system errors come back as states through std::error_code, not as exceptions.
 */
#include "app/SettingsFileCheck.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace kx::config {

namespace fs = std::filesystem;

SettingsFileState checkSettingsFile(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Tested before error, since fs::status can set error for a path that does not exist; the other
  // order would report such a path as Unreadable.
  if (status.type() == fs::file_type::not_found) return SettingsFileState::Missing;
  if (error) return SettingsFileState::Unreadable;
  // Only a regular file: a device such as /dev/zero or a pipe never ends.
  if (!fs::is_regular_file(status)) return SettingsFileState::NotAFile;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return SettingsFileState::Unreadable;
  // The limit itself passes: 1,048,576 bytes go on to the content check, 1,048,577 are TooLarge.
  if (size > kMaxSettingsFileBytes) return SettingsFileState::TooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return SettingsFileState::Unreadable;
  // Text never holds a NUL byte; a picture, an archive or a drawing soon does.
  std::vector<char> head(4096);
  in.read(head.data(), std::streamsize(head.size()));
  // A file shorter than the buffer leaves its tail zeroed, so without this cut a 300-byte text
  // would be taken for Binary. An empty file leaves nothing to search and is Usable.
  head.resize(std::size_t(in.gcount()));
  if (std::find(head.begin(), head.end(), '\0') != head.end()) return SettingsFileState::Binary;
  return SettingsFileState::Usable;
}

std::string settingsFileProblem(const std::string& path, SettingsFileState state) {
  switch (state) {
    case SettingsFileState::Usable:
    case SettingsFileState::Missing:
      return "";
    case SettingsFileState::NotAFile: {
      std::error_code error;
      // Looked up again only to choose the wording; if the lookup fails, the answer is the second
      // message.
      return fs::is_directory(path, error) ? "the settings file " + path + " is a directory"
                                           : "the settings file " + path + " is not a regular file";
    }
    case SettingsFileState::TooLarge:
      return "the settings file " + path + " is larger than 1 MB; it is not a settings file";
    case SettingsFileState::Binary:
      return "the settings file " + path + " holds binary data; it is not a settings file";
    case SettingsFileState::Unreadable:
      return "the settings file " + path + " cannot be read";
  }
  return "";
}

}  // namespace kx::config

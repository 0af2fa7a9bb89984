// Paths as the file system resolves them, to tell whether two names lead to one file: every
// link followed (std::filesystem::weakly_canonical), or, where that fails, the absolute path
// made lexically normal. A batch names hundreds of files in a few folders, and resolving each
// path whole asks the system about every folder on its way (a folder batch of 40 drawings made
// 1,600 such calls before its first drawing could start): each folder is resolved once here,
// and a file's own name is followed only when it is a link, from the folder it is in.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

class ComparablePaths {
 public:
  std::string of(const std::string& path);

 private:
  std::unordered_map<std::string, std::string> folders_;  // as given, resolved
};

// Shared helpers of the application tests: a temporary folder and a stand-in for the per-drawing
// conversion.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "app/DrawingConverter.h"

namespace kxtest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kx_app_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Creates the file (and its folders) with the given content; answers its path.
  std::string write(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// Converts every drawing by name: the ones listed in failing answer false, the ones in
// throwing raise, the rest "succeed" by completing the name with ".gif".
class FakeConverter : public DrawingConverter {
 public:
  bool convertFile(const std::string& inputPath, std::string& outputName) override {
    calls.emplace_back(inputPath, outputName);
    missing = missingForNext;
    if (throwing.count(inputPath)) throw std::runtime_error("broken drawing");
    if (failing.count(inputPath)) return false;
    outputName += ".gif";
    return true;
  }
  std::string failureReason() const override { return "fake failure"; }
  std::string pictureExtension() const override { return ".gif"; }
  void setPictureBaseName(const std::string& baseName) override { pictureBase = baseName; }
  void clearMissingFonts() override { missing.clear(); }
  std::string missingFonts() const override { return missing; }
  // What the last drawing wrote and left out, as set for it in `pictures` and `omitted`; a
  // drawing not in `pictures` does not say which pictures it wrote.
  std::optional<std::vector<WrittenPicture>> picturesWritten() const override {
    if (calls.empty() || !pictures.count(calls.back().first)) return std::nullopt;
    return pictures.at(calls.back().first);
  }
  bool notDrawnChangesPictures() const override {
    return !notDrawn().empty() && !calls.empty() && !harmless.count(calls.back().first);
  }
  std::string notDrawn() const override {
    return calls.empty() || !omitted.count(calls.back().first) ? std::string()
                                                               : omitted.at(calls.back().first);
  }

  std::string recoveredBecause() const override { return lastOf(recovered); }
  std::string fontsSubstituted() const override { return lastOf(fonts); }

  std::vector<std::pair<std::string, std::string>> calls;  // input, output name handed in
  std::set<std::string> failing;
  std::set<std::string> throwing;
  std::string missingForNext;
  std::string missing;
  std::string pictureBase;
  std::map<std::string, std::vector<WrittenPicture>> pictures;  // by drawing
  std::map<std::string, std::string> omitted;                   // by drawing
  std::set<std::string> harmless;  // drawings whose omissions leave the pictures as they are
  std::map<std::string, std::string> recovered;  // why, by drawing
  std::map<std::string, std::string> fonts;      // the fonts substituted, by drawing

 private:
  std::string lastOf(const std::map<std::string, std::string>& byDrawing) const {
    if (calls.empty() || !byDrawing.count(calls.back().first)) return {};
    return byDrawing.at(calls.back().first);
  }
};

}  // namespace kxtest

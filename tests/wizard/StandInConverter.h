// A converter that writes a small file for each drawing; it can hold each drawing until the test
// lets it go, to show the window keeps working while a batch runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>
#include "app/DrawingConverter.h"

class StandInConverter : public DrawingConverter {
 public:
  bool convertFile(const std::string& inputPath, std::string& outputName) override {
    {
      std::unique_lock lock(mutex_);
      ++started;
      if (holdEach) released_.wait(lock, [&] { return releases_ > 0; }), --releases_;
    }
    outputName += ".png";
    std::ofstream(outputName) << "picture of " << inputPath;
    std::lock_guard lock(mutex_);
    converted.push_back(inputPath);
    return true;
  }
  std::string failureReason() const override { return {}; }
  std::string pictureExtension() const override { return ".png"; }
  void setPictureBaseName(const std::string&) override {}
  void clearMissingFonts() override {}
  std::string missingFonts() const override { return {}; }

  void releaseOne() {
    std::lock_guard lock(mutex_);
    ++releases_;
    released_.notify_all();
  }
  std::vector<std::string> convertedSoFar() {
    std::lock_guard lock(mutex_);
    return converted;
  }

  bool holdEach = false;
  std::atomic<int> started{0};

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  int releases_ = 0;
  std::vector<std::string> converted;
};

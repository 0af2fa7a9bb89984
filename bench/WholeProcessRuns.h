// Whole processes of the program for the benchmarks that pair this build with another: one
// conversion's wall and processor time and peak resident size, and the program to compare with
// (KESTRIX_BEFORE_PROGRAM, an older build), so that before and after are measured side by side
// in one run.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/GeneratedDrawings.h"

namespace kxbench {

struct ConversionRun {
  bool ok = false;
  double seconds = 0.0;     // wall time
  double cpuSeconds = 0.0;  // user and system time
  double peakKilobytes = 0.0;
};

// `program` run with `arguments`, its output thrown away.
inline ConversionRun runWith(const std::string& program,
                             const std::vector<std::string>& arguments) {
  ConversionRun run;
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const auto secondsOf = [](const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
  };
  run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  run.peakKilobytes = static_cast<double>(usage.ru_maxrss);
  return run;
}

// `program` converting `drawing` into `out` with the settings file, its output thrown away.
inline ConversionRun convertWith(const std::string& program, const std::filesystem::path& drawing,
                                 const std::filesystem::path& out,
                                 const std::filesystem::path& settings) {
  return runWith(program, {"/F", drawing.string(), "/O", out.string(), "/C", settings.string()});
}

inline double medianOf(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The program to time: KESTRIX_PROGRAM when it names one (a copy of the build's), else the build's
// own file. The file as the linker wrote it starts dearer than a copy of itself (fewer of its
// pages come in at a fault), so a pairing times copies of both builds.
inline std::string programToTime(const std::string& built) {
  const char* chosen = std::getenv("KESTRIX_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? std::string(chosen) : built;
}

// This build's program first, then KESTRIX_BEFORE_PROGRAM's when it is set.
inline std::vector<std::string> programsToCompare(const std::string& ours) {
  std::vector<std::string> programs = {ours};
  const char* before = std::getenv("KESTRIX_BEFORE_PROGRAM");
  if (before != nullptr && *before != '\0') programs.emplace_back(before);
  return programs;
}

// A settings file converting DWG and DXF to PNG at `width` x `height`, written once.
inline std::filesystem::path pngSettings(const std::filesystem::path& folder, int width,
                                         int height) {
  const std::filesystem::path path =
      folder / ("png_" + std::to_string(width) + "x" + std::to_string(height) + ".kxc");
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  out << "Begin InPutPage\nSubFolder :0\nDWG :1\nDXF :1\nEnd InPutPage\n"
         "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :"
      << width << "\nOutPixHeight :" << height << "\nEnd OutputFormatSetPage\n";
  return path;
}

}  // namespace kxbench

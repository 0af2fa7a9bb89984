// Running the real program as a child process, as a user would from a shell.
#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace kxtest {

struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit by itself (a signal, an abort)
  std::string output;
  std::string errors;
};

// Runs the program with the arguments in the folder; `environment` goes before it on the shell
// line (e.g. "env -u DISPLAY").
inline ProgramRun runProgram(const std::string& arguments, const std::string& workingFolder,
                             const std::string& environment = "") {
  const std::string command = "cd '" + workingFolder + "' && " + environment + " '" +
                              KX_KESTRIX_PROGRAM "' " + arguments + " 2>stderr.txt";
  ProgramRun result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(workingFolder + "/stderr.txt", std::ios::binary);
  result.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace kxtest

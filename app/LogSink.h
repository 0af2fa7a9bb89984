// Where the batch log goes: the console in command-line mode, a list for tests (and later the
// wizard's finish page).
#pragma once

#include <ostream>
#include <string>
#include <vector>

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void appendLine(const std::string& line) = 0;
};

class StreamLogSink : public LogSink {
 public:
  explicit StreamLogSink(std::ostream& out) : out_(out) {}
  void appendLine(const std::string& line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
};

class ListLogSink : public LogSink {
 public:
  void appendLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

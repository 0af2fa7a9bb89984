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
  // A drawing that failed, and why: kept apart so the command line can put it on stderr.
  virtual void appendFailure(const std::string& line) { appendLine(line); }
};

// The console: the log on one stream, failures on the other (stdout and stderr).
class StreamLogSink : public LogSink {
 public:
  StreamLogSink(std::ostream& out, std::ostream& failures) : out_(out), failures_(failures) {}
  explicit StreamLogSink(std::ostream& out) : StreamLogSink(out, out) {}
  void appendLine(const std::string& line) override { out_ << line << '\n' << std::flush; }
  void appendFailure(const std::string& line) override { failures_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
  std::ostream& failures_;
};

class ListLogSink : public LogSink {
 public:
  void appendLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

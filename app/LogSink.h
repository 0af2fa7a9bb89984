// Where the batch log goes: the console in command-line mode, a list for tests (and later the
// wizard's finish page).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void appendLine(const std::string& line) = 0;
  // A drawing that failed, and why: kept apart so the command line can put it on stderr.
  virtual void appendFailure(const std::string& line) { appendLine(line); }
  // The drawing about to be converted ("[2/5] converting plan.dwg ..."): only a terminal shows
  // it, and the next line overwrites it.
  virtual void showProgress(const std::string& line) = 0;
  // One line per drawing once it is done: its name, result and time.
  virtual void drawingDone(const std::string& line) = 0;
  // How many drawings the batch is about to convert (the wizard's progress bar).
  virtual void batchStarted(std::size_t /*drawings*/) {}
  // The batch's one summary line at its end ("Summary: 150 converted, ..."): the log has it,
  // and so does the console's per-drawing stream.
  virtual void batchSummary(const std::string& line) { appendLine(line); }
  // Writes out what the sink holds: the batch calls it before it waits for a drawing, and at
  // its end.
  virtual void flush() {}
};

// The console: the log on one stream, failures and the per-drawing lines on the other (stdout
// and stderr). The progress line is written only when the second stream is a terminal. The
// log's lines are held in its stream's buffer until a line goes to the other stream or the
// batch flushes, and a line of the other stream, whose stream writes at once, is written whole:
// the two streams' bytes come in the same order, also to one file, in fewer writes (a batch of
// 40 drawings wrote 340 times, 255 of them after its largest drawing).
class StreamLogSink : public LogSink {
 public:
  StreamLogSink(std::ostream& out, std::ostream& failures, bool failuresOnTerminal = false)
      : out_(out), failures_(failures), terminal_(failuresOnTerminal) {}
  explicit StreamLogSink(std::ostream& out) : StreamLogSink(out, out) {}
  void appendLine(const std::string& line) override { out_ << line << '\n'; }
  void appendFailure(const std::string& line) override {
    toFailures();
    failures_ << line + '\n' << std::flush;
  }
  void showProgress(const std::string& line) override {
    if (!terminal_) return;
    toFailures();
    failures_ << line << std::flush;
    progressShown_ = true;
  }
  void drawingDone(const std::string& line) override {
    toFailures();
    failures_ << line + '\n' << std::flush;
  }
  void batchSummary(const std::string& line) override {
    appendLine(line);
    if (&failures_ != &out_) drawingDone(line);
    flush();
  }
  void flush() override {
    out_.flush();
    failures_.flush();
  }

 private:
  // What the log holds goes before a line on the other stream (as the standard error stream,
  // tied to the standard output, does by itself).
  void toFailures() {
    out_.flush();
    clearProgress();
  }
  void clearProgress() {
    // Carriage return and erase-to-end-of-line: the terminal's own way to reuse a line.
    if (progressShown_) failures_ << "\r\x1b[K";
    progressShown_ = false;
  }

  std::ostream& out_;
  std::ostream& failures_;
  bool terminal_;
  bool progressShown_ = false;
};

class ListLogSink : public LogSink {
 public:
  void appendLine(const std::string& line) override { lines.push_back(line); }
  void showProgress(const std::string& line) override { progress.push_back(line); }
  void drawingDone(const std::string& line) override { done.push_back(line); }
  void batchSummary(const std::string& line) override { summary.push_back(line); }
  std::vector<std::string> summary;
  std::vector<std::string> lines;
  std::vector<std::string> progress;
  std::vector<std::string> done;
};

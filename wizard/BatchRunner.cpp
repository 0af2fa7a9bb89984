/*
 * Runs one batch at a time on a worker thread and reports through signals. start() creates the
 * thread; run() builds the log sink and the batch object on that thread's stack, converts, and
 * ends by emitting finished. The settings and the converter are only referenced, so they must
 * outlive the runner.
 */
#include "wizard/BatchRunner.h"
#include "app/IMGOpenDwg.h"
#include "app/LogSink.h"

namespace {

// Hands every line to the runner's signals; Qt queues them to the window's thread.
class SignalLogSink : public LogSink {
 public:
  explicit SignalLogSink(BatchRunner& runner) : runner_(runner) {}
  void appendLine(const std::string& line) override {
    emit runner_.logLine(QString::fromStdString(line));
  }
  void appendFailure(const std::string& line) override {
    emit runner_.failureLine(QString::fromStdString(line));
  }
  void showProgress(const std::string& line) override {
    emit runner_.progress(QString::fromStdString(line));
  }
  void drawingDone(const std::string& line) override {
    emit runner_.drawingDone(QString::fromStdString(line));
  }
  void batchStarted(std::size_t drawings) override {
    // The count is capped at 1u << 30, that is 1,073,741,824, so it fits an int of 32 bits.
    emit runner_.batchSize(static_cast<int>(std::min<std::size_t>(drawings, 1u << 30)));
  }

 private:
  BatchRunner& runner_;
};

}  // namespace

BatchRunner::BatchRunner(CIMGOpenDwg& settings, DrawingConverter& converter, QObject* parent)
    : QObject(parent), settings_(settings), converter_(converter) {}

BatchRunner::~BatchRunner() {
  // The worker uses this object's members, so it has to end before they are destroyed; asking it
  // to stop first shortens the wait.
  requestStop();
  wait();
}

bool BatchRunner::start() {
  if (isRunning()) return false;
  if (thread_) thread_->wait();
  // Cleared before the new thread exists: clearing it later could wipe out a stop meant for the
  // new batch.
  stop_ = false;
  thread_.reset(QThread::create([this] { run(); }));
  thread_->start();
  return true;
}

void BatchRunner::wait() {
  if (thread_) thread_->wait();
}

void BatchRunner::run() {
  SignalLogSink log(*this);
  CFinishPage batch(settings_, converter_, log, [this](const std::string& text) {
    emit message(QString::fromStdString(text));
  });
  batch.setStopRequest(&stop_);
  BatchOutcome outcome;
  try {
    outcome = batch.OnConvertNow();
  } catch (const std::exception& error) {
    // The batch catches each drawing's errors; anything else still must not end the program.
    emit failureLine(QString::fromStdString(std::string("Conversion failed: ") + error.what()));
    ++outcome.failed;
  }
  emit finished(outcome.converted, outcome.failed, outcome.stopped, outcome.noFiles);
}

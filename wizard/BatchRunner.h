// Runs the batch of "Convert Now!" on a worker thread, so the wizard keeps answering: the log
// lines, the progress and the end of the batch come back to the window's thread as signals.
// Cancel asks the batch to stop after the drawing it is converting.
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>
#include "app/FinishPage.h"

class CIMGOpenDwg;
class DrawingConverter;

class BatchRunner : public QObject {
  Q_OBJECT

 public:
  BatchRunner(CIMGOpenDwg& settings, DrawingConverter& converter, QObject* parent = nullptr);
  ~BatchRunner() override;

  // Starts the batch on its own thread; false when one is running already.
  bool start();
  void requestStop() { stop_ = true; }
  bool isRunning() const { return thread_ && thread_->isRunning(); }
  // Waits for the running batch to end (closing the program while it runs).
  void wait();

 signals:
  void logLine(const QString& line);
  void failureLine(const QString& line);
  void progress(const QString& line);
  void batchSize(int drawings);
  void drawingDone(const QString& line);
  // A message the batch shows in a message box ("No files to convert!" and the like).
  void message(const QString& text);
  void finished(int converted, int failed, bool stopped, bool noFiles);

 private:
  void run();

  CIMGOpenDwg& settings_;
  DrawingConverter& converter_;
  std::unique_ptr<QThread> thread_;
  std::atomic<bool> stop_{false};
};

// Step 7: "Convert Now!" runs the batch on a worker thread, with its log, a progress bar and a
// stop button; "Open Output Folder" shows the folder of step 6.
#pragma once

#include <functional>
#include "wizard/WizardPage.h"

class BatchRunner;
class CIMGOpenDwg;
class DrawingConverter;
class OutputFileNamePage;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class WizardFinishPage : public WizardPage {
  Q_OBJECT

 public:
  WizardFinishPage(CIMGOpenDwg& settings, DrawingConverter& converter);
  ~WizardFinishPage() override;

  bool OnInitDialog() override;
  void SetHeaderTexts() override;
  void OnShown() override;
  // Refused while a batch runs; the batch is then asked to stop after its current drawing.
  bool CanCancel() override;
  bool CanLeave() override;
  bool CanFinish() override;
  int BackTarget() override;

  // Stores every page into the settings record before a batch (set by the sheet).
  void setGatherPages(std::function<void()> gather) { gatherPages_ = std::move(gather); }
  // The page whose folder "Open Output Folder" shows.
  void setOutputPage(const OutputFileNamePage* page) { outputPage_ = page; }

  void OnConvertNow();
  void OnStop();
  void OnOpenOutputFolder();
  bool isConverting() const;
  BatchRunner& runner() const { return *runner_; }

  QPlainTextEdit& log() const { return *log_; }
  QLabel& statusLine() const { return *status_; }
  QProgressBar& progressBar() const { return *progress_; }
  QPushButton& convertButton() const { return *convert_; }
  QPushButton& stopButton() const { return *stop_; }

 signals:
  // The batch ended (the sheet enables Finish).
  void batchEnded();

 private:
  void appendLog(const QString& line);
  void setConverting(bool converting);

  CIMGOpenDwg& settings_;
  BatchRunner* runner_;
  std::function<void()> gatherPages_;
  const OutputFileNamePage* outputPage_ = nullptr;
  bool converting_ = false;  // from Convert Now! until the batch's end reached this thread
  QPlainTextEdit* log_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* convert_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* openFolder_ = nullptr;
};

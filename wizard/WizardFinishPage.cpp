/*
 * Starts a batch conversion, shows how it proceeds and holds the wizard on this page until it
 * ends. Convert gathers the other pages' choices, makes the output folder and starts the runner,
 * whose signals then drive the log, the bar and the status line. converting_ decides which buttons
 * work and how Back, cancel, leave and finish are answered. It goes up before the runner starts
 * and comes down in the handler of the runner's finished signal, so a batch has to end with that
 * signal.
 */
#include "wizard/WizardFinishPage.h"
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include "app/AppMessages.h"
#include "app/FinishPage.h"
#include "app/IMGOpenDwg.h"
#include "wizard/BatchRunner.h"
#include "wizard/OutputFileNamePage.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"
#include "wizard/WizardSheet.h"

WizardFinishPage::WizardFinishPage(CIMGOpenDwg& settings, DrawingConverter& converter)
    : WizardPage(page_id::kFinish),
      settings_(settings),
      runner_(new BatchRunner(settings, converter, this)) {}

WizardFinishPage::~WizardFinishPage() {
  // The batch works on the settings record and the converter: it ends before they go.
  runner_->requestStop();
  // Without the request before it, this would wait for the rest of the batch.
  runner_->wait();
}

bool WizardFinishPage::OnInitDialog() {
  SetHasHeader(true);
  SetHeaderBitmap(headerPicture());
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 8, 24, 8);
  grid->addWidget(new QLabel(tr("Please press \"Convert Now\"  to begin to convert..."), this), 0,
                  0, 1, 4);
  log_ = new QPlainTextEdit(this);
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  grid->addWidget(log_, 1, 0, 1, 4);
  progress_ = new QProgressBar(this);
  // Qt shows a busy indicator for a range of 0 to 0, so the idle bar gets 0 to 1.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  grid->addWidget(progress_, 2, 0, 1, 4);
  status_ = new QLabel(this);
  grid->addWidget(status_, 3, 0, 1, 4);
  convert_ = new QPushButton(tr("Convert Now!"), this);
  stop_ = new QPushButton(tr("Stop"), this);
  stop_->setEnabled(false);
  openFolder_ = new QPushButton(tr("&Open Output Folder"), this);
  grid->addWidget(convert_, 4, 0);
  grid->addWidget(stop_, 4, 1);
  grid->addWidget(openFolder_, 4, 3);
  grid->setColumnStretch(2, 1);
  connect(convert_, &QPushButton::clicked, this, &WizardFinishPage::OnConvertNow);
  connect(stop_, &QPushButton::clicked, this, &WizardFinishPage::OnStop);
  connect(openFolder_, &QPushButton::clicked, this, &WizardFinishPage::OnOpenOutputFolder);

  connect(runner_, &BatchRunner::logLine, this, &WizardFinishPage::appendLog);
  connect(runner_, &BatchRunner::failureLine, this, &WizardFinishPage::appendLog);
  connect(runner_, &BatchRunner::progress, status_, &QLabel::setText);
  connect(runner_, &BatchRunner::batchSize, this, [this](int drawings) {
    // A batch of 0 drawings gets the range 0 to 1 for the same reason; a batch of 4 gets 0 to 4,
    // one step for each drawingDone.
    progress_->setRange(0, std::max(drawings, 1));
    progress_->setValue(0);
  });
  connect(runner_, &BatchRunner::drawingDone, this, [this](const QString& line) {
    progress_->setValue(progress_->value() + 1);
    status_->setText(line);
  });
  connect(runner_, &BatchRunner::message, this,
          [this](const QString& text) { prompts().message(this, text); });
  connect(runner_, &BatchRunner::finished, this,
          [this](int converted, int failed, bool stopped, bool noFiles) {
            setConverting(false);
            if (noFiles) {
              // The log says there was nothing; the status, as for every batch, that it ended.
              status_->setText(QString::fromLatin1(kx::msg::kConversionDone));
            } else {
              // Gives, for example, "Conversion stopped: 3 converted, 1 failed".
              status_->setText((stopped ? tr("Conversion stopped") : tr("Conversion done")) +
                               tr(": %1 converted, %2 failed").arg(converted).arg(failed));
              // A stopped batch shows how far it came, not a full bar.
              if (!stopped) progress_->setValue(progress_->maximum());
            }
            // Sent last, so that whoever listens finds the page idle and the final status in
            // place.
            emit batchEnded();
          });
  return true;
}

void WizardFinishPage::SetHeaderTexts() {
  SetTitle(tr("Build (Step 7/7)"));
  SetSubtitle(tr("Press \"Convert Now\" to begin to convert..."));
}

void WizardFinishPage::OnShown() {
  if (WizardSheet* sheet = parentSheet()) sheet->finishButton().setEnabled(false);
  WizardPage::OnShown();
  settings_.markFinishPageReached();
}

bool WizardFinishPage::isConverting() const { return converting_; }

void WizardFinishPage::setConverting(bool converting) {
  converting_ = converting;
  convert_->setEnabled(!converting);
  stop_->setEnabled(converting);
  if (WizardSheet* sheet = parentSheet()) {
    // Back follows the flag both ways, whereas Finish is only switched off here; the end of a
    // batch leaves it as it is.
    sheet->backButton().setEnabled(!converting);
    if (converting) sheet->finishButton().setEnabled(false);
  }
}

void WizardFinishPage::appendLog(const QString& line) { log_->appendPlainText(line); }

void WizardFinishPage::OnConvertNow() {
  if (isConverting()) return;
  // Comes before the folder is made, since that step reads settings_.OutputFolder and would
  // otherwise miss a folder just entered on its page.
  if (gatherPages_) gatherPages_();
  // As on the command line, a folder that is not there yet is made: else every drawing would be
  // read and drawn only to fail at its save.
  if (const std::string problem = makeOutputFolder(settings_.OutputFolder); !problem.empty()) {
    const QString text =
        tr("Cannot make the output folder %1: %2")
            .arg(QString::fromStdString(settings_.OutputFolder), QString::fromStdString(problem));
    status_->setText(text);
    prompts().message(this, text);
    // The page is not marked as converting yet, so after this return the user can correct the
    // folder and press the button again.
    return;
  }
  progress_->setRange(0, 1);
  progress_->setValue(0);
  status_->clear();
  // The flag goes up before the start, so that no signal from the runner meets a page that still
  // looks idle.
  setConverting(true);
  runner_->start();
}

void WizardFinishPage::OnStop() {
  // This is only a request: the page counts as converting until the finished signal arrives. The
  // button is disabled meanwhile, and setConverting enables it again for the next batch.
  runner_->requestStop();
  stop_->setEnabled(false);
  status_->setText(tr("Stopping after the current drawing..."));
}

bool WizardFinishPage::CanCancel() {
  if (!isConverting()) return true;
  // Cancelling during a batch becomes a stop request and is refused; the wizard can be cancelled
  // once the batch has ended.
  OnStop();
  return false;
}

bool WizardFinishPage::CanLeave() { return !isConverting(); }
bool WizardFinishPage::CanFinish() { return !isConverting(); }

int WizardFinishPage::BackTarget() { return isConverting() ? kStay : kNeighbour; }

void WizardFinishPage::OnOpenOutputFolder() {
  // Takes the folder as the output page shows it, not as the settings record holds it, so a change
  // not yet stored counts. Without that page the folder is empty and ends in the message below.
  const QString folder = outputPage_ ? outputPage_->outputFolder() : QString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    prompts().message(this, tr("The output folder \"%1\" does not exist.").arg(folder));
    return;
  }
  // The path is made absolute first, because a relative one would give a file URL that does not
  // say where the folder is.
  if (!prompts().openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()))) {
    prompts().message(this, tr("No program could show the folder \"%1\".").arg(folder));
  }
}

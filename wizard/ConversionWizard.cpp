/*
 * Ties the wizard's pages together around one shared settings record. The constructor adds the
 * pages in step order and hands the finish page a callback that collects their settings. Finish
 * and, when no batch is running, Cancel ask ConfirmClose before the sheet ends; the close box goes
 * through Cancel. Once done() is reached, closing_ is set and a later close event passes without
 * another question.
 */
#include "wizard/ConversionWizard.h"
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include "app/IMGOpenDwg.h"
#include "wizard/AboutDialog.h"
#include "wizard/BatchRunner.h"
#include "wizard/MenuButton.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"

// The pages are declared before settings_, so they are initialised first and must take the
// constructor's parameter, not the member.
ConversionWizard::ConversionWizard(CIMGOpenDwg& settings, DrawingConverter& converter,
                                   WizardPrompts& prompts, const QString& helpFile)
    : WizardSheet(prompts),
      welcomePage(settings),
      inputFilePage(settings),
      inputAreaPage(settings),
      outFormatPage(settings),
      penSettingPage(settings),
      fontSettingPage(settings),
      outputFileNamePage(settings),
      finishPage(settings, converter),
      settings_(settings),
      helpFile_(helpFile) {
  setWindowTitle(tr("Kestrix Converter 2018"));
  setWindowIcon(QIcon(QStringLiteral(":/wizard/kestrix.png")));
  AddPage(welcomePage, page_id::kWelcome);
  AddPage(inputFilePage, page_id::kInputFile);
  AddPage(inputAreaPage, page_id::kInputArea);
  AddPage(outFormatPage, page_id::kOutputFormat);
  AddPage(penSettingPage, page_id::kPenSetting);
  AddPage(fontSettingPage, page_id::kFontSetting);
  AddPage(outputFileNamePage, page_id::kOutputFileName);
  AddPage(finishPage, page_id::kFinish);
  finishPage.setGatherPages([this] { gatherPages(); });
  finishPage.setOutputPage(&outputFileNamePage);
  connect(&finishPage, &WizardFinishPage::batchEnded, this, [this] { EnableFinishButton(true); });

  // F1 anywhere in the wizard, whichever control has the focus.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &ConversionWizard::OnHelpCommand);
  helpButton_ = new MenuButton(tr("Help"), this);
  buttonRow().insertWidget(0, helpButton_);
}

// A batch may still be running on its own thread, so it is stopped and waited for before the pages
// go. The pages are members: still alive here, but gone by the time the WizardSheet destructor
// runs.
ConversionWizard::~ConversionWizard() {
  finishPage.runner().requestStop();
  finishPage.runner().wait();
  destroyPages();
}

bool ConversionWizard::OnInitDialog() {
  WizardSheet::OnInitDialog();
  helpButton_->setImage(QStringLiteral(":/wizard/help.png"));
  helpButton_->appendMenuItem(kHelpCommand, QStringLiteral("&Help"));
  helpButton_->appendMenuItem(kAboutCommand, tr("&About"));
  helpButton_->appendMenuItem(0, QString());
  connect(helpButton_, &MenuButton::commandChosen, this, [this](int command) {
    if (command == kHelpCommand) OnHelpCommand();
    if (command == kAboutCommand) OnAboutCommand();
  });
  return true;
}

// The welcome and finish pages take no part here; the path on the welcome page is read by
// ConfirmClose.
void ConversionWizard::gatherPages() {
  inputFilePage.storeSettings();
  inputAreaPage.storeSettings();
  outFormatPage.storeSettings();
  penSettingPage.storeSettings();
  fontSettingPage.storeSettings();
  outputFileNamePage.storeSettings();
}

void ConversionWizard::EnableFinishButton(bool enable) { finishButton().setEnabled(enable); }

// True lets the wizard close, false keeps it open. Before the finish page was reached nothing is
// saved. After that, an accepted path on the welcome page is written to without a question. With
// no path, No closes without saving, Yes leads to a file chooser, and Cancel or an empty answer
// from the chooser keeps the wizard open.
bool ConversionWizard::ConfirmClose() {
  welcomePage.exchangeFromControls();
  QString path = welcomePage.configurationPath();
  if (!settings_.finishPageReached) return true;
  // A path typed on the welcome page after it was left may still name a drawing or a folder:
  // that file is kept, and the settings go where the user chooses.
  if (const QString refusal = configurationFileRefusal(path);
      !path.isEmpty() && !refusal.isEmpty()) {
    prompts().message(this, refusal);
    // Emptying the path sends a refused one on to the question below, as if none had been given.
    path.clear();
  }
  if (!path.isEmpty()) {
    if (!settings_.writeConfiguration(path.toStdString())) {
      prompts().message(this, tr("The configuration file %1 could not be written.").arg(path));
    }
    return true;
  }
  switch (prompts().askYesNoCancel(this, tr("Save the configuration file?"), programCaption())) {
    case WizardPrompts::Answer::Cancel:
      return false;
    case WizardPrompts::Answer::No:
      return true;
    case WizardPrompts::Answer::Yes:
      break;
  }
  const QString chosen = prompts().saveFile(this, configurationFilter(), QStringLiteral("kxc"));
  if (chosen.isEmpty()) return false;
  if (!settings_.writeConfiguration(chosen.toStdString())) {
    prompts().message(this, tr("The configuration file %1 could not be written.").arg(chosen));
  }
  return true;
}

void ConversionWizard::done(int result) {
  // Finish and Cancel both come through here once the pages agreed.
  closing_ = true;
  // closing_ has to be set before this call, since ending the dialog can bring on closeEvent.
  WizardSheet::done(result);
}

void ConversionWizard::OnCancel() {
  // While a batch runs, Cancel concerns the batch and not the wizard, so ConfirmClose is not
  // asked. A second Cancel after the batch has ended takes the normal way out.
  if (finishPage.isCreated() && finishPage.isConverting()) {
    finishPage.CanCancel();  // asks the batch to stop; the wizard stays open
    return;
  }
  if (!ConfirmClose()) return;
  WizardSheet::OnCancel();
}

void ConversionWizard::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  // The close box: the same question as Cancel, asked once.
  event->ignore();
  // The event stays ignored whatever the answer; if the user agrees, OnCancel ends the dialog
  // itself.
  OnCancel();
}

void ConversionWizard::OnFinish() {
  if (!ConfirmClose()) return;
  WizardSheet::OnFinish();
}

void ConversionWizard::OnHelpCommand() {
  // isFile() is false for a folder as well as for a missing path, so both end in the message.
  if (!QFileInfo(helpFile_).isFile()) {
    prompts().message(this, tr("The help file %1 is missing.").arg(helpFile_));
    return;
  }
  prompts().openUrl(QUrl::fromLocalFile(helpFile_));
}

void ConversionWizard::OnAboutCommand() {
  AboutDialog about(prompts(), this);
  about.exec();
}

#include "wizard/WizardPrompts.h"
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include "wizard/FolderDialog.h"

void QtWizardPrompts::message(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, programCaption(), text, QMessageBox::Ok);
}

WizardPrompts::Answer QtWizardPrompts::askYesNoCancel(QWidget* owner, const QString& text,
                                                      const QString& caption) {
  const auto button = QMessageBox::question(
      owner, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (button == QMessageBox::Yes) return Answer::Yes;
  if (button == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

QString QtWizardPrompts::openFile(QWidget* owner, const QString& filter, const QString& suffix) {
  QFileDialog dialog(owner, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtWizardPrompts::saveFile(QWidget* owner, const QString& filter, const QString& suffix) {
  QFileDialog dialog(owner, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);  // the dialog asks before it overwrites
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtWizardPrompts::chooseFolder(QWidget* owner, const QString& prompt,
                                      const QString& initialFolder) {
  FolderDialog dialog(prompt, initialFolder, owner);
  return dialog.DoModal() == FolderDialog::kChosen ? dialog.selectedPath() : QString();
}

bool QtWizardPrompts::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

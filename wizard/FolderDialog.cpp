/*
 * Shows Qt's folder chooser modally and keeps the folder the user picked.
 */
#include "wizard/FolderDialog.h"
#include <QFileDialog>

FolderDialog::FolderDialog(const QString& prompt, const QString& initialFolder, QWidget* owner)
    : prompt_(prompt), initialFolder_(initialFolder), owner_(owner) {}

int FolderDialog::DoModal() {
  QFileDialog dialog(owner_, prompt_, initialFolder_);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // An accepted dialog without a selection counts as cancelled, so front() is not called on an
  // empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return kCancelled;
  selectedPath_ = dialog.selectedFiles().front();
  return kChosen;
}

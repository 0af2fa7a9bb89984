// The folder chooser of the wizard pages: input folder, SHX font folders, output folder.
#pragma once

#include <QString>

class QWidget;

class FolderDialog {
 public:
  static constexpr int kChosen = 1;      // a file-system folder was chosen
  static constexpr int kCancelled = -1;  // the user closed the chooser

  // prompt is the chooser's title; an empty initialFolder opens at the desktop's default.
  FolderDialog(const QString& prompt, const QString& initialFolder, QWidget* owner);
  int DoModal();
  // Valid after DoModal answered kChosen.
  const QString& selectedPath() const { return selectedPath_; }
  const QString& initialFolder() const { return initialFolder_; }

 private:
  QString prompt_;
  QString initialFolder_;
  QWidget* owner_;
  QString selectedPath_;
};

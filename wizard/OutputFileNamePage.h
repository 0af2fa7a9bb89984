// Step 6: the output folder and how pictures are named.
#pragma once

#include <QLineEdit>
#include "wizard/SettingsPage.h"

class QRadioButton;

class OutputFileNamePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit OutputFileNamePage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;
  void OnBrowse();

  // The folder shown on this page (the finish page opens it).
  QString outputFolder() const { return folderEdit_ ? folderEdit_->text() : outputFolder_; }
  QLineEdit& folderEdit() const { return *folderEdit_; }
  QRadioButton& sameNameButton() const { return *sameNameButton_; }
  QRadioButton& postfixButton() const { return *postfixButton_; }

 protected:
  void buildControls() override;
  void showSettings() override;
  void writeSettings() override;
  bool readyToLeave() override;

 private:
  int namingOption_ = 0;
  QString outputFolder_;
  QLineEdit* folderEdit_ = nullptr;
  QRadioButton* sameNameButton_ = nullptr;
  QRadioButton* postfixButton_ = nullptr;
};

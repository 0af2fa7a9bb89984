// Step 6: the output folder and how pictures are named.
#pragma once

#include <QLineEdit>
#include "wizard/WizardPage.h"

class CIMGOpenDwg;
class QRadioButton;

class OutputFileNamePage : public WizardPage {
  Q_OBJECT

 public:
  explicit OutputFileNamePage(CIMGOpenDwg& settings);

  bool OnInitDialog() override;
  void SetHeaderTexts() override;
  void OnShown() override;
  int NextTarget() override;
  int BackTarget() override;
  void storeSettings();
  void OnBrowse();

  // The folder shown on this page (the finish page opens it).
  QString outputFolder() const { return folderEdit_ ? folderEdit_->text() : outputFolder_; }
  QLineEdit& folderEdit() const { return *folderEdit_; }
  QRadioButton& sameNameButton() const { return *sameNameButton_; }
  QRadioButton& postfixButton() const { return *postfixButton_; }

 private:
  void loadSettings();

  CIMGOpenDwg& settings_;
  int namingOption_ = 0;
  QString outputFolder_;
  bool initialised_ = false;
  QLineEdit* folderEdit_ = nullptr;
  QRadioButton* sameNameButton_ = nullptr;
  QRadioButton* postfixButton_ = nullptr;
};

// Step 6: the output folder and how pictures are named.
#pragma once

#include "wizard/WizardPage.h"

class CIMGOpenDwg;
class QLineEdit;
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

  // The folder as last shown on this page (the finish page opens it).
  const QString& outputFolder() const { return outputFolder_; }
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

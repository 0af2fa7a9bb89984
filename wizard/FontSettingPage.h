// Step 5: the folders searched for SHX fonts, newest first.
#pragma once

#include "wizard/WizardPage.h"

class CIMGOpenDwg;
class QCheckBox;
class QTreeWidget;

class FontSettingPage : public WizardPage {
  Q_OBJECT

 public:
  explicit FontSettingPage(CIMGOpenDwg& settings);

  bool OnInitDialog() override;
  void SetHeaderTexts() override;
  void OnShown() override;
  int NextTarget() override;
  int BackTarget() override;
  void storeSettings();

  void OnAdd();
  void OnRemove();
  QTreeWidget& folderList() const { return *folderList_; }

 private:
  void loadSettings();

  CIMGOpenDwg& settings_;
  int useTrueType_ = 0;
  bool initialised_ = false;
  QTreeWidget* folderList_ = nullptr;
  QCheckBox* trueTypeBox_ = nullptr;
};

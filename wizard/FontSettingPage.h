// Step 5: the folders searched for SHX fonts, newest first.
#pragma once

#include "wizard/SettingsPage.h"

class QCheckBox;
class QTreeWidget;

class FontSettingPage : public SettingsPage {
  Q_OBJECT

 public:
  explicit FontSettingPage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;

  void OnAdd();
  void OnRemove();
  QTreeWidget& folderList() const { return *folderList_; }

 protected:
  void buildControls() override;
  void showSettings() override;
  void writeSettings() override;

 private:
  // An int used as a flag: 0 is off, anything else shows as checked.
  int useTrueType_ = 0;
  // Null until buildControls has run, so folderList() must not be called before that.
  QTreeWidget* folderList_ = nullptr;
  QCheckBox* trueTypeBox_ = nullptr;
};

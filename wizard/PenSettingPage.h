// Step 4: a pen width in millimetres for each of the 256 colour indices, or the drawing's own
// lineweights.
#pragma once

#include "wizard/SettingsPage.h"

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QTreeWidget;

class PenSettingPage : public SettingsPage {
  Q_OBJECT

 public:
  explicit PenSettingPage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;

  // The width list's item was chosen: every selected row takes it.
  void OnWidthChosen(int item);
  // "Modify": the first selected row takes the width field's text as typed.
  void OnModify();

  QTreeWidget& penList() const { return *penList_; }
  ColorSwatch& swatch() const { return *swatch_; }
  QComboBox& widthBox() const { return *widthBox_; }
  QCheckBox& lineweightBox() const { return *lineweightBox_; }

 protected:
  void buildControls() override;
  void showSettings() override;
  void writeSettings() override;

 private:
  void selectionChanged();
  int firstSelectedRow() const;

  int useCadLineweight_ = 0;
  QTreeWidget* penList_ = nullptr;
  ColorSwatch* swatch_ = nullptr;
  QComboBox* widthBox_ = nullptr;
  QCheckBox* lineweightBox_ = nullptr;
};

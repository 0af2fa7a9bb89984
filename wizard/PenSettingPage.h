// Step 4: a pen width in millimetres for each of the 256 colour indices, or the drawing's own
// lineweights.
#pragma once

#include "wizard/WizardPage.h"

class CIMGOpenDwg;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QTreeWidget;

class PenSettingPage : public WizardPage {
  Q_OBJECT

 public:
  explicit PenSettingPage(CIMGOpenDwg& settings);

  bool OnInitDialog() override;
  void SetHeaderTexts() override;
  void OnShown() override;
  int NextTarget() override;
  int BackTarget() override;
  void storeSettings();

  // The width list's item was chosen: every selected row takes it.
  void OnWidthChosen(int item);
  // "Modify": the first selected row takes the width field's text as typed.
  void OnModify();

  QTreeWidget& penList() const { return *penList_; }
  ColorSwatch& swatch() const { return *swatch_; }
  QComboBox& widthBox() const { return *widthBox_; }
  QCheckBox& lineweightBox() const { return *lineweightBox_; }

 private:
  void loadSettings();
  void selectionChanged();
  int firstSelectedRow() const;

  CIMGOpenDwg& settings_;
  int useCadLineweight_ = 0;
  bool initialised_ = false;
  QTreeWidget* penList_ = nullptr;
  ColorSwatch* swatch_ = nullptr;
  QComboBox* widthBox_ = nullptr;
  QCheckBox* lineweightBox_ = nullptr;
};

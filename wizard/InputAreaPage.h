// Step 2: the area of the drawing to render and the layout.
#pragma once

#include "wizard/SettingsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

class InputAreaPage : public SettingsPage {
  Q_OBJECT

 public:
  static constexpr int kLayoutByName = 3;

  explicit InputAreaPage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;
  // Takes the values from the controls; false (after the range message) when a quality is
  // outside 1 to 1000, the values read before it kept.
  bool exchangeFromControls();

  int layoutIndex() const { return layoutIndex_; }
  QComboBox& areaList() const { return *areaList_; }
  QComboBox& layoutList() const { return *layoutList_; }
  QLineEdit& layoutNameEdit() const { return *layoutNameEdit_; }
  QLabel& layoutNameLabel() const { return *layoutNameLabel_; }

 protected:
  void buildControls() override;
  void showSettings() override;
  void writeSettings() override;
  bool readyToLeave() override;

 private:
  void applyLayoutChoice();

  int areaIndex_ = 0;
  int layoutIndex_ = 0;
  int arcQuality_ = 10;
  int edgeQuality_ = 10;
  QString layoutName_;
  QComboBox* areaList_ = nullptr;
  QComboBox* layoutList_ = nullptr;
  QLabel* layoutNameLabel_ = nullptr;
  QLineEdit* layoutNameEdit_ = nullptr;
  QLineEdit* arcQualityEdit_ = nullptr;
  QLineEdit* edgeQualityEdit_ = nullptr;
};

// Step 1: the drawing or folder to convert and the kinds of drawing a folder batch takes.
#pragma once

#include "wizard/SettingsPage.h"

// Forward declarations are enough here, because the header only holds pointers and returns
// references; a file that calls into these widgets has to include their Qt headers itself.
class QCheckBox;
class QLineEdit;

class InputFilePage : public SettingsPage {
  Q_OBJECT

 public:
  explicit InputFilePage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;

  // These accessors dereference pointers that start out null, so calling one before its control
  // has been created is undefined behaviour.
  QCheckBox& singleFileBox() const { return *singleFileBox_; }
  QCheckBox& subfolderBox() const { return *subfolderBox_; }
  QCheckBox& dwgBox() const { return *dwgBox_; }
  QCheckBox& dxfBox() const { return *dxfBox_; }
  QCheckBox& dwfBox() const { return *dwfBox_; }
  QLineEdit& pathEdit() const { return *pathEdit_; }

 public slots:
  void OnBrowse();

 protected:
  void buildControls() override;
  void showSettings() override;
  void writeSettings() override;
  bool readyToLeave() override;

 private:
  void applySingleFile();

  int includeSubfolders_ = 0;
  int singleFile_ = 0;
  int dwg_ = 0;
  int dxf_ = 0;
  int dwf_ = 0;
  QString inputPath_;
  QCheckBox* singleFileBox_ = nullptr;
  QCheckBox* subfolderBox_ = nullptr;
  QCheckBox* dwgBox_ = nullptr;
  QCheckBox* dxfBox_ = nullptr;
  QCheckBox* dwfBox_ = nullptr;
  QLineEdit* pathEdit_ = nullptr;
};

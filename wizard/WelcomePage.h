// The first page: a new configuration, or an existing configuration file read into the
// settings record.
#pragma once

#include "wizard/WizardPage.h"

class CIMGOpenDwg;
class QLineEdit;
class QRadioButton;

class WelcomePage : public WizardPage {
  Q_OBJECT

 public:
  explicit WelcomePage(CIMGOpenDwg& settings);

  bool OnInitDialog() override;
  int NextTarget() override;
  // The configuration file path as last taken from the edit.
  const QString& configurationPath() const { return configurationPath_; }
  void exchangeFromControls();

  QRadioButton& createNewButton() const { return *createNewButton_; }
  QRadioButton& openExistingButton() const { return *openExistingButton_; }
  QLineEdit& pathEdit() const { return *pathEdit_; }

 public slots:
  void OnBrowse();

 private:
  void readConfiguration();
  // Whether path may be the configuration file; a file that is no settings file is refused
  // with a message, since closing the wizard would write the settings over it.
  bool acceptConfigurationPath(const QString& path);

  CIMGOpenDwg& settings_;
  QString readPath_;  // the configuration file last read into the settings
  bool createNew_ = true;
  QString configurationPath_;
  QRadioButton* createNewButton_ = nullptr;
  QRadioButton* openExistingButton_ = nullptr;
  QLineEdit* pathEdit_ = nullptr;
};

// The configuration-file filter of the open and save dialogs.
QString configurationFilter();

// Why path cannot be the configuration file (a drawing, a folder, a device), or empty when it
// can: a settings file, or no file yet, which closing the wizard makes.
QString configurationFileRefusal(const QString& path);

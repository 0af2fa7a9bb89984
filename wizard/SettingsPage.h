// A step of the conversion wizard that shows part of the settings record: it shows the stored
// values whenever it is shown, and stores what the user chose whenever it is left by Next or
// Back (and when "Convert Now!" gathers the pages), so going back and forth loses nothing.
#pragma once

#include "wizard/WizardPage.h"

class CIMGOpenDwg;

class SettingsPage : public WizardPage {
  Q_OBJECT

 public:
  SettingsPage(int templateId, CIMGOpenDwg& settings);

  bool OnInitDialog() final;
  void OnShown() override;
  // Stays (after the page's message) when readyToLeave refuses; else stores and goes on.
  int NextTarget() override;
  int BackTarget() override;
  // Nothing before the page was first shown: the record then still holds what it would show.
  void storeSettings();

 protected:
  virtual void buildControls() = 0;
  // The settings record into the controls.
  virtual void showSettings() = 0;
  // The controls into the settings record.
  virtual void writeSettings() = 0;
  // Whether Next may leave; a page that refuses says why.
  virtual bool readyToLeave() { return true; }

  CIMGOpenDwg& settings_;

 private:
  bool initialised_ = false;
};

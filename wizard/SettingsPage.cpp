/*
 * Runs the cycle shared by the settings steps: controls are built once, filled on showing and
 * stored on leaving. initialised_ guards the later transfers, because the controls they use exist
 * only after buildControls.
 */
#include "wizard/SettingsPage.h"
#include "wizard/PageIds.h"

SettingsPage::SettingsPage(int templateId, CIMGOpenDwg& settings)
    : WizardPage(templateId), settings_(settings) {}

bool SettingsPage::OnInitDialog() {
  SetHasHeader(true);
  SetHeaderBitmap(headerPicture());
  buildControls();
  showSettings();
  initialised_ = true;
  return true;
}

void SettingsPage::OnShown() {
  WizardPage::OnShown();
  // Shown again: the record may have changed since (a configuration file, another page).
  if (initialised_) showSettings();
}

int SettingsPage::NextTarget() {
  if (!readyToLeave()) return kStay;
  storeSettings();
  return kNeighbour;
}

int SettingsPage::BackTarget() {
  // Back does not ask readyToLeave, so writeSettings must cope with input that Next would refuse.
  storeSettings();
  return kNeighbour;
}

void SettingsPage::storeSettings() {
  if (initialised_) writeSettings();
}

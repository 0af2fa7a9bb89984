/*
 * Resets a settings record through its member initialisers, where the defaults are written.
 */
#include "modeler/render/wrRenderSettings.h"

wrRenderSettings& wrRenderSettingsDefaults(wrRenderSettings& settings) {
  settings = wrRenderSettings();
  return settings;
}

#include "wizard/WizardResources.h"
#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerWizardResources() { Q_INIT_RESOURCE(wizard); }

void loadWizardResources() {
  static const bool loaded = [] {
    registerWizardResources();
    return true;
  }();
  (void)loaded;
}

#include "wizard/WizardEntry.h"
#include <optional>
#include <string>
#include <type_traits>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"
#include "wizard/DisplayCheck.h"
#include "wizard/RunWizard.h"

extern "C" void kestrixOpenWizard(CKestrixApp& app, int& argc, char** argv) {
  static_assert(std::is_same_v<decltype(&kestrixOpenWizard), WizardEntry>);
  if (const std::optional<std::string> reason = missingDisplay()) {
    // No screen to show the wizard on: say how to convert without it.
    explainNoDisplay(*reason);
    app.setExitStatus(CKestrixApp::kExitUsage);
    return;
  }
  runWizard(app.converter, app.converter, argc, argv);
}

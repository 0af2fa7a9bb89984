// Kestrix: converts CAD drawings into pictures, from the command line or through its wizard.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "platform/gfx/TemporaryFiles.h"
#include "wizard/DisplayCheck.h"
#include "wizard/RunWizard.h"

int main(int argc, char** argv) {
  // A picture being written when the program is stopped (Ctrl+C, kill) is not left behind.
  kx::gfx::removeTemporaryFilesOnTermination();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    CKestrixApp app;
    app.InitInstance(args);
    if (app.wizardRequested()) {
      if (const std::optional<std::string> reason = missingDisplay()) {
        // No screen to show the wizard on: say how to convert without it.
        explainNoDisplay(*reason);
        app.setExitStatus(CKestrixApp::kExitUsage);
      } else {
        runWizard(app.converter, app.converter, argc, argv);
      }
    }
    return app.ExitInstance();
  } catch (const std::exception& error) {
    std::cerr << "kestrix: " << error.what() << '\n';
    return CKestrixApp::kExitFailed;
  }
}

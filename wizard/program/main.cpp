// Kestrix: converts CAD drawings into pictures, from the command line or through its wizard.
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"
#include "wizard/RunWizard.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    CKestrixApp app;
    app.InitInstance(args);
    if (app.wizardRequested()) {
      if (displayAvailable()) {
        runWizard(app.converter, app.converter, argc, argv);
      } else {
        // No screen to show the wizard on: say how to convert without it.
        std::cout << kUsageText << '\n';
        std::cerr << "kestrix: no display for the wizard; convert with the switches above\n";
        app.setExitStatus(CKestrixApp::kExitUsage);
      }
    }
    return app.ExitInstance();
  } catch (const std::exception& error) {
    std::cerr << "kestrix: " << error.what() << '\n';
    return CKestrixApp::kExitFailed;
  }
}

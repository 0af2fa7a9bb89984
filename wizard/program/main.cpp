// Kestrix: converts CAD drawings into pictures, from the command line or through its wizard.
#include <exception>
#include <iostream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "app/OpenLibrariesAtStart.h"
#include "platform/gfx/TemporaryFiles.h"
#include "platform/startup/OdHugePagesChoice.h"
#include "platform/startup/OdStartupSwitch.h"
#include "platform/startup/ProcessEnd.h"
#include "wizard/program/WizardModule.h"

int main(int argc, char** argv) {
  // A plain start opens every library at once, as a program linked with them would.
  if (!odStartupPieceOn(kOdLazyLibraries)) openLazyLibrariesNow();
  // A picture being written when the program is stopped (Ctrl+C, kill) is not left behind.
  kx::gfx::removeTemporaryFilesOnTermination();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    CKestrixApp app;
    // A command line ends the process once its batch is done: what the batch read is left to
    // the system rather than taken apart (see platform/startup/ProcessEnd.h).
    app.converter.leaveLastDrawingAtExit = !args.empty();
    app.InitInstance(args);
    if (app.wizardRequested()) {
      // Qt and the wizard are loaded only now, from a module of their own.
      openWizardModule(app, argc, argv);
    } else if (!odTearsDownAtExit()) {
      endProcessNow(app.exitStatus());
    }
    const int status = app.ExitInstance();
    odNoteRunEnded();
    return status;
  } catch (const std::exception& error) {
    std::cerr << "kestrix: " << error.what() << '\n';
    return CKestrixApp::kExitFailed;
  }
}

// Opening the wizard module from the program (the module: wizard/WizardEntry.h).
#pragma once

class CKestrixApp;

// Loads the wizard module from beside the program and shows the wizard. A module that is
// missing or cannot be loaded is explained like a missing display: the usage, the reason, exit
// status 2.
void openWizardModule(CKestrixApp& app, int& argc, char** argv);

// The wizard's way in, as the program finds it in the wizard module (a library of its own that
// the program opens only when it is started without switches, so that a conversion from the
// command line never loads Qt and what Qt brings along).
#pragma once

class CKestrixApp;

// The name the program looks the entry up by, and its type: shows the wizard for the
// application's settings record and converter until it closes; without a display it explains
// how to convert without it and sets exit status 2.
inline constexpr const char* kWizardEntryName = "kestrixOpenWizard";
using WizardEntry = void (*)(CKestrixApp& app, int& argc, char** argv);

// The file name of the wizard module, beside the program.
inline constexpr const char* kWizardModuleName = "kestrix-wizard.so";

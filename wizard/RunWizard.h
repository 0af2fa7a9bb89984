// Opening the conversion wizard: the program's way in when it is started without switches.
#pragma once

#include <QString>

class CIMGOpenDwg;
class DrawingConverter;
class QApplication;
class QTranslator;

// Loads the texts of the user's language (English needs none); the translator installed, or
// null. It belongs to the application.
QTranslator* installTranslation(QApplication& application);
// The help page shipped beside the program.
QString helpFilePath();
// Shows the wizard modally until it closes; the settings record stays the program's. The
// password of a protected drawing is asked in a dialog while the wizard runs.
int runWizard(CIMGOpenDwg& settings, DrawingConverter& converter, int& argc, char** argv);

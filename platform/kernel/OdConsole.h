// Console output of the kernel. By default texts go to standard output in UTF-8; a program can
// route them elsewhere (a log window, a test) by setting a print function.
#pragma once

#include <cstdarg>
#include <functional>

#include "platform/kernel/OdString.h"

using OdPrintConsoleFunc = std::function<void(const OdString& text)>;

// Replaces the print function; an empty function restores the default. Answers the previous
// one (empty when it was the default).
OdPrintConsoleFunc odSetPrintConsoleFunc(OdPrintConsoleFunc func);
// Prints a text as it stands (no format).
void odPrintConsoleText(const OdString& text);
// Prints a formatted text (OdString::format rules).
void odPrintConsoleString(const OdChar* fmt, ...);

// Small pieces the font files share: the system services they open files through, ASCII
// lower-casing of names read from files, and the code-unit order of font table keys.
#pragma once

#include <string>
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdString.h"

// The services given to the kernel, or a plain POSIX implementation when the kernel runs
// without any (tests, tools).
OdRxSystemServices& odFontSystemServices();

std::string odLowerAscii(std::string text);

// Keys ordered by plain code-unit comparison, so that names differing only in case stay apart.
struct OdCodeUnitLess {
  bool operator()(const OdString& a, const OdString& b) const { return a.compare(b) < 0; }
};

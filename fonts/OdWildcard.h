// Name selection by the wildcard patterns of drawing programs: "#" a digit, "@" a letter, "." a
// character that is neither, "?" any character, "*" any run, "[...]" a class ("~" negates, "-"
// ranges), the reverse quote escapes the next character, "," separates alternatives and a
// leading "~" negates one. Letters compare without regard to case.
#pragma once

#include "platform/kernel/OdString.h"

bool odWildcardMatch(const OdString& text, const OdString& pattern);

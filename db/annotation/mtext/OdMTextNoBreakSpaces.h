#pragma once
#include "platform/kernel/OdString.h"

// Multiline text contents with each "\~" turned into the no-break space U+00A0 that it stands
// for, so that the words it joins are measured and wrapped as one. The "\~" behind an escaped
// backslash ("\\~") is a backslash and a tilde and stays. Contents without the code come back
// as they are (sharing their characters).
OdString odMTextWithNoBreakSpaces(const OdString& contents);

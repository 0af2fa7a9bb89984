#pragma once
// The typefaces of the TrueType files a standard Windows installation holds, by file name.
// Styles often name a font by its file alone ("times.ttf"); on the system that wrote them its
// font list tells the typeface, which a system without that list can then find its own face
// for (a metric-compatible one, where its configuration has one).
#include <optional>
#include "platform/kernel/OdString.h"

struct OdWindowsFontFace {
  OdString typeface;
  bool bold = false;
  bool italic = false;
};

// The face of a file name ("times.ttf", "C:\WINDOWS\Fonts\TIMESBD.TTF"), by its name alone and
// without regard to case; nothing for a file the standard installation does not hold.
std::optional<OdWindowsFontFace> odWindowsFontFileFace(const OdString& fileName);

// Where a page setup's paper and its printable area lie in drawing units, and the size a new
// paper layout's overall viewport takes from the paper limits.
#pragma once

#include <array>
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbDatabase;
class OdDbViewport;

struct OdDbPaperGeometry {
  // Lower-left, upper-left, upper-right, lower-right.
  std::array<OdGePoint2d, 4> paper;
  std::array<OdGePoint2d, 4> printable;
};

// The paper sheet and its printable area: millimetres divided by the plot scale (a scale of 0
// leaves only the paper image origin), in inches when the paper units say so, turned by the
// plot rotation.
OdDbPaperGeometry odPlotSettingsPaperGeometry(const OdDbPlotSettings* settings);
// The printable part of the paper in millimetres as the plot lies on it: the paper less its
// margins, width and height exchanged by a quarter turn. The plot settings validator and the
// plot views both place the plotted area on it.
void odPlotPrintableSize(const OdDbPlotSettings* settings, double& width, double& height);
// Paper units per drawing unit: the standard scale's factor, or the custom scale; a custom
// scale whose denominator is 0 (within 1e-10) or that is not a finite number counts as 1:1.
double odPlotScale(const OdDbPlotSettings* settings);
// Widens the box by the four paper corners (z 0).
void odLayoutPaperExtents(const OdDbPlotSettings* settings, OdGeExtents3d& extents);
// Sizes a new paper layout's overall viewport from the database's paper limits (the plot
// settings' paper size when the limits are empty), 5.8 % larger than the limits, centred on
// them. The viewport must be open for write.
void odFitOverallViewportToPaper(const OdDbPlotSettings* settings, const OdDbDatabase* database,
                                 OdDbViewport* viewport);

/*
 * Works out paper rectangles, printable sizes and plot scales from the stored values of a page
 * setup. The full geometry applies scale, units, rotation and origins in that order, and the paper
 * extents are taken from its outer rectangle. The printable size stays in unscaled paper measure,
 * and the viewport fitting starts from the database's paper limits instead.
 */
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include <cmath>
#include <utility>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/viewports/OdDbViewport.h"

OdDbPaperGeometry odPlotSettingsPaperGeometry(const OdDbPlotSettings* settings) {
  settings->assertReadEnabled();
  const OdDbPlotSettingsImpl* s = OdDbPlotSettingsImpl::getImpl(settings);
  // A custom denominator of 0 gives an infinite scale or NaN: dividing by the first yields 0, and
  // the second fails the test below, so the sizes end as 0 either way.
  const double scale = s->hasFlag(OdDbPlotSettingsImpl::kUseStandardScale)
                           ? s->m_standardScaleFactor
                           : s->m_customScaleNumerator / s->m_customScaleDenominator;
  double originX = 0, originY = 0, width = 0, height = 0, left = 0, bottom = 0, right = 0, top = 0;
  if (std::fabs(scale) > 1e-10) {
    originX = s->m_plotOrigin.x / scale;
    originY = s->m_plotOrigin.y / scale;
    width = s->m_paperWidth / scale;
    height = s->m_paperHeight / scale;
    left = s->m_leftMargin / scale;
    bottom = s->m_bottomMargin / scale;
    right = s->m_rightMargin / scale;
    top = s->m_topMargin / scale;
  }
  double imageX = s->m_paperImageOrigin.x, imageY = s->m_paperImageOrigin.y;
  // The image origin was not divided by the scale but is converted here too, so the sums below use
  // one unit. A 210 wide sheet at scale 0.5 is 420, then about 16.54 inches.
  if (s->m_plotPaperUnits == 0) {
    for (double* value :
         {&originX, &originY, &width, &height, &left, &bottom, &right, &top, &imageX, &imageY})
      *value /= 25.4;
  }
  // The margins are renamed by the drawing axis they end up on. Rotation 1 puts the top margin at
  // low x and the left one at low y, and exchanges the sides and the plot origin; rotation 2 only
  // swaps opposite margins.
  double lowX = left, highX = right, lowY = bottom, highY = top, alongX = width, alongY = height;
  switch (s->m_plotRotation) {
    case 1:
      lowX = top, highX = bottom, lowY = left, highY = right;
      std::swap(alongX, alongY);
      std::swap(originX, originY);
      break;
    case 2:
      lowX = right, highX = left, lowY = top, highY = bottom;
      break;
    case 3:
      lowX = bottom, highX = top, lowY = right, highY = left;
      std::swap(alongX, alongY);
      std::swap(originX, originY);
      break;
    default:
      break;
  }
  // The printable area's lower-left corner lands on minus the summed origins, with the paper
  // reaching out by the low margins. Paper 210 x 297 with margins left 5, bottom 10, right 15, top
  // 20, scale 1, rotation 1 and zero origins runs from (-20, -5) to (277, 205), its printable area
  // from (0, 0) to (267, 190).
  const double x0 = -(originX + imageX) - lowX, x1 = alongX - lowX - (originX + imageX);
  const double y0 = -(originY + imageY) - lowY, y1 = alongY - lowY - (originY + imageY);
  auto corners = [](double ax, double ay, double bx, double by) {
    return std::array<OdGePoint2d, 4>{OdGePoint2d(ax, ay), OdGePoint2d(ax, by), OdGePoint2d(bx, by),
                                      OdGePoint2d(bx, ay)};
  };
  return {corners(x0, y0, x1, y1), corners(x0 + lowX, y0 + lowY, x1 - highX, y1 - highY)};
}

void odLayoutPaperExtents(const OdDbPlotSettings* settings, OdGeExtents3d& extents) {
  for (const OdGePoint2d& corner : odPlotSettingsPaperGeometry(settings).paper)
    extents.addPoint(OdGePoint3d(corner.x, corner.y, 0.0));
}

void odFitOverallViewportToPaper(const OdDbPlotSettings* settings, const OdDbDatabase* database,
                                 OdDbViewport* viewport) {
  const OdGePoint2d min = database->getPLIMMIN(), max = database->getPLIMMAX();
  OdGeVector2d size = max - min;
  // One flat side is enough to replace both, while the lower limit stays the starting corner.
  if (std::fabs(size.x) <= 1e-10 || std::fabs(size.y) <= 1e-10) {
    settings->assertReadEnabled();
    const OdDbPlotSettingsImpl* s = OdDbPlotSettingsImpl::getImpl(settings);
    size = OdGeVector2d(s->m_paperWidth, s->m_paperHeight);
  }
  // Taken before the enlargement, so the extra size spreads evenly: limits (0, 0) to (420, 297)
  // give centre (210, 148.5) and a viewport of 444.36 x 314.226.
  const OdGePoint2d center = min + size / 2.0;
  viewport->setCenterPoint(OdGePoint3d(center.x, center.y, 0.0));
  viewport->setViewCenter(center);
  size *= 1.058;
  viewport->setWidth(size.x);
  viewport->setHeight(size.y);
  // View height equal to the viewport's height, with equal centres, shows paper space at its own
  // size and place.
  viewport->setViewHeight(size.y);
}

void odPlotPrintableSize(const OdDbPlotSettings* settings, double& width, double& height) {
  double paperWidth = 0.0, paperHeight = 0.0, left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
  settings->paperSizeValues(paperWidth, paperHeight);
  settings->getPlotPaperMargins(left, bottom, right, top);
  width = paperWidth - left - right;
  height = paperHeight - bottom - top;
  const OdInt16 rotation = settings->plotRotation();
  // Swapped after the margins are taken off, as these belong to the unturned sheet: the 210 x 297
  // example gives 190 x 267, then 267 x 190.
  if (rotation == 1 || rotation == 3) std::swap(width, height);
}

double odPlotScale(const OdDbPlotSettings* settings) {
  if (settings->hasStandardScaleFlag()) return settings->getStdScale();
  double numerator = 1.0, denominator = 1.0;
  settings->getCustomPrintScale(numerator, denominator);
  const double scale = numerator / denominator;
  // Only custom scales reach this test; 1 to 2 gives 0.5, and a numerator of 0 is finite and
  // returns 0.
  return std::fabs(denominator) <= 1e-10 || !std::isfinite(scale) ? 1.0 : scale;
}

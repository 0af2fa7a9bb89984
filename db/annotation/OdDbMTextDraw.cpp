// Drawing of multiline text: the background fill, then every laid-out fragment through the text
// primitive and every stack bar as a two-point polyline, in the text's plane.
#include <cmath>
#include "db/annotation/OdDbMText.h"
#include "db/annotation/OdDbTextStyleTableRecord.h"
#include "db/annotation/OdMTextLayout.h"
#include "db/core/OdDbDatabase.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiSubEntityTraits.h"

namespace {
// The formatting the contents start with: the text style's fonts and factors at the text's own
// height.
TextProps baseFormatting(const OdDbMTextImpl& record, const OdDbDatabase* db) {
  TextProps base;
  OdGiTextStyle& style = base.textStyle;
  // Set before the style is looked up, so a font name is present even if the lookup supplies none.
  style.assignFontFileName(u"txt");
  const OdDbObjectId styleId =
      record.m_styleId.isNull() && db ? db->idOfStandardTextStyle() : record.m_styleId;
  odGiTextStyleFromStyleId(styleId, style);
  // The text's own height rules, whatever height the style fixes.
  style.setTextSize(record.m_textHeight);
  return base;
}
}  // namespace

// The layout works in the text's own plane with the location as origin, and toWorld carries its
// results into the world. The fill is drawn first, so that the text and the stack bars lie over
// it.
bool OdDbMText::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbMTextImpl& record = *static_cast<const OdDbMTextImpl*>(impl());
  OdMTextLayoutParams params;
  params.base = baseFormatting(record, hostDatabase());
  // Fragments that keep this color are recognized by it in useColor.
  params.base.color = entityColor();
  params.referenceWidth = record.m_width;
  params.attachment = record.m_attachment;
  params.lineSpacingStyle = record.m_lineSpacingStyle;
  params.lineSpacingFactor = record.m_lineSpacingFactor;
  OdMTextLayout layout;
  odLayOutMText(worldDraw->drawContext(), record.m_contents, params, layout);

  const OdGeVector3d xAxis = record.m_direction;
  const OdGeVector3d yAxis = record.m_normal.crossProduct(xAxis).normal();
  auto toWorld = [&](const OdGePoint3d& p) {
    return record.m_location + xAxis * p.x + yAxis * p.y + record.m_normal * p.z;
  };
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  // The color in force on entry, to which the traits return before the method ends.
  const OdCmEntityColor ownColor = traits.currentTrueColor();

  if ((record.m_backgroundFlags & 0x01) && layout.actualHeight > 0.0) {
    // The fill reaches beyond the text by the border factor, measured in text heights.
    const double margin =
        (std::clamp(record.m_backgroundScaleFactor, 1.0, 5.0) - 1.0) * record.m_textHeight;
    // With a scale factor of 1.5 and a text height of 2 the margin is (1.5 - 1) * 2 = 1 on each
    // side. A factor below 1 is raised to 1 and gives no margin.
    const OdGePoint3d corners[4] = {
        toWorld(OdGePoint3d(layout.boxMin.x - margin, layout.boxMin.y - margin, 0.0)),
        toWorld(OdGePoint3d(layout.boxMax.x + margin, layout.boxMin.y - margin, 0.0)),
        toWorld(OdGePoint3d(layout.boxMax.x + margin, layout.boxMax.y + margin, 0.0)),
        toWorld(OdGePoint3d(layout.boxMin.x - margin, layout.boxMax.y + margin, 0.0))};
    const bool useScreen = (record.m_backgroundFlags & 0x02) != 0;
    OdCmEntityColor fill = record.m_backgroundFillColor.entityColor();
    // Without a draw context the stored fill color is used, even when the screen background is
    // asked for.
    if (useScreen && worldDraw->drawContext()) {
      const OdUInt32 rgb = worldDraw->drawContext()->screenBackground();
      // The lowest byte goes first: 0x332211 is passed on as 0x11, 0x22, 0x33.
      fill = OdCmEntityColor(OdUInt8(rgb), OdUInt8(rgb >> 8), OdUInt8(rgb >> 16));
    }
    traits.assignTrueColor(fill);
    traits.assignFillType(kOdGiFillAlways);
    geometry.drawPolygon(4, corners);
    // Traits hold for whatever is drawn next, so filling is turned off and the color put back;
    // useColor below relies on ownColor being in force.
    traits.assignFillType(kOdGiFillNever);
    traits.assignTrueColor(ownColor);
  }

  OdCmEntityColor current = ownColor;
  auto useColor = [&](const OdCmEntityColor& color) {
    // Text in the entity's own color is drawn with the color the traits had on entry; a fragment
    // with another color keeps that one.
    const OdCmEntityColor wanted = color == params.base.color ? ownColor : color;
    if (wanted == current) return;
    traits.assignTrueColor(wanted);
    current = wanted;
  };
  for (const TextProps& f : layout.placed) {
    useColor(f.color);
    geometry.drawText(toWorld(f.position), record.m_normal, xAxis, f.runChars(), f.runLength, false,
                      &f.textStyle);
  }
  for (const OdMTextBar& bar : layout.bars) {
    useColor(bar.color);
    // A bar is drawn as a line between two points, with no thickness from the layout.
    const OdGePoint3d points[2] = {toWorld(bar.start), toWorld(bar.end)};
    geometry.drawPolyline(2, points);
  }
  // The last fragment or bar may have left its own color set, and later drawing would pick it up.
  if (current != ownColor) traits.assignTrueColor(ownColor);
  return true;
}

/*
 * Holds what the recomputors share: reading a dimension's settings into members, composing its
 * text, and making the lines, arcs, arrowheads, texts and points of its block.
 * fetchDimensionParams has to run first, because the add methods take linetypes, transparency,
 * text position and database from the members it fills. Geometry is worked out in the dimension's
 * plane and appended to the caller's list. Dimension and extension lines are also recorded in
 * breakableEntities with a number for their role, so they can be told apart later. Only
 * storeDimensionParams writes back to the dimension.
 */
#include "dimrecompute/OdDimRecomputor.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSolid.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

// Copies the settings into members so that the composing methods can work without the dimension.
// Callers that want another text, measurement or text position flag must set it after this call.
void OdDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                           const OdDimensionInfo& vars) {
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  database = dimension->hostDatabase();
  entityLinetype = dimension->linetypeId();
  linetypeScale = dimension->linetypeScale();
  lineweight = dimension->lineWeight();
  transparency = dimension->transparency();
  // In model space a negative DIMLFAC counts as 1; elsewhere its magnitude is used.
  const bool inModelSpace = database && !dimension->owningObjectId().isNull() &&
                            dimension->owningObjectId() == database->idOfModelSpaceBlock();
  // A DIMLFAC of -2 gives 1.0 in model space and 2.0 elsewhere. A dimension without a database or
  // an owner counts as being elsewhere.
  linearFactor = inModelSpace ? (vars.dimlfac < 0.0 ? 1.0 : vars.dimlfac) : std::fabs(vars.dimlfac);
  normal = record->normal();
  userTextPosition = (record->m_flags & OdDbDimensionImpl::kTextAtUserPosition) != 0;
  dimensionText = record->m_dimensionText;
  const double elevation = record->m_textPosition.z;
  textPosition = planePoint(record->m_textPosition);
  textPosition.z = elevation;
  horizontalRotation = record->horizontalDirection();
  // A tiny remainder such as 0.000004 becomes exactly 0.0, so it does not count as a rotation.
  textRotation = std::fabs(record->textRotation()) < 0.00001 ? 0.0 : record->textRotation();
  lineSpacingStyle = record->m_lineSpacingStyle;
  lineSpacingFactor = record->lineSpacingFactor();
  attachment = record->m_textAttachment;
  textFill = vars.dimtfill;
  fillColor = vars.dimtfillclr;
  fixedExtensionLines = vars.dimfxlon;
  // Already multiplied by DIMSCALE, so addExtensionLine must not scale it again.
  fixedExtensionLength = vars.dimfxl * vars.dimscale;
  // A null linetype variable means the dimension's own linetype. That one can be null as well,
  // which is why the add methods test the id before they set it.
  dimLineLinetype = vars.dimltype.isNull() ? entityLinetype : vars.dimltype;
  extLine1Linetype = vars.dimltex1.isNull() ? entityLinetype : vars.dimltex1;
  extLine2Linetype = vars.dimltex2.isNull() ? entityLinetype : vars.dimltex2;
  arrow1Flipped = record->m_flipArrow1;
  arrow2Flipped = record->m_flipArrow2;
  inspection = odDimInspectionEnabled(dimension);
  // Flags and texts are read only when the inspection is on; otherwise they are reset to zero and
  // empty.
  inspectionFlags = inspection ? odDimInspectionFlags(dimension) : 0;
  inspectionLabel = inspection ? odDimInspectionFirstText(dimension) : OdString();
  inspectionRate = inspection ? odDimInspectionSecondText(dimension) : OdString();
}

// Writes the text position only; storing the measurement is up to the caller.
void OdDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  // The text point keeps the elevation in its plane z.
  OdDbDimensionImpl::getImpl(dimension)->m_textPosition = worldPoint(textPosition);
}

// With the normal along Z, plane and world coordinates are the same, so the point is returned
// unchanged and picks up no rounding from a matrix.
OdGePoint3d OdDimRecomputor::planePoint(const OdGePoint3d& world) const {
  if (normal == OdGeVector3d::kZAxis) return world;
  return toPlane() * world;
}

// The inverse of planePoint; the two must keep the same shortcut for a Z normal.
OdGePoint3d OdDimRecomputor::worldPoint(const OdGePoint3d& plane) const {
  if (normal == OdGeVector3d::kZAxis) return plane;
  return toWorld() * plane;
}

OdDimTextInputs OdDimRecomputor::textInputs(const OdDimensionInfo& vars) const {
  OdDimTextInputs inputs;
  inputs.measurement = measurement;
  inputs.dimensionText = dimensionText;
  inputs.toleranceAlignment = toleranceAlignment;
  // Without a database the text is composed as for an imperial drawing.
  inputs.databaseMeasurement = database ? database->getMEASUREMENT() : 0;
  inputs.textHeight = scaled(vars, vars.dimtxt);
  return inputs;
}

// The recomputor passes itself as the value writer, so a derived class changes how values and
// prefixes are written by overriding those virtual methods.
OdString OdDimRecomputor::composeText(const OdDimensionInfo& vars) const {
  return odDimComposeMeasurementText(vars, textInputs(vars), *this);
}

// Turns the first "\X" into the paragraph break "\P", so that both parts fit in one text:
// "12.5\Xmm" is cut at index 4 and becomes "12.5\Pmm". A text without the code is returned as
// composed.
OdString OdDimRecomputor::formatMeasurementText(const OdDimensionInfo& vars) const {
  const OdString text = composeText(vars);
  const int at = text.find(u"\\X");
  return at < 0 ? text : text.left(at) + u"\\P" + text.mid(at + 2);
}

// Makes an empty text with the style, height, colour, spacing and fill of the dimension. The first
// and the second measurement text both start here, so they look alike.
OdDbMTextPtr OdDimRecomputor::initTextEntity(const OdDimensionInfo& vars) const {
  OdDbMTextPtr text = OdDbMText::createObject();
  if (database) text->applyDatabaseCurrentProperties(database);
  OdDbObjectId style = vars.dimtxsty;
  OdDbObjectPtr styleObject;
  if (!style.isNull()) styleObject = style.openObject(OdDb::kForRead);
  const OdDbTextStyleTableRecord* textStyle =
      OdDbTextStyleTableRecord::cast(styleObject.get()).get();
  // A style id that is null or opens as something else falls back to the standard style. The id is
  // replaced along with the object, because it is the id that is set on the text.
  if (!textStyle && database) {
    style = database->idOfStandardTextStyle();
    styleObject = style.isNull() ? OdDbObjectPtr() : style.openObject(OdDb::kForRead);
    textStyle = OdDbTextStyleTableRecord::cast(styleObject.get()).get();
  }
  if (textStyle) text->setTextStyle(style);
  // Zero width turns word wrapping off, so lines break only where the contents say so.
  text->setWidth(0.0);
  text->setColor(vars.dimclrt);
  text->setTransparency(transparency);
  // A fixed height in the text style wins over DIMTXT. With a fixed height of 2.5 the text is 2.5
  // high, or 2.5 scaled when a per-scale record is being built; with a fixed height of 0 the
  // scaled DIMTXT is used.
  const double fixedHeight = textStyle ? textStyle->textSize() : 0.0;
  const double height = std::fabs(fixedHeight) <= 1e-10 ? scaled(vars, vars.dimtxt)
                        : perScaleRecord                ? scaled(vars, fixedHeight)
                                                        : fixedHeight;
  // A height that is zero, negative, infinite or not a number is skipped, and the text keeps the
  // height it was created with.
  if (height > 0.0 && std::isfinite(height)) text->setTextHeight(height);
  // Middle centre: the text is placed and framed around its centre, and addMeasurementText changes
  // to the dimension's own attachment only at the end.
  text->setAttachment(5);
  text->setLineSpacingStyle(lineSpacingStyle == 2 ? 2 : 1);
  // A factor outside 0.25 to 4.0 is replaced by 1.0 and not by the nearest limit, so 5.0 gives
  // 1.0.
  text->setLineSpacingFactor(
      lineSpacingFactor < 0.25 || lineSpacingFactor > 4.0 ? 1.0 : lineSpacingFactor);
  text->setLineweight(lineweight);
  // The value is read as bits: 1 fills with the drawing's background colour, 2 with fillColor. The
  // fill reaches further beyond the text in imperial drawings, and without a database, than in
  // metric ones.
  if (textFill != 0) {
    text->setBackgroundFill(true);
    if (textFill & 1) text->setUseBackgroundColor(true);
    text->setBackgroundScaleFactor(database && database->getMEASUREMENT() == 1 ? 1.1 : 1.25);
    if (textFill & 2) text->setBackgroundFillColor(fillColor);
  }
  return text;
}

// A user text of one single space means that the dimension shows no text. The result is then null,
// which callers must test for.
OdDbMTextPtr OdDimRecomputor::createMeasurementMText(const OdDimensionInfo& vars) const {
  if (dimensionText == OdString(u" ")) return OdDbMTextPtr();
  OdDbMTextPtr text = initTextEntity(vars);
  // The text lies in the plane at z 0; the elevation stays in the member textPosition.
  text->setLocation(OdGePoint3d(textPosition.x, textPosition.y, 0.0));
  OdString contents = formatMeasurementText(vars);
  // Only contents built from a user text are converted; a plain measurement stays as it was
  // composed.
  if (!dimensionText.isEmpty()) contents = odDimConvertUnderlineOverlineCodes(contents);
  text->setContents(contents);
  // A size known beforehand is written straight into the text's record, but only when both width
  // and height are positive.
  if (knownTextExtents.x > 0.0 && knownTextExtents.y > 0.0) {
    OdDbMTextImpl* record = OdDbMTextImpl::getImpl(text.get());
    record->m_actualWidth = knownTextExtents.x;
    record->m_actualHeight = knownTextExtents.y;
  }
  return text;
}

// Shared by dimension lines and arcs. The layer is not set here, because storeBlockEntities gives
// it to the finished entities.
void OdDimRecomputor::applyLineProperties(OdDbEntity* entity, const OdDimensionInfo& vars) const {
  entity->setColor(vars.dimclrd);
  entity->setLineweight(vars.dimlwd);
  if (!dimLineLinetype.isNull()) entity->setLinetypeId(dimLineLinetype);
  entity->setLinetypeScale(linetypeScale);
  entity->setTransparency(transparency);
}

void OdDimRecomputor::addDimensionLine(const OdGePoint3d& from, const OdGePoint3d& to,
                                       OdDimEntityList& list, const OdDimensionInfo& vars) const {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(OdGePoint3d(from.x, from.y, 0.0));
  line->setEndPointValue(OdGePoint3d(to.x, to.y, 0.0));
  applyLineProperties(line.get(), vars);
  list.push_back(line);
  // Role 3 stands for dimension lines and arcs, while extension lines get 0 and 1. The sides of
  // text frames are drawn through this method and get 3 as well.
  breakableEntities.emplace_back(line.get(), 3);
}

void OdDimRecomputor::addArc(const OdGePoint3d& center, double radius, double startAngle,
                             double endAngle, OdDimEntityList& list,
                             const OdDimensionInfo& vars) const {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(OdGePoint3d(center.x, center.y, 0.0));
  arc->setRadiusValue(radius);
  arc->setStartAngleValue(startAngle);
  arc->setEndAngleValue(endAngle);
  applyLineProperties(arc.get(), vars);
  list.push_back(arc);
  breakableEntities.emplace_back(arc.get(), 3);
}

// Drawn unless DIMSE1 suppresses it. The text width matters only with DIMJUST 3 and DIMTAD 1,
// where the text stands along this extension line and the line has to run past it.
void OdDimRecomputor::addExtensionLine1(const OdGePoint3d& from, const OdGePoint3d& to,
                                        OdDimEntityList& list, const OdDimensionInfo& vars,
                                        double textWidth, const OdGeVector3d& fallback,
                                        double oblique) const {
  if (vars.dimse1) return;
  if (!(vars.dimjust == 3 && vars.dimtad == 1)) textWidth = 0.0;
  addExtensionLine(from, to, list, vars, textWidth, fallback, oblique);
  // addExtensionLine appends exactly one entity on every path, so the last one in the list is the
  // line just made. An early return added there would make this line and the next change a foreign
  // entity.
  if (!extLine1Linetype.isNull()) list.back()->setLinetypeId(extLine1Linetype);
  breakableEntities.emplace_back(list.back().get(), 0);
}

// The counterpart for the second line: DIMSE2 suppresses it, and DIMJUST 4 is the setting that
// puts the text along it.
void OdDimRecomputor::addExtensionLine2(const OdGePoint3d& from, const OdGePoint3d& to,
                                        OdDimEntityList& list, const OdDimensionInfo& vars,
                                        double textWidth, const OdGeVector3d& fallback,
                                        double oblique) const {
  if (vars.dimse2) return;
  if (!(vars.dimjust == 4 && vars.dimtad == 1)) textWidth = 0.0;
  addExtensionLine(from, to, list, vars, textWidth, fallback, oblique);
  if (!extLine2Linetype.isNull()) list.back()->setLinetypeId(extLine2Linetype);
  breakableEntities.emplace_back(list.back().get(), 1);
}

// Draws from near the measured point p to a little beyond q on the dimension line. With a distance
// of 10, an offset of 0.625 and an extension of 1.25, the line runs from 0.625 to 11.25 along the
// direction from p to q.
void OdDimRecomputor::addExtensionLine(const OdGePoint3d& p, const OdGePoint3d& q,
                                       OdDimEntityList& list, const OdDimensionInfo& vars,
                                       double textWidth, const OdGeVector3d& fallback,
                                       double oblique) const {
  double exe = scaled(vars, vars.dimexe), exo = scaled(vars, vars.dimexo);
  // On a slanted line the offsets are divided by the sine, so that they keep their size measured
  // square to the dimension line: at 30 degrees an extension of 1.25 becomes 2.5. A sine near zero
  // would make them huge, so they then stay as they are.
  if (std::fabs(oblique) > 1e-10) {
    const double a = oblique > OdaPI ? std::fabs(OdaPI - oblique) : std::fabs(oblique);
    const double s = std::fabs(std::sin(a));
    if (s > 1e-10) {
      exe /= s;
      exo /= s;
    }
  }
  OdGePoint3d start, end;
  const double length = p.distanceTo(q);
  if (length > 1e-10) {
    const OdGeVector3d u = (q - p) / length;
    // The fixed length is measured back from q and applies only when it fits together with the
    // offset. With a length of 4 on a distance of 10 and an offset of 0.625, the line starts at 6;
    // on a distance of 4 it starts at the usual offset.
    if (fixedExtensionLines && scaled(vars, vars.dimexo) + fixedExtensionLength < length)
      start = q - u * fixedExtensionLength;
    else
      start = p + u * exo;
    end = q + u * exe;
    // Carries the line past the text with a gap on both sides: a gap of 0.5 and a width of 8 add
    // 9.
    if (textWidth != 0.0) end += u * (2.0 * scaled(vars, vars.dimgap) + textWidth);
  } else {
    // When p and q coincide they give no direction, and dividing by their distance would fail, so
    // the caller's direction is used. Its length scales both offsets, so it should be a unit
    // vector.
    start = p + fallback * exo;
    end = q + fallback * exe;
  }
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(OdGePoint3d(start.x, start.y, 0.0));
  line->setEndPointValue(OdGePoint3d(end.x, end.y, 0.0));
  line->setColor(vars.dimclre);
  line->setLineweight(vars.dimlwe);
  line->setLinetypeScale(linetypeScale);
  line->setTransparency(transparency);
  list.push_back(line);
}

// Null stands for the default filled arrowhead. With DIMSAH on, end 0 takes the first block and
// any other value the second; with it off, both ends share one block.
OdDbObjectId OdDimRecomputor::arrowBlockOf(const OdDimensionInfo& vars, int end) {
  const OdDbObjectId block = vars.dimsah ? (end == 0 ? vars.dimblk1 : vars.dimblk2) : vars.dimblk;
  // A block the drawing lacks (its handle read, its object never) draws as the default
  // arrowhead, not as an insert of nothing.
  return block.isNullOrErased() ? OdDbObjectId() : block;
}

// Compares the bare block name, ignoring case. The prefixes go in this order: "Plan|_Oblique" and
// "Plan$0$_Oblique" both come down to "Oblique". The default arrowhead has no block and is not a
// tick.
bool OdDimRecomputor::isTickArrow(const OdDbObjectId& arrowBlock) {
  if (arrowBlock.isNull()) return false;
  OdString name = odArrowBlockNameFromId(arrowBlock);
  const int bar = name.reverseFind(u'|');
  if (bar >= 0) name = name.mid(bar + 1);
  const int dollar = name.reverseFind(u'$');
  if (dollar >= 0) name = name.mid(dollar + 1);
  if (!name.isEmpty() && name[0] == u'_') name = name.mid(1);
  for (const OdChar* tick : {u"None", u"Oblique", u"ArchTick", u"DotSmall", u"Integral", u"Small"})
    if (name.iCompare(tick) == 0) return true;
  return false;
}

// DIMSD1 drops this arrowhead, and DIMSD2 does the same for the second one.
void OdDimRecomputor::addFirstArrowhead(const OdGePoint3d& tip, const OdGeVector3d& direction,
                                        OdDimEntityList& list, const OdDimensionInfo& vars) const {
  if (vars.dimsd1) return;
  addArrowhead(tip, direction, list, vars, arrowBlockOf(vars, 0));
}

void OdDimRecomputor::addSecondArrowhead(const OdGePoint3d& tip, const OdGeVector3d& direction,
                                         OdDimEntityList& list, const OdDimensionInfo& vars) const {
  if (vars.dimsd2) return;
  addArrowhead(tip, direction, list, vars, arrowBlockOf(vars, 1));
}

// The direction d is a unit vector from the tip back towards the base of the arrowhead. A size
// near zero, or the block named "None", adds nothing to the list, so callers must not count on a
// new last entry.
void OdDimRecomputor::addArrowhead(const OdGePoint3d& tip, const OdGeVector3d& d,
                                   OdDimEntityList& list, const OdDimensionInfo& vars,
                                   const OdDbObjectId& arrowBlock) const {
  const double size = scaled(vars, vars.dimasz);
  if (std::fabs(size) <= 1e-10) return;
  if (!arrowBlock.isNull()) {
    OdString name = odArrowBlockNameFromId(arrowBlock);
    name.makeUpper();
    if (!name.isEmpty() && name[0] == u'_') name = name.mid(1);
    if (name == OdString(u"NONE")) return;
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(arrowBlock);
    reference->setLineweight(vars.dimlwd);
    reference->setColor(vars.dimclrd);
    reference->setTransparency(transparency);
    reference->setPosition(OdGePoint3d(tip.x, tip.y, 0.0));
    reference->setScaleFactors(OdGeScale3d(size, size, size));
    // The block is turned to point against d, from base to tip. For d = (0, 1) the angle comes out
    // as -90 degrees and is stored as 270, which keeps rotations from going negative.
    double rotation = std::atan2(-d.y, -d.x);
    if (rotation < 0.0) rotation += Oda2PI;
    reference->setRotation(rotation);
    list.push_back(reference);
    return;
  }
  // Half the base width is a sixth of the length, so an arrowhead of size 3 has a base 1 wide.
  const OdGeVector3d p = OdGeVector3d::kZAxis.crossProduct(d).normal() * (size / 6.0);
  const OdGePoint3d base = tip + d * size;
  OdDbSolidPtr solid = OdDbSolid::createObject();
  solid->setCornerPoint(0, OdGePoint3d(base.x + p.x, base.y + p.y, 0.0));
  solid->setCornerPoint(1, OdGePoint3d(base.x - p.x, base.y - p.y, 0.0));
  solid->setCornerPoint(2, OdGePoint3d(tip.x, tip.y, 0.0));
  // The last two corners share the tip, which makes the four-cornered solid a triangle.
  solid->setCornerPoint(3, OdGePoint3d(tip.x, tip.y, 0.0));
  solid->setColor(vars.dimclrd);
  solid->setTransparency(transparency);
  list.push_back(solid);
}

// A negative DIMGAP asks for a frame, and its magnitude is the distance kept from the text.
// Nothing is drawn for a gap of zero or more, or when the text cannot be measured.
void OdDimRecomputor::addTextFrameBox(const OdDimensionInfo& vars, OdDbMText* text,
                                      OdDimEntityList& list) const {
  const double gap = scaled(vars, vars.dimgap);
  if (!text || !(gap < 0.0)) return;
  const OdDimTextBox box = odDimMeasureMText(text);
  if (!box.isValid()) return;
  const OdGePoint3d center = text->location();
  const OdGeVector3d direction = text->direction();
  const double angle = std::atan2(direction.y, direction.x);
  const double g = std::fabs(gap);
  OdGePoint3d corners[4] = {OdGePoint3d(box.min.x - g, box.min.y - g, 0.0),
                            OdGePoint3d(box.max.x + g, box.min.y - g, 0.0),
                            OdGePoint3d(box.max.x + g, box.max.y + g, 0.0),
                            OdGePoint3d(box.min.x - g, box.max.y + g, 0.0)};
  // The corners are turned about the text's location by the angle of its direction. At 90 degrees
  // a corner at (2, 1) from the centre moves to (-1, 2).
  const double c = std::cos(angle), s = std::sin(angle);
  for (OdGePoint3d& corner : corners) {
    const double dx = corner.x - center.x, dy = corner.y - center.y;
    corner.set(center.x + dx * c - dy * s, center.y + dx * s + dy * c, 0.0);
  }
  for (int i = 0; i < 4; ++i) addDimensionLine(corners[i], corners[(i + 1) % 4], list, vars);
}

// The text must not be null. Direction and location are set before the frame is drawn, because the
// frame is worked out from them.
void OdDimRecomputor::addMeasurementText(const OdDbMTextPtr& text, const OdGePoint3d& at,
                                         const OdGeVector3d& direction, OdDimEntityList& list,
                                         const OdDimensionInfo& vars) const {
  text->setDirection(direction);
  text->setLocation(at);
  list.push_back(text);
  addTextFrameBox(vars, text.get(), list);
  // Done last, so that the frame is measured with the centre attachment. The text keeps its place
  // while its attachment changes; a value outside 1 to 9 leaves it centred.
  if (attachment >= 1 && attachment <= 9) text->setAttachmentKeepPosition(attachment);
}

// Marks a measured point. The z is dropped unless keepZ is set, and without a database the point
// keeps its default layer.
void OdDimRecomputor::addDefinitionPoint(const OdGePoint3d& at, OdDimEntityList& list,
                                         bool keepZ) const {
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition(OdGePoint3d(at.x, at.y, keepZ ? at.z : 0.0));
  if (database) {
    // Looked up by name once a rebuild.
    if (defpointsLayer.isNull()) defpointsLayer = database->idOfDefpointsLayer();
    point->setLayerId(defpointsLayer, true, true);
  }
  // Colour 0 is ByBlock, so the point takes its colour from the dimension that shows the block.
  point->setColorIndex(0);
  point->setTransparency(transparency);
  list.push_back(point);
}

// Gives the plane's axes turned by the negated horizontal rotation. For a rotation of 90 degrees x
// becomes (0, -1, 0) and y becomes (1, 0, 0).
void OdDimRecomputor::planeDirections(OdGeVector3d& xAxis, OdGeVector3d& yAxis) const {
  const double c = std::cos(-horizontalRotation), s = std::sin(-horizontalRotation);
  xAxis.set(c, s, 0.0);
  yAxis.set(-s, c, 0.0);
}

// Adds the finished texts in one of three ways: inside an inspection frame, as a pair above and
// below the dimension line, or as a single text. Here the first text must already have its final
// place and direction.
void OdDimRecomputor::addMeasurementTexts(OdRecomputorEngine& engine, const OdDbMTextPtr& text,
                                          const OdDbMTextPtr& lower, OdDimEntityList& list,
                                          const OdDimensionInfo& vars) const {
  if (inspection) {
    // The frame is composed around the engine's position and direction, so they are taken from the
    // text before the call.
    engine.textPosition = text->location();
    engine.textDirection = text->direction();
    composeInspectionFrame(vars, engine, text, list);
    return;
  }
  list.push_back(text);
  if (!lower.isNull()) {
    // The engine needs justification, vertical placement and gap before it can place the second
    // text.
    engine.setTextLayout(vars.dimjust, vars.dimtad, scaled(vars, vars.dimgap));
    std::vector<OdGePoint3d> frame;
    engine.placeSecondText(lower.get(), frame);
    // Puts the vertical alignment code in front of the contents, for example "\A1;" for a DIMTOLJ
    // of 1. Zero is bottom alignment and needs no code.
    if (vars.dimtolj != 0) {
      OdString prefixed;
      prefixed.format(u"\\A%i;", int(vars.dimtolj));
      lower->setContents(prefixed + lower->contents());
    }
    list.push_back(lower);
    // For the second text the engine supplies the corners. They are joined into a closed frame
    // only when the gap is negative and all four are there.
    if (scaled(vars, vars.dimgap) < 0.0 && frame.size() == 4)
      for (int i = 0; i < 4; ++i) addDimensionLine(frame[i], frame[(i + 1) % 4], list, vars);
  } else {
    addTextFrameBox(vars, text.get(), list);
  }
}

// Cuts the text at its separator and puts the second part into a text of its own with the same
// settings. Null means that there is no second part, and addMeasurementTexts then treats the first
// text as a single one.
OdDbMTextPtr OdDimRecomputor::splitMeasurementText(OdRecomputorEngine& engine, OdDbMText* text,
                                                   const OdDimensionInfo& vars) const {
  if (!text) return OdDbMTextPtr();
  const OdString second = engine.splitTextAtX(text, vars.dimtmove, userTextPosition, textRotation);
  if (second.isEmpty()) return OdDbMTextPtr();
  OdDbMTextPtr lower = initTextEntity(vars);
  lower->setContents(second);
  return lower;
}

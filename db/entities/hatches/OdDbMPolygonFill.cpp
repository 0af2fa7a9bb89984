// The MPolygon's plane and fill settings: each is a field of the hatch the MPolygon owns, read
// and changed through the MPolygon so that the MPolygon is the object checked and marked
// changed.
#include "db/entities/hatches/OdDbMPolygon.h"
#include "platform/kernel/OdError.h"

// Each getter checks for reading and each setter for writing before the owned hatch is touched.
// Elevation and normal are written straight into the fill data, while pattern and colour changes
// go through methods of the hatch object itself. A solid fill counts as having no pattern: its
// line count is zero, and setting its scale or spacing throws.
double OdDbMPolygon::elevationValue() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_elevation;
}

void OdDbMPolygon::setElevationValue(double elevation) {
  assertWriteEnabled();
  mpolygonImpl()->fill().m_elevation = elevation;
}

OdGeVector3d OdDbMPolygon::planeNormal() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_normal;
}

void OdDbMPolygon::setPlaneNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  mpolygonImpl()->fill().m_normal = normal;  // kept as given, as the file keeps it
}

OdInt16 OdDbMPolygon::fillPatternKind() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_patternType;
}

OdString OdDbMPolygon::fillPatternName() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_patternName;
}

void OdDbMPolygon::setFillPattern(OdInt16 kind, const OdString& name) {
  assertWriteEnabled();
  mpolygonImpl()->m_fillHatch->assignPattern(kind, name);
}

double OdDbMPolygon::fillPatternAngle() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_patternAngle;
}

void OdDbMPolygon::setFillPatternAngle(double angle) {
  assertWriteEnabled();
  mpolygonImpl()->m_fillHatch->changePatternAngle(angle);
}

double OdDbMPolygon::fillPatternScale() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_patternScale;
}

// Refuses a solid fill with eNotApplicable before the hatch is touched, so the stored scale is
// unchanged when this throws.
void OdDbMPolygon::setFillPatternScale(double scale) {
  assertWriteEnabled();
  if (mpolygonImpl()->fill().m_solidFill) throw OdError(eNotApplicable);
  mpolygonImpl()->m_fillHatch->changePatternScale(scale);
}

// Spacing has no field of its own: it is the pattern scale, and the read check happens in
// fillPatternScale.
double OdDbMPolygon::fillPatternSpacing() const { return fillPatternScale(); }

// Writes the same scale as setFillPatternScale but reports a solid fill as eInvalidInput, so
// forwarding to that method would change the error callers get.
void OdDbMPolygon::setFillPatternSpacing(double spacing) {
  assertWriteEnabled();
  if (mpolygonImpl()->fill().m_solidFill) throw OdError(eInvalidInput);
  mpolygonImpl()->m_fillHatch->changePatternScale(spacing);
}

bool OdDbMPolygon::fillPatternDoubled() const {
  assertReadEnabled();
  return mpolygonImpl()->fill().m_patternDouble != 0;
}

void OdDbMPolygon::setFillPatternDoubled(bool doubled) {
  assertWriteEnabled();
  mpolygonImpl()->m_fillHatch->storePatternDouble(doubled);
}

// Counts what buildPatternLines returns rather than reading a stored number; a solid fill answers
// 0 before that call is made.
int OdDbMPolygon::fillPatternLineCount() const {
  assertReadEnabled();
  OdDbHatchImpl& fill = mpolygonImpl()->fill();
  if (fill.m_solidFill) return 0;
  return int(fill.buildPatternLines(mpolygonImpl()->m_fillHatch.get()).size());
}

OdHatchPatternLine OdDbMPolygon::fillPatternLineAt(int index) const {
  assertReadEnabled();
  return mpolygonImpl()->m_fillHatch->patternDefinitionAt(index);
}

OdCmColor OdDbMPolygon::fillColorValue() const {
  assertReadEnabled();
  return mpolygonImpl()->m_fillHatch->color();
}

void OdDbMPolygon::setFillColorValue(const OdCmColor& color) {
  assertWriteEnabled();
  mpolygonImpl()->m_fillHatch->setColor(color, true);
}

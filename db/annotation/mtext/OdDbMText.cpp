/*
 * Gives checked access to a multiline text's stored settings and keeps them consistent when the
 * text gets its defaults, is closed or is saved for an older version. Accessors assert read or
 * write access and work straight on the shared `OdDbMTextImpl` record; setters with a limited
 * range refuse a bad value before anything changes. Some setters drop the cached layout at once,
 * and `closeHook` drops it for any text marked modified. The close also fills in a missing style
 * for new text and refreshes the contents from a field.
 */
#include "db/annotation/mtext/OdDbMText.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/mtext/OdDbMTextScaleColumns.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMText, OdDbEntity, OdDbMTextImpl, u"AcDbMText")

namespace {
// Setters call this before `assertWriteEnabled`, so a refused value throws with the record
// unchanged.
void requireInput(bool valid) {
  if (!valid) throw OdError(eInvalidInput);
}
// A fill colour of this method means "no colour of its own".
constexpr OdUInt8 kColorMethodNone = 0xC8;
}  // namespace

// Reduces the attachment to its column: 0 left, 1 centre, 2 right. A value outside the known ones
// counts as left.
OdInt16 OdDbMText::horizontalModeFromAttachment(int attachment) {
  switch (attachment) {
    case kTopCenter:
    case kMiddleCenter:
    case kBottomCenter:
      return 1;
    case kTopRight:
    case kMiddleRight:
    case kBottomRight:
      return 2;
    default:
      return 0;
  }
}

// Reduces the attachment to its row: 3 top, 2 middle, 1 bottom. The range tests rely on the
// constants of a row following one another, and a value outside both ranges counts as top.
OdInt16 OdDbMText::verticalModeFromAttachment(int attachment) {
  if (attachment >= kMiddleLeft && attachment <= kMiddleRight) return 2;
  if (attachment >= kBottomLeft && attachment <= kBottomRight) return 1;
  return 3;
}

OdGePoint3d OdDbMText::location() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_location;
}
void OdDbMText::setLocation(const OdGePoint3d& location) {
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_location = location;
  OdDbMTextImpl::getImpl(this)->m_cachedLayout.clear();
}
OdGeVector3d OdDbMText::normal() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_normal;
}
void OdDbMText::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  // The finite test also turns away NaN, and the lower limit keeps the division below from blowing
  // up. What is stored is a unit vector.
  requireInput(std::isfinite(length) && length > 1e-10);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_normal = normal / length;
}
OdGeVector3d OdDbMText::direction() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_direction;
}
void OdDbMText::setDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->setDirectionValidated(direction);
}
double OdDbMText::rotation() const {
  assertReadEnabled();
  const OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  // The angle of the direction in the plane's own frame.
  OdGeMatrix3d toPlane = OdGeMatrix3d::planeToWorld(record->m_normal);
  toPlane.invert();
  const OdGeVector3d d = toPlane * record->m_direction;
  double angle = std::atan2(d.y, d.x);
  // `atan2` gives angles from -pi to pi, and negative ones are moved up a full turn. With a +Z
  // normal, direction (0,-1,0) gives -pi/2 and is returned as 3 pi/2.
  if (angle < 0.0) angle += 2.0 * M_PI;
  return angle;
}
void OdDbMText::setRotation(double angle) {
  requireInput(std::isfinite(angle));
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  // The reverse of `rotation`: the angle is laid off in the frame of the present normal and kept
  // as a direction. Set the normal first when both change, or the angle is measured in the old
  // plane.
  record->setDirectionValidated(OdGeMatrix3d::planeToWorld(record->m_normal) *
                                OdGeVector3d(std::cos(angle), std::sin(angle), 0.0));
}
double OdDbMText::width() const {
  assertReadEnabled();
  const OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  if (record->m_columnType == 0) return record->m_width;
  const int n = record->m_columnCount;
  // With columns the width is derived, not stored: three columns of 40 with a gutter of 5 give 2 *
  // 5 + 3 * 40 = 130.
  return (n - 1) * record->m_gutter + n * record->m_columnWidth;
}
void OdDbMText::setWidth(double width) {
  requireInput(std::isfinite(width) && width >= 0.0);
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  // Text with columns gets its width from them, so a valid width given here is ignored without an
  // error.
  if (record->m_columnType != 0) return;
  // Widths too small to matter are stored as exactly 0, so later code can compare with zero.
  record->m_width = width <= 1e-10 ? 0.0 : width;
}
double OdDbMText::textHeight() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_textHeight;
}
void OdDbMText::setTextHeight(double height) {
  requireInput(std::isfinite(height) && height > 0.0);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_textHeight = height;
}
int OdDbMText::attachment() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_attachment;
}
void OdDbMText::setAttachment(int attachment) {
  // The range is checked before the value is narrowed to a byte; 257 would otherwise be stored as
  // 1.
  requireInput(attachment >= 1 && attachment <= 9);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_attachment = OdUInt8(attachment);
}
int OdDbMText::flowDirection() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_flowDirection;
}
void OdDbMText::setFlowDirection(int direction) {
  requireInput(direction == 1 || direction == 3 || direction == 5);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_flowDirection = OdUInt8(direction);
  OdDbMTextImpl::getImpl(this)->m_cachedLayout.clear();
}
OdString OdDbMText::contents() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_contents;
}
void OdDbMText::setContents(const OdString& contents) {
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_contents = contents;
}
OdDbObjectId OdDbMText::textStyle() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_styleId;
}
void OdDbMText::setTextStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_styleId = styleId;
}
int OdDbMText::lineSpacingStyle() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_lineSpacingStyle;
}
void OdDbMText::setLineSpacingStyle(int style) {
  requireInput(style == 1 || style == 2);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_lineSpacingStyle = OdInt16(style);
}
double OdDbMText::lineSpacingFactor() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_lineSpacingFactor;
}
void OdDbMText::setLineSpacingFactor(double factor) {
  // NaN fails both comparisons, so it is refused without a separate finite test.
  requireInput(factor >= 0.25 && factor <= 4.0);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_lineSpacingFactor = factor;
}
bool OdDbMText::backgroundFillOn() const {
  assertReadEnabled();
  return (OdDbMTextImpl::getImpl(this)->m_backgroundFlags & 0x01) != 0;
}
// Switching off clears only the fill bit, so the colour is still there when the fill is switched
// on again.
void OdDbMText::setBackgroundFill(bool on) {
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  OdUInt8& flags = record->m_backgroundFlags;
  flags = OdUInt8(on ? (flags | 0x01) : (flags & ~0x01));
  // A fill needs something to show: with no colour of its own it gets the grey 200, 200, 200 and
  // the bit `useBackgroundColorOn` reads. A colour set earlier is kept.
  if (on && record->m_backgroundFillColor.colorMethodByte() == kColorMethodNone) {
    flags |= 0x02;
    record->m_backgroundFillColor.setColorMethod(OdCmEntityColor::kByColor);
    record->m_backgroundFillColor.setRed(200);
    record->m_backgroundFillColor.setGreen(200);
    record->m_backgroundFillColor.setBlue(200);
  }
}
double OdDbMText::actualWidth() const {
  assertReadEnabled();
  // Returns the stored figure without measuring, so it is only as fresh as the last code that
  // wrote it.
  return OdDbMTextImpl::getImpl(this)->m_actualWidth;
}
double OdDbMText::actualHeight() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_actualHeight;
}
double OdDbMText::definedHeight() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_definedHeight;
}
void OdDbMText::setDefinedHeight(double height) {
  requireInput(std::isfinite(height) && height >= 0.0);
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_definedHeight = height;
  OdDbMTextImpl::getImpl(this)->m_cachedLayout.clear();
}
OdCmColor OdDbMText::backgroundFillColor() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_backgroundFillColor;
}
// Setting a colour also switches the fill on and decides bit 0x02 from the colour's method.
// Callers copying all settings should therefore set the colour first, then the fill and the use of
// the background colour.
void OdDbMText::setBackgroundFillColor(const OdCmColor& color) {
  assertWriteEnabled();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  record->m_backgroundFillColor = color;
  record->m_backgroundFlags |= 0x01;
  if (color.colorMethodByte() == kColorMethodNone)
    record->m_backgroundFlags |= 0x02;
  else
    record->m_backgroundFlags &= OdUInt8(~0x02);
}
bool OdDbMText::useBackgroundColorOn() const {
  assertReadEnabled();
  return (OdDbMTextImpl::getImpl(this)->m_backgroundFlags & 0x02) != 0;
}
void OdDbMText::setUseBackgroundColor(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = OdDbMTextImpl::getImpl(this)->m_backgroundFlags;
  flags = OdUInt8(on ? (flags | 0x02) : (flags & ~0x02));
}
double OdDbMText::backgroundScaleFactor() const {
  assertReadEnabled();
  return OdDbMTextImpl::getImpl(this)->m_backgroundScaleFactor;
}
void OdDbMText::setBackgroundScaleFactor(double factor) {
  const auto near = [factor](double v) { return std::fabs(factor - v) <= 1e-10; };
  // Besides 1 to 5, four negative values are accepted, each within 1e-10; the factor is stored as
  // given, so code reading it has to expect a negative number.
  requireInput((factor >= 1.0 && factor <= 5.0) || near(-1.1) || near(-2.2) || near(-1.25) ||
               near(-2.5));
  assertWriteEnabled();
  OdDbMTextImpl::getImpl(this)->m_backgroundScaleFactor = factor;
}
bool OdDbMText::showBorders() const {
  assertReadEnabled();
  return (OdDbMTextImpl::getImpl(this)->m_backgroundFlags & 0x10) != 0;
}
void OdDbMText::setShowBorders(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = OdDbMTextImpl::getImpl(this)->m_backgroundFlags;
  flags = OdUInt8(on ? (flags | 0x10) : (flags & ~0x10));
}

void OdDbMTextImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                          bool saveRoundTrip) {
  // For these versions the text is saved as exploded geometry, so none of the conversions below
  // apply to it.
  if (version <= OdDb::vAC09) {
    odExplodeGeometryForSave(static_cast<OdDbEntity*>(object), true);
    return;
  }
  // The base conversion goes first because it can take the text out of the database; the steps
  // after it are only for a text still there.
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // Replaced by the reference of its per-scale copies.
  if (!object->isInDatabase()) return;
  if (version >= 32) {
    // The newest versions hold everything; only the columns of the default per-scale record
    // need the text's own settings.
    if (object->isInDatabase()) odMTextStoreColumnsInDefaultRecord(object);
    return;
  }
  odMTextConvertForSave(object, format, version);
}

// Fills in only what is missing: a style or a usable height already set is kept. Without a
// database there is nothing to take defaults from.
void OdDbMText::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  if (!database) return;
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  if (record->m_styleId.isNull()) {
    record->m_styleId = database->getTEXTSTYLE();
    record->m_cachedLayout.clear();
  }
  const double size = database->getTEXTSIZE();
  // Written as "not greater than zero" so that a NaN height is replaced too. The size is tested
  // first because `setTextHeight` would throw on a bad one.
  if (!(record->m_textHeight > 0.0) && std::isfinite(size) && size > 0.0) setTextHeight(size);
}

void OdDbMText::closeHook() {
  OdDbEntity::closeHook();
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  // Only a text just added by a program: texts being read keep what the file says (a missing
  // style there means the standard one).
  if (OdDbDatabase* db = hostDatabase(); db && !db->isBeingLoaded() && isNewObject() &&
                                         !isMarkedErased() && record->m_styleId.isNull())
    record->m_styleId = db->getTEXTSTYLE();
  // The modified mark itself: the save for an older version and the load restore clear it, so
  // that what they do counts as no change here.
  if (!record->isSet(OdDbStatus::kModified)) return;
  record->m_legacyContents.empty();
  record->m_cachedLayout.clear();
  // A database being read or undone holds fields that may not be there yet, or not yet again.
  OdDbDatabase* db = hostDatabase();
  // Leaves early for erased text, for undo and loading, and for text without a field dictionary;
  // its contents then stay as stored.
  if (isMarkedErased() || isUndoing() || (db && db->isBeingLoaded()) || !ownsFieldDictionary())
    return;
  // A close runs where nothing may throw (the last reference going): a field that cannot be
  // opened leaves the contents as they are.
  try {
    // The contents are assigned only after the field's code has been composed, so an error in
    // opening or composing leaves the old contents whole. The record is written directly, without
    // going through `setContents` and its write check.
    OdDbObjectPtr found = openFieldByName(OdString(u"TEXT"));
    if (const OdDbField* field = OdDbField::cast(found.get()).get())
      record->m_contents = field->composeFieldCode(0x02);
  } catch (const OdError&) {
  }
}

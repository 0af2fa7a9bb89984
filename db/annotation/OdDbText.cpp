/*
 * Implements single-line text: access to its fields, decoding of character escapes, lookup of its
 * style, defaults from a database and the work done on closing. Each accessor checks read or write
 * access and then works on the record behind the object, where positions pass through world
 * coordinate conversions. Storing a string drops the text's field, while closing a modified text
 * refreshes the string from that field. Normals are stored with unit length and slants within 85
 * degrees either way; bad values for these throw before the record is touched.
 */
#include "db/annotation/OdDbText.h"
#include <cmath>
#include "db/annotation/OdDbField.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbSymbolTable.h"
#include "db/tables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbText, OdDbEntity, OdDbTextImpl, u"AcDbText")

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kMaxOblique = 1.4835298641951802;  // 85 degrees

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; both letter cases count, so
// 'b' and 'B' give 11.
int hexDigit(OdChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "\U+XXXX" with four hexadecimal digits becomes that UTF-16 unit; anything else stays.
OdString decodeUnicodeEscapes(const OdString& text) {
  // Text without any escape start is returned as it is, which skips the rebuild below.
  if (text.find(OdString(u"\\U+")) < 0) return text;
  std::u16string out;
  const int n = text.getLength();
  for (int i = 0; i < n; ++i) {
    // An escape takes seven characters, so index i + 6 must still lie inside the text; a shorter
    // tail such as "\U+00B" is copied literally.
    if (text[i] == u'\\' && i + 6 < n && text[i + 1] == u'U' && text[i + 2] == u'+') {
      int value = 0;
      bool ok = true;
      for (int k = 0; ok && k < 4; ++k) {
        const int d = hexDigit(text[i + 3 + k]);
        if (d < 0) ok = false;
        value = value * 16 + d;
      }
      if (ok) {
        // "\U+00B0" gives 11 * 16 = 176, the degree sign. Each escape yields one UTF-16 unit, so a
        // character beyond FFFF needs two escapes in a row, one for each surrogate.
        out.push_back(char16_t(value));
        // Six here and one from the loop step pass over the whole escape.
        i += 6;
        continue;
      }
    }
    out.push_back(char16_t(text[i]));
  }
  return OdString(out.c_str(), int(out.size()));
}
}  // namespace

// ---- implementation
// ------------------------------------------------------------------------------

void OdDbTextImpl::assignTextString(OdDbObject* self, const OdString& text) {
  m_text = decodeUnicodeEscapes(text);
  // A field left in place would overwrite the new string at the next close, because closeHook
  // takes the text from the TEXT field.
  if (self && self->ownsFieldDictionary() && !self->fieldByName(u"TEXT").isNull())
    self->removeField(OdString(u"TEXT"));
}

// Falls back to the database's standard style when no style is set; without an owner or a database
// the result is a null id, which callers must expect.
OdDbObjectId OdDbTextImpl::styleIdOrStandard(const OdDbObject* self) const {
  if (!m_styleId.isNull()) return m_styleId;
  OdDbDatabase* db = self ? self->hostDatabase() : nullptr;
  return db ? db->idOfStandardTextStyle() : OdDbObjectId();
}

bool OdDbTextImpl::usesStandardStyle(const OdDbObject* self) const {
  OdDbDatabase* db = self ? self->hostDatabase() : nullptr;
  // Thrown even when no style is set, unlike styleIdOrStandard, which returns a null id in that
  // case.
  if (!db) throw OdError(eNoDatabase);
  return m_styleId.isNull() || m_styleId == db->idOfStandardTextStyle();
}

// Turns a style name read from DXF into an id. An object not yet in a database uses the filer's
// database; with neither, it throws. A name that is not found leaves the current style in place
// and is reported only when an audit is running.
void OdDbTextImpl::resolveStyleName(OdDbObject* self, const OdString& name, OdDbDxfFiler* filer) {
  OdDbDatabase* db = self->hostDatabase();
  if (!db) db = filer->database();
  if (!db) throw OdError(eNoDatabase);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->idOfTextStyleTable().openObject().get());
  const OdDbObjectId found = table.isNull() ? OdDbObjectId() : table->getAt(name);
  if (!found.isNull()) {
    m_styleId = found;
    return;
  }
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    // The report names the style that stays in force, which is the standard one when none is set;
    // the name stays empty if that record cannot be opened.
    OdString kept;
    if (OdDbSymbolTableRecordPtr record =
            OdDbSymbolTableRecord::cast(styleIdOrStandard(self).openObject().get()))
      kept = record->getName();
    audit->printError(odDbGetObjectName(self), OdString(u"TextStyle (") + name + OdString(u")"),
                      OdString(u"Invalid"), kept);
    audit->errorsFound(1);
    // Keeping the present style counts as the repair, so the error is entered as found and fixed
    // at once.
    audit->errorsFixed(1);
  }
}

// ---- accessors
// -----------------------------------------------------------------------------------

OdString OdDbText::fetchTextString() const {
  assertReadEnabled();
  return textImpl()->m_text;
}
void OdDbText::storeTextString(const OdString& text) {
  assertWriteEnabled();
  textImpl()->assignTextString(this, text);
}
OdDbObjectId OdDbText::fetchTextStyle() const {
  assertReadEnabled();
  OdDbTextImpl* impl = textImpl();
  // A read access can fill in the record: a missing style is resolved to the standard one and
  // remembered, so later calls return the same id. Without a database the id stays null and is
  // looked up again next time.
  if (impl->m_styleId.isNull()) impl->m_styleId = impl->styleIdOrStandard(this);
  return impl->m_styleId;
}
void OdDbText::storeTextStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  textImpl()->m_styleId = styleId;
}
OdGePoint3d OdDbText::fetchPosition() const {
  assertReadEnabled();
  return textImpl()->positionWcs();
}
void OdDbText::storePosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  textImpl()->setTextPositionWcs(position);
}
OdGePoint3d OdDbText::fetchAlignmentPoint() const {
  assertReadEnabled();
  return textImpl()->alignmentPointWcs();
}
void OdDbText::storeAlignmentPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  textImpl()->setAlignmentPointWcs(point);
}
double OdDbText::fetchHeight() const {
  assertReadEnabled();
  // Both height accessors pass through a conversion in the record, so m_height should not be taken
  // for the height a caller sees or passes in.
  return textImpl()->heightAtCurrentScale(this, textImpl()->m_height);
}
void OdDbText::storeHeight(double height) {
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_height = textImpl()->storedHeightFor(this, height);
}
double OdDbText::fetchRotation() const {
  assertReadEnabled();
  return textImpl()->m_rotation;
}
void OdDbText::storeRotation(double rotation) {
  assertWriteEnabled();
  // Values above 1e16 become 0; the rest are kept as given, without reduction to one turn.
  textImpl()->m_rotation = rotation > 1e16 ? 0.0 : rotation;
}
OdInt16 OdDbText::fetchHorizontalMode() const {
  assertReadEnabled();
  return textImpl()->m_horizontalMode;
}
void OdDbText::storeHorizontalMode(OdInt16 mode) {
  assertWriteEnabled();
  textImpl()->m_horizontalMode = mode;
}
OdInt16 OdDbText::fetchVerticalMode() const {
  assertReadEnabled();
  return textImpl()->m_verticalMode;
}
void OdDbText::storeVerticalMode(OdInt16 mode) {
  assertWriteEnabled();
  textImpl()->m_verticalMode = mode;
}
double OdDbText::fetchWidthFactor() const {
  assertReadEnabled();
  return textImpl()->m_widthFactor;
}
void OdDbText::storeWidthFactor(double factor) {
  assertWriteEnabled();
  textImpl()->m_widthFactor = factor;
}
double OdDbText::fetchObliqueAngle() const {
  assertReadEnabled();
  return textImpl()->m_oblique;
}
void OdDbText::storeObliqueAngle(double angle) {
  if (!std::isfinite(angle)) throw OdError(eInvalidInput);
  // Brings the angle into 0 to 2 pi, then the next step moves the upper half below zero. 6.1
  // becomes about -0.183 and is accepted; -0.2 first becomes 6.083 and then -0.2 again; 2.0 stays
  // and is refused as steeper than 85 degrees.
  double reduced = angle - std::floor(angle / kTwoPi) * kTwoPi;
  if (reduced >= kPi) reduced -= kTwoPi;
  if (std::fabs(reduced) > kMaxOblique) throw OdError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_oblique = reduced;
}
OdGeVector3d OdDbText::fetchNormal() const {
  assertReadEnabled();
  return textImpl()->m_normal;
}
void OdDbText::storeNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  // Refuses vectors too short to give a direction, and NaN or infinite lengths, before the
  // division; (0, 0, 5) is stored as (0, 0, 1).
  if (!(length > 1e-10) || !std::isfinite(length)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_normal = normal / length;
}
double OdDbText::fetchThickness() const {
  assertReadEnabled();
  return textImpl()->m_thickness;
}
void OdDbText::storeThickness(double thickness) {
  assertWriteEnabled();
  textImpl()->m_thickness = thickness;
}
bool OdDbText::fetchBackward() const {
  assertReadEnabled();
  return (textImpl()->m_generationFlags & OdDbTextImpl::kBackward) != 0;
}
void OdDbText::storeBackward(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = textImpl()->m_generationFlags;
  // Changes one bit only, since the upside-down setting shares this flag byte.
  flags = OdUInt8(on ? flags | OdDbTextImpl::kBackward : flags & ~OdDbTextImpl::kBackward);
}
bool OdDbText::fetchUpsideDown() const {
  assertReadEnabled();
  return (textImpl()->m_generationFlags & OdDbTextImpl::kUpsideDown) != 0;
}
void OdDbText::storeUpsideDown(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = textImpl()->m_generationFlags;
  flags = OdUInt8(on ? flags | OdDbTextImpl::kUpsideDown : flags & ~OdDbTextImpl::kUpsideDown);
}

double OdDbText::thicknessForDraw() const { return textImpl()->m_thickness; }

OdResult OdDbText::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane = OdGePlane(textImpl()->positionWcs(), textImpl()->m_normal);
  return eOk;
}

// Fills in only what is missing: a style that is already set and a height that is not practically
// zero survive. The height goes through storeHeight, so write access is needed and a text size
// that is not positive throws.
void OdDbText::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  if (!database) return;
  OdDbTextImpl* impl = textImpl();
  if (impl->m_styleId.isNull()) impl->m_styleId = database->getTEXTSTYLE();
  if (std::fabs(impl->m_height) <= 1e-10) storeHeight(database->getTEXTSIZE());
}

void OdDbText::closeHook() {
  OdDbEntity::closeHook();
  OdDbDatabase* db = hostDatabase();
  // The remaining work is for live, changed texts in a database; it is skipped while a file is
  // loading or an undo is running, so the values being restored are not recomputed.
  if (!isModified() || isMarkedErased() || !db || db->isBeingLoaded() || isUndoing()) return;
  // A close runs where nothing may throw (the last reference going): a text that cannot be
  // measured here (no font services) keeps the points it has.
  try {
    recomputeAlignmentPoints(nullptr);
  } catch (const OdError&) {
  }
  if (!ownsFieldDictionary()) return;
  OdDbFieldPtr field = OdDbField::cast(openFieldByName(u"TEXT").get());
  // Assigned directly to the record: storeTextString would remove the very field the string comes
  // from.
  if (!field.isNull()) textImpl()->m_text = field->composeFieldCode(2);
}

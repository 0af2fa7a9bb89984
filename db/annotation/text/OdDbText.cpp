/*
 * Holds the values of a single-line text and keeps them in step with the annotation scale in
 * force. Getters of position, alignment point, rotation and horizontal mode answer from the
 * current scale's record unless it is the default one; the matching setters write that record and,
 * when it is the default or absent, the text itself. A new string passes through escape decoding
 * and ends a field bound to it. On close, a modified text has its insertion point worked out again
 * and its field code taken back into the string.
 */
#include "db/annotation/text/OdDbText.h"
#include <cmath>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbText, OdDbEntity, OdDbTextImpl, u"AcDbText")

namespace {
// Gives -1 for a character that is not a hexadecimal digit; the decoder takes a negative result as
// the sign to give up on an escape.
int textHexDigit(OdChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// Each escape gives one UTF-16 unit, so a character above U+FFFF takes two escapes in a row, one
// per surrogate. An escape with a bad digit or too few characters is copied as it stands. For
// "\U+00B0" the digits are 0, 0, 11 and 0, and value runs 0, 0, 11, 176: the degree sign.
OdString odDecodeUnicodeEscapes(const OdString& text) {
  if (text.find(OdString(u"\\U+")) < 0) return text;
  std::u16string out;
  const int n = text.getLength();
  for (int i = 0; i < n; ++i) {
    // The last digit sits at i + 6, so that index must lie inside the string before any digit is
    // read.
    if (text[i] == u'\\' && i + 6 < n && text[i + 1] == u'U' && text[i + 2] == u'+') {
      int value = 0;
      bool ok = true;
      for (int k = 0; ok && k < 4; ++k) {
        const int d = textHexDigit(text[i + 3 + k]);
        if (d < 0) ok = false;
        value = value * 16 + d;
      }
      if (ok) {
        out.push_back(char16_t(value));
        // Six here and one from the loop step past the seven characters of the escape.
        i += 6;
        continue;
      }
    }
    out.push_back(char16_t(text[i]));
  }
  return OdString(out.c_str(), int(out.size()));
}

namespace {
constexpr double kMaxOblique = 1.4835298641951802;  // 85 degrees

// The record of the drawing's current annotation scale (or the default record), or null. A
// record of another kind than a text's raises OdError_NotThatKindOfClass.
OdDbTextObjectContextData* currentRecord(const OdDbObject* self, const OdDbTextImpl* impl) {
  // Filed records are taken in first; otherwise the lookup below could miss a scale whose record
  // was read after the text.
  impl->ensureScaleRecords(self);
  OdDbObjectContextData* record = impl->currentScaleContextData();
  if (!record) return nullptr;
  auto* text = dynamic_cast<OdDbTextObjectContextData*>(record);
  if (!text) throw OdError_NotThatKindOfClass();
  return text;
}

// The record whose values the getters answer: the current one unless it is the default one,
// whose values are the text's own.
const OdDbTextObjectContextData* shownRecord(const OdDbObject* self, const OdDbTextImpl* impl) {
  // Setters call currentRecord instead, because a default record has to stay equal to the text's
  // own values; getters can pass it over and read the text.
  const OdDbTextObjectContextData* record = currentRecord(self, impl);
  return record && !record->fetchIsDefault() ? record : nullptr;
}
}  // namespace

// ---- implementation
// ------------------------------------------------------------------------------

void OdDbTextImpl::assignTextString(OdDbObject* self, const OdString& text) {
  m_text = odDecodeUnicodeEscapes(text);
  // closeHook writes a "TEXT" field's code over the string, so a field left here would undo the
  // new text at a later close.
  if (self && self->ownsFieldDictionary() && !self->fieldByName(u"TEXT").isNull())
    self->removeField(OdString(u"TEXT"));
}

OdDbObjectId OdDbTextImpl::styleIdOrStandard(const OdDbObject* self) const {
  if (!m_styleId.isNull()) return m_styleId;
  OdDbDatabase* db = self ? self->hostDatabase() : nullptr;
  return db ? db->idOfStandardTextStyle() : OdDbObjectId();
}

bool OdDbTextImpl::usesStandardStyle(const OdDbObject* self) const {
  OdDbDatabase* db = self ? self->hostDatabase() : nullptr;
  // styleIdOrStandard answers a null id in this case; here there would be no standard style to
  // compare with.
  if (!db) throw OdError(eNoDatabase);
  return m_styleId.isNull() || m_styleId == db->idOfStandardTextStyle();
}

// The text's own database is asked first, the filer's only when the text has none. When the name
// is not found, m_styleId is left alone.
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
  // A miss is reported only when the filer carries an audit. The error counts as fixed at once
  // because keeping the present style is the repair; the line names that style, or nothing when
  // its record does not open.
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    OdString kept;
    if (OdDbSymbolTableRecordPtr record =
            OdDbSymbolTableRecord::cast(styleIdOrStandard(self).openObject().get()))
      kept = record->getName();
    audit->printError(odDbGetObjectName(self), OdString(u"TextStyle (") + name + OdString(u")"),
                      OdString(u"Invalid"), kept);
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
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
// A null id is resolved once and stored, so this getter changes the record although the text is
// open only for reading. Without a database the id stays null and the next call tries again.
OdDbObjectId OdDbText::fetchTextStyle() const {
  assertReadEnabled();
  OdDbTextImpl* impl = textImpl();
  if (impl->m_styleId.isNull()) impl->m_styleId = impl->styleIdOrStandard(this);
  return impl->m_styleId;
}
void OdDbText::storeTextStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  impl->m_styleId = styleId;
  // A text made outside a drawing belongs to the drawing of its style from now on.
  if (!impl->database() && !styleId.isNull()) impl->setDatabase(styleId.databaseOfStub());
}
OdGePoint3d OdDbText::fetchPosition() const {
  assertReadEnabled();
  const OdDbTextImpl* impl = textImpl();
  if (const OdDbTextObjectContextData* record = shownRecord(this, impl)) {
    // A scale's record holds only x and y in the text's plane; the Z is the elevation that the
    // scales share.
    OdGePoint3d point(record->position().x, record->position().y, impl->elevation());
    if (!odDbIsWorldNormal(impl->m_normal))
      point.transformBy(OdGeMatrix3d::planeToWorld(impl->m_normal));
    return point;
  }
  return impl->positionWcs();
}
void OdDbText::storePosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  impl->setTextPositionWcs(position, currentRecord(this, impl));
}
OdGePoint3d OdDbText::fetchAlignmentPoint() const {
  assertReadEnabled();
  return textImpl()->alignmentPointWcs(shownRecord(this, textImpl()));
}
// A record takes the point in plane coordinates, without its Z. If it is not the default one, the
// text's own alignment x and y stay as they were and only the shared elevation follows, which
// moves the Z of the position too. In the other cases the text's own point is stored as well.
void OdDbText::storeAlignmentPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  OdDbTextObjectContextData* record = currentRecord(this, impl);
  if (record) {
    OdGePoint3d own = point;
    if (!odDbIsWorldNormal(impl->m_normal))
      own.transformBy(OdGeMatrix3d::worldToPlane(impl->m_normal));
    record->setAlignmentPoint(OdGePoint2d(own.x, own.y));
    if (!record->fetchIsDefault()) {
      impl->setElevation(own.z);
      return;
    }
  }
  impl->setAlignmentPointWcs(point);
}
// Scale records carry no height: the one stored height is converted to the current scale here, and
// storeHeight converts back.
double OdDbText::fetchHeight() const {
  assertReadEnabled();
  return textImpl()->heightAtCurrentScale(this, textImpl()->m_height);
}
void OdDbText::storeHeight(double height) {
  // The negated test refuses a NaN along with zero and negative heights.
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_height = textImpl()->storedHeightFor(this, height);
}
double OdDbText::fetchRotation() const {
  assertReadEnabled();
  const OdDbTextObjectContextData* record = shownRecord(this, textImpl());
  return record ? record->rotation() : textImpl()->m_rotation;
}
// A default record and the text both take the angle; any other record takes it alone, and without
// a record only the text changes. storeHorizontalMode follows the same rule.
void OdDbText::storeRotation(double rotation) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  if (rotation > 1e16) rotation = 0.0;
  OdDbTextObjectContextData* record = currentRecord(this, impl);
  if (record) record->setRotation(rotation);
  if (!record || record->fetchIsDefault()) impl->m_rotation = rotation;
}
OdInt16 OdDbText::fetchHorizontalMode() const {
  assertReadEnabled();
  const OdDbTextObjectContextData* record = shownRecord(this, textImpl());
  return record ? record->horizontalMode() : textImpl()->m_horizontalMode;
}
void OdDbText::storeHorizontalMode(OdInt16 mode) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  OdDbTextObjectContextData* record = currentRecord(this, impl);
  if (record) record->setHorizontalMode(mode);
  if (!record || record->fetchIsDefault()) impl->m_horizontalMode = mode;
}
// The vertical mode is not kept per scale, so it is read from the text whatever record is current.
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
// An angle of 350 degrees is not below 180, so it becomes -10 and is stored; 100 degrees stays 100
// and is refused as beyond 85. Both refusals come before the write check, so a refused angle
// changes nothing.
void OdDbText::storeObliqueAngle(double angle) {
  if (!std::isfinite(angle)) throw OdError(eInvalidInput);
  double reduced = angle - std::floor(angle / Oda2PI) * Oda2PI;
  if (reduced >= OdaPI) reduced -= Oda2PI;
  if (std::fabs(reduced) > kMaxOblique) throw OdError(eInvalidInput);
  assertWriteEnabled();
  textImpl()->m_oblique = reduced;
}
OdGeVector3d OdDbText::fetchNormal() const {
  assertReadEnabled();
  return textImpl()->m_normal;
}
// The negated comparison refuses a NaN length, and the finite test an infinite one, which could
// not be divided down to a unit vector. The stored points are not converted: they keep their plane
// coordinates, now read against the new normal.
void OdDbText::storeNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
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
  // The bit operators work on int, hence the cast back; the upside-down bit keeps its value.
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

// The text's own position serves at every scale, since a record's position shares its normal and
// elevation and so lies in the same plane.
OdResult OdDbText::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane = OdGePlane(textImpl()->positionWcs(), textImpl()->m_normal);
  return eOk;
}

// Fills only what is still unset. A new text has height 0.0 and so takes TEXTSIZE; going through
// storeHeight converts it for the current scale and raises eInvalidInput if it is not above zero.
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
  // While a load or an undo is putting stored values back, recomputing would replace them, so such
  // a close leaves the text alone.
  if (!isModified() || isMarkedErased() || !db || db->isBeingLoaded() || isUndoing()) return;
  // A close runs where nothing may throw (the last reference going): a text that cannot be
  // measured here (no font services) keeps the points it has.
  try {
    recomputeAlignmentPoints(nullptr);
  } catch (const OdError&) {
  }
  if (!ownsFieldDictionary()) return;
  OdDbFieldPtr field = OdDbField::cast(openFieldByName(u"TEXT").get());
  // Assigned directly, because assignTextString would remove the very field being read.
  if (!field.isNull()) textImpl()->m_text = field->composeFieldCode(2);
}

/*
 * Holds the dash pattern, description and alignment of one linetype and passes them to the code
 * that draws with it. The accessors check that the record is open for the access they need and
 * reach single elements through dashAt, which checks the index. The total length is cached in the
 * pattern behind a "known" flag and summed from the elements on demand. odDbSpecialLinetypeBits
 * identifies Continuous, ByBlock and ByLayer, and the erase rule, the rename rule and the drawing
 * path all depend on it. applyTraitsImpl draws on patternForLinetyper and copies its result into
 * the traits.
 */
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include <cmath>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord,
                          OdDbLinetypeTableRecordImpl, u"AcDbLinetypeTableRecord")

namespace {
// A stored length counts only when it is clearly not zero.
constexpr double kLengthTolerance = 1e-10;
}  // namespace

// ---- pattern ---------------------------------------------------------------------------------

void OdDbLinetypePattern::setPatternLength(double length) {
  m_patternLength = length;
  // The value is stored in either case and only the flag depends on its size: 0.75 is marked as
  // known, while 0.0 clears the flag and so forces a new sum.
  if (std::fabs(length) > kLengthTolerance)
    m_patternFlags |= kPatternLengthKnown;
  else
    m_patternFlags &= ~kPatternLengthKnown;
}

void OdDbLinetypePattern::resetElementAt(std::size_t index, double length) {
  // The index is unsigned, so one comparison covers the whole range, and it throws before anything
  // is changed.
  if (index >= m_dashes.size()) throw OdError(eInvalidIndex);
  m_dashes[index] = OdDbLinetypeDash();
  m_dashes[index].length = length;
  // The old total included the element's former length, so it has to be summed again.
  m_patternFlags &= ~kPatternLengthKnown;
}

double odLinetypePatternLength(OdDbLinetypePattern& pattern) {
  // A new pattern starts as known with length 0, so it answers 0 without looking at its elements
  // until the flag is cleared.
  if (pattern.m_patternFlags & OdDbLinetypePattern::kPatternLengthKnown)
    return pattern.m_patternLength;
  double sum = 0.0;
  // Gaps are negative and count by magnitude: 0.5, -0.25 and a dot of 0 give 0.75. The sum runs
  // from the last element to the first; another order could change the last bits of the result
  // through rounding.
  for (auto dash = pattern.m_dashes.rbegin(); dash != pattern.m_dashes.rend(); ++dash)
    sum += std::fabs(dash->length);
  pattern.m_patternLength = sum;
  pattern.m_patternFlags |= OdDbLinetypePattern::kPatternLengthKnown;
  return sum;
}

OdUInt32 odDbSpecialLinetypeBits(OdDbDatabase* db, const OdDbObjectId& id) {
  // The null test keeps a null id from matching a special linetype that the database has not set.
  if (!db || id.isNull()) return 0;
  // Each answer is a single separate bit, so that callers can test for several with one mask and
  // combine them with 0x40000.
  if (id == db->idOfContinuousLinetype()) return 0x20000;
  if (id == db->idOfByBlockLinetype()) return 0x8000;
  if (id == db->idOfByLayerLinetype()) return 0x10000;
  return 0;
}

// ---- accessors -------------------------------------------------------------------------------

namespace {
// Makes no open check, so each accessor asserts read or write access first. The reference points
// into the vector and becomes invalid once setNumDashes replaces the elements.
OdDbLinetypeDash& dashAt(const OdDbObject* record, int index) {
  auto& dashes = OdDbLinetypeTableRecordImpl::getImpl(record)->m_dashes;
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= int(dashes.size())) throw OdError(eInvalidIndex);
  return dashes[std::size_t(index)];
}
}  // namespace

OdString OdDbLinetypeTableRecord::comments() const {
  assertReadEnabled();
  return OdDbLinetypeTableRecordImpl::getImpl(this)->m_comments;
}

void OdDbLinetypeTableRecord::setComments(const OdString& text) {
  assertWriteEnabled();
  OdDbLinetypeTableRecordImpl::getImpl(this)->m_comments = text;
}

bool OdDbLinetypeTableRecord::isScaledToFit() const {
  assertReadEnabled();
  return OdDbLinetypeTableRecordImpl::getImpl(this)->m_alignment == OdDbLinetypeTableRecordImpl::kAlignScaledToFit;
}

void OdDbLinetypeTableRecord::setIsScaledToFit(bool scaledToFit) {
  assertWriteEnabled();
  OdDbLinetypeTableRecordImpl::getImpl(this)->m_alignment =
      OdUInt8(scaledToFit ? OdDbLinetypeTableRecordImpl::kAlignScaledToFit
                          : OdDbLinetypeTableRecordImpl::kAlignNormal);
}

double OdDbLinetypeTableRecord::patternLength() const {
  assertReadEnabled();
  // The impl is not const here: even a read may store a freshly summed length and set its flag.
  return odLinetypePatternLength(*OdDbLinetypeTableRecordImpl::getImpl(this));
}

void OdDbLinetypeTableRecord::setPatternLength(double length) {
  assertWriteEnabled();
  OdDbLinetypeTableRecordImpl::getImpl(this)->setPatternLength(length);
}

int OdDbLinetypeTableRecord::numDashes() const {
  assertReadEnabled();
  return int(OdDbLinetypeTableRecordImpl::getImpl(this)->m_dashes.size());
}

void OdDbLinetypeTableRecord::setNumDashes(int count) {
  if (count < 0 || count > kMaxDashes) throw OdError(eInvalidInput);
  assertWriteEnabled();
  auto& dashes = OdDbLinetypeTableRecordImpl::getImpl(this)->m_dashes;
  // All former elements are discarded, even when the count grows: going from 2 to 3 leaves three
  // dots of length 0. Set the count first and then the elements. The stored pattern length is not
  // touched.
  dashes.assign(std::size_t(count), OdDbLinetypeDash());
}

double OdDbLinetypeTableRecord::dashLengthAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).length;
}

void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
  assertWriteEnabled();
  // The stored pattern length stays as it was; setPatternLength(0.0) makes the next read sum the
  // new lengths.
  dashAt(this, index).length = length;
}

OdDbObjectId OdDbLinetypeTableRecord::shapeStyleAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).styleId;
}

void OdDbLinetypeTableRecord::setShapeStyleAt(int index, const OdDbObjectId& styleId) {
  assertWriteEnabled();
  dashAt(this, index).styleId = styleId;
}

OdUInt16 OdDbLinetypeTableRecord::shapeNumberAt(int index) const {
  assertReadEnabled();
  const OdDbLinetypeDash& dash = dashAt(this, index);
  // The number is stored signed and returned unsigned, so 40000 is held as -25536 and comes back
  // as 40000.
  return (dash.flags & OdDbLinetypeDash::kShape) ? OdUInt16(dash.shapeNumber) : OdUInt16(0);
}

void OdDbLinetypeTableRecord::setShapeNumberAt(int index, OdUInt16 number) {
  assertWriteEnabled();
  OdDbLinetypeDash& dash = dashAt(this, index);
  dash.shapeNumber = OdInt16(number);
  // An element embeds either a shape or a text, so setting one clears the flag of the other: flags
  // 3 (absolute rotation, text) become 5. The number 0 leaves the flags as they are.
  if (number)
    dash.flags = OdUInt16((dash.flags | OdDbLinetypeDash::kShape) & ~OdDbLinetypeDash::kText);
}

OdGeVector2d OdDbLinetypeTableRecord::shapeOffsetAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).offset;
}

void OdDbLinetypeTableRecord::setShapeOffsetAt(int index, const OdGeVector2d& offset) {
  assertWriteEnabled();
  dashAt(this, index).offset = offset;
}

double OdDbLinetypeTableRecord::shapeScaleAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).shapeScale;
}

void OdDbLinetypeTableRecord::setShapeScaleAt(int index, double scale) {
  assertWriteEnabled();
  dashAt(this, index).shapeScale = scale;
}

double OdDbLinetypeTableRecord::shapeRotationAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).rotation;
}

void OdDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation) {
  assertWriteEnabled();
  dashAt(this, index).rotation = rotation;
}

bool OdDbLinetypeTableRecord::isRotationAbsoluteAt(int index) const {
  assertReadEnabled();
  return (dashAt(this, index).flags & OdDbLinetypeDash::kAbsoluteRotation) != 0;
}

void OdDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool absolute) {
  assertWriteEnabled();
  OdUInt16& flags = dashAt(this, index).flags;
  flags = absolute ? OdUInt16(flags | OdDbLinetypeDash::kAbsoluteRotation)
                   : OdUInt16(flags & ~OdDbLinetypeDash::kAbsoluteRotation);
}

OdString OdDbLinetypeTableRecord::textAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).text;
}

void OdDbLinetypeTableRecord::setTextAt(int index, const OdString& text) {
  assertWriteEnabled();
  OdDbLinetypeDash& dash = dashAt(this, index);
  dash.text = text;
  // The mirror of setShapeNumberAt: flags 5 become 3. An empty text is stored but does not change
  // the flags, so the element keeps its kind.
  if (!text.isEmpty())
    dash.flags = OdUInt16((dash.flags | OdDbLinetypeDash::kText) & ~OdDbLinetypeDash::kShape);
}

OdUInt16 OdDbLinetypeTableRecord::dashFlagsAt(int index) const {
  assertReadEnabled();
  return dashAt(this, index).flags;
}

void OdDbLinetypeTableRecord::setDashFlagsAt(int index, OdUInt16 flags) {
  assertWriteEnabled();
  // Stored unmasked. A value above 15 is reported by auditPattern, whose repair resets the whole
  // element.
  dashAt(this, index).flags = flags;
}

OdDbLinetypePattern OdDbLinetypeTableRecord::pattern() const {
  assertReadEnabled();
  // Returns a copy of the pattern part alone, including the known flag, so changes to it do not
  // reach the record.
  return *OdDbLinetypeTableRecordImpl::getImpl(this);
}

// ---- erase and rename ------------------------------------------------------------------------

OdResult OdDbLinetypeTableRecord::eraseHook(bool erasing) {
  // The restrictions hold only for erasing; an unerase goes straight to the base.
  if (erasing) {
    OdDbDatabase* db = impl()->database();
    const OdDbObjectId id = impl()->objectId();
    if (odDbSpecialLinetypeBits(db, id) != 0) return eCannotBeErased;
    if (db && !id.isNull() && db->getCELTYPE() == id) return eCannotBeErased;
  }
  return OdDbSymbolTableRecord::eraseHook(erasing);
}

void OdDbLinetypeTableRecordImpl::setNameAndIndex(const OdString& name) {
  OdDbDatabase* db = database();
  const OdDbObjectId id = objectId();
  const OdUInt32 special = odDbSpecialLinetypeBits(db, id);
  const OdChar* kept = special == 0x20000   ? u"Continuous"
                       : special == 0x8000  ? u"ByBlock"
                       : special == 0x10000 ? u"ByLayer"
                                            : nullptr;
  // Only a change of case gets through, such as "CONTINUOUS" for "Continuous". A record without a
  // database has no special bits and can take any of the three names here, which lets the table's
  // audit name a new record before adding it.
  if (kept && name.iCompare(kept) != 0) throw OdError(eInvalidInput);
  OdDbSymbolTableRecordImpl::setNameAndIndex(name);
}

// ---- audit -----------------------------------------------------------------------------------

void OdDbLinetypeTableRecordImpl::auditPattern(OdDbObject* record, OdDbAuditInfo* auditInfo) {
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(record);
  int errors = 0;
  // A single element cannot form a repeating pattern. The repair empties it and resets the length
  // as well, so the check for an empty pattern below finds 0 and does not count a second error.
  if (m_dashes.size() == 1) {
    ++errors;
    auditInfo->printError(name, u"Dash count less than 2", u"Invalid", u"Continuous");
    if (fix) {
      m_dashes.clear();
      m_patternLength = 0.0;
      m_patternFlags &= ~kPatternLengthKnown;
    }
  } else {
    for (OdDbLinetypeDash& dash : m_dashes) {
      // The four element flags add up to 1 + 2 + 4 + 8 = 15, so anything larger has an undefined
      // bit. The repair replaces the whole element, so its length, text and style are lost too.
      if (dash.flags <= 15) continue;
      ++errors;
      OdString rule, fixText;
      rule.format(u"Not <= %d", 15);
      fixText.format(u"Set to %d", 0);
      auditInfo->printError(name, u"Bad complex LineType element type", rule, fixText);
      if (fix) dash = OdDbLinetypeDash();
    }
  }
  // Without elements only a stored length can differ from 0, since an unknown one is summed to 0
  // here.
  if (m_dashes.empty() && odLinetypePatternLength(*this) != 0.0) {
    ++errors;
    OdString rule, fixText;
    rule.format(u"Not %g", 0.0);
    fixText.format(u"Set to %g", 0.0);
    auditInfo->printError(name, u"Continuous pattern length is not zero", rule, fixText);
    if (fix) {
      m_patternFlags &= ~kPatternLengthKnown;
      m_patternLength = 0.0;
    }
  }
  bool unprintable = false;
  // Control characters from 1 to 31 count, including tab and line feed. However many there are,
  // they make one error, and the repair drops them without a substitute: "A", tab, "B" becomes
  // "AB".
  for (int i = 0; i < m_comments.getLength(); ++i)
    if (m_comments[i] >= 1 && m_comments[i] <= 31) unprintable = true;
  if (unprintable) {
    ++errors;
    auditInfo->printError(name, u"Description unprintable", m_comments, OdString());
    if (fix) {
      OdString cleaned;
      for (int i = 0; i < m_comments.getLength(); ++i)
        if (m_comments[i] < 1 || m_comments[i] > 31) cleaned += m_comments[i];
      m_comments = cleaned;
    }
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

void OdDbLinetypeTableRecord::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbSymbolTableRecord::auditObject(auditInfo);
  if (!auditInfo) return;
  // Write access is required before the repairs, which change the impl's fields directly.
  if (auditInfo->wantsFixes()) assertWriteEnabled();
  OdDbLinetypeTableRecordImpl::getImpl(this)->auditPattern(this, auditInfo);
}

// ---- drawing ---------------------------------------------------------------------------------

OdUInt32 OdDbLinetypeTableRecord::patternForLinetyper(OdDbLinetypePattern& pattern,
                                                      double& scaleMultiplier) const {
  assertReadEnabled();
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  const OdUInt32 special = odDbSpecialLinetypeBits(db, record->objectId());
  // Returns before either output is touched, so for a special linetype the caller keeps the
  // pattern and multiplier it passed in.
  if (special) return special;
  OdUInt32 bits = 0;
  pattern.m_dashes = record->m_dashes;
  pattern.setPatternLength(record->m_patternLength);
  // setPatternLength judges by size alone and would mark an outdated total as known, such as the
  // one resetElementAt leaves behind; the record's own flag has the last word.
  if (!(record->m_patternFlags & OdDbLinetypePattern::kPatternLengthKnown))
    pattern.m_patternFlags &= ~OdDbLinetypePattern::kPatternLengthKnown;
  if (record->m_alignment == OdDbLinetypeTableRecordImpl::kAlignScaledToFit) bits |= 0x40000;
  if (db && db->getTILEMODE() && OdDbDatabaseImpl::getImpl(db)->m_header.msltscale) {
    double factor = 0.0;
    // The multiplier is changed in place, so the caller must initialize it: 1.0 with a factor of
    // 0.02 becomes 50. A factor near zero is ignored to avoid a division that blows up.
    if (odDbCurrentAnnotationScaleFactor(db, factor) && std::fabs(factor) > kLengthTolerance)
      scaleMultiplier /= factor;
  }
  return bits;
}

OdUInt32 OdDbLinetypeTableRecord::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  OdDbLinetypePattern pattern;
  double multiplier = 1.0;
  const OdUInt32 bits = patternForLinetyper(pattern, multiplier);
  OdGiLinetypeTraits* linetype = traits ? OdGiLinetypeTraits::cast(traits) : nullptr;
  // Only the three special bits stop the transfer. 0x40000 is not in the mask, so a scaled-to-fit
  // linetype still hands over its pattern and reports its alignment through the returned bits.
  if (bits & (0x8000 | 0x10000 | 0x20000) || !linetype) return bits;
  std::vector<OdGiLinetypeElement> elements;
  elements.reserve(pattern.m_dashes.size());
  for (const OdDbLinetypeDash& dash : pattern.m_dashes) {
    OdGiLinetypeElement& e = elements.emplace_back();
    e.length = dash.length;
    e.shapeScale = dash.shapeScale;
    e.rotation = dash.rotation;
    e.flags = dash.flags;
    e.shapeNumber = dash.shapeNumber;
    e.offset = dash.offset;
    e.text = dash.text;
    e.styleId = dash.styleId.stub();
  }
  linetype->setElements(elements);
  // A length that was never stored stays unknown, so that the linetyper sums the elements.
  linetype->setPatternLength((pattern.m_patternFlags & OdDbLinetypePattern::kPatternLengthKnown)
                                 ? pattern.m_patternLength
                                 : 0.0);
  // The multiplier is applied on top of the scale already in the traits, so applying the same
  // linetype twice to the same traits would multiply it in twice.
  if (std::fabs(multiplier - 1.0) > 1e-10)
    linetype->setPatternScale(linetype->patternScale() * multiplier);
  return bits;
}

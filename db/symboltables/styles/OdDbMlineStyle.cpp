/*
 * Implements the multiline style: a name, a description, flags, a fill colour, two angles in
 * radians and a list of elements, each with an offset, a colour and a linetype. The public methods
 * check read or write access and then work on the implementation object, which holds all this
 * data. The DWG and DXF methods convert between that form and the file's, which differs in flag
 * bits, angle units and the way a linetype is named. Names are limited in length and may not
 * contain spaces; both the audit and the DXF read repair a bad one and keep the owning
 * dictionary's key in step.
 */
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/ge/OdGe.h"

#include <cmath>

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMlineStyle, OdDbObject, OdDbMlineStyleImpl, u"AcDbMlineStyle")

using namespace OdDbStyleFiling;

namespace {
OdDbMlineStyleImpl* styleImpl(const OdDbObject* style) { return OdDbMlineStyleImpl::getImpl(style); }

// The check, the shortening and the numbering of taken names all rely on this one limit.
constexpr int kMaxNameLength = 31;

// Returns a reference into the element list itself, so setElement can assign through it. It holds
// only until the list is next changed. A negative index or one at or past the size throws.
OdDbMlineStyleImpl::Element& elementAt(const OdDbObject* style, int index) {
  auto& elements = styleImpl(style)->m_elements;
  if (index < 0 || index >= int(elements.size())) throw OdError_InvalidIndex();
  return elements[std::size_t(index)];
}

OdCmColor colorOfWord(OdUInt32 word) {
  OdCmColor color;
  color.setColor(word);
  return color;
}
}  // namespace

bool odIsValidMlineStyleName(const OdString& name) {
  // An empty name passes: its length 0 is within the limit and it has no space.
  return name.getLength() <= kMaxNameLength && name.find(u' ') < 0;
}

OdString odMakeValidMlineStyleName(const OdString& name) {
  // The cut comes first and the replacement swaps one character for one, so the result never
  // exceeds the limit. "My Style 1" becomes "My_Style_1".
  OdString valid = name.getLength() > kMaxNameLength ? name.left(kMaxNameLength) : name;
  valid.replace(u' ', u'_');
  return valid;
}

// ---- elements --------------------------------------------------------------------------------

int OdDbMlineStyleImpl::insertElement(double offset, const OdCmColor& color, const OdDbObjectId& linetypeId,
                                      bool ordered) {
  // Elements run from the largest offset down, and the new one goes before the first whose offset
  // is not larger. With 0.5, 0 and -0.5 in the list, a new 0 stops at index 1, ahead of the equal
  // one. If none qualifies, or without ordering, it is appended.
  std::size_t at = m_elements.size();
  if (ordered) {
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
      if (m_elements[i].offset <= offset) {
        at = i;
        break;
      }
    }
  }
  m_elements.insert(m_elements.begin() + std::ptrdiff_t(at), Element{offset, color, linetypeId});
  return int(at);
}

OdString OdDbMlineStyle::name() const {
  assertReadEnabled();
  return styleImpl(this)->m_name;
}

void OdDbMlineStyle::setName(const OdString& name) {
  // The name is checked before anything changes, and a bad one is refused rather than repaired.
  // Only the stored name is set here; the dictionary key is not renamed.
  if (!odIsValidMlineStyleName(name)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  styleImpl(this)->m_name = name;
}

// The setters take any value as given. An angle outside the accepted range is noticed only by the
// audit.
#define ODDB_MLINESTYLE_ACCESSORS(Type, Get, Set, member) \
  Type OdDbMlineStyle::Get() const {                      \
    assertReadEnabled();                                  \
    return styleImpl(this)->member;                       \
  }                                                       \
  void OdDbMlineStyle::Set(Type value) {                  \
    assertWriteEnabled();                                 \
    styleImpl(this)->member = value;                      \
  }
ODDB_MLINESTYLE_ACCESSORS(double, startAngle, setStartAngle, m_startAngle)
ODDB_MLINESTYLE_ACCESSORS(double, endAngle, setEndAngle, m_endAngle)
ODDB_MLINESTYLE_ACCESSORS(OdUInt16, flags, setFlags, m_flags)
#undef ODDB_MLINESTYLE_ACCESSORS

OdString OdDbMlineStyle::description() const {
  assertReadEnabled();
  return styleImpl(this)->m_description;
}

void OdDbMlineStyle::setDescription(const OdString& text) {
  assertWriteEnabled();
  styleImpl(this)->m_description = text;
}

OdCmColor OdDbMlineStyle::fillColor() const {
  assertReadEnabled();
  return styleImpl(this)->m_fillColor;
}

void OdDbMlineStyle::setFillColor(const OdCmColor& color) {
  assertWriteEnabled();
  styleImpl(this)->m_fillColor = color;
}

int OdDbMlineStyle::numElements() const {
  assertReadEnabled();
  return int(styleImpl(this)->m_elements.size());
}

int OdDbMlineStyle::addElement(double offset, const OdCmColor& color, const OdDbObjectId& linetypeId, bool) {
  assertWriteEnabled();
  // The position follows from the offset, and the returned index is where the element landed;
  // elements from there on move up by one.
  return styleImpl(this)->insertElement(offset, color, linetypeId, true);
}

int OdDbMlineStyle::addElement(double offset, OdUInt32 colorWord, const OdDbObjectId& linetypeId) {
  return addElement(offset, colorOfWord(colorWord), linetypeId, true);
}

void OdDbMlineStyle::getElementAt(int index, double& offset, OdUInt32& color, OdDbObjectId& linetypeId) const {
  OdCmColor value;
  getElementAt(index, offset, value, linetypeId);
  color = value.color();
}

void OdDbMlineStyle::getElementAt(int index, double& offset, OdCmColor& color, OdDbObjectId& linetypeId) const {
  assertReadEnabled();
  const OdDbMlineStyleImpl::Element& element = elementAt(this, index);
  offset = element.offset;
  color = element.color;
  linetypeId = element.linetypeId;
}

void OdDbMlineStyle::setElement(int index, double offset, const OdCmColor& color, const OdDbObjectId& linetypeId) {
  assertWriteEnabled();
  // Replaces the element in place: it keeps its index whatever the new offset, and the list is not
  // ordered again.
  elementAt(this, index) = OdDbMlineStyleImpl::Element{offset, color, linetypeId};
}

void OdDbMlineStyle::removeAllElements() {
  assertWriteEnabled();
  styleImpl(this)->m_elements.clear();
}

// ---- name repair and audit -------------------------------------------------------------------

void OdDbMlineStyleImpl::repairName(OdDbObject* style, OdDbAuditInfo* auditInfo) {
  // A valid name ends the call without a report. Otherwise there are three cases: no audit repairs
  // silently, an audit without fixes only reports, and an audit with fixes reports and repairs.
  if (odIsValidMlineStyleName(m_name)) return;
  if (auditInfo) {
    OdString value;
    value.format(u"MLineStyle name \"%ls\"", m_name.c_str());
    auditInfo->printError(odDbGetObjectName(style), value, u"Invalid", u"Repaired");
    auditInfo->addErrorsFound(1);
    if (!auditInfo->wantsFixes()) return;
    auditInfo->addErrorsFixed(1);
  }
  const OdString base = odMakeValidMlineStyleName(m_name);
  OdString newName = base;
  OdDbDictionaryPtr dictionary;
  // Opened for writing because the entry may be renamed below. A style without an owner, or owned
  // by something other than a dictionary, skips both the search for a free name and the rename.
  if (!style->owningObjectId().isNull())
    dictionary = OdDbDictionary::cast(style->owningObjectId().openObject(OdDb::kForWrite).get());
  if (dictionary && dictionary->containsName(newName)) {
    // Tries the suffixes 0, 1, 2 and so on until the dictionary has no such name.
    for (int counter = 0;; ++counter) {
      OdString suffix;
      suffix.format(u"%d", counter);
      const int d = base.getLength();
      const int k = suffix.getLength();
      // A short base simply gets the number: "A_B" gives "A_B0". Where that would reach the limit,
      // the end of the base makes room: 31 characters lose the last one and get "0", which is 31
      // again.
      newName = (d + k < kMaxNameLength) ? base + suffix : base.left(d - k) + suffix;
      if (!dictionary->containsName(newName)) break;
    }
  }
  if (dictionary) {
    // The style's current key is found by its id, since it need not equal the stored name. An
    // empty key means there is no entry to rename, and only the stored name changes.
    const OdString key = dictionary->nameOfId(style->selfId());
    if (!key.isEmpty()) dictionary->renameEntry(key, newName);
  }
  m_name = newName;
}

void OdDbMlineStyleImpl::audit(OdDbObject* style, OdDbAuditInfo* auditInfo) {
  OdDbDatabase* db = database();
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(style);
  int errors = 0;
  odAuditColor(m_fillColor, auditInfo, services, style, 0, u"Fill color");
  // Looping over pointers lets one body test and correct both angles. They are stored in radians
  // but judged in degrees: 0.1 is about 5.7 degrees and is reported, while pi/2 is 90 and passes.
  // A NaN fails both comparisons and is reported as well.
  for (double* angle : {&m_startAngle, &m_endAngle}) {
    const double degrees = *angle / OdaPI * 180.0;
    if (degrees >= 10.0 && degrees <= 170.0) continue;
    ++errors;
    OdString value, rule, fixText;
    value.format(angle == &m_startAngle ? u"Start angle %g" : u"End angle %g", degrees);
    rule.format(u"Not %f..%f degrees", 10.0, 170.0);
    fixText.format(u"Set to %f degrees", 90.0);
    auditInfo->printError(name, value, rule, fixText);
    if (fix) *angle = OdaPI / 2;
  }
  if (m_elements.empty()) {
    ++errors;
    OdString value, rule, fixText;
    value.format(u"Segments amount %d", 0);
    rule.format(u"Not %d..%d", 1, 16);
    fixText.format(u"Set to %d", 1);
    auditInfo->printError(name, value, rule, fixText);
    // Done before the loop below, so the added element goes through the same checks as the others.
    if (fix) insertElement(0.0, OdCmColor(), db ? db->idOfByLayerLinetype() : OdDbObjectId(), false);
  }
  for (std::size_t i = 0; i < m_elements.size(); ++i) {
    Element& element = m_elements[i];
    OdDbObjectPtr linetype;
    // A null id is caught before the attempt to open it. An id that does not open counts as
    // invalid too; the replacement needs a database to supply the by-layer linetype.
    if (element.linetypeId.isNull() || element.linetypeId.tryOpenReferenced(linetype, OdDb::kForRead) != eOk ||
        linetype.isNull()) {
      ++errors;
      OdString value;
      value.format(u"Element(%d) lineType Id %ls", int(i), OdDbHandle(element.linetypeId.handle()).ascii().c_str());
      auditInfo->printError(name, value, u"Invalid", u"ByLayer");
      if (fix && db) element.linetypeId = db->idOfByLayerLinetype();
    }
    OdString message;
    message.format(u"Element(%d) has invalid color", int(i));
    odAuditColor(element.color, auditInfo, services, style, 0, message);
  }
  // Adds its own finding and fix to the audit's totals, so it is not part of the count reported
  // below.
  repairName(style, auditInfo);
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

void OdDbMlineStyle::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  if (!auditInfo) return;
  // The audit corrects fields directly, without the setters and their write check, so the style
  // has to be open for writing first. A check without fixes leaves the open mode alone.
  if (auditInfo->wantsFixes() && !isOpenForWriteFlag()) upgradeToWrite();
  styleImpl(this)->audit(this, auditInfo);
}

// ---- DWG -------------------------------------------------------------------------------------

namespace {
// DWG keeps three pairs of flag bits the other way round; bits 16 and 256 stay, others are lost.
OdUInt16 swapFlagPairs(OdUInt16 flags) {
  // The swap undoes itself, so the reader and the writer share it. 1 + 16 + 32 = 49 becomes 2 + 16
  // + 64 = 82, and 82 becomes 49 again. DXF files hold the bits as the style does, without the
  // swap.
  OdUInt16 out = flags & (16 | 256);
  const OdUInt16 pairs[3][2] = {{1, 2}, {32, 64}, {512, 1024}};
  for (const auto& pair : pairs) {
    if (flags & pair[0]) out |= pair[1];
    if (flags & pair[1]) out |= pair[0];
  }
  return out;
}

// The returned pointer belongs to the table that `holder` keeps open, so the caller must keep
// `holder` for as long as it uses the pointer. Without a database or a proper linetype table the
// result is null.
OdDbLinetypeTableImpl* linetypeTableOf(OdDbDatabase* db, OdDbObjectPtr& holder) {
  if (!db) return nullptr;
  if (db->idOfLinetypeTable().tryOpenReferenced(holder, OdDb::kForRead) != eOk || holder.isNull()) return nullptr;
  if (!OdDbLinetypeTable::cast(holder.get())) return nullptr;
  return OdDbLinetypeTableImpl::getImpl(holder.get());
}

// The linetype is an index into the linetype table in files up to AC1027.
bool linetypeAsIndex(const OdDbFiler* filer) { return isFileFiler(filer) && filer->dwgVersion() <= 31; }
}  // namespace

OdResult OdDbMlineStyle::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbMlineStyleImpl* s = styleImpl(this);
  s->m_name = filer->rdString();
  s->m_description = filer->rdString();
  s->m_flags = swapFlagPairs(OdUInt16(filer->rdInt16()));
  s->m_fillColor.readDwgColor(filer);
  s->m_startAngle = filer->rdDouble();
  s->m_endAngle = filer->rdDouble();
  const unsigned count = filer->rdUInt8();
  // Cleared first, so that reading into a style that already has elements replaces them. The new
  // ones are appended in stored order, not sorted by offset.
  s->m_elements.clear();
  OdDbDatabase* db = databaseOf(filer, this);
  OdDbObjectPtr tableHolder;
  OdDbLinetypeTableImpl* linetypes = linetypeAsIndex(filer) ? linetypeTableOf(db, tableHolder) : nullptr;
  for (unsigned i = 0; i < count; ++i) {
    OdDbMlineStyleImpl::Element element;
    element.offset = filer->rdDouble();
    element.color.readDwgColor(filer);
    if (linetypeAsIndex(filer)) {
      const OdUInt16 index = OdUInt16(filer->rdInt16());
      // Without a linetype table the index is still consumed, which keeps the stream aligned, and
      // the element gets the continuous linetype if there is a database.
      if (linetypes) element.linetypeId = linetypes->linetypeIdAtIndex(index);
      // An index outside the table draws the element continuous.
      if (element.linetypeId.isNull() && db) element.linetypeId = db->idOfContinuousLinetype();
    } else {
      element.linetypeId = filer->rdHardPointerId();
    }
    s->m_elements.push_back(element);
  }
  return eOk;
}

void OdDbMlineStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbMlineStyleImpl* s = styleImpl(this);
  filer->wrString(s->m_name);
  filer->wrString(s->m_description);
  filer->wrInt16(OdInt16(swapFlagPairs(s->m_flags)));
  s->m_fillColor.writeDwgColor(filer);
  filer->wrDouble(s->m_startAngle);
  filer->wrDouble(s->m_endAngle);
  filer->wrUInt8(OdUInt8(s->m_elements.size()));
  OdDbObjectPtr tableHolder;
  OdDbLinetypeTableImpl* linetypes =
      linetypeAsIndex(filer) ? linetypeTableOf(databaseOf(filer, this), tableHolder) : nullptr;
  for (const OdDbMlineStyleImpl::Element& element : s->m_elements) {
    filer->wrDouble(element.offset);
    element.color.writeDwgColor(filer);
    if (linetypeAsIndex(filer)) {
      const OdUInt32 index = linetypes ? linetypes->linetypeIndexOfId(element.linetypeId) : OdUInt32(-1);
      // An element whose linetype has no index, or a missing table, stops the write with an
      // exception. There is no fallback here, unlike on the read side.
      if (index == OdUInt32(-1)) throw OdError(eInvalidKey);
      filer->wrInt16(OdInt16(index));
    } else {
      filer->wrHardPointerId(element.linetypeId);
    }
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbMlineStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbMlineStyle")) return eOk;
  OdDbMlineStyleImpl* s = styleImpl(this);
  OdDbDatabase* db = databaseOf(filer, this);
  OdDbObjectPtr tableHolder;
  OdDbLinetypeTable* linetypes = nullptr;
  // `tableHolder` keeps the table open for the whole read, as names are looked up for each
  // element. If it does not open, elements with a linetype name keep a null id.
  if (db && db->idOfLinetypeTable().tryOpenReferenced(tableHolder, OdDb::kForRead) == eOk)
    linetypes = OdDbLinetypeTable::cast(tableHolder.get()).get();
  while (!atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 2:
        s->m_name = filer->rdString();
        // Trimmed before the repair, which would otherwise turn a leading space into an
        // underscore: " STANDARD" would end up as "_STANDARD". A name still invalid is repaired
        // right here, with a report only if the filer has an audit.
        s->m_name.trimLeft();
        s->repairName(this, filer->auditInfo());
        break;
      case 3: s->m_description = filer->rdString(); break;
      // DXF keeps the angles in degrees; the style keeps radians, as DWG files do.
      case 51: s->m_startAngle = filer->rdDouble() * OdaPI / 180.0; break;
      case 52: s->m_endAngle = filer->rdDouble() * OdaPI / 180.0; break;
      case 70: s->m_flags = OdUInt16(filer->rdInt16()); break;
      case 62:
        // The colour reader takes the group itself, so the item already fetched is put back. Only
        // the fill colour arrives here, since the colours of the elements are consumed inside the
        // 71 case.
        filer->pushBackItem();
        s->m_fillColor.readDxfColor(filer, 0);
        break;
      case 71: {
        // The count announces the elements; each is read by its own group codes and the read
        // stops where they end, so a wrong count cannot reach into the next object.
        const int count = filer->rdInt16();
        s->m_elements.clear();
        // A count of 3 followed by two 49 groups gives two elements, and a negative count gives
        // none. Within an element the colour and the linetype are optional, but they are
        // recognised only in the order 49, 62, 6.
        for (int i = 0; i < count && filer->peekGroupCode() == 49; ++i) {
          OdDbMlineStyleImpl::Element element;
          filer->nextItem();
          element.offset = filer->rdDouble();
          if (filer->peekGroupCode() == 62) element.color.readDxfColor(filer, 0);
          if (filer->peekGroupCode() == 6) {
            filer->nextItem();
            const OdString name = filer->rdString();
            if (linetypes) element.linetypeId = linetypes->findIdByName(name);
            // A name not in the table falls back to the continuous linetype, and so does an
            // element without group 6 when there is a database.
            if (element.linetypeId.isNull() && linetypes) element.linetypeId = linetypes->findIdByName(u"CONTINUOUS");
          } else if (db) {
            element.linetypeId = db->idOfContinuousLinetype();
          }
          s->m_elements.push_back(element);
        }
        break;
      }
      default: break;
    }
  }
  return eOk;
}

void OdDbMlineStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbMlineStyle");
  const OdDbMlineStyleImpl* s = styleImpl(this);
  filer->wrName(2, s->m_name);
  filer->wrInt16(70, OdInt16(s->m_flags));
  filer->wrString(3, s->m_description);
  s->m_fillColor.writeDxfColor(filer, 0);
  // The inverse of the conversion in readDxfFields: pi/2 is written as 90.
  filer->wrDouble(51, s->m_startAngle * 180.0 / OdaPI);
  filer->wrDouble(52, s->m_endAngle * 180.0 / OdaPI);
  // The count has to come before the elements, because the reader accepts group 49 only after it
  // has seen 71.
  filer->wrInt16(71, OdInt16(s->m_elements.size()));
  OdDbDatabase* db = databaseOf(filer, this);
  for (const OdDbMlineStyleImpl::Element& element : s->m_elements) {
    filer->wrDouble(49, element.offset);
    element.color.writeDxfColor(filer, 0);
    OdString linetype;
    // The two special linetypes are recognised by id and written as fixed words; any other goes
    // out under its record name. Without a database the record name is used for all of them.
    if (db && element.linetypeId == db->idOfByLayerLinetype()) linetype = u"BYLAYER";
    else if (db && element.linetypeId == db->idOfByBlockLinetype()) linetype = u"BYBLOCK";
    else linetype = odDbRecordNameOf(element.linetypeId);
    filer->wrString(6, linetype);
  }
}

/*
 * Keeps a field's code, cached value, displayed text, child ids, object ids and keyed data, and
 * files them to DWG and DXF. The accessors check that the object is open for reading or writing
 * and then work on the shared OdDbFieldImpl record. The filing methods carry the same record: DWG
 * by position, where reader and writer must agree step by step, and DXF by group code, where a few
 * groups still depend on earlier ones. Files up to AC1018 hold the format as a separate string, so
 * both sides test the version at that point.
 */
#include "db/annotation/fields/OdDbField.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbField, OdDbObject, OdDbFieldImpl, u"AcDbField")

namespace {
constexpr int kLastFormatStringVersion = 25;  // AC1018: files up to it keep the format apart
constexpr int kCodePiece = 250;

// The format option of a code: the quoted text after "\f ".
OdString formatFromCode(const OdString& code) {
  // In a code ending in \f "%lu2" the result is %lu2. The search for the quote starts 3 further
  // on, past the backslash, the f and the blank. A missing option or quote gives an empty string,
  // and the text ends at the next quote, with no escapes.
  const int at = code.find(OdString(u"\\f "));
  if (at < 0) return OdString();
  const int open = code.find(u'"', at + 3);
  if (open < 0) return OdString();
  const int close = code.find(u'"', open + 1);
  if (close < 0) return OdString();
  return code.mid(open + 1, close - open - 1);
}
}  // namespace

OdString OdDbField::evaluatorId() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluatorId;
}
void OdDbField::setEvaluatorId(const OdString& id) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_evaluatorId = id;
}
OdString OdDbField::fieldCode() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_fieldCode;
}
void OdDbField::setFieldCode(const OdString& code) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_fieldCode = code;
}
OdString OdDbField::valueString() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_valueString;
}
void OdDbField::setValueString(const OdString& text) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_valueString = text;
}
OdResult OdDbField::fetchValue(OdValue& value) const {
  assertReadEnabled();
  const OdValue& own = OdDbFieldImpl::getImpl(this)->m_value;
  // Checked before the assignment, so the caller's variable stays as it was when there is no typed
  // value.
  if (!own.hasDataType()) return eNotApplicable;
  value = own;
  return eOk;
}
void OdDbField::setValue(const OdValue& value) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_value = value;
}
OdInt32 OdDbField::evaluationOptions() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluationOptions;
}
OdResult OdDbField::storeEvaluationOptions(OdInt32 options) {
  assertWriteEnabled();
  // The unsigned cast lets one comparison refuse negatives too: -1 becomes 4294967295. Accepted
  // values are 0 to 63.
  if (OdUInt32(options) >= 64) return eNotApplicable;
  OdDbFieldImpl::getImpl(this)->m_evaluationOptions = options;
  return eOk;
}
// The format is kept in two places that should agree: the field's own string, which fetchFormat
// prefers, and the value, which formats with it.
void OdDbField::storeFormat(const OdString& format) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_formatString = format;
  OdDbFieldImpl::getImpl(this)->m_value.setFormatString(format);
}
OdString OdDbField::fetchFormat() const {
  assertReadEnabled();
  const OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  // Without a stored format the one written in the code counts, so an empty result means neither
  // has one.
  if (field->m_formatString.isEmpty()) return formatFromCode(field->m_fieldCode);
  return field->m_formatString;
}

int OdDbField::countChildFields() const {
  assertReadEnabled();
  return int(OdDbFieldImpl::getImpl(this)->m_childIds.size());
}
OdDbObjectId OdDbField::childIdAt(int index) const {
  assertReadEnabled();
  const OdDbObjectIdArray& children = OdDbFieldImpl::getImpl(this)->m_childIds;
  // A bad index throws here, whereas openChildAt answers it with a null pointer.
  if (index < 0 || index >= int(children.size())) throw OdError(eInvalidIndex);
  return children[OdUInt32(index)];
}
OdDbFieldPtr OdDbField::openChildAt(int index, OdDb::OpenMode mode) const {
  assertReadEnabled();
  const OdDbObjectIdArray& children = OdDbFieldImpl::getImpl(this)->m_childIds;
  if (index < 0 || index >= int(children.size())) return OdDbFieldPtr();
  const OdDbObjectId id = children[OdUInt32(index)];
  if (id.isErased()) return OdDbFieldPtr();
  return OdDbField::cast(id.openObject(mode).get());
}
bool OdDbField::isTextFieldWithChildren() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_evaluatorId == OdString(u"_text") &&
         !OdDbFieldImpl::getImpl(this)->m_childIds.empty();
}
// Records just the id, without looking for nulls or duplicates; the child object itself is not
// touched.
void OdDbField::appendChildId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_childIds.append(id);
}
bool OdDbField::removeChildId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbObjectIdArray& children = OdDbFieldImpl::getImpl(this)->m_childIds;
  if (!children.contains(id)) return false;
  children.remove(id);
  return true;
}
const OdDbObjectIdArray& OdDbField::objectIds() const {
  assertReadEnabled();
  return OdDbFieldImpl::getImpl(this)->m_objectIds;
}
void OdDbField::appendObjectId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbFieldImpl::getImpl(this)->m_objectIds.append(id);
}

OdValue OdDbField::fetchData(const OdString& key) const {
  assertReadEnabled();
  for (const auto& [name, value] : OdDbFieldImpl::getImpl(this)->m_data)
    if (name == key) return value;
  return OdValue();
}
// The readers append entries without comparing keys, so a key can occur twice. fetchData answers
// the first such entry, and this method replaces or removes only that one.
OdResult OdDbField::storeData(const OdString& key, const OdValue& value) {
  assertWriteEnabled();
  auto& data = OdDbFieldImpl::getImpl(this)->m_data;
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (it->first != key) continue;
    if (value.hasDataType())
      it->second = value;
    else
      data.erase(it);
    // Leaving at once is necessary after the erase, which has invalidated the iterator.
    return eOk;
  }
  // Storing an empty value under an unknown key changes nothing and still answers eOk.
  if (value.hasDataType()) data.emplace_back(key, value);
  return eOk;
}
int OdDbField::dataCount() const {
  assertReadEnabled();
  return int(OdDbFieldImpl::getImpl(this)->m_data.size());
}

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbField::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  const int version = filer->dwgVersion();
  field->m_evaluatorId = filer->rdString();
  field->m_fieldCode = filer->rdString();
  // Counts come from the file: the lists grow only as ids arrive.
  const OdInt32 children = filer->rdInt32();
  if (children < 0) throw OdError(eDwgObjectImproperlyRead);
  field->m_childIds.clear();
  for (OdInt32 i = 0; i < children; ++i) {
    const OdDbObjectId id = filer->rdHardOwnershipId();
    // The code refers to children by index, so a null id from a file stays in the list and holds
    // its place. When copying, null ids are left out.
    if (!id.isNull() || filer->filerType() != OdDb::kCopyFiler) field->m_childIds.append(id);
  }
  const OdInt32 objects = filer->rdInt32();
  if (objects < 0) throw OdError(eDwgObjectImproperlyRead);
  field->m_objectIds.clear();
  for (OdInt32 i = 0; i < objects; ++i) field->m_objectIds.append(filer->rdSoftPointerId());
  // Must use the same version test as the writer: reading this string when it was not written, or
  // the reverse, would shift everything after it.
  if (version <= kLastFormatStringVersion) field->m_formatString = filer->rdString();
  field->m_evaluationOptions = filer->rdInt32();
  field->m_filingOptions = filer->rdInt32();
  field->m_fieldState = filer->rdInt32();
  field->m_evaluationStatus = filer->rdInt32();
  field->m_evaluationErrorCode = filer->rdInt32();
  field->m_evaluationErrorMessage = filer->rdString();
  const OdResult value = field->m_value.readDwgFields(filer);
  if (value != eOk) return value;
  // DWG does not store the key, so it is set to the fixed name that the DXF writer puts out as
  // group 7.
  field->m_valueKey = OdString(u"ACFD_FIELD_VALUE");
  // Comes after the value's own read, so that read cannot replace the separately stored format.
  if (version <= kLastFormatStringVersion && !field->m_formatString.isEmpty())
    field->m_value.setFormatString(field->m_formatString);
  field->m_valueString = filer->rdString();
  // Read only to move the filer past it; the writer computes it afresh from the text.
  filer->rdInt32();  // the length of the value text, derived
  const OdInt32 entries = filer->rdInt32();
  if (entries < 0) throw OdError(eDwgObjectImproperlyRead);
  field->m_data.clear();
  for (OdInt32 i = 0; i < entries; ++i) {
    OdString key = filer->rdString();
    OdValue entry;
    const OdResult read = entry.readDwgFields(filer);
    if (read != eOk) return read;
    field->m_data.emplace_back(std::move(key), std::move(entry));
  }
  return eOk;
}

void OdDbField::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrString(field->m_evaluatorId);
  filer->wrString(field->m_fieldCode);
  filer->wrInt32(OdInt32(field->m_childIds.size()));
  for (const OdDbObjectId& id : field->m_childIds) filer->wrHardOwnershipId(id);
  filer->wrInt32(OdInt32(field->m_objectIds.size()));
  for (const OdDbObjectId& id : field->m_objectIds) filer->wrHardPointerId(id);
  // Written even when empty, because the reader expects a string here for these versions.
  if (version <= kLastFormatStringVersion) filer->wrString(field->m_formatString);
  filer->wrInt32(field->m_evaluationOptions);
  filer->wrInt32(field->m_filingOptions);
  filer->wrInt32(field->m_fieldState);
  filer->wrInt32(field->m_evaluationStatus);
  filer->wrInt32(field->m_evaluationErrorCode);
  filer->wrString(field->m_evaluationErrorMessage);
  field->m_value.writeDwgFields(filer);
  filer->wrString(field->m_valueString);
  filer->wrInt32(field->m_valueString.getLength());
  filer->wrInt32(OdInt32(field->m_data.size()));
  for (const auto& [key, value] : field->m_data) {
    filer->wrString(key);
    value.writeDwgFields(filer);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

void OdDbField::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  filer->wrSubclassMarker(u"AcDbField");
  filer->wrString(1, field->m_evaluatorId);
  // A long code goes in pieces of 250: every piece followed by more as group 3, the last as 2.
  const OdString& code = field->m_fieldCode;
  // A code of 600 characters gives two groups 3 of 250 and a group 2 of 100. The comparison is
  // strict, so 500 characters give one group 3 and a full group 2, and an empty code still gets
  // its group 2.
  int at = 0;
  while (code.getLength() - at > kCodePiece) {
    filer->wrString(3, code.mid(at, kCodePiece));
    at += kCodePiece;
  }
  filer->wrString(2, code.mid(at));
  // Has to precede group 7: the reader applies this format when it meets the value. DXF groups are
  // tagged, so an empty format can be left out.
  if (filer->dwgVersion() <= kLastFormatStringVersion && !field->m_formatString.isEmpty())
    filer->wrString(4, field->m_formatString);
  // The count must come before the ids, since the reader accepts no more group 360 entries than it
  // has announced.
  filer->wrInt32(90, OdInt32(field->m_childIds.size()));
  for (const OdDbObjectId& id : field->m_childIds) filer->wrObjectId(360, id);
  filer->wrInt32(97, OdInt32(field->m_objectIds.size()));
  for (const OdDbObjectId& id : field->m_objectIds) filer->wrObjectId(331, id);
  filer->wrInt32(91, field->m_evaluationOptions);
  filer->wrInt32(92, field->m_filingOptions);
  filer->wrInt32(94, field->m_fieldState);
  filer->wrInt32(95, field->m_evaluationStatus);
  filer->wrInt32(96, field->m_evaluationErrorCode);
  filer->wrString(300, field->m_evaluationErrorMessage);
  filer->wrInt32(93, OdInt32(field->m_data.size()));
  for (const auto& [key, value] : field->m_data) {
    // The value's groups must follow its key directly, as the reader hands the filer to the value
    // right after taking the key.
    filer->wrString(6, key);
    value.writeDxfFields(filer);
  }
  filer->wrString(7, field->m_valueKey);
  field->m_value.writeDxfFields(filer);
  filer->wrString(301, field->m_valueString);
  filer->wrInt32(98, field->m_valueString.getLength());
}

OdResult OdDbField::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // An object without this subclass data is accepted, and its field members stay unchanged.
  if (!filer->atSubclassData(u"AcDbField")) return eOk;
  OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  const bool keepsFormatApart = filer->dwgVersion() <= kLastFormatStringVersion;
  // These members are built up by appending, so old contents must go first or a second read would
  // add to them.
  field->m_childIds.clear();
  field->m_objectIds.clear();
  field->m_data.clear();
  field->m_fieldCode = OdString();
  OdInt32 childrenLeft = 0;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 1:
        field->m_evaluatorId = filer->rdString();
        break;
      case 2:
      // Pieces are joined in the order they arrive, which is why the last piece (2) and the
      // earlier ones (3) share a branch.
      case 3:
        field->m_fieldCode += filer->rdString();
        break;
      case 4:
        field->m_formatString = filer->rdString();
        break;
      case 6: {
        OdString key = filer->rdString();
        OdValue value;
        // An entry whose value cannot be read is dropped, and reading goes on with the next group.
        if (value.readDxfFields(filer) == eOk)
          field->m_data.emplace_back(std::move(key), std::move(value));
        break;
      }
      case 7: {
        OdString key = filer->rdString();
        OdValue value;
        // On failure the field keeps both its former value and its former key.
        if (value.readDxfFields(filer) != eOk) break;
        // Works because group 4 has already been read by now; the format goes onto the local value
        // before that is copied into the field.
        if (keepsFormatApart && !field->m_formatString.isEmpty())
          value.setFormatString(field->m_formatString);
        field->m_value = value;
        field->m_valueKey = key;
        break;
      }
      case 90:
        // A negative count is taken as 0, unlike in DWG, where it throws.
        childrenLeft = std::max<OdInt32>(0, filer->rdInt32());
        break;
      case 91:
        field->m_evaluationOptions = filer->rdInt32();
        break;
      case 92:
        field->m_filingOptions = filer->rdInt32();
        break;
      case 94:
        field->m_fieldState = filer->rdInt32();
        break;
      case 95:
        field->m_evaluationStatus = filer->rdInt32();
        break;
      case 96:
        field->m_evaluationErrorCode = filer->rdInt32();
        break;
      case 300:
        field->m_evaluationErrorMessage = filer->rdString();
        break;
      case 301:
        field->m_valueString = filer->rdString();
        break;
      case 331:
        field->m_objectIds.append(filer->rdObjectId());
        break;
      case 360:
        // With a count of 2, a third group 360 is passed over, as is one that comes before group
        // 90.
        if (childrenLeft > 0) {
          field->m_childIds.append(filer->rdObjectId());
          --childrenLeft;
        }
        break;
      // Groups 93, 97 and 98 end here too: the lists grow with the entries that arrive, and the
      // text knows its own length.
      default:
        break;
    }
  }
  return eOk;
}

/*
 * Stores an application's text together with a list of values, object ids or reals, and carries
 * both through DWG and DXF. In DWG a byte before each value tells its kind; in DXF the group code
 * does. An object with empty text is written without its values in either format, so the text
 * length governs what follows it.
 */
#include "db/objects/OdVLObject.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/index/OdDbIndexDxf.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdAnsiString.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdVLObject, OdDbObject, OdVLObjectImpl, u"vlo_VL")

namespace {
// The leading word every such object stores; its meaning is the application's.
constexpr OdInt32 kVLObjectLeadingWord = -64512;
constexpr OdInt8 kVLObjectIdKind = 1;
constexpr OdInt8 kVLObjectRealKind = 2;
}  // namespace

OdResult OdVLObject::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdVLObjectImpl* impl = OdVLObjectImpl::getImpl(this);
  // Old contents go first, so the early returns below never leave data from before the read.
  impl->m_text.clear();
  impl->m_values.clear();
  filer->rdInt32();
  const OdInt32 length = filer->rdInt32();
  // The writer stops after a zero length, so there is no count to read; going on would run into
  // whatever follows.
  if (length == 0) return eOk;
  if (length < 0) return eInvalidInput;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eInvalidInput;
  // Each value read past the data throws: the count reserves nothing.
  for (OdInt32 i = 0; i < count; ++i) {
    OdValue value;
    const OdInt8 kind = filer->rdInt8();
    if (kind == kVLObjectIdKind)
      value.setObjectId(filer->rdHardPointerId());
    else if (kind == kVLObjectRealKind)
      value.setDouble(filer->rdDouble());
    else
      return eMakeMeProxy;
    impl->m_values.push_back(value);
  }
  const std::vector<OdUInt8> bytes = filer->rdCountedBytes(length);
  impl->m_text.assign(bytes.begin(), bytes.end());
  return eOk;
}

// Text abc with an id and the real 2.5 is written as the leading word, 3, 2, then 1 and the id, 2
// and 2.5, and last the three bytes. The length comes well ahead of the bytes it measures.
void OdVLObject::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdVLObjectImpl* impl = OdVLObjectImpl::getImpl(this);
  filer->wrInt32(kVLObjectLeadingWord);
  filer->wrInt32(OdInt32(impl->m_text.size()));
  if (impl->m_text.empty()) return;
  filer->wrInt32(OdInt32(impl->m_values.size()));
  for (const OdValue& value : impl->m_values) {
    OdDbObjectId id;
    double real = 0.0;
    if (value.dataType() == OdValue::kObjectId && value.getObjectId(id)) {
      filer->wrInt8(kVLObjectIdKind);
      filer->wrHardPointerId(id);
      continue;
    }
    // A value that is neither a readable id nor a double still goes out, as the real 0.0, so the
    // count written above stays true.
    if (value.dataType() == OdValue::kDouble) value.getDouble(real);
    filer->wrInt8(kVLObjectRealKind);
    filer->wrDouble(real);
  }
  filer->wrBytes(impl->m_text.data(), OdUInt32(impl->m_text.size()));
}

OdResult OdVLObject::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // A missing marker is an error here, before the old contents are cleared.
  if (!filer->atSubclassData(u"vlo_VL")) return eBadDxfSequence;
  OdVLObjectImpl* impl = OdVLObjectImpl::getImpl(this);
  impl->m_text.clear();
  impl->m_values.clear();
  while (!odDbDxfAtBoundary(filer)) {
    switch (filer->nextItem()) {
      // Reals and ids are appended as they come, so the order of the 40 and 340 groups is the
      // order of the list.
      case 40: impl->m_values.emplace_back(filer->rdDouble()); break;
      case 340: {
        OdValue value;
        value.setObjectId(filer->rdObjectId());
        impl->m_values.push_back(value);
        break;
      }
      case 300: impl->m_text = OdAnsiString(filer->rdString()).str(); break;
      default: break;  // 90 and 91 are implied by the data; 92 only sizes the list
    }
  }
  return eOk;
}

void OdVLObject::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"vlo_VL");
  const OdVLObjectImpl* impl = OdVLObjectImpl::getImpl(this);
  filer->wrInt32(90, kVLObjectLeadingWord);
  filer->wrInt32(91, OdInt32(impl->m_text.size()));
  if (impl->m_text.empty()) return;
  filer->wrInt32(92, OdInt32(impl->m_values.size()));
  for (const OdValue& value : impl->m_values) {
    OdDbObjectId id;
    double real = 0.0;
    if (value.dataType() == OdValue::kObjectId && value.getObjectId(id)) {
      filer->wrObjectId(340, id);
      continue;
    }
    if (value.dataType() == OdValue::kDouble) value.getDouble(real);
    filer->wrDouble(40, real);
  }
  // DWG stores the text as raw bytes, but a DXF string is an OdString, so the text is converted
  // here and turned back by the reader.
  filer->wrString(300, OdString(OdAnsiString(impl->m_text)));
}

#include "db/objects/OdDbDictionaryVar.h"

#include <cstdlib>

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDictionaryVar, OdDbObject, OdDbDictionaryVarImpl, u"AcDbDictionaryVar")

namespace {
OdDbDictionaryVarImpl* varImpl(const OdDbObject* object) {
  return static_cast<OdDbDictionaryVarImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kDictionaryVariablesSubclass = u"DictionaryVariables";
}  // namespace

OdUInt8 OdDbDictionaryVar::schema() const {
  assertReadEnabled();
  return varImpl(this)->m_schema;
}

OdString OdDbDictionaryVar::value() const {
  assertReadEnabled();
  return varImpl(this)->m_value;
}

void OdDbDictionaryVar::setValue(const OdString& value) {
  assertWriteEnabled();
  varImpl(this)->m_value = value;
}

bool OdDbDictionaryVar::intValue(int& value) const {
  assertReadEnabled();
  const OdString& text = varImpl(this)->m_value;
  if (text.isEmpty()) return false;
  // Whatever follows the digits is ignored; no digits at all read as 0.
  value = int(std::strtol(text.toUtf8().c_str(), nullptr, 10));
  return true;
}

OdResult OdDbDictionaryVar::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDictionaryVarImpl* impl = varImpl(this);
  impl->m_schema = filer->rdUInt8();
  impl->m_value = filer->rdString();
  return eOk;
}

void OdDbDictionaryVar::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDictionaryVarImpl* impl = varImpl(this);
  filer->wrUInt8(impl->m_schema);
  filer->wrString(impl->m_value);
}

OdResult OdDbDictionaryVar::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kDictionaryVariablesSubclass)) return eOk;
  OdDbDictionaryVarImpl* impl = varImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    if (code == 1) impl->m_value = filer->rdString();
    else if (code == 280) impl->m_schema = OdUInt8(filer->rdInt16() & 0xFF);
  }
  return eOk;
}

void OdDbDictionaryVar::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kDictionaryVariablesSubclass);
  const OdDbDictionaryVarImpl* impl = varImpl(this);
  filer->wrInt8(280, OdInt8(impl->m_schema));
  filer->wrString(1, impl->m_value);
}

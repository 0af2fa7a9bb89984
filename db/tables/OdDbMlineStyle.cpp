#include "db/tables/OdDbMlineStyle.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMlineStyle, OdDbObject, OdDbMlineStyleImpl, u"AcDbMlineStyle")

namespace {
OdDbMlineStyleImpl* styleImpl(const OdDbObject* style) {
  return static_cast<OdDbMlineStyleImpl*>(OdDbObjectImpl::getImpl(style));
}
}  // namespace

OdString OdDbMlineStyle::name() const {
  assertReadEnabled();
  return styleImpl(this)->m_name;
}

void OdDbMlineStyle::setName(const OdString& name) {
  assertWriteEnabled();
  styleImpl(this)->m_name = name;
}

int OdDbMlineStyle::numElements() const {
  assertReadEnabled();
  return int(styleImpl(this)->m_elements.size());
}

void OdDbMlineStyle::addElement(double offset, OdUInt32 color, const OdDbObjectId& linetypeId) {
  assertWriteEnabled();
  styleImpl(this)->m_elements.push_back({offset, color, linetypeId});
}

void OdDbMlineStyle::getElementAt(int index, double& offset, OdUInt32& color,
                                  OdDbObjectId& linetypeId) const {
  assertReadEnabled();
  const auto& elements = styleImpl(this)->m_elements;
  if (index < 0 || index >= int(elements.size())) throw OdError_InvalidIndex();
  offset = elements[index].offset;
  color = elements[index].color;
  linetypeId = elements[index].linetypeId;
}

#include "db/tables/OdDbLayout.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayout, OdDbPlotSettings, OdDbLayoutImpl, u"AcDbLayout")

namespace {
OdDbLayoutImpl* layoutImpl(const OdDbObject* layout) {
  return static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(layout));
}
}  // namespace

OdString OdDbLayout::getLayoutName() const {
  assertReadEnabled();
  return layoutImpl(this)->m_layoutName;
}

void OdDbLayout::setLayoutName(const OdString& name) {
  assertWriteEnabled();
  layoutImpl(this)->m_layoutName = name;
}

int OdDbLayout::getTabOrder() const {
  assertReadEnabled();
  return layoutImpl(this)->m_tabOrder;
}

void OdDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  layoutImpl(this)->m_tabOrder = order;
}

OdDbObjectId OdDbLayout::getBlockTableRecordId() const {
  assertReadEnabled();
  return layoutImpl(this)->m_blockId;
}

void OdDbLayout::setBlockTableRecordId(const OdDbObjectId& id) {
  assertWriteEnabled();
  layoutImpl(this)->m_blockId = id;
}

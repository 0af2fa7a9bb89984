#include "db/tables/OdDbLayerTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerTableRecord, OdDbSymbolTableRecord, OdDbLayerTableRecordImpl,
                          u"AcDbLayerTableRecord")

namespace {
OdDbLayerTableRecordImpl* layerImpl(const OdDbObject* layer) {
  return static_cast<OdDbLayerTableRecordImpl*>(OdDbObjectImpl::getImpl(layer));
}
}  // namespace

OdDbObjectId OdDbLayerTableRecord::plotStyleNameId() const {
  assertReadEnabled();
  return layerImpl(this)->m_plotStyleNameId;
}

void OdDbLayerTableRecord::setPlotStyleName(const OdDbObjectId& id) {
  assertWriteEnabled();
  layerImpl(this)->m_plotStyleNameId = id;
}

bool OdDbLayerTableRecord::isOff() const {
  assertReadEnabled();
  return layerImpl(this)->m_off != 0;
}

bool OdDbLayerTableRecord::isPlottable() const {
  assertReadEnabled();
  return layerImpl(this)->m_plottable != 0;
}

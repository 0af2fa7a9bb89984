/*
 * Registers the dimension base class as abstract and answers its kind from the record.
 */
#include "db/annotation/OdDbDimension.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbDimension, OdDbEntity, u"AcDbDimension")

int OdDbDimension::dimensionKind() const {
  return static_cast<OdDbDimensionImpl*>(impl())->dimensionKind();
}

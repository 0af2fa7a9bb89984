// The current entity values of a database, as its header holds them. Every value comes from the
// header variable of the same meaning, so a drawing read from a file hands its own current
// settings to the entities made in it, and a new drawing its defaults.
#include "db/core/entity/OdDbEntityCurrentValues.h"

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"

OdDbEntityCurrentValues odDbEntityCurrentValues(const OdDbDatabase* database) {
  OdDbEntityCurrentValues values;
  if (!database) return values;
  const OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(database)->m_header;
  values.layer = header.clayer;
  values.linetype = header.celtype;
  values.material = header.cmaterial;
  values.color = header.cecolor;
  values.linetypeScale = header.celtscale;
  values.lineweight = header.celweight;
  // A type outside 0..3 (a damaged file) would be stored in the entity as is; by layer instead.
  values.plotStyleType = header.cepsntype >= 0 && header.cepsntype <= 3 ? OdInt8(header.cepsntype) : OdInt8(0);
  values.plotStyleId = header.cepsnid;
  values.shadowMode = OdUInt8(header.cshadow);
  values.thickness = header.thickness;
  values.transparency = header.cetransparency;
  values.colorDependentPlotStyles = header.pstylemode;
  return values;
}

#include "db/entities/blockrefs/OdDbBlockEnd.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDxfFiler.h"

// Markers as views whose length the compiler counts: every record asks for them.
using namespace std::string_view_literals;

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockEnd, OdDbEntity, OdDbBlockEndImpl, u"AcDbBlockEnd")

OdResult OdDbBlockEnd::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  filer->atSubclassNamed(u"AcDbBlockEnd"sv);
  return eOk;
}

void OdDbBlockEnd::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbBlockEnd"));
}

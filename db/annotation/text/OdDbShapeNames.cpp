// Shape names live in the shape font, which stands above the database: the names are asked of
// the font services the font library registers.
#include "db/annotation/text/OdDbShape.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServicesFonts.h"
#include "gi/traits/OdGiTextStyle.h"

namespace {
// The style record's Gi style, or false when the id opens no text style record.
bool shapeStyleOf(const OdDbObjectId& styleId, OdGiTextStyle& style) {
  if (styleId.isNull()) return false;
  const OdDbObjectPtr object = styleId.openObject(OdDb::kForRead);
  const OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(object.get());
  if (record.isNull()) return false;
  odGiTextStyleFromStyleRecord(record.get(), style);
  return true;
}
}  // namespace

OdString odShapeNameByNumber(const OdDbObjectId& styleId, OdInt16 number) {
  const OdDbFontServicesPtr fonts = odDbFontServices();
  OdGiTextStyle style;
  if (fonts.isNull() || !shapeStyleOf(styleId, style)) return OdString();
  return fonts->shapeNameByNumber(style, styleId.owningDatabase(), OdUInt16(number));
}

OdInt16 odShapeNumberByName(const OdDbObjectId& styleId, const OdString& name) {
  const OdDbFontServicesPtr fonts = odDbFontServices();
  OdGiTextStyle style;
  if (name.isEmpty() || fonts.isNull() || !shapeStyleOf(styleId, style)) return 0;
  return OdInt16(fonts->shapeNumberByName(style, styleId.owningDatabase(), name));
}

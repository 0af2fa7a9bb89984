// A new hatch takes the drawing's hatch defaults where it has the drawing's current values.
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/kernel/OdError.h"

void OdDbHatch::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  if (!database) return;
  const OdCmColor hatchColor = database->getHPCOLOR();
  if (hatchColor.colorMethodByte() != OdCmEntityColor::kNone && color() == database->getCECOLOR())
    setColor(hatchColor, propagate);

  // "." keeps a hatch on the current layer.
  const OdString hatchLayer = database->getHPLAYER();
  const OdDbObjectId current = database->getCLAYER();
  const OdDbObjectId mine = layerId().isNull() ? database->idOfLayerZero() : layerId();
  if (hatchLayer != OdString(u".") && mine == current) {
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(database->idOfLayerTable().openObject().get());
    OdDbObjectId layer = layers.isNull() ? OdDbObjectId() : layers->getAt(hatchLayer);
    if (layer.isNull() && !layers.isNull()) {
      try {
        layers = OdDbLayerTable::cast(database->idOfLayerTable().openObject(OdDb::kForWrite).get());
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(hatchLayer);
        layer = layers->add(record.get());
      } catch (const OdError&) {
        // A name the table refuses leaves the hatch where it is.
        layer = OdDbObjectId();
      }
    }
    if (!layer.isNull()) setLayer(layer);
  }

  // Method 3 in the top byte: HPTRANSPARENCY says "use the current".
  const OdUInt32 hatchTransparency = database->getHPTRANSPARENCY();
  if ((hatchTransparency >> 24) != 3 && transparency() == database->getCETRANSPARENCY())
    setTransparency(hatchTransparency, propagate);
}

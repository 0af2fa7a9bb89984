/*
 * Turns the extended data of a light's block reference into an OdAveLight. odAveReadLight picks
 * the kind from the block's name, takes the position from the reference and lets readLightItems
 * walk the item chain in its fixed order. Two errors are treated differently: a wrong or missing
 * item keeps the light with what was read so far, while an impossible sun time passes through to
 * odAveCollectLights, which drops that light and goes on. Other errors end the whole collection.
 */
#include "legacyrender/OdAveLight.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveXData.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdAveLight, OdGsLight, OdAveLight)

namespace {

// The step through a 64-bit integer keeps a negative channel defined before the low byte is taken.
// Values above 1 wrap instead of being clamped: 1.5 gives 382, which is kept as 126.
OdUInt32 channelByte(double channel) { return OdUInt32(OdInt64(channel * 255.0)) & 0xFF; }

OdInt16 inRange(const OdResBuf* item, int low, int high) {
  const OdInt16 value = item->getInt16();
  if (value < low || value > high) throw OdError(eOutOfRange);
  return value;
}

// Items 1 to 22 of the light's data and the handles after them, into `light`.
void readLightItems(const OdResBuf* cursor, OdAveLightImpl& light, OdDbDatabase* database) {
  // Each call moves the cursor on, so the order of these statements is the record's layout, and
  // items whose values are not used must be stepped over too.
  odAveExpectNext(1002, cursor);
  odAveExpectNext(1070, cursor);
  light.name = odAveExpectNext(1000, cursor)->getString();
  light.target = odAveExpectNext(1011, cursor)->getPoint3d();
  light.intensity = odAveExpectNext(1041, cursor)->getDouble();
  const OdGePoint3d color = odAveExpectNext(1010, cursor)->getPoint3d();
  light.color[0] = color.x;
  light.color[1] = color.y;
  light.color[2] = color.z;
  odAveExpectNext(1002, cursor);
  light.flags = OdUInt16(odAveExpectNext(1070, cursor)->getInt16());
  const OdInt16 mapSize = odAveExpectNext(1070, cursor)->getInt16();
  // The sign carries the flag and the magnitude the size: -256 gives size 256 with the flag clear.
  // Negating in 32 bits keeps -32768 from overflowing.
  light.shadowMapSize = OdUInt16(mapSize > 0 ? mapSize : -OdInt32(mapSize));
  light.shadowMapFlag = mapSize > 0;
  light.falloffHalfAngle = odAveExpectNext(1040, cursor)->getDouble();
  // The record holds the difference of the two half angles: 45 and then 10 give a hotspot of 35.
  light.hotspotHalfAngle = light.falloffHalfAngle - odAveExpectNext(1040, cursor)->getDouble();
  light.shadowSoftness = odAveExpectNext(1040, cursor)->getDouble();
  odAveExpectNext(1002, cursor);
  odAveExpectNext(1002, cursor);
  // No year is read from the items, so it keeps its default.
  light.sunTime.month = inRange(odAveExpectNext(1070, cursor), 1, 12);
  light.sunTime.day = inRange(odAveExpectNext(1070, cursor), 1, 31);
  light.sunTime.hour = inRange(odAveExpectNext(1070, cursor), 0, 23);
  light.sunTime.minute = inRange(odAveExpectNext(1070, cursor), 0, 59);
  light.latitude = odAveExpectNext(1040, cursor)->getDouble();
  light.longitude = odAveExpectNext(1040, cursor)->getDouble();
  odAveExpectNext(1002, cursor);
  odAveExpectNext(1002, cursor);
  while (cursor->next())
    light.listedObjects.push_back(
        database->getOdDbObjectId(odAveExpectNext(1005, cursor)->getHandle()));
}

}  // namespace

OdUInt32 OdAveLight::packedColor() const {
  return channelByte(m_data.color[0]) | channelByte(m_data.color[1]) << 8 |
         channelByte(m_data.color[2]) << 16;
}

OdInt32 OdAveLight::attenuationKind() const {
  if (m_data.flags & 0x80) return 1;
  return (m_data.flags & 0x100) ? 2 : 0;
}

bool odAveLightKindFromBlockName(const OdString& blockName, OdInt32& kind) {
  // The index in this array is the kind number, so the order must match the kinds of
  // OdAveLightImpl; kind is left alone when no name matches.
  const OdChar* names[] = {odave::kOverheadBlock, odave::kDirectBlock, odave::kSpotBlock};
  for (OdInt32 i = 0; i < 3; ++i) {
    if (blockName.iCompare(names[i]) != 0) continue;
    kind = i;
    return true;
  }
  return false;
}

OdAveLightPtr odAveReadLight(const OdDbObjectId& holderId) {
  OdDbObjectPtr object;
  if (holderId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return OdAveLightPtr();
  auto* holder = dynamic_cast<OdDbBlockReference*>(object.get());
  const OdResBufPtr chain = odAveXData(holder, odave::kRenderApp);
  if (chain.isNull()) return OdAveLightPtr();
  const OdDbObjectPtr block = holder->blockTableRecord().safeOpenObject();
  auto* record = dynamic_cast<OdDbBlockTableRecord*>(block.get());
  OdInt32 kind = 0;
  if (!record || !odAveLightKindFromBlockName(record->getName(), kind)) return OdAveLightPtr();
  OdAveLightPtr light = OdAveLight::createObject();
  // Set before the items are read, so that a light with cut-off data still has its holder, kind
  // and position.
  light->m_data.holderId = holderId;
  light->m_data.kind = kind;
  light->m_data.position = holder->position();
  try {
    readLightItems(chain.get(), light->m_data, holder->hostDatabase());
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
  }
  return light;
}

void odAveCollectLights(OdDbDatabase* database, std::vector<OdRxObjectPtr>& lights) {
  lights.clear();
  OdDbObjectIdArray overhead, direct, spot;
  odAveCollectLightHolders(database, overhead, direct, spot);
  for (const OdDbObjectIdArray* holders : {&overhead, &direct, &spot}) {
    for (const OdDbObjectId& id : *holders) {
      // A light whose sun stood at a time that cannot be is left out: no view of the program
      // shows lights, and the drawing must still convert.
      OdAveLightPtr light;
      try {
        light = odAveReadLight(id);
      } catch (const OdError& error) {
        if (error.code() != eOutOfRange) throw;
      }
      if (!light.isNull()) lights.push_back(OdRxObjectPtr(light.get()));
    }
  }
}

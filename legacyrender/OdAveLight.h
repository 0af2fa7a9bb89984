// A legacy light: a block reference of "overhead" (point light), "direct" (distant light) or
// "sh_spot" (spot light) whose "AVE_RENDER" extended data holds the light's values. Made only by
// the reader; it lives while a list holds it.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "gs/OdGsLight.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDatabase;
class OdEdCommandContext;

// When the legacy sun stood: kept, read by nothing here.
struct OdAveSunTime {
  int year = 2004;
  int month = 9;
  int day = 21;
  int hour = 15;
  int minute = 0;
};

struct OdAveLightImpl {
  OdInt32 kind = 0;  // 0 point ("overhead"), 1 distant ("direct"), 2 spot ("sh_spot")
  OdString name;
  OdGePoint3d position;
  OdGePoint3d target;
  double intensity = 22.01;
  double color[3] = {1.0, 1.0, 1.0};
  // Bit 0 casts shadows; bits 7 and 8 the attenuation kind; the rest kept whole.
  OdUInt16 flags = 0x2A0;
  double hotspotHalfAngle = 0.0;
  double falloffHalfAngle = 0.0;
  OdUInt16 shadowMapSize = 0;
  bool shadowMapFlag = true;
  double shadowSoftness = 3.0;
  std::vector<OdDbObjectId> listedObjects;
  OdAveSunTime sunTime;
  double latitude = 37.62;
  double longitude = 122.37;
  OdDbObjectId holderId;
};

class OdAveLight : public OdGsLight {
 public:
  ODRX_DECLARE_MEMBERS(OdAveLight);

  virtual OdInt32 kind() const { return m_data.kind; }
  virtual OdGePoint3d position() const { return m_data.position; }
  virtual OdGePoint3d target() const { return m_data.target; }
  virtual OdGeVector3d direction() const { return m_data.target - m_data.position; }
  // Red in bits 0-7, green 8-15, blue 16-23: each channel c × 255 truncated, its low byte kept.
  virtual OdUInt32 packedColor() const;
  virtual double intensity() const { return m_data.intensity; }
  // 1 when flag bit 7 is set, else 2 when bit 8 is, else 0.
  virtual OdInt32 attenuationKind() const;

  const OdString& name() const { return m_data.name; }
  double hotspotHalfAngle() const { return m_data.hotspotHalfAngle; }
  double falloffHalfAngle() const { return m_data.falloffHalfAngle; }
  bool castsShadows() const { return (m_data.flags & 1) != 0; }
  bool shadowMapFlag() const { return m_data.shadowMapFlag; }
  OdUInt16 shadowMapSize() const { return m_data.shadowMapSize; }
  double shadowSoftness() const { return m_data.shadowSoftness; }
  OdDbObjectId holderId() const { return m_data.holderId; }
  const OdAveLightImpl& data() const { return m_data; }

 private:
  friend OdSmartPtr<OdAveLight> odAveReadLight(const OdDbObjectId& holderId);
  OdAveLightImpl m_data;
};
using OdAveLightPtr = OdSmartPtr<OdAveLight>;

// The light kind of a block name ("overhead", "direct", "sh_spot", any letter case); false for
// any other name.
bool odAveLightKindFromBlockName(const OdString& blockName, OdInt32& kind);
// The light a holder holds, or null (not a reference of a light block, no "AVE_RENDER" data).
// Items missing or of another group code end the reading with what was read; a sun month, day,
// hour or minute out of its range raises OdError(eOutOfRange).
OdAveLightPtr odAveReadLight(const OdDbObjectId& holderId);
// Every light of the drawing: those of "overhead", then "direct", then "sh_spot". A light whose
// sun values are out of range is left out; the others are read.
void odAveCollectLights(OdDbDatabase* database, std::vector<OdRxObjectPtr>& lights);
// The command "CONVERTOLDLIGHTS": each legacy light becomes a light entity in model space, and
// its holder is erased.
void odAveConvertOldLights(OdEdCommandContext* context);

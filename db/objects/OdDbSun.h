// OdDbSun: the sunlight of a saved view or a viewport: on/off, colour, intensity, shadow
// settings and a local date and time. The sun's position and its sky information come later.
#pragma once

#include "db/core/OdCmColor.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbSunImpl : public OdDbObjectImpl {
 public:
  OdDbSunImpl() { m_color.assignRgb(255, 255, 255); }

  bool m_on = false;
  double m_intensity = 1.0;
  OdCmColor m_color;
  bool m_shadowsOn = true;
  OdUInt8 m_shadowByte = 1;
  OdInt32 m_shadowKind = 2;
  OdUInt16 m_mapSize = 256;
  // Local date and time: Julian day and milliseconds of the day (21 September 2011, 15:00).
  OdInt32 m_julianDay = 2455826;
  OdInt32 m_milliseconds = 54000000;
  bool m_daylightSaving = false;

  // Before the sun is written in `version` (format 0 DWG, else DXF): versions before AC1010, and
  // DXF up to AC1018, have no sun, so it is erased for that save; AC1010 to AC1018 mark it in its
  // "ACAD" extended data as saved by an object version. Changes the sun in place.
  void convertForSaveVersion(OdDbObject* sun, int format, int version);
  // After a read of `version` up to AC1018: the saved-by-object-version mark goes again.
  void convertAfterLoad(OdDbObject* sun, int format, int version) override;
};

class OdDbSun : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSun);

  bool isOn() const;
  double intensity() const;
  OdCmColor sunColor() const;
  OdUInt16 shadowMapSize() const;
  void dateTime(OdInt32& julianDay, OdInt32& milliseconds) const;
  bool isDaylightSaving() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSun(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbSunPtr = OdSmartPtr<OdDbSun>;

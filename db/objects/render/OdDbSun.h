// OdDbSun: the sunlight of a saved view or a viewport: on/off, colour, intensity, shadow
// settings and a local date and time, from which (with the drawing's place on the earth) it
// derives where it stands; and the sky it gives a sky background.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/objects/render/OdDbSunPosition.h"
#include "gs/OdGiRenderTraits.h"

// The sky a sun describes is the record the sky background traits take.
using OdGiSkyInfo = OdGiSkyParameters;
// The sky of a sun without sky data of its own.
OdGiSkyInfo odDbDefaultSkyInfo();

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
  OdDbSunPositionCache m_position;

  OdTimeStamp timeStamp() const;
  // The cache brought up to date with the sun's database (122 "No Database" without one).
  OdDbSunPositionCache& position(const OdDbObject* sun);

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

  // Where the sun stands (degrees), computed when an input changed; 122 without a database.
  double azimuth() const;
  double altitude() const;
  OdGeVector3d sunDirection() const;
  // A position set by hand lasts until an input of the computation changes. The two angle
  // setters take radians (beyond +-pi, or +-pi/2 for the altitude, they answer 5 "Invalid
  // input" and change nothing); the getters answer degrees.
  OdResult setAzimuth(double azimuth);
  OdResult setAltitude(double altitude);
  void setSunDirection(const OdGeVector3d& direction);

  // The sky: the "ADSK_XREC_SKYINFO" xrecord of the extension dictionary, with the sun's own
  // direction. A record that is incomplete or out of order leaves `info` as it was.
  void skyInfo(OdGiSkyInfo& info) const;
  void setSkyInfo(const OdGiSkyInfo& info);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  // Sunlight: a distant light of the sun's direction.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  explicit OdDbSun(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSunPtr = OdSmartPtr<OdDbSun>;

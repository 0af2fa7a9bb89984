// OdDbLight: a distant, point, spot or photometric-web light placed in a drawing. It lights
// nothing by itself: its traits step hands its values to the renderer's light traits, and its
// viewport drawing shows a glyph of a fixed size on screen (OdDbLightGlyph.cpp). Its photometric
// data travel in files in the xrecord "ADSK_XREC_PHOTOMETRICLIGHTINFO" of its extension
// dictionary (OdDbLightVersions.cpp), and in its own fields only through in-memory filers.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "gs/OdGiRenderTraits.h"

class OdGiContextualColors;
class OdGiGeometry;
class OdGiSubEntityTraits;
class OdGiContext;
class OdResBuf;

// The light's shadow record, handed whole to the light traits (the positional fields of
// OdGiShadowParameters in this order). The last four only travel with the photometric data.
struct OdDbLightShadows {
  bool shadowsOn = true;
  OdUInt8 shadowByte = 1;  // softness of the shadow map
  bool shadowFlag = false;
  OdInt32 shadowKind = 0;  // 2: the glyph shows the extended light shape
  OdUInt16 mapSize = 256;
  OdUInt16 mapValue = 16;
  OdInt32 lightShapeKind = 4;  // 0 linear, 1 rectangle, 2 disk, 3 cylinder, 4 sphere
  double lightShapeSizes[3] = {0.0, 0.0, 0.0};  // length, width, radius

  OdGiShadowParameters parameters() const;
  // True when any field differs: integers exactly, the sizes beyond 1e-10.
  bool differsFrom(const OdDbLightShadows& other) const;
};

// Shadow maps are square textures: only powers of two from 64 to 4096 are usable sizes.
bool odIsShadowMapSize(int size);

class OdDbLightImpl : public OdDbEntityImpl {
 public:
  enum LightType : OdInt32 { kDistant = 1, kPoint = 2, kSpot = 3, kWeb = 10 };

  OdDbLightImpl() { m_lightColor.assignRgb(255, 255, 255); }

  static OdDbLightImpl* getImpl(const OdDbObject* light) {
    return static_cast<OdDbLightImpl*>(OdDbObjectImpl::getImpl(light));
  }

  // planUnitY and planUnitNegX from the direction seen from above.
  void refreshPlanDirection();
  // Lamp intensity in candela.
  double physicalIntensity() const;
  OdGiColorRGB lampColorRgb() const;
  // Whether the web file's light distribution is loaded: read at the first question asked while
  // the light is in a database, and never again (a changed file name included).
  bool isWebDataLoaded(const OdDbObject* light);
  // Whether highlighting changes the glyph, with the drawing's LIGHTINGUNITS.
  bool highlightChangesGlyph(int lightingUnits) const;

  // The photometric groups of the xrecord (no 295 marker; 77 only when not 0 or `allGroups`).
  OdSmartPtr<OdResBuf> photometricChain(bool allGroups) const;
  // The xrecord's groups taken by code; others are passed over.
  void takePhotometricChain(const OdResBuf* chain);

  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip) override;

  // The glyph (OdDbLightGlyph.cpp): `colors` may be null, `context` too.
  void drawGlyph(OdGiGeometry& geometry, OdGiSubEntityTraits& traits, const OdGiContext* context,
                 const OdGiContextualColors* colors, double pixelSize,
                 const OdGeVector3d& viewDirection, int lightingUnits) const;
  void drawExtendedShape(OdGiGeometry& geometry, OdGiSubEntityTraits& traits,
                         const OdGiContextualColors* colors) const;

  OdInt32 m_version = 1;
  OdString m_name;
  OdInt32 m_lightType = kSpot;
  bool m_isOn = true;
  bool m_isPlottable = false;
  OdCmColor m_lightColor;
  double m_intensity = 1.0;
  OdGePoint3d m_position;
  OdGePoint3d m_targetLocation{1.0, 1.0, 1.0};
  OdGiLightAttenuation m_attenuation;
  double m_hotspotAngle = 0.7853981633974483;
  double m_falloffAngle = 0.8726646259971648;
  OdDbLightShadows m_shadows;
  bool m_hasPhotometricData = false;
  OdInt32 m_intensityUnit = 0;  // 0 candela, 1 lumen, 2 illuminance at m_illuminanceDistance
  double m_lampIntensity = 1500.0;
  double m_illuminanceDistance = 1.0;
  OdInt32 m_lampColorMode = 1;  // 0 temperature, 1 preset, other: custom
  double m_colorTemperature = 3600.0;
  OdInt32 m_lampColorPreset = 0;
  OdGiColorRGB m_customLampColor;
  OdString m_webFileName;
  OdGeVector3d m_webRotation;  // degrees about X, Y and Z
  bool m_hasTarget = false;
  OdInt32 m_glyphDisplay = 0;  // 0 by LIGHTGLYPHDISPLAY, 1 always, 2 only in plot output
  double m_photometricReal49 = 0.0;
  double m_photometricAngle50 = 0.0;
  double m_photometricAngle51 = 0.0;
  double m_planUnitY = 1.0;
  double m_planUnitNegX = 0.0;
  double m_photometricAngle55 = 0.0;
  // The web loaded, shared with the drawing's other lights that name the same file.
  const OdDbPhotometricWeb* webData() const { return m_web ? &m_web->web : nullptr; }

  OdInt32 m_webState = -1;                                // -1 not tried, 0 failed, 1 loaded
  std::shared_ptr<const OdDbSharedPhotometricWeb> m_web;  // set while m_webState is 1
  // Why the web was not loaded, told at each drawing: no file found, or the reason it was refused.
  bool m_webNotFound = false;
  std::string m_webFailure;
  mutable bool m_isHighlighted = false;
};

class OdDbLight : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLight);

  OdString name() const;
  void setName(const OdString& name);
  // 1 distant, 2 point, 3 spot, 10 web; any value is kept.
  OdInt32 lightType() const;
  void setLightType(OdInt32 type);
  bool isOn() const;
  void setOn(bool on);
  bool isPlottable() const;
  void setPlottable(bool plottable);
  OdCmColor lightColor() const;
  void setLightColor(const OdCmColor& color);
  double intensity() const;
  void setIntensity(double intensity);
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGePoint3d targetLocation() const;
  void setTargetLocation(const OdGePoint3d& target);
  // The target becomes the position plus the vector, not normalised.
  void setLightDirection(const OdGeVector3d& direction);
  OdGiLightAttenuation attenuation() const;
  void setAttenuation(const OdGiLightAttenuation& attenuation);
  double hotspotAngle() const;
  double falloffAngle() const;
  // Full cone angles in radians: a falloff not wider than the hotspot becomes one degree wider,
  // then the hotspot is held to 0..159 degrees and the falloff to 1..160.
  void setHotspotAndFalloff(double hotspot, double falloff);
  OdDbLightShadows shadowSettings() const;
  // Every field is kept as given; a record that differs from the plain one marks the light as
  // carrying photometric data.
  void setShadowSettings(const OdDbLightShadows& shadows);
  bool hasPhotometricData() const;
  bool hasTarget() const;
  OdInt32 glyphDisplay() const;
  OdString webFileName() const;

  int drawableType() const override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  void highlightInGs(bool on, const OdDbFullSubentPath* path, bool all) const override;
  OdResult eraseHook(bool erasing) override;

 protected:
  explicit OdDbLight(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLightPtr = OdSmartPtr<OdDbLight>;

// Lamp colours: a temperature in kelvin through a B-spline over a table of 39 rows, and the 15
// presets (14 is the light's custom colour, which the caller supplies; others are black).
OdGiColorRGB odColorTemperatureToRgb(double kelvin);
OdGiColorRGB odPresetLampColor(OdInt32 preset, const OdGiColorRGB& custom);

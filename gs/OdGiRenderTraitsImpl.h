// The graphics system's traits sinks: each holds one plain record and stores and answers its
// values as given. The graphics cache and the view properties make one of the matching class,
// let a database object apply its traits to it, then read the record.
#pragma once

#include "gs/OdGiRenderTraits.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The part every light record starts with.
struct OdGiLightTraitsData {
  enum Kind : OdInt32 { kDistant = 1, kPoint = 2, kSpot = 3, kWeb = 10, kViewportDependent = -1 };
  explicit OdGiLightTraitsData(Kind k) : kind(k) {}
  bool lightOn = false;
  double intensity = 0.0;
  OdCmEntityColor lightColor{0, 0, 0};
  OdGiShadowParameters shadowParameters;
  Kind kind;
};

struct OdGiPointLightTraitsData : OdGiLightTraitsData {
  OdGiPointLightTraitsData() : OdGiLightTraitsData(kPoint) {}
  OdGePoint3d position;
  OdGiLightAttenuation attenuation;
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
  bool hasTarget = false;
  OdGePoint3d targetLocation;
  bool pointFlag = false;
};

struct OdGiSpotLightTraitsData : OdGiLightTraitsData {
  OdGiSpotLightTraitsData() : OdGiLightTraitsData(kSpot) {}
  OdGePoint3d position;
  OdGePoint3d target;
  OdGiLightAttenuation attenuation;
  double hotspot = 0.0;
  double falloff = 0.0;
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
};

struct OdGiDistantLightTraitsData : OdGiLightTraitsData {
  OdGiDistantLightTraitsData() : OdGiLightTraitsData(kDistant) {}
  OdGeVector3d direction{0.0, 0.0, 0.0};
  bool isSunlight = false;
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
};

struct OdGiWebLightTraitsData : OdGiPointLightTraitsData {
  OdGiWebLightTraitsData() { kind = kWeb; }
  OdString webFileName;
  OdGeVector3d webRotation{0.0, 0.0, 0.0};
  double webDouble = 0.0;
  OdInt32 webInt1 = 3;
  OdInt32 webInt2 = 0;
  bool webFlag = false;
};

struct OdGiLightTraitsVpDepData : OdGiLightTraitsData {
  OdGiLightTraitsVpDepData() : OdGiLightTraitsData(kViewportDependent) {}
  OdInt32 vpValue1 = 0;
  OdInt32 vpValue2 = 0;
  bool vpFlag = false;
  double vpDouble = 0.0;
};

// The light sinks share the first accessors; `Data` is their record.
template <class Interface, class Data>
class OdGiStandardLightTraitsBase : public Interface {
 public:
  void setLightOn(bool on) override { m_data.lightOn = on; }
  bool lightOn() const override { return m_data.lightOn; }
  void setIntensity(double intensity) override { m_data.intensity = intensity; }
  double intensity() const override { return m_data.intensity; }
  void setLightColor(const OdCmEntityColor& color) override { m_data.lightColor = color; }
  OdCmEntityColor lightColor() const override { return m_data.lightColor; }
  void setShadowParameters(const OdGiShadowParameters& params) override {
    m_data.shadowParameters = params;
  }
  OdGiShadowParameters shadowParameters() const override { return m_data.shadowParameters; }
  void setPhysicalIntensity(double intensity) override { m_data.physicalIntensity = intensity; }
  double physicalIntensity() const override { return m_data.physicalIntensity; }
  void setLampColor(const OdGiColorRGB& color) override { m_data.lampColor = color; }
  OdGiColorRGB lampColor() const override { return m_data.lampColor; }
  const Data& data() const { return m_data; }

 protected:
  Data m_data;
};

template <class Interface, class Data>
class OdGiPointLightTraitsBase : public OdGiStandardLightTraitsBase<Interface, Data> {
  using Base = OdGiStandardLightTraitsBase<Interface, Data>;

 public:
  void setPosition(const OdGePoint3d& position) override { Base::m_data.position = position; }
  OdGePoint3d position() const override { return Base::m_data.position; }
  OdGiLightAttenuation attenuation() const override { return Base::m_data.attenuation; }
  void setAttenuation(const OdGiLightAttenuation& attenuation) override {
    Base::m_data.attenuation = attenuation;
  }
  void setHasTarget(bool hasTarget) override { Base::m_data.hasTarget = hasTarget; }
  bool hasTarget() const override { return Base::m_data.hasTarget; }
  void setTargetLocation(const OdGePoint3d& location) override {
    Base::m_data.targetLocation = location;
  }
  OdGePoint3d targetLocation() const override { return Base::m_data.targetLocation; }
  void setPointFlag(bool flag) override { Base::m_data.pointFlag = flag; }
  bool pointFlag() const override { return Base::m_data.pointFlag; }
};

class OdGiPointLightTraitsImpl
    : public OdGiPointLightTraitsBase<OdGiPointLightTraits, OdGiPointLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPointLightTraitsImpl);
};

class OdGiWebLightTraitsImpl
    : public OdGiPointLightTraitsBase<OdGiWebLightTraits, OdGiWebLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWebLightTraitsImpl);
  void setWebFileName(const OdString& name) override { m_data.webFileName = name; }
  OdString webFileName() const override { return m_data.webFileName; }
  void setWebRotation(double x, double y, double z) override {
    m_data.webRotation = OdGeVector3d(x, y, z);
  }
  OdGeVector3d webRotation() const override { return m_data.webRotation; }
  void setWebDouble(double value) override { m_data.webDouble = value; }
  double webDouble() const override { return m_data.webDouble; }
  void setWebInt1(OdInt32 value) override { m_data.webInt1 = value; }
  OdInt32 webInt1() const override { return m_data.webInt1; }
  void setWebInt2(OdInt32 value) override { m_data.webInt2 = value; }
  OdInt32 webInt2() const override { return m_data.webInt2; }
  void setWebFlag(bool flag) override { m_data.webFlag = flag; }
  bool webFlag() const override { return m_data.webFlag; }
};

class OdGiSpotLightTraitsImpl
    : public OdGiStandardLightTraitsBase<OdGiSpotLightTraits, OdGiSpotLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSpotLightTraitsImpl);
  void setPosition(const OdGePoint3d& position) override { m_data.position = position; }
  OdGePoint3d position() const override { return m_data.position; }
  void setTarget(const OdGePoint3d& target) override { m_data.target = target; }
  OdGePoint3d target() const override { return m_data.target; }
  bool setHotspotAndFalloff(double hotspot, double falloff) override;
  double hotspot() const override { return m_data.hotspot; }
  double falloff() const override { return m_data.falloff; }
  OdGiLightAttenuation attenuation() const override { return m_data.attenuation; }
  void setAttenuation(const OdGiLightAttenuation& attenuation) override {
    m_data.attenuation = attenuation;
  }
};

using OdGiSpotLightTraitsImplStatic = OdStaticRxObject<OdGiSpotLightTraitsImpl>;

class OdGiDistantLightTraitsImpl
    : public OdGiStandardLightTraitsBase<OdGiDistantLightTraits, OdGiDistantLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDistantLightTraitsImpl);
  void setDirection(const OdGeVector3d& direction) override { m_data.direction = direction; }
  OdGeVector3d direction() const override { return m_data.direction; }
  void setIsSunlight(bool isSunlight) override { m_data.isSunlight = isSunlight; }
  bool isSunlight() const override { return m_data.isSunlight; }
};

class OdGiLightTraitsVpDepImpl : public OdGiLightTraitsVpDep {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraitsVpDepImpl);
  void setLightOn(bool on) override { m_data.lightOn = on; }
  bool lightOn() const override { return m_data.lightOn; }
  OdInt32 vpValue1() const override { return m_data.vpValue1; }
  OdInt32 vpValue2() const override { return m_data.vpValue2; }
  void setVpFlag(bool flag) override { m_data.vpFlag = flag; }
  bool vpFlag() const override { return m_data.vpFlag; }
  void setVpDouble(double value) override { m_data.vpDouble = value; }
  double vpDouble() const override { return m_data.vpDouble; }
  void setIntensity(double intensity) override { m_data.intensity = intensity; }
  double intensity() const override { return m_data.intensity; }
  void setLightColor(const OdCmEntityColor& color) override { m_data.lightColor = color; }
  OdCmEntityColor lightColor() const override { return m_data.lightColor; }
  void setShadowParameters(const OdGiShadowParameters& params) override {
    m_data.shadowParameters = params;
  }
  OdGiShadowParameters shadowParameters() const override { return m_data.shadowParameters; }
  void setVpValue1(OdInt32 value) override { m_data.vpValue1 = value; }
  void setVpValue2(OdInt32 value) override { m_data.vpValue2 = value; }
  const OdGiLightTraitsVpDepData& data() const { return m_data; }

 private:
  OdGiLightTraitsVpDepData m_data;
};

// ---- backgrounds ----

struct OdGiSolidBackgroundTraitsData {
  OdInt32 kind = 5;
  OdCmEntityColor color{0, 0, 0};
};

struct OdGiGradientBackgroundTraitsData {
  OdInt32 kind = 6;
  OdCmEntityColor colorTop{0, 0, 0};
  OdCmEntityColor colorMiddle{0, 0, 0};
  OdCmEntityColor colorBottom{0, 0, 0};
  double horizon = 0.0;
  double height = 0.0;
  double rotation = 0.0;
};

struct OdGiImageBackgroundTraitsData {
  OdInt32 kind = 7;
  OdString imageFileName;
  bool fitToScreen = false;
  bool maintainAspectRatio = false;
  bool useTiling = false;
  double xOffset = 0.0;
  double yOffset = 0.0;
  double xScale = 0.0;
  double yScale = 0.0;
};

struct OdGiGroundPlaneBackgroundTraitsData {
  OdInt32 kind = 8;
  OdCmEntityColor colors[OdGiGroundPlaneBackgroundTraits::kColorCount] = {
      OdCmEntityColor(0, 0, 0), OdCmEntityColor(0, 0, 0), OdCmEntityColor(0, 0, 0),
      OdCmEntityColor(0, 0, 0), OdCmEntityColor(0, 0, 0), OdCmEntityColor(0, 0, 0)};
};

struct OdGiSkyBackgroundTraitsData {
  OdInt32 kind = 11;
  OdGiSkyParameters sky;
};

// Only the name has a default: every image-based background sets the whole record when it
// applies its traits; the rest start at zero here.
struct OdGiIBLBackgroundTraitsData {
  OdInt32 kind = 12;
  bool iblEnable = false;
  OdString iblImageName;
  double iblRotation = 0.0;
  bool displayImage = false;
  OdDbStub* secondaryBackgroundId = nullptr;
};

class OdGiSolidBackgroundTraitsImpl : public OdGiSolidBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSolidBackgroundTraitsImpl);
  void setColor(const OdCmEntityColor& color) override { m_data.color = color; }
  OdCmEntityColor color() const override { return m_data.color; }
  const OdGiSolidBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiSolidBackgroundTraitsData m_data;
};

class OdGiGradientBackgroundTraitsImpl : public OdGiGradientBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGradientBackgroundTraitsImpl);
  void setColorTop(const OdCmEntityColor& color) override { m_data.colorTop = color; }
  OdCmEntityColor colorTop() const override { return m_data.colorTop; }
  void setColorMiddle(const OdCmEntityColor& color) override { m_data.colorMiddle = color; }
  OdCmEntityColor colorMiddle() const override { return m_data.colorMiddle; }
  void setColorBottom(const OdCmEntityColor& color) override { m_data.colorBottom = color; }
  OdCmEntityColor colorBottom() const override { return m_data.colorBottom; }
  void setHorizon(double horizon) override { m_data.horizon = horizon; }
  double horizon() const override { return m_data.horizon; }
  void setHeight(double height) override { m_data.height = height; }
  double height() const override { return m_data.height; }
  void setRotation(double rotation) override { m_data.rotation = rotation; }
  double rotation() const override { return m_data.rotation; }
  const OdGiGradientBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiGradientBackgroundTraitsData m_data;
};

class OdGiImageBackgroundTraitsImpl : public OdGiImageBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageBackgroundTraitsImpl);
  void setImageFileName(const OdString& name) override { m_data.imageFileName = name; }
  OdString imageFileName() const override { return m_data.imageFileName; }
  void setFitToScreen(bool on) override { m_data.fitToScreen = on; }
  bool fitToScreen() const override { return m_data.fitToScreen; }
  void setMaintainAspectRatio(bool on) override { m_data.maintainAspectRatio = on; }
  bool maintainAspectRatio() const override { return m_data.maintainAspectRatio; }
  void setUseTiling(bool on) override { m_data.useTiling = on; }
  bool useTiling() const override { return m_data.useTiling; }
  void setXOffset(double value) override { m_data.xOffset = value; }
  double xOffset() const override { return m_data.xOffset; }
  void setYOffset(double value) override { m_data.yOffset = value; }
  double yOffset() const override { return m_data.yOffset; }
  void setXScale(double value) override { m_data.xScale = value; }
  double xScale() const override { return m_data.xScale; }
  void setYScale(double value) override { m_data.yScale = value; }
  double yScale() const override { return m_data.yScale; }
  const OdGiImageBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiImageBackgroundTraitsData m_data;
};

class OdGiGroundPlaneBackgroundTraitsImpl : public OdGiGroundPlaneBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGroundPlaneBackgroundTraitsImpl);
  // 28 "Invalid index" outside the six colours.
  void setColor(int index, const OdCmEntityColor& color) override;
  OdCmEntityColor color(int index) const override;
  const OdGiGroundPlaneBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiGroundPlaneBackgroundTraitsData m_data;
};

class OdGiSkyBackgroundTraitsImpl : public OdGiSkyBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSkyBackgroundTraitsImpl);
  void setSkyParameters(const OdGiSkyParameters& params) override { m_data.sky = params; }
  OdGiSkyParameters skyParameters() const override { return m_data.sky; }
  const OdGiSkyBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiSkyBackgroundTraitsData m_data;
};

class OdGiIBLBackgroundTraitsImpl : public OdGiIBLBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiIBLBackgroundTraitsImpl);
  void setIblEnable(bool on) override { m_data.iblEnable = on; }
  bool iblEnable() const override { return m_data.iblEnable; }
  void setIblImageName(const OdString& name) override { m_data.iblImageName = name; }
  OdString iblImageName() const override { return m_data.iblImageName; }
  void setIblRotation(double rotation) override { m_data.iblRotation = rotation; }
  double iblRotation() const override { return m_data.iblRotation; }
  void setDisplayImage(bool on) override { m_data.displayImage = on; }
  bool displayImage() const override { return m_data.displayImage; }
  void setSecondaryBackgroundId(OdDbStub* id) override { m_data.secondaryBackgroundId = id; }
  OdDbStub* secondaryBackgroundId() const override { return m_data.secondaryBackgroundId; }
  const OdGiIBLBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiIBLBackgroundTraitsData m_data;
};

// ---- viewports, render environments, render settings, visual styles ----

struct OdGiViewportTraitsValues {
  OdDbStub* backgroundId = nullptr;
  bool defaultLightingOn = false;
  OdInt32 defaultLightingType = 0;
  OdGeVector3d lightingDirection{0.0, 0.0, 1.0};
  double lightingValue = 0.5;
  OdCmEntityColor lightingColor{255, 255, 255};
  OdGiShadowParameters lightingShadow;
  OdCmEntityColor ambientLightColor{0, 0, 0};
  double brightness = 50.0;
  double contrast = 50.0;
  OdDbStub* renderEnvironmentId = nullptr;
  OdDbStub* renderSettingsId = nullptr;
  OdDbStub* visualStyleId = nullptr;
  // The sink's own copy; plain or photographic exposure, as last set.
  OdGiToneOperatorParametersPtr toneOperatorParameters;
};

// A viewport applies its traits here. It is also a sub-entity traits object that takes nothing
// but the visual style and answers fixed values, so that a viewport drawing its traits like an
// entity changes nothing.
class OdGiViewportTraitsImpl : public OdGiViewportTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewportTraitsImpl);
  OdGiViewportTraitsImpl();

  // Sub-entity traits: ignored, except the visual style.
  void assignColorIndex(OdUInt16) override {}
  void assignTrueColor(const OdCmEntityColor&) override {}
  void assignLayer(OdDbStub*) override {}
  void assignLineType(OdDbStub*) override {}
  void assignSelectionMarker(OdInt32) override {}
  void assignFillType(OdGiFillType) override {}
  void assignLineWeight(OdInt32) override {}
  void assignLineTypeScale(double) override {}
  void assignThickness(double) override {}
  void assignPlotStyleName(int, OdDbStub*) override {}
  void assignMaterial(OdDbStub*) override {}
  void assignMapper(const OdGiMapper*) override {}
  void assignVisualStyle(OdDbStub* visualStyleId) override {
    m_values.visualStyleId = visualStyleId;
  }
  OdUInt16 currentColorIndex() const override { return 0; }
  OdCmEntityColor currentTrueColor() const override { return OdCmEntityColor(0, 0, 0); }
  OdDbStub* currentLayer() const override { return nullptr; }
  OdDbStub* currentLineType() const override { return nullptr; }
  OdGiFillType currentFillType() const override { return kOdGiFillNever; }
  OdInt32 currentLineWeight() const override { return 0; }
  double currentLineTypeScale() const override { return 0.0; }
  double currentThickness() const override { return 0.0; }
  int currentPlotStyleNameType() const override { return 1; }
  OdDbStub* currentPlotStyleNameId() const override { return nullptr; }
  OdDbStub* currentMaterial() const override { return nullptr; }
  const OdGiMapper* currentMapper() const override { return nullptr; }
  OdDbStub* currentVisualStyle() const override { return m_values.visualStyleId; }
  int traitsModeValue() const override { return 3; }

  // Viewport traits.
  bool isDefaultLightingOn() const override { return m_values.defaultLightingOn; }
  void setDefaultLightingOn(bool on) override { m_values.defaultLightingOn = on; }
  OdInt32 defaultLightingType() const override { return m_values.defaultLightingType; }
  void setDefaultLightingType(OdInt32 type) override { m_values.defaultLightingType = type; }
  OdGeVector3d lightingDirection() const override { return m_values.lightingDirection; }
  void setLightingDirection(const OdGeVector3d& direction) override {
    m_values.lightingDirection = direction;
  }
  double lightingValue() const override { return m_values.lightingValue; }
  void setLightingValue(double value) override { m_values.lightingValue = value; }
  OdCmEntityColor lightingColor() const override { return m_values.lightingColor; }
  void setLightingColor(const OdCmEntityColor& color) override { m_values.lightingColor = color; }
  OdGiShadowParameters lightingShadow() const override { return m_values.lightingShadow; }
  void setLightingShadow(const OdGiShadowParameters& params) override {
    m_values.lightingShadow = params;
  }
  void setAmbientLightColor(const OdCmEntityColor& color) override {
    m_values.ambientLightColor = color;
  }
  OdCmEntityColor ambientLightColor() const override { return m_values.ambientLightColor; }
  void setContrast(double contrast) override { m_values.contrast = contrast; }
  double contrast() const override { return m_values.contrast; }
  void setBrightness(double brightness) override { m_values.brightness = brightness; }
  double brightness() const override { return m_values.brightness; }
  void setBackgroundId(OdDbStub* id) override { m_values.backgroundId = id; }
  OdDbStub* backgroundId() const override { return m_values.backgroundId; }
  void setRenderEnvironmentId(OdDbStub* id) override { m_values.renderEnvironmentId = id; }
  OdDbStub* renderEnvironmentId() const override { return m_values.renderEnvironmentId; }
  void setRenderSettingsId(OdDbStub* id) override { m_values.renderSettingsId = id; }
  OdDbStub* renderSettingsId() const override { return m_values.renderSettingsId; }
  void setToneOperatorParameters(const OdGiToneOperatorParameters& params) override;
  void toneOperatorParameters(OdGiToneOperatorParameters& params) const override;
  const OdGiViewportTraitsValues& values() const { return m_values; }

 private:
  OdGiViewportTraitsValues m_values;
};

struct OdGiRenderEnvironmentTraitsValues {
  bool envFlag1 = false;
  bool envFlag2 = false;
  OdCmEntityColor envColor{128, 128, 128};
  double envDouble1 = 0.0;
  double envDouble2 = 100.0;
  double envDouble3 = 0.0;
  double envDouble4 = 100.0;
  OdRxObjectPtr envTexture;
};

class OdGiRenderEnvironmentTraitsImpl : public OdGiRenderEnvironmentTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderEnvironmentTraitsImpl);
  void setEnvFlag1(bool on) override { m_values.envFlag1 = on; }
  bool envFlag1() const override { return m_values.envFlag1; }
  void setEnvFlag2(bool on) override { m_values.envFlag2 = on; }
  bool envFlag2() const override { return m_values.envFlag2; }
  void setEnvColor(const OdCmEntityColor& color) override { m_values.envColor = color; }
  OdCmEntityColor envColor() const override { return m_values.envColor; }
  void setEnvDouble1(double value) override { m_values.envDouble1 = value; }
  double envDouble1() const override { return m_values.envDouble1; }
  void setEnvDouble2(double value) override { m_values.envDouble2 = value; }
  double envDouble2() const override { return m_values.envDouble2; }
  void setEnvDouble3(double value) override { m_values.envDouble3 = value; }
  double envDouble3() const override { return m_values.envDouble3; }
  void setEnvDouble4(double value) override { m_values.envDouble4 = value; }
  double envDouble4() const override { return m_values.envDouble4; }
  void setEnvTexture(const OdRxObject* texture) override;
  OdRxObjectPtr envTexture() const override { return m_values.envTexture; }
  const OdGiRenderEnvironmentTraitsValues& values() const { return m_values; }

 private:
  OdGiRenderEnvironmentTraitsValues m_values;
};

struct OdGiRenderSettingsTraitsData {
  bool renderFlag1 = true;
  bool renderFlag2 = true;
  bool renderFlag3 = true;
  bool renderFlag4 = true;
  bool gridBackgroundEnabled = false;
  double modelScale = 1.0;
  bool operator==(const OdGiRenderSettingsTraitsData&) const = default;
};

// The part every render settings sink shares.
template <class Interface>
class OdGiRenderSettingsTraitsBase : public Interface {
 public:
  void setRenderFlag1(bool on) override { m_data.renderFlag1 = on; }
  bool renderFlag1() const override { return m_data.renderFlag1; }
  void setRenderFlag2(bool on) override { m_data.renderFlag2 = on; }
  bool renderFlag2() const override { return m_data.renderFlag2; }
  void setRenderFlag3(bool on) override { m_data.renderFlag3 = on; }
  bool renderFlag3() const override { return m_data.renderFlag3; }
  void setRenderFlag4(bool on) override { m_data.renderFlag4 = on; }
  bool renderFlag4() const override { return m_data.renderFlag4; }
  void setGridBackgroundEnabled(bool on) override { m_data.gridBackgroundEnabled = on; }
  bool gridBackgroundEnabled() const override { return m_data.gridBackgroundEnabled; }
  void setModelScale(double scale) override { m_data.modelScale = scale; }
  double modelScale() const override { return m_data.modelScale; }
  const OdGiRenderSettingsTraitsData& data() const { return m_data; }

 private:
  OdGiRenderSettingsTraitsData m_data;
};

class OdGiRenderSettingsTraitsImpl : public OdGiRenderSettingsTraitsBase<OdGiRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderSettingsTraitsImpl);
};

// Mental-ray values in the order of their accessors (one field per value of each setter), named
// after the render settings they hold.
struct OdGiMentalRayRenderSettingsTraitsValues {
  OdInt32 samplingMin = -1;
  OdInt32 samplingMax = 0;
  OdInt32 samplingFilterType = 0;
  double samplingFilterWidth = 1.0;
  double samplingFilterHeight = 1.0;
  float contrastRed = 0.1f;
  float contrastGreen = 0.1f;
  float contrastBlue = 0.1f;
  float contrastAlpha = 0.1f;
  OdInt32 shadowMode = 0;
  bool shadowMapsEnabled = true;
  bool rayTracingEnabled = true;
  OdInt32 rayTraceDepthReflections = 2;
  OdInt32 rayTraceDepthRefractions = 2;
  OdInt32 rayTraceDepthMaximum = 4;
  bool giEnabled = false;
  OdInt32 giSampleCount = 500;
  bool giSampleRadiusEnabled = false;
  double giSampleRadius = 1.0;
  OdInt32 giPhotonsPerLight = 10000;
  OdInt32 photonTraceDepthReflections = 5;
  OdInt32 photonTraceDepthRefractions = 5;
  OdInt32 photonTraceDepthMaximum = 5;
  bool finalGatheringEnabled = false;
  OdInt32 fgRayCount = 1000;
  bool fgRadiusStateMin = false;
  bool fgRadiusStateMax = false;
  bool fgRadiusStatePixels = false;
  double fgSampleRadiusMin = 1.0;
  double fgSampleRadiusMax = 1.0;
  double lightLuminanceScale = 1.0;
  OdInt32 diagnosticMode = 0;
  OdInt32 diagnosticGridMode = 0;
  float diagnosticGridSize = 10.0f;
  OdInt32 diagnosticPhotonMode = 0;
  OdInt32 diagnosticBSPMode = 0;
  bool exportMIEnabled = false;
  OdString exportMIFileName;
  OdInt32 tileSize = 32;
  OdInt32 tileOrder = 0;
  OdInt32 memoryLimit = 1048;
  float energyMultiplier = 1.0f;
  OdInt32 spareValue = 0;
  OdInt32 renderGlobalMode70 = 0;
  OdInt32 xrecordMode70 = 2;
  double samplingMultiplier = 1.0;
  OdInt32 xrecordMode72 = 0;
  bool operator==(const OdGiMentalRayRenderSettingsTraitsValues&) const = default;
};

// RapidRT values in accessor order, one setter and one getter each, named after the settings.
struct OdGiRapidRTRenderSettingsTraitsValues {
  OdInt32 renderTarget = 0;
  OdInt32 renderLevel = 1;
  OdInt32 renderTime = 1;
  OdInt32 lightingModel = 1;
  OdInt32 filterType = 0;
  float filterWidth = 1.0f;
  float filterHeight = 1.0f;
  bool operator==(const OdGiRapidRTRenderSettingsTraitsValues&) const = default;
};

class OdGiMentalRayRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiMentalRayRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMentalRayRenderSettingsTraitsImpl);
  void setSampling(OdInt32 va, OdInt32 vb) override {
    m_values.samplingMin = va;
    m_values.samplingMax = vb;
  }
  void sampling(OdInt32& a, OdInt32& b) const override {
    a = m_values.samplingMin;
    b = m_values.samplingMax;
  }
  void setSamplingFilter(OdInt32 va, double vb, double vc) override {
    m_values.samplingFilterType = va;
    m_values.samplingFilterWidth = vb;
    m_values.samplingFilterHeight = vc;
  }
  void samplingFilter(OdInt32& a, double& b, double& c) const override {
    a = m_values.samplingFilterType;
    b = m_values.samplingFilterWidth;
    c = m_values.samplingFilterHeight;
  }
  void setSamplingContrastColor(float va, float vb, float vc, float vd) override {
    m_values.contrastRed = va;
    m_values.contrastGreen = vb;
    m_values.contrastBlue = vc;
    m_values.contrastAlpha = vd;
  }
  void samplingContrastColor(float& a, float& b, float& c, float& d) const override {
    a = m_values.contrastRed;
    b = m_values.contrastGreen;
    c = m_values.contrastBlue;
    d = m_values.contrastAlpha;
  }
  void setShadowMode(OdInt32 v) override { m_values.shadowMode = v; }
  OdInt32 shadowMode() const override { return m_values.shadowMode; }
  void setShadowMapsEnabled(bool v) override { m_values.shadowMapsEnabled = v; }
  bool shadowMapsEnabled() const override { return m_values.shadowMapsEnabled; }
  void setRayTracingEnabled(bool v) override { m_values.rayTracingEnabled = v; }
  bool rayTracingEnabled() const override { return m_values.rayTracingEnabled; }
  void setRayTraceDepth(OdInt32 va, OdInt32 vb, OdInt32 vc) override {
    m_values.rayTraceDepthReflections = va;
    m_values.rayTraceDepthRefractions = vb;
    m_values.rayTraceDepthMaximum = vc;
  }
  void rayTraceDepth(OdInt32& a, OdInt32& b, OdInt32& c) const override {
    a = m_values.rayTraceDepthReflections;
    b = m_values.rayTraceDepthRefractions;
    c = m_values.rayTraceDepthMaximum;
  }
  void setGIEnabled(bool v) override { m_values.giEnabled = v; }
  bool giEnabled() const override { return m_values.giEnabled; }
  void setGISampleCount(OdInt32 v) override { m_values.giSampleCount = v; }
  OdInt32 giSampleCount() const override { return m_values.giSampleCount; }
  void setGISampleRadiusEnabled(bool v) override { m_values.giSampleRadiusEnabled = v; }
  bool giSampleRadiusEnabled() const override { return m_values.giSampleRadiusEnabled; }
  void setGISampleRadius(double v) override { m_values.giSampleRadius = v; }
  double giSampleRadius() const override { return m_values.giSampleRadius; }
  void setGIPhotonsPerLight(OdInt32 v) override { m_values.giPhotonsPerLight = v; }
  OdInt32 giPhotonsPerLight() const override { return m_values.giPhotonsPerLight; }
  void setPhotonTraceDepth(OdInt32 va, OdInt32 vb, OdInt32 vc) override {
    m_values.photonTraceDepthReflections = va;
    m_values.photonTraceDepthRefractions = vb;
    m_values.photonTraceDepthMaximum = vc;
  }
  void photonTraceDepth(OdInt32& a, OdInt32& b, OdInt32& c) const override {
    a = m_values.photonTraceDepthReflections;
    b = m_values.photonTraceDepthRefractions;
    c = m_values.photonTraceDepthMaximum;
  }
  void setFinalGatheringEnabled(bool v) override { m_values.finalGatheringEnabled = v; }
  bool finalGatheringEnabled() const override { return m_values.finalGatheringEnabled; }
  void setFGRayCount(OdInt32 v) override { m_values.fgRayCount = v; }
  OdInt32 fgRayCount() const override { return m_values.fgRayCount; }
  void setFGRadiusState(bool va, bool vb, bool vc) override {
    m_values.fgRadiusStateMin = va;
    m_values.fgRadiusStateMax = vb;
    m_values.fgRadiusStatePixels = vc;
  }
  void fgRadiusState(bool& a, bool& b, bool& c) const override {
    a = m_values.fgRadiusStateMin;
    b = m_values.fgRadiusStateMax;
    c = m_values.fgRadiusStatePixels;
  }
  void setFGSampleRadius(double va, double vb) override {
    m_values.fgSampleRadiusMin = va;
    m_values.fgSampleRadiusMax = vb;
  }
  void fgSampleRadius(double& a, double& b) const override {
    a = m_values.fgSampleRadiusMin;
    b = m_values.fgSampleRadiusMax;
  }
  void setLightLuminanceScale(double v) override { m_values.lightLuminanceScale = v; }
  double lightLuminanceScale() const override { return m_values.lightLuminanceScale; }
  void setDiagnosticMode(OdInt32 v) override { m_values.diagnosticMode = v; }
  OdInt32 diagnosticMode() const override { return m_values.diagnosticMode; }
  void setDiagnosticGrid(OdInt32 va, float vb) override {
    m_values.diagnosticGridMode = va;
    m_values.diagnosticGridSize = vb;
  }
  void diagnosticGrid(OdInt32& a, float& b) const override {
    a = m_values.diagnosticGridMode;
    b = m_values.diagnosticGridSize;
  }
  void setDiagnosticPhotonMode(OdInt32 v) override { m_values.diagnosticPhotonMode = v; }
  OdInt32 diagnosticPhotonMode() const override { return m_values.diagnosticPhotonMode; }
  void setDiagnosticBSPMode(OdInt32 v) override { m_values.diagnosticBSPMode = v; }
  OdInt32 diagnosticBSPMode() const override { return m_values.diagnosticBSPMode; }
  void setExportMIEnabled(bool v) override { m_values.exportMIEnabled = v; }
  bool exportMIEnabled() const override { return m_values.exportMIEnabled; }
  void setExportMIFileName(const OdString& v) override { m_values.exportMIFileName = v; }
  OdString exportMIFileName() const override { return m_values.exportMIFileName; }
  void setTileSize(OdInt32 v) override { m_values.tileSize = v; }
  OdInt32 tileSize() const override { return m_values.tileSize; }
  void setTileOrder(OdInt32 v) override { m_values.tileOrder = v; }
  OdInt32 tileOrder() const override { return m_values.tileOrder; }
  void setMemoryLimit(OdInt32 v) override { m_values.memoryLimit = v; }
  OdInt32 memoryLimit() const override { return m_values.memoryLimit; }
  void setEnergyMultiplier(float v) override { m_values.energyMultiplier = v; }
  float energyMultiplier() const override { return m_values.energyMultiplier; }
  void setSpareValue(OdInt32 v) override { m_values.spareValue = v; }
  OdInt32 spareValue() const override { return m_values.spareValue; }
  void setRenderGlobalMode70(OdInt32 v) override { m_values.renderGlobalMode70 = v; }
  OdInt32 renderGlobalMode70() const override { return m_values.renderGlobalMode70; }
  void setXrecordMode70(OdInt32 v) override { m_values.xrecordMode70 = v; }
  OdInt32 xrecordMode70() const override { return m_values.xrecordMode70; }
  void setSamplingMultiplier(double v) override { m_values.samplingMultiplier = v; }
  double samplingMultiplier() const override { return m_values.samplingMultiplier; }
  void setXrecordMode72(OdInt32 v) override { m_values.xrecordMode72 = v; }
  OdInt32 xrecordMode72() const override { return m_values.xrecordMode72; }
  const OdGiMentalRayRenderSettingsTraitsValues& values() const { return m_values; }

 private:
  OdGiMentalRayRenderSettingsTraitsValues m_values;
};

class OdGiRapidRTRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiRapidRTRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRapidRTRenderSettingsTraitsImpl);
  void setRenderTarget(OdInt32 v) override { m_values.renderTarget = v; }
  OdInt32 renderTarget() const override { return m_values.renderTarget; }
  void setRenderLevel(OdInt32 v) override { m_values.renderLevel = v; }
  OdInt32 renderLevel() const override { return m_values.renderLevel; }
  void setRenderTime(OdInt32 v) override { m_values.renderTime = v; }
  OdInt32 renderTime() const override { return m_values.renderTime; }
  void setLightingModel(OdInt32 v) override { m_values.lightingModel = v; }
  OdInt32 lightingModel() const override { return m_values.lightingModel; }
  void setFilterType(OdInt32 v) override { m_values.filterType = v; }
  OdInt32 filterType() const override { return m_values.filterType; }
  void setFilterWidth(float v) override { m_values.filterWidth = v; }
  float filterWidth() const override { return m_values.filterWidth; }
  void setFilterHeight(float v) override { m_values.filterHeight = v; }
  float filterHeight() const override { return m_values.filterHeight; }
  const OdGiRapidRTRenderSettingsTraitsValues& values() const { return m_values; }

 private:
  OdGiRapidRTRenderSettingsTraitsValues m_values;
};

class OdGiVisualStyleTraitsImpl : public OdGiVisualStyleTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyleTraitsImpl);
  // Borrowed, not held: the visual style outlives the apply-traits call that sets it.
  void setOdGiVisualStyle(const OdGiVisualStyle* visualStyle) override {
    m_visualStyle = visualStyle;
  }
  const OdGiVisualStyle* odgiVisualStyle() const override { return m_visualStyle; }

 private:
  const OdGiVisualStyle* m_visualStyle = nullptr;
};

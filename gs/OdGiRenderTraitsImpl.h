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

// Mental-ray values in the order of their accessors: each numbered row is one setter and one
// getter; the render settings objects that set them fix their meaning.
struct OdGiMentalRayRenderSettingsTraitsValues {
  OdInt32 values1a = -1;
  OdInt32 values1b = 0;
  OdInt32 values2a = 0;
  double values2b = 1.0;
  double values2c = 1.0;
  float values3a = 0.1f;
  float values3b = 0.1f;
  float values3c = 0.1f;
  float values3d = 0.1f;
  OdInt32 values4 = 0;
  bool values5 = true;
  bool values6 = true;
  OdInt32 values7a = 2;
  OdInt32 values7b = 2;
  OdInt32 values7c = 4;
  bool values8 = false;
  OdInt32 values9 = 500;
  bool values10 = false;
  double values11 = 1.0;
  OdInt32 values12 = 10000;
  OdInt32 values13a = 5;
  OdInt32 values13b = 5;
  OdInt32 values13c = 5;
  bool values14 = false;
  OdInt32 values15 = 1000;
  bool values16a = false;
  bool values16b = false;
  bool values16c = false;
  double values17a = 1.0;
  double values17b = 1.0;
  double values18 = 1.0;
  OdInt32 values19 = 0;
  OdInt32 values20a = 0;
  float values20b = 10.0f;
  OdInt32 values21 = 0;
  OdInt32 values22 = 0;
  bool values23 = false;
  OdString values24;
  OdInt32 values25 = 32;
  OdInt32 values26 = 0;
  OdInt32 values27 = 1048;
  float values28 = 1.0f;
  OdInt32 values29 = 0;
  OdInt32 values30 = 0;
  OdInt32 values31 = 2;
  double values32 = 1.0;
  OdInt32 values33 = 0;
  bool operator==(const OdGiMentalRayRenderSettingsTraitsValues&) const = default;
};

// RapidRT values in accessor order, one setter and one getter each.
struct OdGiRapidRTRenderSettingsTraitsValues {
  OdInt32 values1 = 0;
  OdInt32 values2 = 1;
  OdInt32 values3 = 1;
  OdInt32 values4 = 1;
  OdInt32 values5 = 0;
  float values6 = 1.0f;
  float values7 = 1.0f;
  bool operator==(const OdGiRapidRTRenderSettingsTraitsValues&) const = default;
};

class OdGiMentalRayRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiMentalRayRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMentalRayRenderSettingsTraitsImpl);
  void setValues1(OdInt32 va, OdInt32 vb) override {
    m_values.values1a = va;
    m_values.values1b = vb;
  }
  void values1(OdInt32& a, OdInt32& b) const override {
    a = m_values.values1a;
    b = m_values.values1b;
  }
  void setValues2(OdInt32 va, double vb, double vc) override {
    m_values.values2a = va;
    m_values.values2b = vb;
    m_values.values2c = vc;
  }
  void values2(OdInt32& a, double& b, double& c) const override {
    a = m_values.values2a;
    b = m_values.values2b;
    c = m_values.values2c;
  }
  void setValues3(float va, float vb, float vc, float vd) override {
    m_values.values3a = va;
    m_values.values3b = vb;
    m_values.values3c = vc;
    m_values.values3d = vd;
  }
  void values3(float& a, float& b, float& c, float& d) const override {
    a = m_values.values3a;
    b = m_values.values3b;
    c = m_values.values3c;
    d = m_values.values3d;
  }
  void setValues4(OdInt32 v) override { m_values.values4 = v; }
  OdInt32 values4() const override { return m_values.values4; }
  void setValues5(bool v) override { m_values.values5 = v; }
  bool values5() const override { return m_values.values5; }
  void setValues6(bool v) override { m_values.values6 = v; }
  bool values6() const override { return m_values.values6; }
  void setValues7(OdInt32 va, OdInt32 vb, OdInt32 vc) override {
    m_values.values7a = va;
    m_values.values7b = vb;
    m_values.values7c = vc;
  }
  void values7(OdInt32& a, OdInt32& b, OdInt32& c) const override {
    a = m_values.values7a;
    b = m_values.values7b;
    c = m_values.values7c;
  }
  void setValues8(bool v) override { m_values.values8 = v; }
  bool values8() const override { return m_values.values8; }
  void setValues9(OdInt32 v) override { m_values.values9 = v; }
  OdInt32 values9() const override { return m_values.values9; }
  void setValues10(bool v) override { m_values.values10 = v; }
  bool values10() const override { return m_values.values10; }
  void setValues11(double v) override { m_values.values11 = v; }
  double values11() const override { return m_values.values11; }
  void setValues12(OdInt32 v) override { m_values.values12 = v; }
  OdInt32 values12() const override { return m_values.values12; }
  void setValues13(OdInt32 va, OdInt32 vb, OdInt32 vc) override {
    m_values.values13a = va;
    m_values.values13b = vb;
    m_values.values13c = vc;
  }
  void values13(OdInt32& a, OdInt32& b, OdInt32& c) const override {
    a = m_values.values13a;
    b = m_values.values13b;
    c = m_values.values13c;
  }
  void setValues14(bool v) override { m_values.values14 = v; }
  bool values14() const override { return m_values.values14; }
  void setValues15(OdInt32 v) override { m_values.values15 = v; }
  OdInt32 values15() const override { return m_values.values15; }
  void setValues16(bool va, bool vb, bool vc) override {
    m_values.values16a = va;
    m_values.values16b = vb;
    m_values.values16c = vc;
  }
  void values16(bool& a, bool& b, bool& c) const override {
    a = m_values.values16a;
    b = m_values.values16b;
    c = m_values.values16c;
  }
  void setValues17(double va, double vb) override {
    m_values.values17a = va;
    m_values.values17b = vb;
  }
  void values17(double& a, double& b) const override {
    a = m_values.values17a;
    b = m_values.values17b;
  }
  void setValues18(double v) override { m_values.values18 = v; }
  double values18() const override { return m_values.values18; }
  void setValues19(OdInt32 v) override { m_values.values19 = v; }
  OdInt32 values19() const override { return m_values.values19; }
  void setValues20(OdInt32 va, float vb) override {
    m_values.values20a = va;
    m_values.values20b = vb;
  }
  void values20(OdInt32& a, float& b) const override {
    a = m_values.values20a;
    b = m_values.values20b;
  }
  void setValues21(OdInt32 v) override { m_values.values21 = v; }
  OdInt32 values21() const override { return m_values.values21; }
  void setValues22(OdInt32 v) override { m_values.values22 = v; }
  OdInt32 values22() const override { return m_values.values22; }
  void setValues23(bool v) override { m_values.values23 = v; }
  bool values23() const override { return m_values.values23; }
  void setValues24(const OdString& v) override { m_values.values24 = v; }
  OdString values24() const override { return m_values.values24; }
  void setValues25(OdInt32 v) override { m_values.values25 = v; }
  OdInt32 values25() const override { return m_values.values25; }
  void setValues26(OdInt32 v) override { m_values.values26 = v; }
  OdInt32 values26() const override { return m_values.values26; }
  void setValues27(OdInt32 v) override { m_values.values27 = v; }
  OdInt32 values27() const override { return m_values.values27; }
  void setValues28(float v) override { m_values.values28 = v; }
  float values28() const override { return m_values.values28; }
  void setValues29(OdInt32 v) override { m_values.values29 = v; }
  OdInt32 values29() const override { return m_values.values29; }
  void setValues30(OdInt32 v) override { m_values.values30 = v; }
  OdInt32 values30() const override { return m_values.values30; }
  void setValues31(OdInt32 v) override { m_values.values31 = v; }
  OdInt32 values31() const override { return m_values.values31; }
  void setValues32(double v) override { m_values.values32 = v; }
  double values32() const override { return m_values.values32; }
  void setValues33(OdInt32 v) override { m_values.values33 = v; }
  OdInt32 values33() const override { return m_values.values33; }
  const OdGiMentalRayRenderSettingsTraitsValues& values() const { return m_values; }

 private:
  OdGiMentalRayRenderSettingsTraitsValues m_values;
};

class OdGiRapidRTRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiRapidRTRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRapidRTRenderSettingsTraitsImpl);
  void setValues1(OdInt32 v) override { m_values.values1 = v; }
  OdInt32 values1() const override { return m_values.values1; }
  void setValues2(OdInt32 v) override { m_values.values2 = v; }
  OdInt32 values2() const override { return m_values.values2; }
  void setValues3(OdInt32 v) override { m_values.values3 = v; }
  OdInt32 values3() const override { return m_values.values3; }
  void setValues4(OdInt32 v) override { m_values.values4 = v; }
  OdInt32 values4() const override { return m_values.values4; }
  void setValues5(OdInt32 v) override { m_values.values5 = v; }
  OdInt32 values5() const override { return m_values.values5; }
  void setValues6(float v) override { m_values.values6 = v; }
  float values6() const override { return m_values.values6; }
  void setValues7(float v) override { m_values.values7 = v; }
  float values7() const override { return m_values.values7; }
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

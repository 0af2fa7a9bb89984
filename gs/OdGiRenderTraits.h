// What lights, backgrounds, viewports, render environments and visual styles tell the graphics
// system about themselves: they apply their traits to one of these traits objects, as entities
// apply theirs to sub-entity traits. Each interface is a registered class that a database object
// finds with a class query; the graphics system's sinks (OdGiRenderTraitsImpl.h) implement them
// over plain records.
#pragma once

#include "gi/OdCmEntityColor.h"
#include "gi/OdGiSubEntityTraits.h"
#include "gi/OdGiToneOperatorParameters.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdString.h"

class OdDbStub;
class OdGiVisualStyle;

// Shadow settings every light carries; copied in and out whole.
// The values are named by position: the objects that set them fix their meaning.
struct OdGiShadowParameters {
  OdUInt8 firstFlag = 1;
  OdUInt8 secondFlag = 1;
  OdUInt16 firstShort = 0;
  OdUInt32 firstWord = 0;
  OdUInt16 secondShort = 256;
  OdUInt16 thirdShort = 16;
  OdUInt32 secondWord = 4;
  double doubles[3] = {0.0, 0.0, 0.0};
};

struct OdGiLightAttenuation {
  OdInt32 kind = 0;
  bool useLimits = false;
  double startLimit = 1.0;
  double endLimit = 10.0;
};

// Lamp colour as three channels.
struct OdGiColorRGB {
  double red = 1.0;
  double green = 1.0;
  double blue = 1.0;
};

class OdGiLightTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraits);
  virtual void setLightOn(bool on) = 0;
  virtual bool lightOn() const = 0;
};

class OdGiStandardLightTraits : public OdGiLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiStandardLightTraits);
  virtual void setIntensity(double intensity) = 0;
  virtual double intensity() const = 0;
  virtual void setLightColor(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor lightColor() const = 0;
  virtual void setShadowParameters(const OdGiShadowParameters& params) = 0;
  virtual OdGiShadowParameters shadowParameters() const = 0;
  virtual void setPhysicalIntensity(double intensity) = 0;
  virtual double physicalIntensity() const = 0;
  virtual void setLampColor(const OdGiColorRGB& color) = 0;
  virtual OdGiColorRGB lampColor() const = 0;
};

class OdGiPointLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPointLightTraits);
  virtual void setPosition(const OdGePoint3d& position) = 0;
  virtual OdGePoint3d position() const = 0;
  virtual OdGiLightAttenuation attenuation() const = 0;
  virtual void setAttenuation(const OdGiLightAttenuation& attenuation) = 0;
  virtual void setHasTarget(bool hasTarget) = 0;
  virtual bool hasTarget() const = 0;
  virtual void setTargetLocation(const OdGePoint3d& location) = 0;
  virtual OdGePoint3d targetLocation() const = 0;
  virtual void setPointFlag(bool flag) = 0;
  virtual bool pointFlag() const = 0;
};

class OdGiSpotLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSpotLightTraits);
  virtual void setPosition(const OdGePoint3d& position) = 0;
  virtual OdGePoint3d position() const = 0;
  virtual void setTarget(const OdGePoint3d& target) = 0;
  virtual OdGePoint3d target() const = 0;
  // Angles in radians; refused (nothing stored) unless 0 <= hotspot <= falloff <= 160 degrees.
  virtual bool setHotspotAndFalloff(double hotspot, double falloff) = 0;
  virtual double hotspot() const = 0;
  virtual double falloff() const = 0;
  virtual OdGiLightAttenuation attenuation() const = 0;
  virtual void setAttenuation(const OdGiLightAttenuation& attenuation) = 0;
};

class OdGiDistantLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDistantLightTraits);
  virtual void setDirection(const OdGeVector3d& direction) = 0;
  virtual OdGeVector3d direction() const = 0;
  virtual void setIsSunlight(bool isSunlight) = 0;
  virtual bool isSunlight() const = 0;
};

class OdGiWebLightTraits : public OdGiPointLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWebLightTraits);
  virtual void setWebFileName(const OdString& name) = 0;
  virtual OdString webFileName() const = 0;
  virtual void setWebRotation(double x, double y, double z) = 0;
  virtual OdGeVector3d webRotation() const = 0;
  virtual void setWebDouble(double value) = 0;
  virtual double webDouble() const = 0;
  virtual void setWebInt1(OdInt32 value) = 0;
  virtual OdInt32 webInt1() const = 0;
  virtual void setWebInt2(OdInt32 value) = 0;
  virtual OdInt32 webInt2() const = 0;
  virtual void setWebFlag(bool flag) = 0;
  virtual bool webFlag() const = 0;
};

// A light whose values depend on the viewport.
class OdGiLightTraitsVpDep : public OdGiLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraitsVpDep);
  virtual OdInt32 vpValue1() const = 0;
  virtual OdInt32 vpValue2() const = 0;
  virtual void setVpFlag(bool flag) = 0;
  virtual bool vpFlag() const = 0;
  virtual void setVpDouble(double value) = 0;
  virtual double vpDouble() const = 0;
  virtual void setIntensity(double intensity) = 0;
  virtual double intensity() const = 0;
  virtual void setLightColor(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor lightColor() const = 0;
  virtual void setShadowParameters(const OdGiShadowParameters& params) = 0;
  virtual OdGiShadowParameters shadowParameters() const = 0;
  virtual void setVpValue1(OdInt32 value) = 0;
  virtual void setVpValue2(OdInt32 value) = 0;
};

// ---- backgrounds ----

class OdGiBackgroundTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiBackgroundTraits);
};

class OdGiSolidBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSolidBackgroundTraits);
  virtual void setColor(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor color() const = 0;
};

class OdGiGradientBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGradientBackgroundTraits);
  virtual void setColorTop(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor colorTop() const = 0;
  virtual void setColorMiddle(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor colorMiddle() const = 0;
  virtual void setColorBottom(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor colorBottom() const = 0;
  virtual void setHorizon(double horizon) = 0;
  virtual double horizon() const = 0;
  virtual void setHeight(double height) = 0;
  virtual double height() const = 0;
  virtual void setRotation(double rotation) = 0;
  virtual double rotation() const = 0;
};

class OdGiImageBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageBackgroundTraits);
  virtual void setImageFileName(const OdString& name) = 0;
  virtual OdString imageFileName() const = 0;
  virtual void setFitToScreen(bool on) = 0;
  virtual bool fitToScreen() const = 0;
  virtual void setMaintainAspectRatio(bool on) = 0;
  virtual bool maintainAspectRatio() const = 0;
  virtual void setUseTiling(bool on) = 0;
  virtual bool useTiling() const = 0;
  virtual void setXOffset(double value) = 0;
  virtual double xOffset() const = 0;
  virtual void setYOffset(double value) = 0;
  virtual double yOffset() const = 0;
  virtual void setXScale(double value) = 0;
  virtual double xScale() const = 0;
  virtual void setYScale(double value) = 0;
  virtual double yScale() const = 0;
};

class OdGiGroundPlaneBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGroundPlaneBackgroundTraits);
  // Six colours, in the order the ground plane object sets them.
  enum { kColorCount = 6 };
  virtual void setColor(int index, const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor color(int index) const = 0;
};

// The sky record: set whole by the sky's apply-traits call.
struct OdGiSkyParameters {
  OdInt32 firstValue = 0;
  double firstDoubles[4] = {0.0, 0.0, 0.0, 0.0};
  OdCmEntityColor colors[2] = {OdCmEntityColor(0, 0, 0), OdCmEntityColor(0, 0, 0)};
  OdInt32 secondValue = 0;
  double secondDoubles[4] = {0.0, 0.0, 0.0, 0.0};
  OdInt32 thirdValue = 0;
  OdGeVector3d direction;
  double lastDoubles[2] = {0.0, 0.0};
};

class OdGiSkyBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSkyBackgroundTraits);
  virtual void setSkyParameters(const OdGiSkyParameters& params) = 0;
  virtual OdGiSkyParameters skyParameters() const = 0;
};

class OdGiIBLBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiIBLBackgroundTraits);
  virtual void setIblEnable(bool on) = 0;
  virtual bool iblEnable() const = 0;
  virtual void setIblImageName(const OdString& name) = 0;
  virtual OdString iblImageName() const = 0;
  virtual void setIblRotation(double rotation) = 0;
  virtual double iblRotation() const = 0;
  virtual void setDisplayImage(bool on) = 0;
  virtual bool displayImage() const = 0;
  virtual void setSecondaryBackgroundId(OdDbStub* id) = 0;
  virtual OdDbStub* secondaryBackgroundId() const = 0;
};

// ---- viewports, render environments, render settings, visual styles ----

class OdGiViewportTraits : public OdGiSubEntityTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewportTraits);
  virtual bool isDefaultLightingOn() const = 0;
  virtual void setDefaultLightingOn(bool on) = 0;
  virtual OdInt32 defaultLightingType() const = 0;
  virtual void setDefaultLightingType(OdInt32 type) = 0;
  virtual OdGeVector3d lightingDirection() const = 0;
  virtual void setLightingDirection(const OdGeVector3d& direction) = 0;
  // The default lighting's own value, colour and shadow settings.
  virtual double lightingValue() const = 0;
  virtual void setLightingValue(double value) = 0;
  virtual OdCmEntityColor lightingColor() const = 0;
  virtual void setLightingColor(const OdCmEntityColor& color) = 0;
  virtual OdGiShadowParameters lightingShadow() const = 0;
  virtual void setLightingShadow(const OdGiShadowParameters& params) = 0;
  virtual void setAmbientLightColor(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor ambientLightColor() const = 0;
  virtual void setContrast(double contrast) = 0;
  virtual double contrast() const = 0;
  virtual void setBrightness(double brightness) = 0;
  virtual double brightness() const = 0;
  virtual void setBackgroundId(OdDbStub* id) = 0;
  virtual OdDbStub* backgroundId() const = 0;
  virtual void setRenderEnvironmentId(OdDbStub* id) = 0;
  virtual OdDbStub* renderEnvironmentId() const = 0;
  virtual void setRenderSettingsId(OdDbStub* id) = 0;
  virtual OdDbStub* renderSettingsId() const = 0;
  // Values are copied in and out; the sink never keeps the caller's object.
  virtual void setToneOperatorParameters(const OdGiToneOperatorParameters& params) = 0;
  virtual void toneOperatorParameters(OdGiToneOperatorParameters& params) const = 0;
};

class OdGiRenderEnvironmentTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderEnvironmentTraits);
  virtual void setEnvFlag1(bool on) = 0;
  virtual bool envFlag1() const = 0;
  virtual void setEnvFlag2(bool on) = 0;
  virtual bool envFlag2() const = 0;
  virtual void setEnvColor(const OdCmEntityColor& color) = 0;
  virtual OdCmEntityColor envColor() const = 0;
  virtual void setEnvDouble1(double value) = 0;
  virtual double envDouble1() const = 0;
  virtual void setEnvDouble2(double value) = 0;
  virtual double envDouble2() const = 0;
  virtual void setEnvDouble3(double value) = 0;
  virtual double envDouble3() const = 0;
  virtual void setEnvDouble4(double value) = 0;
  virtual double envDouble4() const = 0;
  // A clone of the texture is kept; null clears it.
  virtual void setEnvTexture(const OdRxObject* texture) = 0;
  virtual OdRxObjectPtr envTexture() const = 0;
};

class OdGiRenderSettingsTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderSettingsTraits);
  virtual void setRenderFlag1(bool on) = 0;
  virtual bool renderFlag1() const = 0;
  virtual void setRenderFlag2(bool on) = 0;
  virtual bool renderFlag2() const = 0;
  virtual void setRenderFlag3(bool on) = 0;
  virtual bool renderFlag3() const = 0;
  virtual void setRenderFlag4(bool on) = 0;
  virtual bool renderFlag4() const = 0;
  virtual void setGridBackgroundEnabled(bool on) = 0;
  virtual bool gridBackgroundEnabled() const = 0;
  virtual void setModelScale(double scale) = 0;
  virtual double modelScale() const = 0;
};

// The ray-tracing renderer's settings, one setter and getter pair per row, named after the
// settings of the render settings object that fills them. Rows of several values take them in
// this order: sampling (min, max), samplingFilter (type, width, height), samplingContrastColor
// (red, green, blue, alpha), rayTraceDepth and photonTraceDepth (reflections, refractions,
// maximum), fgRadiusState (min, max, pixels), fgSampleRadius (min, max), diagnosticGrid (mode,
// size). The spare value is a pair no database object sets; it is kept for the slot order.
class OdGiMentalRayRenderSettingsTraits : public OdGiRenderSettingsTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMentalRayRenderSettingsTraits);
  virtual void setSampling(OdInt32 va, OdInt32 vb) = 0;
  virtual void sampling(OdInt32& a, OdInt32& b) const = 0;
  virtual void setSamplingFilter(OdInt32 va, double vb, double vc) = 0;
  virtual void samplingFilter(OdInt32& a, double& b, double& c) const = 0;
  virtual void setSamplingContrastColor(float va, float vb, float vc, float vd) = 0;
  virtual void samplingContrastColor(float& a, float& b, float& c, float& d) const = 0;
  virtual void setShadowMode(OdInt32 v) = 0;
  virtual OdInt32 shadowMode() const = 0;
  virtual void setShadowMapsEnabled(bool v) = 0;
  virtual bool shadowMapsEnabled() const = 0;
  virtual void setRayTracingEnabled(bool v) = 0;
  virtual bool rayTracingEnabled() const = 0;
  virtual void setRayTraceDepth(OdInt32 va, OdInt32 vb, OdInt32 vc) = 0;
  virtual void rayTraceDepth(OdInt32& a, OdInt32& b, OdInt32& c) const = 0;
  virtual void setGIEnabled(bool v) = 0;
  virtual bool giEnabled() const = 0;
  virtual void setGISampleCount(OdInt32 v) = 0;
  virtual OdInt32 giSampleCount() const = 0;
  virtual void setGISampleRadiusEnabled(bool v) = 0;
  virtual bool giSampleRadiusEnabled() const = 0;
  virtual void setGISampleRadius(double v) = 0;
  virtual double giSampleRadius() const = 0;
  virtual void setGIPhotonsPerLight(OdInt32 v) = 0;
  virtual OdInt32 giPhotonsPerLight() const = 0;
  virtual void setPhotonTraceDepth(OdInt32 va, OdInt32 vb, OdInt32 vc) = 0;
  virtual void photonTraceDepth(OdInt32& a, OdInt32& b, OdInt32& c) const = 0;
  virtual void setFinalGatheringEnabled(bool v) = 0;
  virtual bool finalGatheringEnabled() const = 0;
  virtual void setFGRayCount(OdInt32 v) = 0;
  virtual OdInt32 fgRayCount() const = 0;
  virtual void setFGRadiusState(bool va, bool vb, bool vc) = 0;
  virtual void fgRadiusState(bool& a, bool& b, bool& c) const = 0;
  virtual void setFGSampleRadius(double va, double vb) = 0;
  virtual void fgSampleRadius(double& a, double& b) const = 0;
  virtual void setLightLuminanceScale(double v) = 0;
  virtual double lightLuminanceScale() const = 0;
  virtual void setDiagnosticMode(OdInt32 v) = 0;
  virtual OdInt32 diagnosticMode() const = 0;
  virtual void setDiagnosticGrid(OdInt32 va, float vb) = 0;
  virtual void diagnosticGrid(OdInt32& a, float& b) const = 0;
  virtual void setDiagnosticPhotonMode(OdInt32 v) = 0;
  virtual OdInt32 diagnosticPhotonMode() const = 0;
  virtual void setDiagnosticBSPMode(OdInt32 v) = 0;
  virtual OdInt32 diagnosticBSPMode() const = 0;
  virtual void setExportMIEnabled(bool v) = 0;
  virtual bool exportMIEnabled() const = 0;
  virtual void setExportMIFileName(const OdString& v) = 0;
  virtual OdString exportMIFileName() const = 0;
  virtual void setTileSize(OdInt32 v) = 0;
  virtual OdInt32 tileSize() const = 0;
  virtual void setTileOrder(OdInt32 v) = 0;
  virtual OdInt32 tileOrder() const = 0;
  virtual void setMemoryLimit(OdInt32 v) = 0;
  virtual OdInt32 memoryLimit() const = 0;
  virtual void setEnergyMultiplier(float v) = 0;
  virtual float energyMultiplier() const = 0;
  virtual void setSpareValue(OdInt32 v) = 0;
  virtual OdInt32 spareValue() const = 0;
  virtual void setRenderGlobalMode70(OdInt32 v) = 0;
  virtual OdInt32 renderGlobalMode70() const = 0;
  virtual void setXrecordMode70(OdInt32 v) = 0;
  virtual OdInt32 xrecordMode70() const = 0;
  virtual void setSamplingMultiplier(double v) = 0;
  virtual double samplingMultiplier() const = 0;
  virtual void setXrecordMode72(OdInt32 v) = 0;
  virtual OdInt32 xrecordMode72() const = 0;
};

// The interactive renderer's settings, named after those of the render settings object.
class OdGiRapidRTRenderSettingsTraits : public OdGiRenderSettingsTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRapidRTRenderSettingsTraits);
  virtual void setRenderTarget(OdInt32 v) = 0;
  virtual OdInt32 renderTarget() const = 0;
  virtual void setRenderLevel(OdInt32 v) = 0;
  virtual OdInt32 renderLevel() const = 0;
  virtual void setRenderTime(OdInt32 v) = 0;
  virtual OdInt32 renderTime() const = 0;
  virtual void setLightingModel(OdInt32 v) = 0;
  virtual OdInt32 lightingModel() const = 0;
  virtual void setFilterType(OdInt32 v) = 0;
  virtual OdInt32 filterType() const = 0;
  virtual void setFilterWidth(float v) = 0;
  virtual float filterWidth() const = 0;
  virtual void setFilterHeight(float v) = 0;
  virtual float filterHeight() const = 0;
};

class OdGiVisualStyleTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyleTraits);
  virtual void setOdGiVisualStyle(const OdGiVisualStyle* visualStyle) = 0;
  virtual const OdGiVisualStyle* odgiVisualStyle() const = 0;
};

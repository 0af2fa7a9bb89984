// What lights, backgrounds, viewports, render environments and visual styles tell the graphics
// system about themselves: they apply their traits to one of these traits objects, as entities
// apply theirs to sub-entity traits. Each interface is a registered class that a database object
// finds with a class query; the graphics system's sinks (OdGiRenderTraitsImpl.h) implement them
// over plain records.
#pragma once

#include <type_traits>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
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

// How a trait's setter takes its value: scalars and pointers by value, records by reference.
template <class T>
using OdGiTraitArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// Each interface below names its traits once, in a list of rows: KX_GI_TRAIT(type, getter,
// setter) for one value, KX_GI_TRAIT2/3/4(getter, setter, type, field, ...) for a setter of
// several values whose getter answers them through references. The interface declares its
// accessors from the list, and the sinks (OdGiRenderTraitsImpl.h) define them from the same
// list over a record whose fields are named after the getter (or the fields a row names), so
// the declarations and the definitions cannot drift apart. The accessors a list does not hold
// (checked, indexed or cloned values) are written out.
#define KX_GI_DECLARE_TRAIT(Type, get, set)       \
  virtual void set(OdGiTraitArg<Type> value) = 0; \
  virtual Type get() const = 0;
#define KX_GI_DECLARE_TRAIT2(get, set, T1, f1, T2, f2) \
  virtual void set(T1 va, T2 vb) = 0;                  \
  virtual void get(T1& a, T2& b) const = 0;
#define KX_GI_DECLARE_TRAIT3(get, set, T1, f1, T2, f2, T3, f3) \
  virtual void set(T1 va, T2 vb, T3 vc) = 0;                   \
  virtual void get(T1& a, T2& b, T3& c) const = 0;
#define KX_GI_DECLARE_TRAIT4(get, set, T1, f1, T2, f2, T3, f3, T4, f4) \
  virtual void set(T1 va, T2 vb, T3 vc, T4 vd) = 0;                    \
  virtual void get(T1& a, T2& b, T3& c, T4& d) const = 0;
// Declares every row of a list (one argument per kind of row the list uses).
#define KX_GI_DECLARE_TRAITS(list) \
  list(KX_GI_DECLARE_TRAIT, KX_GI_DECLARE_TRAIT2, KX_GI_DECLARE_TRAIT3, KX_GI_DECLARE_TRAIT4)

// ---- lights ----

#define KX_GI_LIGHT_TRAITS(X, X2, X3, X4) X(bool, lightOn, setLightOn)

// The values of every light, the viewport-dependent one too.
#define KX_GI_LIGHT_VALUE_TRAITS(X, X2, X3, X4) \
  X(double, intensity, setIntensity)            \
  X(OdCmEntityColor, lightColor, setLightColor) \
  X(OdGiShadowParameters, shadowParameters, setShadowParameters)

#define KX_GI_STANDARD_LIGHT_TRAITS(X, X2, X3, X4)   \
  KX_GI_LIGHT_VALUE_TRAITS(X, X2, X3, X4)            \
  X(double, physicalIntensity, setPhysicalIntensity) \
  X(OdGiColorRGB, lampColor, setLampColor)

#define KX_GI_POINT_LIGHT_TRAITS(X, X2, X3, X4)        \
  X(OdGePoint3d, position, setPosition)                \
  X(OdGiLightAttenuation, attenuation, setAttenuation) \
  X(bool, hasTarget, setHasTarget)                     \
  X(OdGePoint3d, targetLocation, setTargetLocation)    \
  X(bool, pointFlag, setPointFlag)

#define KX_GI_SPOT_LIGHT_TRAITS(X, X2, X3, X4) \
  X(OdGePoint3d, position, setPosition)        \
  X(OdGePoint3d, target, setTarget)            \
  X(OdGiLightAttenuation, attenuation, setAttenuation)

#define KX_GI_DISTANT_LIGHT_TRAITS(X, X2, X3, X4) \
  X(OdGeVector3d, direction, setDirection)        \
  X(bool, isSunlight, setIsSunlight)

#define KX_GI_WEB_LIGHT_TRAITS(X, X2, X3, X4) \
  X(OdString, webFileName, setWebFileName)    \
  X(double, webDouble, setWebDouble)          \
  X(OdInt32, webInt1, setWebInt1)             \
  X(OdInt32, webInt2, setWebInt2)             \
  X(bool, webFlag, setWebFlag)

#define KX_GI_LIGHT_VP_DEP_TRAITS(X, X2, X3, X4) \
  X(OdInt32, vpValue1, setVpValue1)              \
  X(OdInt32, vpValue2, setVpValue2)              \
  X(bool, vpFlag, setVpFlag)                     \
  X(double, vpDouble, setVpDouble)               \
  KX_GI_LIGHT_VALUE_TRAITS(X, X2, X3, X4)

class OdGiLightTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_LIGHT_TRAITS)
};

class OdGiStandardLightTraits : public OdGiLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiStandardLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_STANDARD_LIGHT_TRAITS)
};

class OdGiPointLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPointLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_POINT_LIGHT_TRAITS)
};

class OdGiSpotLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSpotLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_SPOT_LIGHT_TRAITS)
  // Angles in radians; refused (nothing stored) unless 0 <= hotspot <= falloff <= 160 degrees.
  virtual bool setHotspotAndFalloff(double hotspot, double falloff) = 0;
  virtual double hotspot() const = 0;
  virtual double falloff() const = 0;
};

class OdGiDistantLightTraits : public OdGiStandardLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDistantLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_DISTANT_LIGHT_TRAITS)
};

class OdGiWebLightTraits : public OdGiPointLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWebLightTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_WEB_LIGHT_TRAITS)
  virtual void setWebRotation(double x, double y, double z) = 0;
  virtual OdGeVector3d webRotation() const = 0;
};

// A light whose values depend on the viewport.
class OdGiLightTraitsVpDep : public OdGiLightTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraitsVpDep);
  KX_GI_DECLARE_TRAITS(KX_GI_LIGHT_VP_DEP_TRAITS)
};

// ---- backgrounds ----

#define KX_GI_SOLID_BACKGROUND_TRAITS(X, X2, X3, X4) X(OdCmEntityColor, color, setColor)

#define KX_GI_GRADIENT_BACKGROUND_TRAITS(X, X2, X3, X4) \
  X(OdCmEntityColor, colorTop, setColorTop)             \
  X(OdCmEntityColor, colorMiddle, setColorMiddle)       \
  X(OdCmEntityColor, colorBottom, setColorBottom)       \
  X(double, horizon, setHorizon)                        \
  X(double, height, setHeight)                          \
  X(double, rotation, setRotation)

#define KX_GI_IMAGE_BACKGROUND_TRAITS(X, X2, X3, X4)   \
  X(OdString, imageFileName, setImageFileName)         \
  X(bool, fitToScreen, setFitToScreen)                 \
  X(bool, maintainAspectRatio, setMaintainAspectRatio) \
  X(bool, useTiling, setUseTiling)                     \
  X(double, xOffset, setXOffset)                       \
  X(double, yOffset, setYOffset)                       \
  X(double, xScale, setXScale)                         \
  X(double, yScale, setYScale)

#define KX_GI_IBL_BACKGROUND_TRAITS(X, X2, X3, X4) \
  X(bool, iblEnable, setIblEnable)                 \
  X(OdString, iblImageName, setIblImageName)       \
  X(double, iblRotation, setIblRotation)           \
  X(bool, displayImage, setDisplayImage)           \
  X(OdDbStub*, secondaryBackgroundId, setSecondaryBackgroundId)

class OdGiBackgroundTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiBackgroundTraits);
};

class OdGiSolidBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSolidBackgroundTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_SOLID_BACKGROUND_TRAITS)
};

class OdGiGradientBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGradientBackgroundTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_GRADIENT_BACKGROUND_TRAITS)
};

class OdGiImageBackgroundTraits : public OdGiBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageBackgroundTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_IMAGE_BACKGROUND_TRAITS)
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
  KX_GI_DECLARE_TRAITS(KX_GI_IBL_BACKGROUND_TRAITS)
};

// ---- viewports, render environments, render settings, visual styles ----

// The default lighting's own value, colour and shadow settings come after its kind and
// direction.
#define KX_GI_VIEWPORT_TRAITS(X, X2, X3, X4)                  \
  X(OdInt32, defaultLightingType, setDefaultLightingType)     \
  X(OdGeVector3d, lightingDirection, setLightingDirection)    \
  X(double, lightingValue, setLightingValue)                  \
  X(OdCmEntityColor, lightingColor, setLightingColor)         \
  X(OdGiShadowParameters, lightingShadow, setLightingShadow)  \
  X(OdCmEntityColor, ambientLightColor, setAmbientLightColor) \
  X(double, contrast, setContrast)                            \
  X(double, brightness, setBrightness)                        \
  X(OdDbStub*, backgroundId, setBackgroundId)                 \
  X(OdDbStub*, renderEnvironmentId, setRenderEnvironmentId)   \
  X(OdDbStub*, renderSettingsId, setRenderSettingsId)

#define KX_GI_RENDER_ENVIRONMENT_TRAITS(X, X2, X3, X4) \
  X(bool, envFlag1, setEnvFlag1)                       \
  X(bool, envFlag2, setEnvFlag2)                       \
  X(OdCmEntityColor, envColor, setEnvColor)            \
  X(double, envDouble1, setEnvDouble1)                 \
  X(double, envDouble2, setEnvDouble2)                 \
  X(double, envDouble3, setEnvDouble3)                 \
  X(double, envDouble4, setEnvDouble4)

#define KX_GI_RENDER_SETTINGS_TRAITS(X, X2, X3, X4)        \
  X(bool, renderFlag1, setRenderFlag1)                     \
  X(bool, renderFlag2, setRenderFlag2)                     \
  X(bool, renderFlag3, setRenderFlag3)                     \
  X(bool, renderFlag4, setRenderFlag4)                     \
  X(bool, gridBackgroundEnabled, setGridBackgroundEnabled) \
  X(double, modelScale, setModelScale)

// The ray-tracing renderer's settings, one setter and getter pair per row, named after the
// settings of the render settings object that fills them; a row of several values names the
// field of each. The spare value is a pair no database object sets; it is kept for the slot
// order.
#define KX_GI_MENTAL_RAY_RENDER_SETTINGS_TRAITS(X, X2, X3, X4)                                    \
  X2(sampling, setSampling, OdInt32, samplingMin, OdInt32, samplingMax)                           \
  X3(samplingFilter, setSamplingFilter, OdInt32, samplingFilterType, double, samplingFilterWidth, \
     double, samplingFilterHeight)                                                                \
  X4(samplingContrastColor, setSamplingContrastColor, float, contrastRed, float, contrastGreen,   \
     float, contrastBlue, float, contrastAlpha)                                                   \
  X(OdInt32, shadowMode, setShadowMode)                                                           \
  X(bool, shadowMapsEnabled, setShadowMapsEnabled)                                                \
  X(bool, rayTracingEnabled, setRayTracingEnabled)                                                \
  X3(rayTraceDepth, setRayTraceDepth, OdInt32, rayTraceDepthReflections, OdInt32,                 \
     rayTraceDepthRefractions, OdInt32, rayTraceDepthMaximum)                                     \
  X(bool, giEnabled, setGIEnabled)                                                                \
  X(OdInt32, giSampleCount, setGISampleCount)                                                     \
  X(bool, giSampleRadiusEnabled, setGISampleRadiusEnabled)                                        \
  X(double, giSampleRadius, setGISampleRadius)                                                    \
  X(OdInt32, giPhotonsPerLight, setGIPhotonsPerLight)                                             \
  X3(photonTraceDepth, setPhotonTraceDepth, OdInt32, photonTraceDepthReflections, OdInt32,        \
     photonTraceDepthRefractions, OdInt32, photonTraceDepthMaximum)                               \
  X(bool, finalGatheringEnabled, setFinalGatheringEnabled)                                        \
  X(OdInt32, fgRayCount, setFGRayCount)                                                           \
  X3(fgRadiusState, setFGRadiusState, bool, fgRadiusStateMin, bool, fgRadiusStateMax, bool,       \
     fgRadiusStatePixels)                                                                         \
  X2(fgSampleRadius, setFGSampleRadius, double, fgSampleRadiusMin, double, fgSampleRadiusMax)     \
  X(double, lightLuminanceScale, setLightLuminanceScale)                                          \
  X(OdInt32, diagnosticMode, setDiagnosticMode)                                                   \
  X2(diagnosticGrid, setDiagnosticGrid, OdInt32, diagnosticGridMode, float, diagnosticGridSize)   \
  X(OdInt32, diagnosticPhotonMode, setDiagnosticPhotonMode)                                       \
  X(OdInt32, diagnosticBSPMode, setDiagnosticBSPMode)                                             \
  X(bool, exportMIEnabled, setExportMIEnabled)                                                    \
  X(OdString, exportMIFileName, setExportMIFileName)                                              \
  X(OdInt32, tileSize, setTileSize)                                                               \
  X(OdInt32, tileOrder, setTileOrder)                                                             \
  X(OdInt32, memoryLimit, setMemoryLimit)                                                         \
  X(float, energyMultiplier, setEnergyMultiplier)                                                 \
  X(OdInt32, spareValue, setSpareValue)                                                           \
  X(OdInt32, renderGlobalMode70, setRenderGlobalMode70)                                           \
  X(OdInt32, xrecordMode70, setXrecordMode70)                                                     \
  X(double, samplingMultiplier, setSamplingMultiplier)                                            \
  X(OdInt32, xrecordMode72, setXrecordMode72)

// The interactive renderer's settings, named after those of the render settings object.
#define KX_GI_RAPID_RT_RENDER_SETTINGS_TRAITS(X, X2, X3, X4) \
  X(OdInt32, renderTarget, setRenderTarget)                  \
  X(OdInt32, renderLevel, setRenderLevel)                    \
  X(OdInt32, renderTime, setRenderTime)                      \
  X(OdInt32, lightingModel, setLightingModel)                \
  X(OdInt32, filterType, setFilterType)                      \
  X(float, filterWidth, setFilterWidth)                      \
  X(float, filterHeight, setFilterHeight)

class OdGiViewportTraits : public OdGiSubEntityTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewportTraits);
  virtual bool isDefaultLightingOn() const = 0;
  virtual void setDefaultLightingOn(bool on) = 0;
  KX_GI_DECLARE_TRAITS(KX_GI_VIEWPORT_TRAITS)
  // Values are copied in and out; the sink never keeps the caller's object.
  virtual void setToneOperatorParameters(const OdGiToneOperatorParameters& params) = 0;
  virtual void toneOperatorParameters(OdGiToneOperatorParameters& params) const = 0;
};

class OdGiRenderEnvironmentTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderEnvironmentTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_RENDER_ENVIRONMENT_TRAITS)
  // A clone of the texture is kept; null clears it.
  virtual void setEnvTexture(const OdRxObject* texture) = 0;
  virtual OdRxObjectPtr envTexture() const = 0;
};

class OdGiRenderSettingsTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRenderSettingsTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_RENDER_SETTINGS_TRAITS)
};

class OdGiMentalRayRenderSettingsTraits : public OdGiRenderSettingsTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMentalRayRenderSettingsTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_MENTAL_RAY_RENDER_SETTINGS_TRAITS)
};

class OdGiRapidRTRenderSettingsTraits : public OdGiRenderSettingsTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRapidRTRenderSettingsTraits);
  KX_GI_DECLARE_TRAITS(KX_GI_RAPID_RT_RENDER_SETTINGS_TRAITS)
};

class OdGiVisualStyleTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyleTraits);
  virtual void setOdGiVisualStyle(const OdGiVisualStyle* visualStyle) = 0;
  virtual const OdGiVisualStyle* odgiVisualStyle() const = 0;
};

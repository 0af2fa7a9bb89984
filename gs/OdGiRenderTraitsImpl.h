// The graphics system's traits sinks: each holds one plain record and stores and answers its
// values as given. The graphics cache and the view properties make one of the matching class,
// let a database object apply its traits to it, then read the record.
#pragma once

#include "gs/OdGiRenderTraits.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The definitions of a trait list's accessors (see OdGiRenderTraits.h) over the record the
// sink answers from its traitRecord().
#define KX_GI_DEFINE_TRAIT(Type, get, set)                                         \
  void set(OdGiTraitArg<Type> value) override { this->traitRecord().get = value; } \
  Type get() const override { return this->traitRecord().get; }
// A row of several values stores into the fields it names, and its own name is used for the getter
// alone. The sampling row, for example, gives setSampling(va, vb), which fills samplingMin and
// samplingMax, and sampling(a, b), which reads them back in the same order.
#define KX_GI_DEFINE_TRAIT2(get, set, T1, f1, T2, f2) \
  void set(T1 va, T2 vb) override {                   \
    this->traitRecord().f1 = va;                      \
    this->traitRecord().f2 = vb;                      \
  }                                                   \
  void get(T1& a, T2& b) const override {             \
    a = this->traitRecord().f1;                       \
    b = this->traitRecord().f2;                       \
  }
// The types may differ within a row: samplingFilter takes an OdInt32 and two doubles. They must
// match the interface's row exactly, or the override does not compile.
#define KX_GI_DEFINE_TRAIT3(get, set, T1, f1, T2, f2, T3, f3) \
  void set(T1 va, T2 vb, T3 vc) override {                    \
    this->traitRecord().f1 = va;                              \
    this->traitRecord().f2 = vb;                              \
    this->traitRecord().f3 = vc;                              \
  }                                                           \
  void get(T1& a, T2& b, T3& c) const override {              \
    a = this->traitRecord().f1;                               \
    b = this->traitRecord().f2;                               \
    c = this->traitRecord().f3;                               \
  }
// The parameters are called va to vd and a to d so that they do not collide with the field names a
// row passes in.
#define KX_GI_DEFINE_TRAIT4(get, set, T1, f1, T2, f2, T3, f3, T4, f4) \
  void set(T1 va, T2 vb, T3 vc, T4 vd) override {                     \
    this->traitRecord().f1 = va;                                      \
    this->traitRecord().f2 = vb;                                      \
    this->traitRecord().f3 = vc;                                      \
    this->traitRecord().f4 = vd;                                      \
  }                                                                   \
  void get(T1& a, T2& b, T3& c, T4& d) const override {               \
    a = this->traitRecord().f1;                                       \
    b = this->traitRecord().f2;                                       \
    c = this->traitRecord().f3;                                       \
    d = this->traitRecord().f4;                                       \
  }
// Hands a list the four macros in the order its X, X2, X3 and X4 parameters expect, the same order
// as in KX_GI_DECLARE_TRAITS. The accessors go through this-> because some sinks are templates
// whose base depends on a parameter, and a bare traitRecord() would not be looked up there.
#define KX_GI_DEFINE_TRAITS(list) \
  list(KX_GI_DEFINE_TRAIT, KX_GI_DEFINE_TRAIT2, KX_GI_DEFINE_TRAIT3, KX_GI_DEFINE_TRAIT4)

// A sink's record, and the accessors KX_GI_DEFINE_TRAIT reaches it through.
#define KX_GI_TRAIT_RECORD(Type, member)             \
  Type& traitRecord() { return member; }             \
  const Type& traitRecord() const { return member; } \
  Type member;

// The part every light record starts with.
struct OdGiLightTraitsData {
  // The records have no virtual functions to cast by, so this value is how a reader holding the
  // common part can tell which record it is. The numbers differ from the kinds of the background
  // records below as well.
  enum Kind : OdInt32 { kDistant = 1, kPoint = 2, kSpot = 3, kWeb = 10, kViewportDependent = -1 };
  // There is no default kind, so a derived record has to name its own.
  explicit OdGiLightTraitsData(Kind k) : kind(k) {}
  // A light that applies nothing reads as switched off, with zero intensity and a black colour.
  bool lightOn = false;
  double intensity = 0.0;
  OdCmEntityColor lightColor{0, 0, 0};
  OdGiShadowParameters shadowParameters;
  Kind kind;
};

// Also the base of the web light record, which adds its fields to these.
struct OdGiPointLightTraitsData : OdGiLightTraitsData {
  OdGiPointLightTraitsData() : OdGiLightTraitsData(kPoint) {}
  OdGePoint3d position;
  OdGiLightAttenuation attenuation;
  // Declared in the point, spot and distant records and not in the common part, because the
  // viewport-dependent light has no such trait. The field name must equal the getter's name in the
  // list, as the accessors are generated from it.
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
  bool hasTarget = false;
  OdGePoint3d targetLocation;
  bool pointFlag = false;
};

// Repeats position and attenuation instead of deriving from the point record, since a spot light
// has a target point of its own and none of the point light's target flag or location.
struct OdGiSpotLightTraitsData : OdGiLightTraitsData {
  OdGiSpotLightTraitsData() : OdGiLightTraitsData(kSpot) {}
  OdGePoint3d position;
  OdGePoint3d target;
  OdGiLightAttenuation attenuation;
  // Both angles start at 0, a pair the checked setter would accept. As that setter alone writes
  // them, and always together, 0 <= hotspot <= falloff holds at all times.
  double hotspot = 0.0;
  double falloff = 0.0;
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
};

struct OdGiDistantLightTraitsData : OdGiLightTraitsData {
  OdGiDistantLightTraitsData() : OdGiLightTraitsData(kDistant) {}
  // A zero vector, not a unit one: until a light sets its direction, a reader must not normalise
  // it or divide by its length.
  OdGeVector3d direction{0.0, 0.0, 0.0};
  bool isSunlight = false;
  double physicalIntensity = 1500.0;
  OdGiColorRGB lampColor;
};

struct OdGiWebLightTraitsData : OdGiPointLightTraitsData {
  // The point record's constructor has already set kPoint, and a base member cannot be named in
  // this initializer list, so the kind is overwritten in the body.
  OdGiWebLightTraitsData() { kind = kWeb; }
  OdString webFileName;
  OdGeVector3d webRotation{0.0, 0.0, 0.0};
  double webDouble = 0.0;
  OdInt32 webInt1 = 3;
  OdInt32 webInt2 = 0;
  bool webFlag = false;
};

// Derives from the common part directly, so it has the intensity, colour and shadow values but no
// physical intensity or lamp colour.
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
  // Generates the accessors common to the standard lights. Data must have a field named after each
  // getter in the two lists, and Interface must declare them; a mismatch in either fails to
  // compile.
  KX_GI_DEFINE_TRAITS(KX_GI_LIGHT_TRAITS)
  KX_GI_DEFINE_TRAITS(KX_GI_STANDARD_LIGHT_TRAITS)
  const Data& data() const { return m_data; }

 protected:
  // Protected, because the spot and web sinks use m_data in their own methods and the derived
  // sinks' generated accessors call traitRecord().
  KX_GI_TRAIT_RECORD(Data, m_data)
};

// Adds the accessors that the point and web sinks share. Interface has to be OdGiPointLightTraits
// or derive from it, otherwise the overrides have nothing to override.
template <class Interface, class Data>
class OdGiPointLightTraitsBase : public OdGiStandardLightTraitsBase<Interface, Data> {
 public:
  KX_GI_DEFINE_TRAITS(KX_GI_POINT_LIGHT_TRAITS)
};

class OdGiPointLightTraitsImpl
    : public OdGiPointLightTraitsBase<OdGiPointLightTraits, OdGiPointLightTraitsData> {
 public:
  // Needs its counterpart among the class definitions in OdGiRenderTraitsImpl.cpp; a new sink
  // without one does not link.
  ODRX_DECLARE_MEMBERS(OdGiPointLightTraitsImpl);
};

// Its accessors come in three layers: the standard ones, the point light ones, and the web ones
// generated here. All of them write to one OdGiWebLightTraitsData.
class OdGiWebLightTraitsImpl
    : public OdGiPointLightTraitsBase<OdGiWebLightTraits, OdGiWebLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWebLightTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_WEB_LIGHT_TRAITS)
  void setWebRotation(double x, double y, double z) override {
    // Taken as three numbers but answered as one vector, a shape the trait rows cannot express, so
    // the pair is written by hand.
    m_data.webRotation = OdGeVector3d(x, y, z);
  }
  OdGeVector3d webRotation() const override { return m_data.webRotation; }
};

class OdGiSpotLightTraitsImpl
    : public OdGiStandardLightTraitsBase<OdGiSpotLightTraits, OdGiSpotLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSpotLightTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_SPOT_LIGHT_TRAITS)
  bool setHotspotAndFalloff(double hotspot, double falloff) override;
  // The two angles are set by one checked call that can fail, but read one at a time, so they are
  // kept out of the trait list.
  double hotspot() const override { return m_data.hotspot; }
  double falloff() const override { return m_data.falloff; }
};

using OdGiSpotLightTraitsImplStatic = OdStaticRxObject<OdGiSpotLightTraitsImpl>;

class OdGiDistantLightTraitsImpl
    : public OdGiStandardLightTraitsBase<OdGiDistantLightTraits, OdGiDistantLightTraitsData> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDistantLightTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_DISTANT_LIGHT_TRAITS)
};

// Does not use the standard light base: that would generate physical intensity and lamp colour
// overrides, which this interface does not declare. The on/off list is therefore expanded here
// next to the light's own.
class OdGiLightTraitsVpDepImpl : public OdGiLightTraitsVpDep {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLightTraitsVpDepImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_LIGHT_TRAITS)
  KX_GI_DEFINE_TRAITS(KX_GI_LIGHT_VP_DEP_TRAITS)
  const OdGiLightTraitsVpDepData& data() const { return m_data; }

 private:
  KX_GI_TRAIT_RECORD(OdGiLightTraitsVpDepData, m_data)
};

// ---- backgrounds ----

struct OdGiSolidBackgroundTraitsData {
  // The kind is fixed by the record type and has no setter; a reader can use it to tell the
  // background records apart.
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
  // The scales start at 0, not 1, so a reader sees 0 for a background that never set them.
  double xScale = 0.0;
  double yScale = 0.0;
};

struct OdGiGroundPlaneBackgroundTraitsData {
  OdInt32 kind = 8;
  // The initializers are spelled out per element. If kColorCount grew, the added colours would be
  // default-constructed instead of set to 0, 0, 0; if it shrank, the list would no longer compile.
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
  // Just an id; null means that no second background was named.
  OdDbStub* secondaryBackgroundId = nullptr;
};

class OdGiSolidBackgroundTraitsImpl : public OdGiSolidBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSolidBackgroundTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_SOLID_BACKGROUND_TRAITS)
  const OdGiSolidBackgroundTraitsData& data() const { return m_data; }

 private:
  KX_GI_TRAIT_RECORD(OdGiSolidBackgroundTraitsData, m_data)
};

class OdGiGradientBackgroundTraitsImpl : public OdGiGradientBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGradientBackgroundTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_GRADIENT_BACKGROUND_TRAITS)
  const OdGiGradientBackgroundTraitsData& data() const { return m_data; }

 private:
  KX_GI_TRAIT_RECORD(OdGiGradientBackgroundTraitsData, m_data)
};

class OdGiImageBackgroundTraitsImpl : public OdGiImageBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageBackgroundTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_IMAGE_BACKGROUND_TRAITS)
  const OdGiImageBackgroundTraitsData& data() const { return m_data; }

 private:
  KX_GI_TRAIT_RECORD(OdGiImageBackgroundTraitsData, m_data)
};

// The colours are reached by index and checked, so there is no trait list here, and the record is
// a plain member without the traitRecord() accessors.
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
  // The sky travels as one record: a caller that wants to change a single value has to read the
  // record, edit it and set it whole.
  void setSkyParameters(const OdGiSkyParameters& params) override { m_data.sky = params; }
  OdGiSkyParameters skyParameters() const override { return m_data.sky; }
  const OdGiSkyBackgroundTraitsData& data() const { return m_data; }

 private:
  OdGiSkyBackgroundTraitsData m_data;
};

class OdGiIBLBackgroundTraitsImpl : public OdGiIBLBackgroundTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiIBLBackgroundTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_IBL_BACKGROUND_TRAITS)
  const OdGiIBLBackgroundTraitsData& data() const { return m_data; }

 private:
  KX_GI_TRAIT_RECORD(OdGiIBLBackgroundTraitsData, m_data)
};

// ---- viewports, render environments, render settings, visual styles ----

struct OdGiViewportTraitsValues {
  OdDbStub* backgroundId = nullptr;
  bool defaultLightingOn = false;
  OdInt32 defaultLightingType = 0;
  // Unlike the distant light, a viewport starts with a usable unit direction, along positive z.
  OdGeVector3d lightingDirection{0.0, 0.0, 1.0};
  double lightingValue = 0.5;
  OdCmEntityColor lightingColor{255, 255, 255};
  OdGiShadowParameters lightingShadow;
  OdCmEntityColor ambientLightColor{0, 0, 0};
  double brightness = 50.0;
  double contrast = 50.0;
  OdDbStub* renderEnvironmentId = nullptr;
  OdDbStub* renderSettingsId = nullptr;
  // Filled through assignVisualStyle(), a sub-entity call, and not through the viewport traits,
  // which have no row for it.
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
  // Kept in the same record as the viewport traits, so one read of values() gives both.
  void assignVisualStyle(OdDbStub* visualStyleId) override {
    m_values.visualStyleId = visualStyleId;
  }
  // The answers do not depend on what was assigned: after assignColorIndex(5) this still gives 0.
  // Code that saves a trait, changes it and restores it runs through without effect.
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
  // Covers the fields with a plain setter. The default lighting switch, the visual style and the
  // tone operator have methods of their own and are not in the list.
  KX_GI_DEFINE_TRAITS(KX_GI_VIEWPORT_TRAITS)
  void setToneOperatorParameters(const OdGiToneOperatorParameters& params) override;
  void toneOperatorParameters(OdGiToneOperatorParameters& params) const override;
  // Copying the record copies the smart pointer, not the tone operator object. A later
  // setToneOperatorParameters() of the same kind writes into that shared object, so a copy taken
  // earlier sees the new values.
  const OdGiViewportTraitsValues& values() const { return m_values; }

 private:
  KX_GI_TRAIT_RECORD(OdGiViewportTraitsValues, m_values)
};

struct OdGiRenderEnvironmentTraitsValues {
  bool envFlag1 = false;
  bool envFlag2 = false;
  // Mid grey, where most other colours in these records start black.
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
  KX_GI_DEFINE_TRAITS(KX_GI_RENDER_ENVIRONMENT_TRAITS)
  void setEnvTexture(const OdRxObject* texture) override;
  // Answers the kept clone itself, not a fresh one, so a change made through the returned pointer
  // shows in the record. Null when no texture is set.
  OdRxObjectPtr envTexture() const override { return m_values.envTexture; }
  const OdGiRenderEnvironmentTraitsValues& values() const { return m_values; }

 private:
  KX_GI_TRAIT_RECORD(OdGiRenderEnvironmentTraitsValues, m_values)
};

struct OdGiRenderSettingsTraitsData {
  bool renderFlag1 = true;
  bool renderFlag2 = true;
  bool renderFlag3 = true;
  bool renderFlag4 = true;
  bool gridBackgroundEnabled = false;
  double modelScale = 1.0;
  // The defaulted comparison goes through all fields in order, and a field added later joins it
  // without further work. A NaN scale makes a record unequal even to itself.
  bool operator==(const OdGiRenderSettingsTraitsData&) const = default;
};

// The part every render settings sink shares.
template <class Interface>
class OdGiRenderSettingsTraitsBase : public Interface {
 public:
  // The three render settings sinks get these accessors from here, each with its own interface as
  // the template argument.
  KX_GI_DEFINE_TRAITS(KX_GI_RENDER_SETTINGS_TRAITS)
  const OdGiRenderSettingsTraitsData& data() const { return m_data; }

 private:
  // Private to this base. The mental-ray and RapidRT sinks hold a second record, so their full
  // state is data() and values() together; comparing one of them misses changes in the other.
  KX_GI_TRAIT_RECORD(OdGiRenderSettingsTraitsData, m_data)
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
  // The contrast channels are float, as in their row, while the filter sizes above are double;
  // changing a field's type means changing its row too.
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
  // The floating-point fields are compared exactly, without a tolerance, so the smallest
  // difference counts as a change.
  bool operator==(const OdGiMentalRayRenderSettingsTraitsValues&) const = default;
};

// The setter calls of a trait list's rows, handing each value of `values` to `sink`.
#define KX_GI_SET_TRAIT(Type, get, set) sink.set(values.get);
// These macros expand to plain statements and expect variables named sink and values in the
// enclosing function. The sampling row becomes sink.setSampling(values.samplingMin,
// values.samplingMax).
#define KX_GI_SET_TRAIT2(get, set, T1, f1, T2, f2) sink.set(values.f1, values.f2);
#define KX_GI_SET_TRAIT3(get, set, T1, f1, T2, f2, T3, f3) \
  sink.set(values.f1, values.f2, values.f3);
// Several values still go over in one call, so the sink receives the four contrast channels
// together.
#define KX_GI_SET_TRAIT4(get, set, T1, f1, T2, f2, T3, f3, T4, f4) \
  sink.set(values.f1, values.f2, values.f3, values.f4);
#define KX_GI_SET_TRAITS(list) \
  list(KX_GI_SET_TRAIT, KX_GI_SET_TRAIT2, KX_GI_SET_TRAIT3, KX_GI_SET_TRAIT4)

// Every value of the record through the sink's setters: what a render settings object with the
// whole record applies to any sink of the interface.
inline void odGiSetMentalRayRenderSettings(OdGiMentalRayRenderSettingsTraits& sink,
                                           const OdGiMentalRayRenderSettingsTraitsValues& values) {
  // The calls are made in the order of the rows. The flags, grid background and model scale of the
  // shared render settings are not part of this list, so a caller has to set those on the sink
  // itself.
  KX_GI_SET_TRAITS(KX_GI_MENTAL_RAY_RENDER_SETTINGS_TRAITS)
}

// RapidRT values in accessor order, one setter and one getter each, named after the settings.
struct OdGiRapidRTRenderSettingsTraitsValues {
  OdInt32 renderTarget = 0;
  OdInt32 renderLevel = 1;
  OdInt32 renderTime = 1;
  OdInt32 lightingModel = 1;
  OdInt32 filterType = 0;
  float filterWidth = 1.0f;
  float filterHeight = 1.0f;
  // Covers these seven fields; the shared render settings have their own comparison.
  bool operator==(const OdGiRapidRTRenderSettingsTraitsValues&) const = default;
};

class OdGiMentalRayRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiMentalRayRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMentalRayRenderSettingsTraitsImpl);
  // The traitRecord() declared in this class hides the one in the base, so these accessors write
  // to m_values while the inherited ones go on writing to m_data.
  KX_GI_DEFINE_TRAITS(KX_GI_MENTAL_RAY_RENDER_SETTINGS_TRAITS)
  const OdGiMentalRayRenderSettingsTraitsValues& values() const { return m_values; }

 private:
  KX_GI_TRAIT_RECORD(OdGiMentalRayRenderSettingsTraitsValues, m_values)
};

class OdGiRapidRTRenderSettingsTraitsImpl
    : public OdGiRenderSettingsTraitsBase<OdGiRapidRTRenderSettingsTraits> {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRapidRTRenderSettingsTraitsImpl);
  KX_GI_DEFINE_TRAITS(KX_GI_RAPID_RT_RENDER_SETTINGS_TRAITS)
  const OdGiRapidRTRenderSettingsTraitsValues& values() const { return m_values; }

 private:
  // Hides the base's record accessors in the same way as in the mental-ray sink.
  KX_GI_TRAIT_RECORD(OdGiRapidRTRenderSettingsTraitsValues, m_values)
};

class OdGiVisualStyleTraitsImpl : public OdGiVisualStyleTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyleTraitsImpl);
  // Borrowed, not held: the visual style outlives the apply-traits call that sets it.
  void setOdGiVisualStyle(const OdGiVisualStyle* visualStyle) override {
    // A null pointer is accepted and clears the earlier style.
    m_visualStyle = visualStyle;
  }
  const OdGiVisualStyle* odgiVisualStyle() const override { return m_visualStyle; }

 private:
  // Null until a style is set, so a reader has to test it. The sink does not delete the object and
  // must not be read after the style is gone.
  const OdGiVisualStyle* m_visualStyle = nullptr;
};

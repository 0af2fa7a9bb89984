/*
 * Stores, compares and applies the settings of the ray-tracing renderer. A single walker,
 * forEachField, fixes the order of the stored fields, and the DWG and DXF functions each hand it a
 * visitor that picks the filer call from the field's type at compile time. Three more values sit
 * outside that layout in the extension dictionary's xrecord, and are fetched through the impl when
 * two objects are compared or the traits are filled. The readers and writers call the base class
 * first, because its data precede these fields.
 */
#include "db/objects/render/OdDbMentalRayRenderSettings.h"
#include <type_traits>
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/OdDbDxfSequence.h"
#include "db/objects/render/OdDbRenderDictionary.h"
#include "db/objects/render/OdDbRenderGlobal.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMentalRayRenderSettings, OdDbRenderSettings,
                          OdDbMentalRayRenderSettingsImpl, u"AcDbMentalRayRenderSettings")

namespace {
// The DXF reader and writer share this marker; if they differed, readDxfFields would find no
// section and skip the fields.
constexpr const OdChar* kMentalRaySubclass = u"AcDbMentalRayRenderSettings";

// A field the files hold in 16 bits (group 70), though the traits take it in 32.
template <class Int>
struct Short {
  // The wrapper keeps a reference, so a visitor that assigns to `value` changes the impl's own
  // field, although the Short it receives is a temporary.
  explicit Short(Int& field) : value(field) {}
  Int& value;
};
// Matches the bare type only, so visitors strip the reference with decay_t before they ask.
template <class T>
constexpr bool kIsShort = false;
template <class Int>
constexpr bool kIsShort<Short<Int>> = true;

// The fields in file order; `visit` answers whether to go on, so that a reader stops at its
// first failure. The group code of each follows from its type.
template <class Impl, class Visit>
bool forEachField(Impl& s, Visit&& visit) {
  // This order is the layout for reading and writing alike. DWG values carry no codes, so moving,
  // adding or dropping one entry shifts the values after it and existing drawings would be
  // misread. The && chain runs left to right, which is what keeps the order.
  return visit(s.m_mrClassVersion) && visit(s.m_fields.samplingMin) &&
         visit(s.m_fields.samplingMax) && visit(Short{s.m_fields.samplingFilterType}) &&
         visit(s.m_fields.samplingFilterWidth) && visit(s.m_fields.samplingFilterHeight) &&
         visit(s.m_fields.contrastRed) && visit(s.m_fields.contrastGreen) &&
         visit(s.m_fields.contrastBlue) && visit(s.m_fields.contrastAlpha) &&
         visit(Short{s.m_fields.shadowMode}) && visit(s.m_fields.shadowMapsEnabled) &&
         visit(s.m_fields.rayTracingEnabled) && visit(s.m_fields.rayTraceDepthReflections) &&
         visit(s.m_fields.rayTraceDepthRefractions) && visit(s.m_fields.rayTraceDepthMaximum) &&
         visit(s.m_fields.giEnabled) && visit(s.m_fields.giSampleCount) &&
         visit(s.m_fields.giSampleRadiusEnabled) && visit(s.m_fields.giSampleRadius) &&
         visit(s.m_fields.giPhotonsPerLight) && visit(s.m_fields.photonTraceDepthReflections) &&
         visit(s.m_fields.photonTraceDepthRefractions) &&
         visit(s.m_fields.photonTraceDepthMaximum) && visit(s.m_fields.finalGatheringEnabled) &&
         visit(s.m_fields.fgRayCount) && visit(s.m_fields.fgRadiusStateMin) &&
         visit(s.m_fields.fgRadiusStateMax) && visit(s.m_fields.fgRadiusStatePixels) &&
         visit(s.m_fields.fgSampleRadiusMin) && visit(s.m_fields.fgSampleRadiusMax) &&
         visit(s.m_fields.lightLuminanceScale) && visit(Short{s.m_fields.diagnosticMode}) &&
         visit(Short{s.m_fields.diagnosticGridMode}) && visit(s.m_fields.diagnosticGridSize) &&
         visit(Short{s.m_fields.diagnosticPhotonMode}) &&
         visit(Short{s.m_fields.diagnosticBSPMode}) && visit(s.m_fields.exportMIEnabled) &&
         visit(s.m_fields.exportMIFileName) && visit(s.m_fields.tileSize) &&
         visit(Short{s.m_fields.tileOrder}) && visit(s.m_fields.memoryLimit) &&
         visit(s.m_fields.diagnosticSamplesMode) && visit(s.m_fields.energyMultiplier);
}

// Many fields share a code, so in DXF a field is known by its position and not by its number. The
// class version goes under 90, samplingFilterType under 70 and diagnosticSamplesMode under 290.
template <class T>
constexpr int groupCodeOf() {
  if constexpr (std::is_same_v<T, OdInt32>)
    return 90;
  else if constexpr (kIsShort<T>)
    return 70;
  else if constexpr (std::is_same_v<T, bool>)
    return 290;
  else if constexpr (std::is_same_v<T, OdString>)
    return 1;
  else
    return 40;  // reals and floats
}

// The multiplier of the sampling that the xrecord's group 71 stands for; false for a value
// without one.
bool samplingMultiplier(OdInt16 value, double& factor) {
  constexpr double kFactors[] = {0.0, 0.125, 0.25, 0.5, 1.0, 2.0};
  // For example, 3 gives 0.5 and 4 gives 1.0, while 6 or -1 leaves `factor` untouched and the
  // caller has to supply a value.
  if (value < 0 || value > 5) return false;
  factor = kFactors[value];
  return true;
}

struct XrecordValues {
  OdInt16 mode70, sampling71, mode72;
  bool operator==(const XrecordValues&) const = default;
};

XrecordValues xrecordValues(const OdDbMentalRayRenderSettings* object) {
  const OdDbMentalRayRenderSettingsImpl* s = OdDbMentalRayRenderSettingsImpl::getImpl(object);
  // The last arguments are the same 2, 4 and 0 that defaultXrecordData puts under these codes, so
  // the two must be changed together. The 4 corresponds to a sampling multiplier of 1.0.
  return {s->readInt16(object, 70, 2), s->readInt16(object, 71, 4), s->readInt16(object, 72, 0)};
}
}  // namespace

void OdDbMentalRayRenderSettingsImpl::defaultXrecordData(std::vector<OdResBufPtr>& items) const {
  items.push_back(OdResBuf::newRb(70, OdInt64(2)));
  items.push_back(OdResBuf::newRb(71, OdInt64(4)));
  items.push_back(OdResBuf::newRb(72, OdInt64(0)));
}

bool OdDbMentalRayRenderSettings::equals(const OdDbMentalRayRenderSettings* other) const {
  assertReadEnabled();
  if (!other || !OdDbRenderSettings::equals(other)) return false;
  // The xrecord values need their own comparison: m_fields holds just defaults in their place, so
  // a difference there would go unseen. The render global's value belongs to the drawing and takes
  // no part.
  return OdDbMentalRayRenderSettingsImpl::getImpl(this)->m_fields ==
             OdDbMentalRayRenderSettingsImpl::getImpl(other)->m_fields &&
         xrecordValues(this) == xrecordValues(other);
}

OdUInt32 OdDbMentalRayRenderSettings::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  // The base runs first and its flags are the result on both paths, so a sink of another traits
  // class still gets what the base applies.
  const OdUInt32 flags = OdDbRenderSettings::applyTraitsImpl(traits);
  OdSmartPtr<OdGiMentalRayRenderSettingsTraits> sink =
      OdGiMentalRayRenderSettingsTraits::cast(traits);
  if (sink.isNull()) return flags;
  // The object's values, and those of the xrecord and the render global; what it has no value
  // for (the spare value, a sampling multiplier the xrecord does not name) stays the sink's.
  OdGiMentalRayRenderSettingsTraitsValues values =
      OdDbMentalRayRenderSettingsImpl::getImpl(this)->m_fields;
  // The copy above takes the traits part of m_fields alone, which drops diagnosticSamplesMode. As
  // the whole record is handed over at the end, the spare value is first fetched from the sink, or
  // the default would go out in its place.
  values.spareValue = sink->spareValue();
  const XrecordValues extra = xrecordValues(this);
  values.xrecordMode70 = extra.mode70;
  // With 2 under group 71 the sink is given 0.25; with 9 it is given back the multiplier it
  // already had.
  if (!samplingMultiplier(extra.sampling71, values.samplingMultiplier))
    values.samplingMultiplier = sink->samplingMultiplier();
  values.xrecordMode72 = extra.mode72;
  // Without a render global the value stays at the default copied from m_fields.
  if (OdDbRenderGlobalPtr global = odOpenRenderGlobal(hostDatabase(), OdDb::kForRead, false);
      !global.isNull())
    values.renderGlobalMode70 =
        OdDbRenderGlobalImpl::getImpl(global.get())->readInt16(global.get(), 70, 0);
  odGiSetMentalRayRenderSettings(*sink, values);
  return flags;
}

OdResult OdDbMentalRayRenderSettings::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbRenderSettings::readDwgFields(filer);
  // A base failure ends the read before any field here is touched, since the stream would no
  // longer stand at the first of them.
  if (base != eOk) return base;
  forEachField(*OdDbMentalRayRenderSettingsImpl::getImpl(this), [filer](auto&& field) {
    using T = std::decay_t<decltype(field)>;
    // Reals and floats are both stored as doubles, so a float field has a branch of its own that
    // narrows the value.
    if constexpr (std::is_same_v<T, OdInt32>)
      field = filer->rdInt32();
    else if constexpr (kIsShort<T>)
      field.value = filer->rdInt16();
    else if constexpr (std::is_same_v<T, bool>)
      field = filer->rdBool();
    else if constexpr (std::is_same_v<T, OdString>)
      field = filer->rdString();
    else if constexpr (std::is_same_v<T, float>)
      field = odDbNarrowToFloat(filer->rdDouble());
    else
      field = filer->rdDouble();
    // The DWG calls give no result per field to test, so the walk goes through the whole list.
    return true;
  });
  return eOk;
}

void OdDbMentalRayRenderSettings::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbRenderSettings::writeDwgFields(filer);
  // getImpl gives a non-const impl even in this const method, so the visitor itself must take care
  // only to read.
  forEachField(*OdDbMentalRayRenderSettingsImpl::getImpl(this), [filer](auto&& field) {
    using T = std::decay_t<decltype(field)>;
    // Each branch must write the width that readDwgFields reads: a 16-bit value read back as 32
    // bits would misplace everything behind it.
    if constexpr (std::is_same_v<T, OdInt32>)
      filer->wrInt32(field);
    else if constexpr (kIsShort<T>)
      filer->wrInt16(OdInt16(field.value));
    else if constexpr (std::is_same_v<T, bool>)
      filer->wrBool(field);
    else if constexpr (std::is_same_v<T, OdString>)
      filer->wrString(field);
    else
      filer->wrDouble(double(field));
    return true;
  });
}

OdResult OdDbMentalRayRenderSettings::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbRenderSettings::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without this section are accepted, and the fields keep the values they had.
  if (!filer->atSubclassData(kMentalRaySubclass)) return eOk;
  OdDbDxfSequence in(filer);
  const bool complete =
      forEachField(*OdDbMentalRayRenderSettingsImpl::getImpl(this), [&in](auto&& field) {
        using T = std::decay_t<decltype(field)>;
        constexpr int code = groupCodeOf<T>();
        if constexpr (std::is_same_v<T, OdInt32>)
          return in.int32(code, field);
        else if constexpr (kIsShort<T>)
          return in.int16(code, field.value);
        else if constexpr (std::is_same_v<T, bool>)
          return in.boolean(code, field);
        else if constexpr (std::is_same_v<T, OdString>)
          return in.string(code, field);
        else
          return in.real(code, field);
      });
  // A failure stops the walk at that field; the fields read before it keep their new values, as
  // nothing is rolled back.
  return complete ? eOk : eBadDxfSequence;
}

void OdDbMentalRayRenderSettings::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbRenderSettings::writeDxfFields(filer);
  // The marker has to come before the fields, because readDxfFields looks for it before it starts
  // the sequence.
  filer->wrSubclassMarker(kMentalRaySubclass);
  forEachField(*OdDbMentalRayRenderSettingsImpl::getImpl(this), [filer](auto&& field) {
    using T = std::decay_t<decltype(field)>;
    constexpr int code = groupCodeOf<T>();
    if constexpr (std::is_same_v<T, OdInt32>)
      filer->wrInt32(code, field);
    else if constexpr (kIsShort<T>)
      filer->wrInt16(code, OdInt16(field.value));
    else if constexpr (std::is_same_v<T, bool>)
      filer->wrBool(code, field);
    else if constexpr (std::is_same_v<T, OdString>)
      filer->wrString(code, field);
    else
      filer->wrDouble(code, double(field));
    return true;
  });
}

// The background classes, and the four kinds that only hold values: solid, gradient, image and
// ground plane.
#include "db/objects/render/OdDbBackground.h"
#include <cmath>
#include <iterator>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/objects/OdDbDxfSequence.h"
#include "gs/OdGiRenderTraits.h"

// Each concrete kind is tied here to the Impl record that holds its values. The methods below cast
// to that same record type without a check, so a pairing changed here must be changed in their
// implOf calls too.
ODDB_DEFINE_ABSTRACT_CLASS(OdDbBackground, OdDbObject, u"AcDbBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbSolidBackground, OdDbBackground, OdDbSolidBackgroundImpl,
                          u"AcDbSolidBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbGradientBackground, OdDbBackground, OdDbGradientBackgroundImpl,
                          u"AcDbGradientBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbImageBackground, OdDbBackground, OdDbImageBackgroundImpl,
                          u"AcDbImageBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbGroundPlaneBackground, OdDbBackground, OdDbGroundPlaneBackgroundImpl,
                          u"AcDbGroundPlaneBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbSkyBackground, OdDbBackground, OdDbSkyBackgroundImpl,
                          u"AcDbSkyBackground")
ODDB_DEFINE_DRAWING_CLASS(OdDbIBLBackground, OdDbBackground, OdDbIBLBackgroundImpl,
                          u"AcDbIBLBackground")

namespace {

constexpr const OdChar* kSceneApplication = u"SCENEOE";

// Base first: a kind is registered under its parent.
const OdDbExtraClassRow kBackgroundClasses[] = {
    {u"AcDbBackground", u"AcDbObject", u"", u"", 0, 0, 0, 0},
    {u"AcDbSolidBackground", u"AcDbBackground", u"SOLID_BACKGROUND", kSceneApplication, 25, 0, 4095,
     384},
    {u"AcDbGradientBackground", u"AcDbBackground", u"GRADIENT_BACKGROUND", kSceneApplication, 25, 0,
     4095, 384},
    {u"AcDbImageBackground", u"AcDbBackground", u"IMAGE_BACKGROUND", kSceneApplication, 25, 0, 4095,
     384},
    {u"AcDbGroundPlaneBackground", u"AcDbBackground", u"GROUNDPLANE_BACKGROUND", kSceneApplication,
     25, 0, 4095, 384},
    {u"AcDbSkyBackground", u"AcDbBackground", u"SKYLIGHT_BACKGROUND", kSceneApplication, 27, 25,
     4095, 384},
    {u"AcDbIBLBackground", u"AcDbBackground", u"RAPIDRTRENDERENVIRONMENT", kSceneApplication, 31,
     105, 1024, 384},
};

// The cast is unchecked: Impl has to be the record paired with the object's class above. It also
// turns a const object into a pointer to a mutable record, so the const writers must take care not
// to change it.
template <class Impl>
Impl* implOf(const OdDbObject* object) {
  return static_cast<Impl*>(OdDbObjectImpl::getImpl(object));
}

// The traits of the kind, or null when the graphics system handed another kind.
template <class Traits>
Traits* traitsOf(OdGiDrawableTraits* traits) {
  // A null result is an expected outcome, not an error: each applyTraitsImpl then sets nothing and
  // returns the flags of the base class.
  return dynamic_cast<Traits*>(traits);
}

}  // namespace

// Runs in two passes: the runtime classes first, base before derived, then the table rows in their
// listed order. A new kind needs both an rxInitClass call and a row, and the matching uninit call
// below.
void odDbRegisterBackgroundClasses() {
  OdDbBackground::rxInitClass();
  OdDbSolidBackground::rxInitClass();
  OdDbGradientBackground::rxInitClass();
  OdDbImageBackground::rxInitClass();
  OdDbGroundPlaneBackground::rxInitClass();
  OdDbSkyBackground::rxInitClass();
  OdDbIBLBackground::rxInitClass();
  for (const OdDbExtraClassRow& row : kBackgroundClasses) odDbRegisterExtraClass(row);
}

void odDbUnregisterBackgroundClasses() {
  // Walks the table backwards, so the AcDbBackground row goes last, after the rows that name it as
  // their parent.
  for (auto row = std::rbegin(kBackgroundClasses); row != std::rend(kBackgroundClasses); ++row)
    odDbUnregisterExtraClass(row->name);
  // The runtime classes follow in the reverse of their registration, which keeps the base alive
  // until its derived classes are gone.
  OdDbIBLBackground::rxUninitClass();
  OdDbSkyBackground::rxUninitClass();
  OdDbGroundPlaneBackground::rxUninitClass();
  OdDbImageBackground::rxUninitClass();
  OdDbGradientBackground::rxUninitClass();
  OdDbSolidBackground::rxUninitClass();
  OdDbBackground::rxUninitClass();
}

// Inputs outside the range are shifted by 180, wrapped by 360 and shifted back: 190 gives 370,
// then 10, then -170.
double odDbNormalizeBackgroundRotation(double degrees) {
  // Both ends are accepted as they are, so -180 and 180 stay distinct. NaN fails both comparisons
  // and falls through to the finite test.
  if (degrees >= -180.0 && degrees <= 180.0) return degrees;
  // NaN and infinities have no place on the circle: the neutral rotation instead.
  if (!std::isfinite(degrees)) return 0.0;
  const double a = degrees + 180.0;
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -190
  // gives -10, then 350, then 170. Whole turns end on opposite sides: 540 becomes -180, while -540
  // becomes 180.
  return a >= 0.0 ? std::fmod(a, 360.0) - 180.0 : std::fmod(a, 360.0) + 360.0 - 180.0;
}

// ---- solid ----

int OdDbSolidBackground::drawableType() const { return kSolidBackground; }

// The base part comes first and its failure ends the read. A class version that is not accepted
// returns eMakeMeProxy before the colour is touched.
OdResult OdDbSolidBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  if (!odDbDwgClassVersionKnown(filer, 1)) return eMakeMeProxy;
  // The colour travels as its raw 32 bits in a signed integer. The casts keep the pattern:
  // 0xFF000000 is written as -16777216 and comes back as 0xFF000000.
  implOf<OdDbSolidBackgroundImpl>(this)->m_color.assignRawColor(OdUInt32(filer->rdInt32()));
  return eOk;
}

void OdDbSolidBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  // The class version stands between the base part and the values, where readDwgFields checks it;
  // raising it here alone would make that check meet a number it was not asked to accept.
  filer->wrInt32(1);
  filer->wrInt32(OdInt32(implOf<OdDbSolidBackgroundImpl>(this)->m_color.color()));
}

OdResult OdDbSolidBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this subclass marker is no error: the read returns eOk and the colour keeps
  // its present value.
  if (!filer->atSubclassData(u"AcDbSolidBackground")) return eOk;
  OdDbDxfSequence in(filer);
  OdDbSolidBackgroundImpl* s = implOf<OdDbSolidBackgroundImpl>(this);
  // When group 90 is not found the colour is left alone; whether the sequence as a whole was good
  // is reported by in.result().
  if (in.next(90)) s->m_color.assignRawColor(OdUInt32(filer->rdInt32()));
  return in.result();
}

void OdDbSolidBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbSolidBackground");
  filer->wrInt32(90, OdInt32(implOf<OdDbSolidBackgroundImpl>(this)->m_color.color()));
}

// The flags returned are those of the base class, whether or not the traits were of the solid
// kind.
OdUInt32 OdDbSolidBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  if (auto solid = traitsOf<OdGiSolidBackgroundTraits>(traits); solid)
    solid->setColor(implOf<OdDbSolidBackgroundImpl>(this)->m_color);
  return flags;
}

// ---- gradient ----

int OdDbGradientBackground::drawableType() const { return kGradientBackground; }

// Three colours and then three doubles follow the version with no counts between them. The array
// sizes in the Impl record are therefore part of the file layout, and changing one would shift
// everything read after it.
OdResult OdDbGradientBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  if (!odDbDwgClassVersionKnown(filer, 1)) return eMakeMeProxy;
  OdDbGradientBackgroundImpl* s = implOf<OdDbGradientBackgroundImpl>(this);
  for (OdCmEntityColor& color : s->m_colors) color.assignRawColor(OdUInt32(filer->rdInt32()));
  for (double& value : s->m_values) value = filer->rdDouble();
  return eOk;
}

void OdDbGradientBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbGradientBackgroundImpl* s = implOf<OdDbGradientBackgroundImpl>(this);
  filer->wrInt32(1);
  // Same order as the read: all colours before all values, top colour first and rotation last.
  for (const OdCmEntityColor& color : s->m_colors) filer->wrInt32(OdInt32(color.color()));
  for (double value : s->m_values) filer->wrDouble(value);
}

OdResult OdDbGradientBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbGradientBackground")) return eOk;
  OdDbDxfSequence in(filer);
  OdDbGradientBackgroundImpl* s = implOf<OdDbGradientBackgroundImpl>(this);
  // The group code is the base plus the index: 90, 91 and 92 fill m_colors[0] to [2], and 140, 141
  // and 142 fill m_values[0] to [2]. An entry whose group is not found keeps its value.
  for (int i = 0; i < 3; ++i)
    if (in.next(90 + i)) s->m_colors[i].assignRawColor(OdUInt32(filer->rdInt32()));
  for (int i = 0; i < 3; ++i)
    if (in.next(140 + i)) s->m_values[i] = filer->rdDouble();
  return in.result();
}

// Unlike the DWG form, no class version is written here, and the DXF reader asks for none. The
// groups go out in the order in which the reader asks for them.
void OdDbGradientBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbGradientBackground");
  const OdDbGradientBackgroundImpl* s = implOf<OdDbGradientBackgroundImpl>(this);
  for (int i = 0; i < 3; ++i) filer->wrInt32(90 + i, OdInt32(s->m_colors[i].color()));
  for (int i = 0; i < 3; ++i) filer->wrDouble(140 + i, s->m_values[i]);
}

OdUInt32 OdDbGradientBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto gradient = traitsOf<OdGiGradientBackgroundTraits>(traits);
  if (!gradient) return flags;
  const OdDbGradientBackgroundImpl* s = implOf<OdDbGradientBackgroundImpl>(this);
  // This is where the array positions get their meaning: colour 0 is the top, 1 the middle and 2
  // the bottom. The file methods only count through them, so reordering an array would swap values
  // in the drawing without any read error.
  gradient->setColorTop(s->m_colors[0]);
  gradient->setColorMiddle(s->m_colors[1]);
  gradient->setColorBottom(s->m_colors[2]);
  gradient->setHorizon(s->m_values[0]);
  gradient->setHeight(s->m_values[1]);
  // The rotation is handed over as stored; odDbNormalizeBackgroundRotation is not applied to it
  // here.
  gradient->setRotation(s->m_values[2]);
  return flags;
}

// ---- image ----

int OdDbImageBackground::drawableType() const { return kImageBackground; }

// The fields have no tags in DWG, so their order alone tells them apart: name, three flags, both
// offsets, both scales. writeDwgFields has to keep exactly this order.
OdResult OdDbImageBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  if (!odDbDwgClassVersionKnown(filer, 1)) return eMakeMeProxy;
  OdDbImageBackgroundImpl* s = implOf<OdDbImageBackgroundImpl>(this);
  s->m_imageFileName = filer->rdString();
  // Iterating by reference stores into the record; the loop reads exactly as many bools as m_flags
  // has entries.
  for (bool& flag : s->m_flags) flag = filer->rdBool();
  s->m_xOffset = filer->rdDouble();
  s->m_yOffset = filer->rdDouble();
  s->m_xScale = filer->rdDouble();
  s->m_yScale = filer->rdDouble();
  return eOk;
}

void OdDbImageBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbImageBackgroundImpl* s = implOf<OdDbImageBackgroundImpl>(this);
  filer->wrInt32(1);
  filer->wrString(s->m_imageFileName);
  for (bool flag : s->m_flags) filer->wrBool(flag);
  filer->wrDouble(s->m_xOffset);
  filer->wrDouble(s->m_yOffset);
  filer->wrDouble(s->m_xScale);
  filer->wrDouble(s->m_yScale);
}

OdResult OdDbImageBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbImageBackground")) return eOk;
  OdDbDxfSequence in(filer);
  OdDbImageBackgroundImpl* s = implOf<OdDbImageBackgroundImpl>(this);
  // A missing group leaves the field as it was, so on a newly made record the offsets stay 0 and
  // the scales stay 1.
  if (in.next(300)) s->m_imageFileName = filer->rdString();
  for (int i = 0; i < 3; ++i)
    if (in.next(290 + i)) s->m_flags[i] = filer->rdBool();
  // The table lines the separate members up with consecutive groups: index 2 is group 142 and
  // fills m_xScale. Its order must match the four wrDouble calls in writeDxfFields.
  double* values[] = {&s->m_xOffset, &s->m_yOffset, &s->m_xScale, &s->m_yScale};
  for (int i = 0; i < 4; ++i)
    if (in.next(140 + i)) *values[i] = filer->rdDouble();
  return in.result();
}

void OdDbImageBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbImageBackground");
  const OdDbImageBackgroundImpl* s = implOf<OdDbImageBackgroundImpl>(this);
  filer->wrString(300, s->m_imageFileName);
  // Groups 290, 291 and 292 carry the flags in array order: fit to screen, keep the aspect ratio,
  // tile.
  for (int i = 0; i < 3; ++i) filer->wrBool(290 + i, s->m_flags[i]);
  filer->wrDouble(140, s->m_xOffset);
  filer->wrDouble(141, s->m_yOffset);
  filer->wrDouble(142, s->m_xScale);
  filer->wrDouble(143, s->m_yScale);
}

OdUInt32 OdDbImageBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto image = traitsOf<OdGiImageBackgroundTraits>(traits);
  if (!image) return flags;
  const OdDbImageBackgroundImpl* s = implOf<OdDbImageBackgroundImpl>(this);
  image->setImageFileName(s->m_imageFileName);
  // The flags are passed on independently of each other; a combination such as fit to screen with
  // tiling is not resolved here.
  image->setFitToScreen(s->m_flags[0]);
  image->setMaintainAspectRatio(s->m_flags[1]);
  image->setUseTiling(s->m_flags[2]);
  image->setXOffset(s->m_xOffset);
  image->setYOffset(s->m_yOffset);
  image->setXScale(s->m_xScale);
  image->setYScale(s->m_yScale);
  return flags;
}

// ---- ground plane ----

int OdDbGroundPlaneBackground::drawableType() const { return kGroundPlaneBackground; }

// The six colours follow the version directly, without a count, so kColorCount fixes the length of
// the record for both reading and writing.
OdResult OdDbGroundPlaneBackground::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  if (!odDbDwgClassVersionKnown(filer, 1)) return eMakeMeProxy;
  for (OdCmEntityColor& color : implOf<OdDbGroundPlaneBackgroundImpl>(this)->m_colors)
    color.assignRawColor(OdUInt32(filer->rdInt32()));
  return eOk;
}

void OdDbGroundPlaneBackground::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt32(1);
  for (const OdCmEntityColor& color : implOf<OdDbGroundPlaneBackgroundImpl>(this)->m_colors)
    filer->wrInt32(OdInt32(color.color()));
}

OdResult OdDbGroundPlaneBackground::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbGroundPlaneBackground")) return eOk;
  OdDbDxfSequence in(filer);
  OdDbGroundPlaneBackgroundImpl* s = implOf<OdDbGroundPlaneBackgroundImpl>(this);
  // Six consecutive groups, 90 to 95, map to colours 0 to 5. A larger kColorCount would extend the
  // range of groups as well as the DWG record.
  for (int i = 0; i < OdDbGroundPlaneBackgroundImpl::kColorCount; ++i)
    if (in.next(90 + i)) s->m_colors[i].assignRawColor(OdUInt32(filer->rdInt32()));
  return in.result();
}

// Shares kColorCount and the 90 + i rule with the reader, so the two stay in step when either is
// changed through the constant.
void OdDbGroundPlaneBackground::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbGroundPlaneBackground");
  const OdDbGroundPlaneBackgroundImpl* s = implOf<OdDbGroundPlaneBackgroundImpl>(this);
  for (int i = 0; i < OdDbGroundPlaneBackgroundImpl::kColorCount; ++i)
    filer->wrInt32(90 + i, OdInt32(s->m_colors[i].color()));
}

OdUInt32 OdDbGroundPlaneBackground::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto ground = traitsOf<OdGiGroundPlaneBackgroundTraits>(traits);
  if (!ground) return flags;
  const OdDbGroundPlaneBackgroundImpl* s = implOf<OdDbGroundPlaneBackgroundImpl>(this);
  // The index is passed straight to the traits, so a colour's position in the array, in the file
  // and in the graphics system is the same number.
  for (int i = 0; i < OdDbGroundPlaneBackgroundImpl::kColorCount; ++i)
    ground->setColor(i, s->m_colors[i]);
  return flags;
}

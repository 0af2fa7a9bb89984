/*
 * Holds a light's settings and carries them to and from DWG and DXF. The public methods check the
 * open state, then work on the implementation record that lightImpl returns. Changing the position
 * or the target also recomputes a plan direction kept in that record, so those fields must be set
 * through the methods or followed by refreshPlanDirection. Each reader mirrors its writer: the
 * plain fields go through any filer, while the photometric block is left out for file filers and
 * follows the plain fields for others when the light has such data.
 */
#include "db/objects/render/OdDbLight.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLight, OdDbEntity, OdDbLightImpl, u"AcDbLight")

namespace {
OdDbLightImpl* lightImpl(const OdDbObject* light) { return OdDbLightImpl::getImpl(light); }

constexpr const OdChar* kLightSubclass = u"AcDbLight";
constexpr double kOneDegree = 0.017453292519943295;
// The two upper limits lie one degree apart, so a cone clamped at both ends still has a falloff
// wider than its hotspot.
constexpr double kWidestHotspot = 2.775073510670984;  // 159 degrees
constexpr double kWidestFalloff = 2.792526803190927;  // 160 degrees

double clamped(double value, double low, double high) {
  return value < low ? low : (value > high ? high : value);
}

// The light's degrees as the file's angle groups hold them; a bag filer keeps what it holds.
double angleFromDxf(OdDbDxfFiler* filer) {
  // A 45 in a file becomes 0.785398 radians, while a bag filer's 0.785398 is taken unchanged.
  const double value = filer->rdDouble();
  return filer->filerType() == OdDb::kBagFiler ? value : value * OdaRadiansPerDegree;
}
void angleToDxf(OdDbDxfFiler* filer, int code, double radians) {
  // The exact reverse of angleFromDxf. Both must make the same choice by filer type, or angles
  // would change on each round trip.
  filer->wrDouble(code,
                  filer->filerType() == OdDb::kBagFiler ? radians : radians * OdaDegreesPerRadian);
}
}  // namespace

// A power of two has a single bit set, so clearing its lowest set bit leaves zero: 256 & 255 is 0,
// but 100 & 99 is 96. The range test also keeps out 0, which would pass the bit test.
bool odIsShadowMapSize(int size) { return size >= 64 && size <= 4096 && (size & (size - 1)) == 0; }

OdGiShadowParameters OdDbLightShadows::parameters() const {
  OdGiShadowParameters p;
  // The receiving names say nothing of their content, so this pairing is what fixes the meaning of
  // each slot. mapSize and mapValue have the same type, so swapping them would compile without
  // complaint.
  p.firstFlag = shadowsOn ? 1 : 0;
  p.secondFlag = shadowByte;
  p.firstShort = shadowFlag ? 1 : 0;
  p.firstWord = OdUInt32(shadowKind);
  p.secondShort = mapSize;
  p.thirdShort = mapValue;
  p.secondWord = OdUInt32(lightShapeKind);
  for (int i = 0; i < 3; ++i) p.doubles[i] = lightShapeSizes[i];
  return p;
}

bool OdDbLightShadows::differsFrom(const OdDbLightShadows& other) const {
  if (shadowsOn != other.shadowsOn || shadowByte != other.shadowByte ||
      shadowFlag != other.shadowFlag || shadowKind != other.shadowKind ||
      mapSize != other.mapSize || mapValue != other.mapValue ||
      lightShapeKind != other.lightShapeKind)
    return true;
  // The negated comparison makes a NaN size count as different, even against another NaN.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(lightShapeSizes[i] - other.lightShapeSizes[i]) <= 1e-10)) return true;
  return false;
}

void OdDbLightImpl::refreshPlanDirection() {
  const double dx = m_targetLocation.x - m_position.x;
  const double dy = m_targetLocation.y - m_position.y;
  // These defaults point along +Y and remain when the light looks straight up or down, when target
  // and position coincide, or when a coordinate isn't finite.
  m_planUnitY = 1.0;
  m_planUnitNegX = 0.0;
  const double length = std::hypot(dx, dy);
  // A target 3 along X and 4 along Y from the position gives length 5, so m_planUnitY is 0.8 and
  // m_planUnitNegX is -0.6: the cosine and sine of the turn about Z that takes +Y to that
  // direction. The length test also prevents a division by zero.
  if (length > 1e-10 && std::isfinite(length)) {
    m_planUnitY = dy / length;
    m_planUnitNegX = -dx / length;
  }
}

// ---- properties ----

OdString OdDbLight::name() const {
  assertReadEnabled();
  return lightImpl(this)->m_name;
}
void OdDbLight::setName(const OdString& name) {
  assertWriteEnabled();
  lightImpl(this)->m_name = name;
}
OdInt32 OdDbLight::lightType() const {
  assertReadEnabled();
  return lightImpl(this)->m_lightType;
}
void OdDbLight::setLightType(OdInt32 type) {
  assertWriteEnabled();
  lightImpl(this)->m_lightType = type;
}
bool OdDbLight::isOn() const {
  assertReadEnabled();
  return lightImpl(this)->m_isOn;
}
void OdDbLight::setOn(bool on) {
  assertWriteEnabled();
  lightImpl(this)->m_isOn = on;
}
bool OdDbLight::isPlottable() const {
  assertReadEnabled();
  return lightImpl(this)->m_isPlottable;
}
void OdDbLight::setPlottable(bool plottable) {
  assertWriteEnabled();
  lightImpl(this)->m_isPlottable = plottable;
}
OdCmColor OdDbLight::lightColor() const {
  assertReadEnabled();
  return lightImpl(this)->m_lightColor;
}
void OdDbLight::setLightColor(const OdCmColor& color) {
  assertWriteEnabled();
  lightImpl(this)->m_lightColor = color;
}
double OdDbLight::intensity() const {
  assertReadEnabled();
  return lightImpl(this)->m_intensity;
}
void OdDbLight::setIntensity(double intensity) {
  assertWriteEnabled();
  lightImpl(this)->m_intensity = intensity;
}
OdGePoint3d OdDbLight::position() const {
  assertReadEnabled();
  return lightImpl(this)->m_position;
}
void OdDbLight::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  lightImpl(this)->m_position = position;
  // The target stays where it is when the light moves, so the direction between them changes and
  // has to be recomputed.
  lightImpl(this)->refreshPlanDirection();
}
OdGePoint3d OdDbLight::targetLocation() const {
  assertReadEnabled();
  return lightImpl(this)->m_targetLocation;
}
void OdDbLight::setTargetLocation(const OdGePoint3d& target) {
  assertWriteEnabled();
  lightImpl(this)->m_targetLocation = target;
  lightImpl(this)->refreshPlanDirection();
}
void OdDbLight::setLightDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  // Uses the position held at this moment. Set the position first: a later setPosition keeps this
  // target and so alters the direction. A zero vector puts the target on the light itself.
  lightImpl(this)->m_targetLocation = lightImpl(this)->m_position + direction;
  lightImpl(this)->refreshPlanDirection();
}
OdGiLightAttenuation OdDbLight::attenuation() const {
  assertReadEnabled();
  return lightImpl(this)->m_attenuation;
}
void OdDbLight::setAttenuation(const OdGiLightAttenuation& attenuation) {
  assertWriteEnabled();
  lightImpl(this)->m_attenuation = attenuation;
}
double OdDbLight::hotspotAngle() const {
  assertReadEnabled();
  return lightImpl(this)->m_hotspotAngle;
}
double OdDbLight::falloffAngle() const {
  assertReadEnabled();
  return lightImpl(this)->m_falloffAngle;
}
void OdDbLight::setHotspotAndFalloff(double hotspot, double falloff) {
  assertWriteEnabled();
  // Widening comes before clamping so that the result stays ordered. A hotspot of 60 degrees with
  // a falloff of 45 gives 60 and 61; 170 with 100 becomes 170 and 171, then 159 and 160. The DWG
  // and DXF readers store angles without this step.
  if (hotspot >= falloff) falloff = hotspot + kOneDegree;
  lightImpl(this)->m_hotspotAngle = clamped(hotspot, 0.0, kWidestHotspot);
  lightImpl(this)->m_falloffAngle = clamped(falloff, kOneDegree, kWidestFalloff);
}
OdDbLightShadows OdDbLight::shadowSettings() const {
  assertReadEnabled();
  return lightImpl(this)->m_shadows;
}
void OdDbLight::setShadowSettings(const OdDbLightShadows& shadows) {
  assertWriteEnabled();
  OdDbLightImpl* s = lightImpl(this);
  s->m_shadows = shadows;
  // The plain record keeps what the light's own fields carry; anything beyond needs the
  // photometric data to be kept.
  OdDbLightShadows plain;
  // The members not copied here, namely shadowFlag, mapValue, the shape kind and its sizes, stay
  // at their defaults, so any other value in them makes the records differ.
  plain.shadowsOn = shadows.shadowsOn;
  plain.shadowByte = shadows.shadowByte;
  plain.shadowKind = shadows.shadowKind;
  // Both readers ignore a map size that fails this test, so the plain fields can't carry it. A
  // size of 300 is compared with 256, differs, and marks the light.
  plain.mapSize = odIsShadowMapSize(shadows.mapSize) ? shadows.mapSize : 256;
  // The mark is only ever set here. Returning to plain settings doesn't clear it, since the light
  // may hold other photometric values.
  if (shadows.differsFrom(plain)) s->m_hasPhotometricData = true;
}
bool OdDbLight::hasPhotometricData() const {
  assertReadEnabled();
  return lightImpl(this)->m_hasPhotometricData;
}
bool OdDbLight::hasTarget() const {
  assertReadEnabled();
  return lightImpl(this)->m_hasTarget;
}
OdInt32 OdDbLight::glyphDisplay() const {
  assertReadEnabled();
  return lightImpl(this)->m_glyphDisplay;
}
OdString OdDbLight::webFileName() const {
  assertReadEnabled();
  return lightImpl(this)->m_webFileName;
}

int OdDbLight::drawableType() const {
  assertReadEnabled();
  // The stored type number serves directly as the drawable type, so a value outside the LightType
  // list is passed on as it is.
  return lightImpl(this)->m_lightType;
}

// ---- DWG ----

OdResult OdDbLight::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLightImpl* s = lightImpl(this);
  // The version is kept and written back but doesn't steer the reading: the same fields are
  // expected whatever it says.
  s->m_version = filer->rdInt32();
  s->m_name = filer->rdString();
  s->m_lightType = filer->rdInt32();
  s->m_isOn = filer->rdBool();
  s->m_lightColor.readDwgColor(filer);
  s->m_isPlottable = filer->rdBool();
  s->m_intensity = filer->rdDouble();
  s->m_position = filer->rdPoint3d();
  s->m_targetLocation = filer->rdPoint3d();
  s->m_attenuation.kind = filer->rdInt32();
  s->m_attenuation.useLimits = filer->rdBool();
  s->m_attenuation.startLimit = filer->rdDouble();
  s->m_attenuation.endLimit = filer->rdDouble();
  s->m_hotspotAngle = filer->rdDouble();
  s->m_falloffAngle = filer->rdDouble();
  s->m_shadows.shadowsOn = filer->rdBool();
  s->m_shadows.shadowKind = filer->rdInt32();
  // The value is read before it is judged, so the stream stays in step even when the size is
  // refused; the previous size then remains.
  const OdUInt16 mapSize = OdUInt16(filer->rdInt16());
  if (odIsShadowMapSize(mapSize)) s->m_shadows.mapSize = mapSize;
  s->m_shadows.shadowByte = filer->rdUInt8();
  // A file filer's data end with the plain fields, so reading on would consume bytes that belong
  // to something else. This test must match the early return in writeDwgFields.
  if (filer->filerType() != OdDb::kFileFiler) {
    s->m_hasPhotometricData = filer->rdBool();
    // When the flag is false nothing follows it, and the photometric fields keep their earlier
    // values.
    if (s->m_hasPhotometricData) {
      // A bool tells whether a name follows. Without one the old name is cleared, so none is left
      // over from earlier use of the object.
      if (filer->rdBool())
        s->m_webFileName = filer->rdString();
      else
        s->m_webFileName = OdString();
      s->m_intensityUnit = filer->rdInt16();
      s->m_lampIntensity = filer->rdDouble();
      s->m_illuminanceDistance = filer->rdDouble();
      s->m_lampColorMode = filer->rdInt16();
      s->m_colorTemperature = filer->rdDouble();
      s->m_lampColorPreset = filer->rdInt16();
      s->m_webRotation.x = filer->rdDouble();
      s->m_webRotation.y = filer->rdDouble();
      s->m_webRotation.z = filer->rdDouble();
      s->m_shadows.lightShapeKind = filer->rdInt16();
      for (double& size : s->m_shadows.lightShapeSizes) size = filer->rdDouble();
      s->m_shadows.mapValue = OdUInt16(filer->rdInt16());
      s->m_shadows.shadowFlag = filer->rdInt16() != 0;
      s->m_hasTarget = filer->rdInt16() != 0;
      s->m_photometricReal49 = filer->rdDouble();
      s->m_photometricAngle50 = filer->rdDouble();
      s->m_photometricAngle51 = filer->rdDouble();
      // The plan direction comes in as stored numbers here and isn't recomputed from the two
      // points.
      s->m_planUnitY = filer->rdDouble();
      s->m_planUnitNegX = filer->rdDouble();
      s->m_photometricAngle55 = filer->rdDouble();
      s->m_glyphDisplay = filer->rdInt16();
    }
  }
  return eOk;
}

void OdDbLight::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const OdDbLightImpl* s = lightImpl(this);
  // Fields are untagged, so this sequence and its types are the format itself. Any change must be
  // made at the same place in readDwgFields.
  filer->wrInt32(s->m_version);
  filer->wrString(s->m_name);
  filer->wrInt32(s->m_lightType);
  filer->wrBool(s->m_isOn);
  s->m_lightColor.writeDwgColor(filer);
  filer->wrBool(s->m_isPlottable);
  filer->wrDouble(s->m_intensity);
  filer->wrPoint3d(s->m_position);
  filer->wrPoint3d(s->m_targetLocation);
  filer->wrInt32(s->m_attenuation.kind);
  filer->wrBool(s->m_attenuation.useLimits);
  filer->wrDouble(s->m_attenuation.startLimit);
  filer->wrDouble(s->m_attenuation.endLimit);
  filer->wrDouble(s->m_hotspotAngle);
  filer->wrDouble(s->m_falloffAngle);
  filer->wrBool(s->m_shadows.shadowsOn);
  filer->wrInt32(s->m_shadows.shadowKind);
  filer->wrInt16(OdInt16(s->m_shadows.mapSize));
  filer->wrUInt8(s->m_shadows.shadowByte);
  if (filer->filerType() == OdDb::kFileFiler) return;
  // Written even when false, because the reader expects this flag from every filer that isn't a
  // file filer.
  filer->wrBool(s->m_hasPhotometricData);
  if (!s->m_hasPhotometricData) return;
  filer->wrBool(!s->m_webFileName.isEmpty());
  if (!s->m_webFileName.isEmpty()) filer->wrString(s->m_webFileName);
  filer->wrInt16(OdInt16(s->m_intensityUnit));
  filer->wrDouble(s->m_lampIntensity);
  filer->wrDouble(s->m_illuminanceDistance);
  filer->wrInt16(OdInt16(s->m_lampColorMode));
  filer->wrDouble(s->m_colorTemperature);
  filer->wrInt16(OdInt16(s->m_lampColorPreset));
  filer->wrDouble(s->m_webRotation.x);
  filer->wrDouble(s->m_webRotation.y);
  filer->wrDouble(s->m_webRotation.z);
  filer->wrInt16(OdInt16(s->m_shadows.lightShapeKind));
  for (double size : s->m_shadows.lightShapeSizes) filer->wrDouble(size);
  // Passing through a signed 16-bit value loses nothing: 40000 goes out as -25536, and the
  // reader's unsigned cast turns it back into 40000.
  filer->wrInt16(OdInt16(s->m_shadows.mapValue));
  filer->wrInt16(s->m_shadows.shadowFlag ? 1 : 0);
  filer->wrInt16(s->m_hasTarget ? 1 : 0);
  // The order in this list is the order in which the reader takes the six values.
  for (double value : {s->m_photometricReal49, s->m_photometricAngle50, s->m_photometricAngle51,
                       s->m_planUnitY, s->m_planUnitNegX, s->m_photometricAngle55})
    filer->wrDouble(value);
  filer->wrInt16(OdInt16(s->m_glyphDisplay));
}

// ---- DXF ----

namespace {
// The photometric block of an in-memory DXF copy, read by position behind its 295 marker: each
// field takes the next group's value whatever its code.
void readPhotometricBlock(OdDbDxfFiler* filer, OdDbLightImpl& s) {
  // Meeting the marker is enough to set this, even if no group follows it.
  s.m_hasPhotometricData = true;
  // Steps to the next group unless the block is over: at the end of the data, at code 0 or below,
  // at a new subclass (100) or at extended data (1001). The ending group is only peeked at, so the
  // caller's loop still finds it.
  auto next = [filer]() {
    if (filer->atEOF()) return false;
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 100 || code == 1001) return false;
    filer->nextItem();
    return true;
  };
  // 290 says there is no web file; any other group carries its name.
  const int first = filer->atEOF() ? 0 : filer->peekGroupCode();
  // The code was peeked at beforehand because it decides below whether a bool or a string is read.
  if (!next()) return;
  if (first == 290) {
    filer->rdBool();
    s.m_webFileName = OdString();
  } else {
    s.m_webFileName = filer->rdString();
  }
  // A missing group leaves its field unchanged. Since `next` doesn't move past an ending group, a
  // block cut short keeps the old values of all remaining fields.
  auto integer = [&](OdInt32& field) {
    if (next()) field = filer->rdInt16();
    return true;
  };
  auto real = [&](double& field) {
    if (next()) field = filer->rdDouble();
    return true;
  };
  integer(s.m_intensityUnit);
  real(s.m_lampIntensity);
  real(s.m_illuminanceDistance);
  integer(s.m_lampColorMode);
  real(s.m_colorTemperature);
  integer(s.m_lampColorPreset);
  real(s.m_webRotation.x);
  real(s.m_webRotation.y);
  real(s.m_webRotation.z);
  integer(s.m_shadows.lightShapeKind);
  for (double& size : s.m_shadows.lightShapeSizes) real(size);
  // mapValue is 16 bits wide and can't be bound to the helper's reference, so it goes through a
  // local. Starting from the current value means that a missing group writes back what was there;
  // the two flags below use the same method.
  OdInt32 value = s.m_shadows.mapValue;
  integer(value);
  s.m_shadows.mapValue = OdUInt16(value);
  value = s.m_shadows.shadowFlag ? 1 : 0;
  integer(value);
  s.m_shadows.shadowFlag = value != 0;
  value = s.m_hasTarget ? 1 : 0;
  integer(value);
  s.m_hasTarget = value != 0;
  real(s.m_photometricReal49);
  // The two plan components are converted as if they were angles, as writeDxfFields does: outside
  // a bag filer 1.0 travels as 57.29578 and returns as 1.0. Dropping the conversion on one side
  // alone would scale them.
  for (double* angle : {&s.m_photometricAngle50, &s.m_photometricAngle51, &s.m_planUnitY,
                        &s.m_planUnitNegX, &s.m_photometricAngle55})
    if (next()) *angle = angleFromDxf(filer);
  integer(s.m_glyphDisplay);
}
}  // namespace

OdResult OdDbLight::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without a light section this still reports success and leaves the light's own fields
  // untouched.
  if (!filer->atSubclassData(kLightSubclass)) return eOk;
  OdDbLightImpl* s = lightImpl(this);
  // Unlike the other fields, the limits don't keep their old values when their groups are absent:
  // they become 1 and 10.
  double startLimit = 1.0;
  double endLimit = 10.0;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // Peeking first leaves the ending group unread for whoever continues with the object's data.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 1:
        s->m_name = filer->rdString();
        break;
      case 10:
        s->m_position = filer->rdPoint3d();
        break;
      case 11:
        s->m_targetLocation = filer->rdPoint3d();
        break;
      case 40:
        s->m_intensity = filer->rdDouble();
        break;
      case 41:
        startLimit = filer->rdDouble();
        break;
      case 42:
        endLimit = filer->rdDouble();
        break;
      case 50:
        s->m_hotspotAngle = angleFromDxf(filer);
        break;
      case 51:
        s->m_falloffAngle = angleFromDxf(filer);
        break;
      case 70:
        s->m_lightType = filer->rdInt16();
        break;
      case 72:
        s->m_attenuation.kind = filer->rdInt16();
        break;
      case 73:
        s->m_shadows.shadowKind = filer->rdInt16();
        break;
      case 90:
        s->m_version = filer->rdInt32();
        break;
      case 91: {
        const OdInt32 mapSize = filer->rdInt32();
        // An unusable size is dropped and the previous one kept, as in the DWG reader. The test
        // runs on the full 32-bit value, before the cast could cut it down to something that looks
        // valid.
        if (odIsShadowMapSize(mapSize)) s->m_shadows.mapSize = OdUInt16(mapSize);
        break;
      }
      case 280:
        s->m_shadows.shadowByte = OdUInt8(filer->rdInt16());
        break;
      case 290:
        s->m_isOn = filer->rdBool();
        break;
      case 291:
        s->m_isPlottable = filer->rdBool();
        break;
      case 292:
        s->m_attenuation.useLimits = filer->rdBool();
        break;
      case 293:
        s->m_shadows.shadowsOn = filer->rdBool();
        break;
      case 63:
        // The group has already been taken, so it is put back for the colour reader to start from.
        filer->pushBackItem();
        s->m_lightColor.readDxfColor(filer, 1);
        break;
      case 295:
        // The block must be read as a whole here, because it reuses codes of this switch with
        // other meanings. Left to this loop, its group 40, the lamp intensity, would overwrite
        // m_intensity.
        readPhotometricBlock(filer, *s);
        break;
      default:
        // Unknown groups are passed over, so extra data don't make the read fail.
        break;
    }
  }
  s->m_attenuation.startLimit = startLimit;
  s->m_attenuation.endLimit = endLimit;
  // Done after the loop because groups 10 and 11 may come in either order. It also replaces the
  // plan components that a photometric block has just supplied.
  s->refreshPlanDirection();
  return eOk;
}

void OdDbLight::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(kLightSubclass);
  const OdDbLightImpl* s = lightImpl(this);
  filer->wrInt32(90, s->m_version);
  filer->wrString(1, s->m_name);
  filer->wrInt16(70, OdInt16(s->m_lightType));
  filer->wrBool(290, s->m_isOn);
  s->m_lightColor.writeDxfColor(filer, 1);
  filer->wrBool(291, s->m_isPlottable);
  filer->wrDouble(40, s->m_intensity);
  filer->wrPoint3d(10, s->m_position);
  filer->wrPoint3d(11, s->m_targetLocation);
  filer->wrInt16(72, OdInt16(s->m_attenuation.kind));
  filer->wrBool(292, s->m_attenuation.useLimits);
  filer->wrDouble(41, s->m_attenuation.startLimit);
  filer->wrDouble(42, s->m_attenuation.endLimit);
  angleToDxf(filer, 50, s->m_hotspotAngle);
  angleToDxf(filer, 51, s->m_falloffAngle);
  filer->wrBool(293, s->m_shadows.shadowsOn);
  filer->wrInt16(73, OdInt16(s->m_shadows.shadowKind));
  filer->wrInt32(91, s->m_shadows.mapSize);
  filer->wrInt8(280, OdInt8(s->m_shadows.shadowByte));
  // The same cut as in the DWG writer: files get the plain fields only. The missing marker tells
  // the reader that there is no block.
  if (filer->filerType() == OdDb::kFileFiler || !s->m_hasPhotometricData) return;
  // Only the code matters: the reader reacts to 295 and never looks at the value.
  filer->wrBool(295, false);
  // Exactly one group is written in either case, so the position of everything behind it stays the
  // same. The reader tells the cases apart by the code 290.
  if (s->m_webFileName.isEmpty())
    filer->wrBool(290, false);
  else
    filer->wrString(300, s->m_webFileName);
  // From here on the reader goes by position and ignores the codes. Leaving out or moving a group
  // would put every later value in the wrong field, even with correct codes.
  filer->wrInt16(70, OdInt16(s->m_intensityUnit));
  filer->wrDouble(40, s->m_lampIntensity);
  filer->wrDouble(41, s->m_illuminanceDistance);
  filer->wrInt16(71, OdInt16(s->m_lampColorMode));
  filer->wrDouble(42, s->m_colorTemperature);
  filer->wrInt16(72, OdInt16(s->m_lampColorPreset));
  filer->wrDouble(43, s->m_webRotation.x);
  filer->wrDouble(44, s->m_webRotation.y);
  filer->wrDouble(45, s->m_webRotation.z);
  filer->wrInt16(73, OdInt16(s->m_shadows.lightShapeKind));
  filer->wrDouble(46, s->m_shadows.lightShapeSizes[0]);
  filer->wrDouble(47, s->m_shadows.lightShapeSizes[1]);
  filer->wrDouble(48, s->m_shadows.lightShapeSizes[2]);
  filer->wrInt16(74, OdInt16(s->m_shadows.mapValue));
  filer->wrInt16(75, s->m_shadows.shadowFlag ? 1 : 0);
  filer->wrInt16(76, s->m_hasTarget ? 1 : 0);
  filer->wrDouble(49, s->m_photometricReal49);
  angleToDxf(filer, 50, s->m_photometricAngle50);
  angleToDxf(filer, 51, s->m_photometricAngle51);
  // Plain numbers sent through the angle conversion; readPhotometricBlock undoes it, so the two
  // must change together.
  angleToDxf(filer, 53, s->m_planUnitY);
  angleToDxf(filer, 54, s->m_planUnitNegX);
  angleToDxf(filer, 55, s->m_photometricAngle55);
  filer->wrInt16(77, OdInt16(s->m_glyphDisplay));
}

#include "db/objects/render/OdDbSun.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSun, OdDbObject, OdDbSunImpl, u"AcDbSun")

namespace {
OdDbSunImpl* sunImpl(const OdDbObject* object) { return static_cast<OdDbSunImpl*>(OdDbObjectImpl::getImpl(object)); }

constexpr const OdChar* kSunSubclass = u"AcDbSun";
constexpr OdInt32 kLastMillisecond = 86399999;

// Shadow maps are square textures: only powers of two from 64 to 4096 are usable sizes.
bool isShadowMapSize(int size) { return size >= 64 && size <= 4096 && (size & (size - 1)) == 0; }
}  // namespace

bool OdDbSun::isOn() const {
  assertReadEnabled();
  return sunImpl(this)->m_on;
}

double OdDbSun::intensity() const {
  assertReadEnabled();
  return sunImpl(this)->m_intensity;
}

OdCmColor OdDbSun::sunColor() const {
  assertReadEnabled();
  return sunImpl(this)->m_color;
}

OdUInt16 OdDbSun::shadowMapSize() const {
  assertReadEnabled();
  return sunImpl(this)->m_mapSize;
}

void OdDbSun::dateTime(OdInt32& julianDay, OdInt32& milliseconds) const {
  assertReadEnabled();
  julianDay = sunImpl(this)->m_julianDay;
  milliseconds = sunImpl(this)->m_milliseconds;
}

bool OdDbSun::isDaylightSaving() const {
  assertReadEnabled();
  return sunImpl(this)->m_daylightSaving;
}

OdResult OdDbSun::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSunImpl* s = sunImpl(this);
  if (filer->rdInt32() < 1) return eOk;  // an early record without the fields
  s->m_on = filer->rdBool();
  s->m_color.readDwgColor(filer);
  s->m_intensity = filer->rdDouble();
  s->m_shadowsOn = filer->rdBool();
  s->m_julianDay = filer->rdInt32();
  s->m_milliseconds = filer->rdInt32();
  if (s->m_milliseconds > kLastMillisecond) s->m_milliseconds = kLastMillisecond;
  s->m_daylightSaving = filer->rdBool();
  s->m_shadowKind = filer->rdInt32();
  const OdUInt16 mapSize = OdUInt16(filer->rdInt16());
  if (isShadowMapSize(mapSize)) s->m_mapSize = mapSize;
  s->m_shadowByte = filer->rdUInt8();
  return eOk;
}

void OdDbSun::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbSunImpl* s = sunImpl(this);
  filer->wrInt32(1);
  filer->wrBool(s->m_on);
  s->m_color.writeDwgColor(filer);
  filer->wrDouble(s->m_intensity);
  filer->wrBool(s->m_shadowsOn);
  filer->wrInt32(s->m_julianDay);
  filer->wrInt32(s->m_milliseconds);
  filer->wrBool(s->m_daylightSaving);
  filer->wrInt32(s->m_shadowKind);
  filer->wrInt16(OdInt16(s->m_mapSize));
  filer->wrUInt8(s->m_shadowByte);
}

OdResult OdDbSun::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kSunSubclass)) return eOk;
  OdDbSunImpl* s = sunImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 40: s->m_intensity = filer->rdDouble(); break;
      case 70: s->m_shadowKind = filer->rdInt16(); break;
      case 71: {
        const int mapSize = filer->rdInt16();
        if (isShadowMapSize(mapSize)) s->m_mapSize = OdUInt16(mapSize);
        break;
      }
      case 90: filer->rdInt32(); break;
      case 91: s->m_julianDay = filer->rdInt32(); break;
      case 92: s->m_milliseconds = filer->rdInt32(); break;
      case 280: s->m_shadowByte = OdUInt8(filer->rdInt16()); break;
      case 290: s->m_on = filer->rdBool(); break;
      case 291: s->m_shadowsOn = filer->rdBool(); break;
      case 292: s->m_daylightSaving = filer->rdBool(); break;
      case 63:
        filer->pushBackItem();
        s->m_color.readDxfColor(filer, 1);
        break;
      default: break;
    }
  }
  return eOk;
}

void OdDbSun::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kSunSubclass);
  const OdDbSunImpl* s = sunImpl(this);
  filer->wrInt32(90, 1);
  filer->wrBool(290, s->m_on);
  s->m_color.writeDxfColor(filer, 1);
  filer->wrDouble(40, s->m_intensity);
  filer->wrBool(291, s->m_shadowsOn);
  filer->wrInt32(91, s->m_julianDay);
  filer->wrInt32(92, s->m_milliseconds);
  filer->wrBool(292, s->m_daylightSaving);
  filer->wrInt16(70, OdInt16(s->m_shadowKind));
  filer->wrInt16(71, OdInt16(s->m_mapSize));
  filer->wrInt8(280, OdInt8(s->m_shadowByte));
}

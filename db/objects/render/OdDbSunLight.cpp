// Where the sun stands, kept in its position cache, and the sunlight it hands to the light
// traits.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbLight.h"
#include "db/objects/render/OdDbSun.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr double kSunPi = 3.14159265358979323846;

// Gives a writable implementation even for a const sun, which lets the const getters refresh the
// cached position. The cast is unchecked, so the object must really be a sun.
OdDbSunImpl* litSun(const OdDbObject* object) {
  return static_cast<OdDbSunImpl*>(OdDbObjectImpl::getImpl(object));
}
}  // namespace

OdTimeStamp OdDbSunImpl::timeStamp() const {
  return OdTimeStamp(OdUInt32(m_julianDay), OdUInt32(m_milliseconds));
}

// Recomputes only when refreshInputs reports a change, so an angle or direction set by hand stays
// until the time, the daylight flag or a header value differs. A sun outside a database passes
// null, and refreshInputs then throws eNoDatabase.
OdDbSunPositionCache& OdDbSunImpl::position(const OdDbObject* sun) {
  const OdDbDatabase* db = sun->isInDatabase() ? sun->hostDatabase() : nullptr;
  if (m_position.refreshInputs(timeStamp(), m_daylightSaving, db)) m_position.recompute();
  return m_position;
}

double OdDbSun::azimuth() const {
  assertReadEnabled();
  return litSun(this)->position(this).position.azimuth;
}

double OdDbSun::altitude() const {
  assertReadEnabled();
  return litSun(this)->position(this).position.altitude;
}

OdGeVector3d OdDbSun::sunDirection() const {
  assertReadEnabled();
  return litSun(this)->position(this).position.direction;
}

OdResult OdDbSun::setAzimuth(double azimuth) {
  // The range is in radians, while the cache holds degrees: kSunPi / 2 is stored as 90. The
  // negated test also turns away NaN, for which both comparisons are false.
  if (!(azimuth >= -kSunPi && azimuth <= kSunPi)) return eInvalidInput;
  assertWriteEnabled();
  OdDbSunImpl* s = litSun(this);
  const OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  // Records the current inputs before the angle is stored. Otherwise the next getter could find
  // them changed, recompute and overwrite the new azimuth.
  s->m_position.refreshInputs(s->timeStamp(), s->m_daylightSaving, db);
  OdDbSunPosition& p = s->m_position.position;
  p.azimuth = azimuth * 180.0 / kSunPi;
  p.direction = odSunDirectionFromAngles(p.altitude, p.azimuth, s->m_position.northDirection);
  return eOk;
}

OdResult OdDbSun::setAltitude(double altitude) {
  if (!(altitude >= -kSunPi / 2 && altitude <= kSunPi / 2)) return eInvalidInput;
  assertWriteEnabled();
  OdDbSunImpl* s = litSun(this);
  const OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  s->m_position.refreshInputs(s->timeStamp(), s->m_daylightSaving, db);
  OdDbSunPosition& p = s->m_position.position;
  p.altitude = altitude * 180.0 / kSunPi;
  // The direction is a stored field, not derived on reading, so it has to be rebuilt whenever an
  // angle changes.
  p.direction = odSunDirectionFromAngles(p.altitude, p.azimuth, s->m_position.northDirection);
  return eOk;
}

void OdDbSun::setSunDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  OdDbSunImpl* s = litSun(this);
  const OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  s->m_position.refreshInputs(s->timeStamp(), s->m_daylightSaving, db);
  s->m_position.position = OdDbSunPosition::fromDirection(direction, s->m_position.northDirection);
}

OdUInt32 OdDbSun::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  auto* light = dynamic_cast<OdGiLightTraits*>(traits);
  if (!light) return flags;
  const OdDbSunImpl* s = litSun(this);
  light->setLightOn(s->m_on);
  // Traits that are no light have already returned with the base flags; a light that is not
  // distant throws here, after its on state was set.
  auto* distant = dynamic_cast<OdGiDistantLightTraits*>(light);
  if (!distant) throw OdError(eNotThatKindOfClass);
  distant->setLightColor(s->m_color.entityColor());
  distant->setIntensity(s->m_intensity);
  OdDbLightShadows shadows;
  shadows.shadowsOn = s->m_shadowsOn;
  shadows.shadowByte = s->m_shadowByte;
  shadows.shadowKind = s->m_shadowKind;
  shadows.mapSize = s->m_mapSize;
  distant->setShadowParameters(shadows.parameters());
  distant->setIsSunlight(true);
  // Goes through the position cache, so drawing the sun can trigger a recomputation.
  distant->setDirection(sunDirection());
  return flags;
}

// What a light hands to the renderer's light traits, with its lamp intensity in candela and its
// lamp colour as three channels.
#include <algorithm>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbLight.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// Light settings are turned into renderer values here: applyTraitsImpl sends the switch and
// standard values first, then picks the traits interface for the light's type and fills in place,
// aim and attenuation. Photometric values follow only if the light has such data;
// physicalIntensity and lampColorRgb compute them on each call from the stored unit and colour
// mode. Lamp colours come from a temperature table smoothed by a spline, from a preset table or
// from the light's own colour. isWebDataLoaded reads a web file on first need and remembers the
// outcome in the light, where the glyph code finds it too.
struct TemperatureRow {
  double kelvin, red, green, blue;
};

// One row every 500 K from 1000 K to 20000 K.
constexpr TemperatureRow kTemperatures[] = {
    {1000, 1.0, 0.75, 0.75},          {1500, 1.0, 0.76386, 0.730263},
    {2000, 1.0, 0.787474, 0.710899},  {2500, 1.0, 0.812225, 0.709929},
    {3000, 1.0, 0.836764, 0.720981},  {3500, 1.0, 0.860438, 0.742646},
    {4000, 1.0, 0.882938, 0.77311},   {4500, 1.0, 0.904141, 0.81058},
    {5000, 1.0, 0.924027, 0.853459},  {5500, 1.0, 0.942648, 0.900401},
    {6000, 1.0, 0.961257, 0.95177},   {6500, 0.997889, 0.976421, 1.0},
    {7000, 0.956737, 0.950378, 1.0},  {7500, 0.926, 0.930236, 1.0},
    {8000, 0.902652, 0.914468, 1.0},  {8500, 0.884705, 0.902022, 1.0},
    {9000, 0.870803, 0.892153, 1.0},  {9500, 0.859997, 0.884317, 1.0},
    {10000, 0.851603, 0.878113, 1.0}, {10500, 0.845123, 0.873234, 1.0},
    {11000, 0.840177, 0.869444, 1.0}, {11500, 0.836483, 0.86656, 1.0},
    {12000, 0.833817, 0.864435, 1.0}, {12500, 0.832007, 0.862953, 1.0},
    {13000, 0.830915, 0.862019, 1.0}, {13500, 0.830431, 0.861556, 1.0},
    {14000, 0.830465, 0.861499, 1.0}, {14500, 0.830944, 0.861797, 1.0},
    {15000, 0.831807, 0.862404, 1.0}, {15500, 0.833005, 0.863283, 1.0},
    {16000, 0.834496, 0.864402, 1.0}, {16500, 0.836243, 0.865733, 1.0},
    {17000, 0.838217, 0.867255, 1.0}, {17500, 0.840393, 0.868945, 1.0},
    {18000, 0.842748, 0.870788, 1.0}, {18500, 0.845262, 0.872768, 1.0},
    {19000, 0.847921, 0.874872, 1.0}, {19500, 0.850708, 0.877088, 1.0},
    {20000, 0.853613, 0.879406, 1.0},
};
constexpr int kLastRow = int(std::size(kTemperatures)) - 1;

// The stored preset number is the index into this table, so the order of the rows must not change.
constexpr OdGiColorRGB kPresets[] = {
    {1.0, 1.0, 1.0},           {1.0, 0.993047, 0.898936}, {1.0, 0.993043, 0.898932},
    {1.0, 0.978353, 0.868331}, {0.975703, 1.0, 0.975703}, {1.0, 0.957703, 0.841648},
    {1.0, 0.989105, 1.0},      {1.0, 0.970823, 0.860656}, {1.0, 0.970819, 0.860652},
    {1.0, 0.982097, 0.882574}, {0.917281, 1.0, 0.917281}, {0.870988, 1.0, 0.870988},
    {1.0, 0.928827, 0.800875}, {1.0, 0.903386, 0.8},
};
// This equals the table's length, one past its last index. A row added to the table would get
// index 14 and be hidden by the custom colour.
constexpr OdInt32 kCustomPreset = 14;

// The uniform cubic B-spline through four control values at t in [0, 1].
double bspline(double p0, double p1, double p2, double p3, double t) {
  // The curve is drawn towards the rows but does not pass through them: at t = 0 it gives (p0 + 4
  // p1 + p2) / 6. Green at 1500 K is thus 0.76549 where the row says 0.76386. Four equal values
  // give that same value back.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 3 * p0 - 6 * p1 + 3 * p2;
  const double c = -3 * p0 + 3 * p2;
  const double d = p0 + 4 * p1 + p2;
  return (((a * t + b) * t + c) * t + d) / 6.0;
}

// Clamping repeats the first or last row where the spline asks for a neighbour beyond the table.
const TemperatureRow& rowAt(int index) { return kTemperatures[std::clamp(index, 0, kLastRow)]; }

}  // namespace

OdGiColorRGB odColorTemperatureToRgb(double kelvin) {
  // A value that is no number reads as the coldest end, as a value below the table does.
  const double t0 = std::isnan(kelvin) ? 1000.0 : std::clamp(kelvin, 1000.0, 20000.0);
  // Finds the first row hotter than t0, so that t0 lies between rows first - 1 and first. At 20000
  // K there is none; the starting value then makes all four rows clamp to the last one, and its
  // colour comes out.
  int first = kLastRow + 2;
  for (int i = 0; i <= kLastRow; ++i) {
    if (kTemperatures[i].kelvin > t0) {
      first = i;
      break;
    }
  }
  const TemperatureRow& p0 = rowAt(first - 2);
  const TemperatureRow& p1 = rowAt(first - 1);
  const TemperatureRow& p2 = rowAt(first);
  const TemperatureRow& p3 = rowAt(first + 1);
  const double span = p2.kelvin - p1.kelvin;
  // For 6250 K the rows are 6000 and 6500 and t is 0.5. The span is zero only when both rows are
  // the last one, and the test avoids dividing by it.
  const double t = span == 0.0 ? 0.0 : (t0 - p1.kelvin) / span;
  return {bspline(p0.red, p1.red, p2.red, p3.red, t),
          bspline(p0.green, p1.green, p2.green, p3.green, t),
          bspline(p0.blue, p1.blue, p2.blue, p3.blue, t)};
}

OdGiColorRGB odPresetLampColor(OdInt32 preset, const OdGiColorRGB& custom) {
  // The custom number lies outside the table, so it must be tested before the range check, which
  // answers black.
  if (preset == kCustomPreset) return custom;
  if (preset < 0 || preset >= OdInt32(std::size(kPresets))) return {0.0, 0.0, 0.0};
  return kPresets[preset];
}

double OdDbLightImpl::physicalIntensity() const {
  switch (m_intensityUnit) {
    case 2:
      // Illuminance times the square of its distance gives intensity: a distance of 2000 and a
      // value of 50 give 200.
      return m_illuminanceDistance * m_illuminanceDistance * m_lampIntensity / 1000000.0;
    case 1: {
      // Lumen spread over the light's cone; a web light's is taken as the whole sphere, its web
      // loaded or not: the web's shape says where the light goes, not over how wide a cone.
      double cone = 2.0 * OdaPI;
      // The full angle is turned into a solid angle of 2 pi (1 - cos(cone / 2)). A point light's 2
      // pi gives the sphere's 4 pi, so 1000 lumens make 79.6 candela; a distant light's pi gives a
      // half sphere and 159.2.
      if (m_lightType == kDistant) cone = OdaPI;
      // A spot's cone is taken midway between its two angles: 40 and 50 degrees count as 45.
      if (m_lightType == kSpot) cone = m_hotspotAngle + (m_falloffAngle - m_hotspotAngle) * 0.5;
      return m_lampIntensity / ((1.0 - std::cos(cone / 2.0)) * 2.0 * OdaPI);
    }
    default:
      return m_lampIntensity;
  }
}

OdGiColorRGB OdDbLightImpl::lampColorRgb() const {
  // Mode 0 uses the temperature and mode 1 the preset; other modes fall through to the custom
  // colour.
  if (m_lampColorMode == 0) return odColorTemperatureToRgb(m_colorTemperature);
  if (m_lampColorMode == 1) return odPresetLampColor(m_lampColorPreset, m_customLampColor);
  return m_customLampColor;
}

bool OdDbLightImpl::isWebDataLoaded(const OdDbObject* light) {
  // m_webState is -1 before any attempt, 0 after a failed one and 1 once loaded, so the file is
  // asked for at most once while the state stands.
  if (m_webState != -1) return m_webState == 1;
  OdDbDatabase* db = light->hostDatabase();
  // Without a database the state stays -1, and a later call can still try.
  if (db == nullptr) return false;
  // Set before the attempt, so that each early return below leaves the failure on record.
  m_webState = 0;
  if (m_webFileName.isEmpty()) return false;
  std::shared_ptr<const OdDbSharedPhotometricWeb> web = odDbSharedPhotometricWeb(m_webFileName, db);
  // The reason is copied because a web that did not load is not kept, and the glyph code reports
  // it later.
  m_webNotFound = web->notFound;
  m_webFailure = web->failure;
  if (!web->loaded) return false;
  m_web = std::move(web);
  m_webState = 1;
  return true;
}

OdUInt32 OdDbLight::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  constexpr OdUInt32 kViewDependent = OdGiDrawable::kDrawableViewDependentViewportDraw |
                                      OdGiDrawable::kDrawableBlockDependentViewportDraw;
  const OdUInt32 flags = OdDbEntity::applyTraitsImpl(traits) | kViewDependent;
  OdSmartPtr<OdGiLightTraits> light = OdGiLightTraits::cast(traits);
  // Traits that are not a light's still get the flags, which request drawing per viewport.
  if (light.isNull()) return flags;
  OdDbLightImpl* s = OdDbLightImpl::getImpl(this);
  light->setLightOn(s->m_isOn);
  auto* standard = dynamic_cast<OdGiStandardLightTraits*>(light.get());
  if (standard) {
    standard->setLightColor(s->m_lightColor.entityColor());
    standard->setIntensity(s->m_intensity);
    standard->setShadowParameters(s->m_shadows.parameters());
  }
  auto photometric = [&](OdGiStandardLightTraits& sink) {
    // Without photometric data nothing is sent, and the standard intensity and colour stand alone.
    if (!s->m_hasPhotometricData) return;
    sink.setPhysicalIntensity(s->physicalIntensity());
    sink.setLampColor(s->lampColorRgb());
  };
  switch (s->m_lightType) {
    case OdDbLightImpl::kDistant: {
      OdSmartPtr<OdGiDistantLightTraits> distant = OdGiDistantLightTraits::cast(traits);
      if (distant.isNull()) throw OdError(eNotThatKindOfClass);
      distant->setDirection(s->m_targetLocation - s->m_position);
      distant->setIsSunlight(false);
      photometric(*distant);
      break;
    }
    case OdDbLightImpl::kPoint:
    case OdDbLightImpl::kWeb: {
      OdSmartPtr<OdGiPointLightTraits> point = OdGiPointLightTraits::cast(traits);
      if (point.isNull()) throw OdError(eNotThatKindOfClass);
      point->setPosition(s->m_position);
      point->setAttenuation(s->m_attenuation);
      // Leaving here also skips the target and the web, which are sent only with photometric data.
      if (!s->m_hasPhotometricData) break;
      photometric(*point);
      point->setHasTarget(s->m_hasTarget);
      if (s->m_hasTarget) point->setTargetLocation(s->m_targetLocation);
      if (s->m_lightType != OdDbLightImpl::kWeb) break;
      // Point traits that do not offer the web interface leave the light as a plain point light.
      if (auto* web = dynamic_cast<OdGiWebLightTraits*>(point.get())) {
        web->setWebFileName(s->m_webFileName);
        web->setWebRotation(s->m_webRotation.x, s->m_webRotation.y, s->m_webRotation.z);
        // The file name and rotation are already set by now, so they reach the renderer even when
        // the web cannot be read. webData is used only after this check succeeds.
        if (s->isWebDataLoaded(this)) {
          web->setWebInt1(s->webData()->photometricType());
          web->setWebDouble(s->webData()->peakCandela());
          web->setWebInt2(s->webData()->symmetry());
          web->setWebFlag(s->webData()->range90To270());
        }
      }
      break;
    }
    case OdDbLightImpl::kSpot: {
      OdSmartPtr<OdGiSpotLightTraits> spot = OdGiSpotLightTraits::cast(traits);
      if (spot.isNull()) throw OdError(eNotThatKindOfClass);
      spot->setPosition(s->m_position);
      spot->setTarget(s->m_targetLocation);
      spot->setAttenuation(s->m_attenuation);
      spot->setHotspotAndFalloff(s->m_hotspotAngle, s->m_falloffAngle);
      photometric(*spot);
      break;
    }
    default:
      break;
  }
  return flags;
}

/*
 * Holds tone settings in plain members and turns a brightness into a photographic exposure through
 * a table of 55 samples. The setters for floating-point levels share one helper that stores a
 * value only after its range check, so a refused value leaves the field as it was. The
 * photographic form overrides the brightness setter: the base check runs first, then the mapped
 * exposure goes through the exposure setter. Comparison and copying go field by field, and the
 * photographic versions run the base versions before handling their own two fields.
 */
#include "gi/materials/OdGiToneOperatorParameters.h"
#include <algorithm>

ODRX_CONS_DEFINE_MEMBERS(OdGiToneOperatorParameters, OdRxObject, OdGiToneOperatorParameters)
ODRX_CONS_DEFINE_MEMBERS(OdGiPhotographicExposureParameters, OdGiToneOperatorParameters,
                         OdGiPhotographicExposureParameters)

namespace {
// Both ends belong to the range. NaN fails the comparisons, so the setters refuse it.
bool within(double v, double low, double high) { return v >= low && v <= high; }
// Stores `v` when it lies in the range; the answer of every ranged setter.
bool setWithin(double& field, double v, double low, double high) {
  if (!within(v, low, high)) return false;
  field = v;
  return true;
}

// Brightness at exposures -6.0 to 21.0 in steps of 0.5: a straight line down to 7.0, then a
// measured curve.
struct ExposureTable {
  float brightness[55];
  ExposureTable() {
    // One step is 100/27, about 3.7, so entry 26 is about 103.7 at exposure 7.0; entry 27, at 7.5,
    // is the first taken from the tail.
    for (int i = 0; i < 27; ++i) brightness[i] = 200.0f - float(i) * 100.0f / 27.0f;
    static const float tail[28] = {
        88.465996f, 75.674675f, 68.44148f,  62.788857f, 57.987423f, 53.739674f, 49.88927f,
        46.34199f,  43.035843f, 39.927452f, 36.985085f, 34.184677f, 31.50747f,  28.938505f,
        26.465631f, 24.078806f, 21.769629f, 19.530981f, 17.35677f,  15.24173f,  13.18128f,
        11.171399f, 9.208537f,  7.289541f,  5.411595f,  3.572172f,  1.768994f,  0.0f};
    std::copy(tail, tail + 28, brightness + 27);
  }
  static double exposure(int k) { return -6.0 + 0.5 * k; }
};
}  // namespace

double odGiBrightnessToExposure(double brightness) {
  static const ExposureTable table;
  const float b = float(std::clamp(brightness, 0.0, 200.0));
  // Samples fall as exposure rises, so hi lies above lo in every step. For 65, k = 29 gives 68.44
  // and 62.79, t is about 0.39, and the result is 9.0 - 0.39 * 0.5, about 8.80. A sample shared by
  // two steps yields the same exposure from either.
  for (int k = 53; k >= 0; --k) {
    const float hi = table.brightness[k], lo = table.brightness[k + 1];
    if (lo <= b && b <= hi) {
      const float t = float((b - lo) / (hi - lo));
      return ExposureTable::exposure(k + 1) +
             t * (ExposureTable::exposure(k) - ExposureTable::exposure(k + 1));
    }
  }
  return 8.8;
}

bool OdGiToneOperatorParameters::setBrightness(double v) {
  return setWithin(m_brightness, v, 0.0, 200.0);
}
bool OdGiToneOperatorParameters::setSecondLevel(double v) {
  return setWithin(m_secondLevel, v, 0.0, 100.0);
}
bool OdGiToneOperatorParameters::setThirdLevel(double v) {
  return setWithin(m_thirdLevel, v, 0.01, 20.0);
}
bool OdGiToneOperatorParameters::setModeCode(OdUInt32 v) {
  if (v > 2) return false;
  m_mode = v;
  return true;
}

bool OdGiToneOperatorParameters::operator==(const OdGiToneOperatorParameters& o) const {
  return m_first == o.m_first && m_second == o.m_second && m_third == o.m_third &&
         m_reference.color() == o.m_reference.color() && m_fourth == o.m_fourth &&
         m_brightness == o.m_brightness && m_secondLevel == o.m_secondLevel &&
         m_thirdLevel == o.m_thirdLevel && m_mode == o.m_mode;
}

// Copies the members directly: going through the virtual brightness setter would overwrite an
// exposure that was set separately.
void OdGiToneOperatorParameters::assignValues(const OdGiToneOperatorParameters& o) {
  m_first = o.m_first, m_second = o.m_second, m_third = o.m_third, m_reference = o.m_reference;
  m_fourth = o.m_fourth, m_brightness = o.m_brightness, m_secondLevel = o.m_secondLevel;
  m_thirdLevel = o.m_thirdLevel, m_mode = o.m_mode;
}

bool OdGiPhotographicExposureParameters::setExposure(double v) {
  return setWithin(m_exposure, v, -6.0, 21.0);
}
bool OdGiPhotographicExposureParameters::setColorTemperature(double v) {
  return setWithin(m_temperature, v, 1000.0, 20000.0);
}
bool OdGiPhotographicExposureParameters::setBrightness(double v) {
  // The qualified call is needed, since a plain one would enter this override again. A refused
  // brightness leaves the exposure alone too.
  if (!OdGiToneOperatorParameters::setBrightness(v)) return false;
  return setExposure(odGiBrightnessToExposure(v));
}

bool OdGiPhotographicExposureParameters::operator==(
    const OdGiPhotographicExposureParameters& o) const {
  return OdGiToneOperatorParameters::operator==(o) && m_exposure == o.m_exposure &&
         m_temperature == o.m_temperature;
}
void OdGiPhotographicExposureParameters::assignValues(const OdGiPhotographicExposureParameters& o) {
  OdGiToneOperatorParameters::assignValues(o);
  m_exposure = o.m_exposure, m_temperature = o.m_temperature;
}

// Tone operator settings of a rendered view, and their photographic-exposure form. Ranged
// setters answer false and keep the old value for a value outside their range.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiToneOperatorParameters : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiToneOperatorParameters);

  void setFirstSwitch(bool v) { m_first = v; }
  bool firstSwitch() const { return m_first; }
  void setSecondSwitch(bool v) { m_second = v; }
  bool secondSwitch() const { return m_second; }
  void setThirdSwitch(bool v) { m_third = v; }
  bool thirdSwitch() const { return m_third; }
  void setReferenceColor(const OdCmEntityColor& c) { m_reference = c; }
  const OdCmEntityColor& referenceColor() const { return m_reference; }
  void setFourthSwitch(bool v) { m_fourth = v; }
  bool fourthSwitch() const { return m_fourth; }
  virtual bool setBrightness(double v);
  double brightness() const { return m_brightness; }
  bool setSecondLevel(double v);
  double secondLevel() const { return m_secondLevel; }
  bool setThirdLevel(double v);
  double thirdLevel() const { return m_thirdLevel; }
  bool setModeCode(OdUInt32 v);
  OdUInt32 modeCode() const { return m_mode; }

  bool operator==(const OdGiToneOperatorParameters& o) const;
  bool operator!=(const OdGiToneOperatorParameters& o) const { return !(*this == o); }
  // Plain copies of every field; the run-time copy of the base refuses.
  void assignValues(const OdGiToneOperatorParameters& o);

 private:
  bool m_first = true, m_second = false, m_third = false;
  OdCmEntityColor m_reference{255, 255, 255};
  bool m_fourth = false;
  double m_brightness = 65.0, m_secondLevel = 50.0, m_thirdLevel = 1.0;
  OdUInt32 m_mode = 2;
};
using OdGiToneOperatorParametersPtr = OdSmartPtr<OdGiToneOperatorParameters>;

class OdGiPhotographicExposureParameters : public OdGiToneOperatorParameters {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPhotographicExposureParameters);

  bool setExposure(double v);
  double exposure() const { return m_exposure; }
  bool setColorTemperature(double v);
  double colorTemperature() const { return m_temperature; }
  // Stores the brightness and the exposure it maps to; the exposure does not move brightness.
  bool setBrightness(double v) override;

  bool operator==(const OdGiPhotographicExposureParameters& o) const;
  void assignValues(const OdGiPhotographicExposureParameters& o);

 private:
  double m_exposure = 8.8, m_temperature = 6500.0;
};

// Settings that live on the stack or in a static.
using OdGiToneOperatorParametersStatic = OdStaticRxObject<OdGiToneOperatorParameters>;

// The exposure a brightness (clamped to 0..200) maps to; 8.8 when no table step holds it.
double odGiBrightnessToExposure(double brightness);

// The traits sinks' checked setters, copies and registration.
#include "gs/OdGiRenderTraitsImpl.h"
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// Registers the traits interfaces and their sinks with the class system, naming the parent of
// each, and defines the sink methods that do more than store or answer a plain value. The
// interfaces are abstract and take the form without a constructor; the sinks take the form with
// one. An object applying its traits calls the setters: the spot light refuses a bad cone, the
// ground plane throws on a bad index, and the viewport and environment sinks keep their own copy
// of the object passed. The viewport constructor makes the tone operator object that the later set
// and get calls dereference.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiLightTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiStandardLightTraits, OdGiLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiPointLightTraits, OdGiStandardLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiSpotLightTraits, OdGiStandardLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDistantLightTraits, OdGiStandardLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiWebLightTraits, OdGiPointLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiLightTraitsVpDep, OdGiLightTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiBackgroundTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiSolidBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiGradientBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiImageBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiGroundPlaneBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiSkyBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiIBLBackgroundTraits, OdGiBackgroundTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiViewportTraits, OdGiSubEntityTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRenderEnvironmentTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRenderSettingsTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMentalRayRenderSettingsTraits, OdGiRenderSettingsTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRapidRTRenderSettingsTraits, OdGiRenderSettingsTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiVisualStyleTraits, OdGiDrawableTraits)

ODRX_CONS_DEFINE_MEMBERS(OdGiPointLightTraitsImpl, OdGiPointLightTraits, OdGiPointLightTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiSpotLightTraitsImpl, OdGiSpotLightTraits, OdGiSpotLightTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiDistantLightTraitsImpl, OdGiDistantLightTraits,
                         OdGiDistantLightTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiWebLightTraitsImpl, OdGiWebLightTraits, OdGiWebLightTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiLightTraitsVpDepImpl, OdGiLightTraitsVpDep, OdGiLightTraitsVpDepImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiSolidBackgroundTraitsImpl, OdGiSolidBackgroundTraits,
                         OdGiSolidBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiGradientBackgroundTraitsImpl, OdGiGradientBackgroundTraits,
                         OdGiGradientBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiImageBackgroundTraitsImpl, OdGiImageBackgroundTraits,
                         OdGiImageBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiGroundPlaneBackgroundTraitsImpl, OdGiGroundPlaneBackgroundTraits,
                         OdGiGroundPlaneBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiSkyBackgroundTraitsImpl, OdGiSkyBackgroundTraits,
                         OdGiSkyBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiIBLBackgroundTraitsImpl, OdGiIBLBackgroundTraits,
                         OdGiIBLBackgroundTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiViewportTraitsImpl, OdGiViewportTraits, OdGiViewportTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiRenderEnvironmentTraitsImpl, OdGiRenderEnvironmentTraits,
                         OdGiRenderEnvironmentTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiRenderSettingsTraitsImpl, OdGiRenderSettingsTraits,
                         OdGiRenderSettingsTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiMentalRayRenderSettingsTraitsImpl, OdGiMentalRayRenderSettingsTraits,
                         OdGiMentalRayRenderSettingsTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiRapidRTRenderSettingsTraitsImpl, OdGiRapidRTRenderSettingsTraits,
                         OdGiRapidRTRenderSettingsTraitsImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiVisualStyleTraitsImpl, OdGiVisualStyleTraits,
                         OdGiVisualStyleTraitsImpl)

bool OdGiSpotLightTraitsImpl::setHotspotAndFalloff(double hotspot, double falloff) {
  // The limit is tested in degrees although the angles arrive in radians: 2.79 is about 159.9
  // degrees and passes, 2.8 is about 160.4 and is refused. An infinite angle is refused here too.
  const auto tooWide = [&](double angle) { return angle / OdaPI * 180.0 > 160.0; };
  // The negated comparisons also refuse NaN.
  if (!(hotspot <= falloff) || !(hotspot >= 0.0) || !(falloff >= 0.0) || tooWide(hotspot) ||
      tooWide(falloff))
    return false;
  // Reached when the whole pair has passed, so a refused call leaves both earlier angles in place.
  // With 0.5 and 0.7 both are stored; with 0.8 and 0.7 neither is.
  m_data.hotspot = hotspot;
  m_data.falloff = falloff;
  return true;
}

void OdGiGroundPlaneBackgroundTraitsImpl::setColor(int index, const OdCmEntityColor& color) {
  // Valid indexes are 0 to 5. The check comes before the array is touched, so a call with 6 or -1
  // throws and changes no colour.
  if (index < 0 || index >= kColorCount) throw OdError_InvalidIndex();
  m_data.colors[index] = color;
}

OdCmEntityColor OdGiGroundPlaneBackgroundTraitsImpl::color(int index) const {
  // The same range as the setter; a bad index throws instead of answering some default colour.
  if (index < 0 || index >= kColorCount) throw OdError_InvalidIndex();
  return m_data.colors[index];
}

OdGiViewportTraitsImpl::OdGiViewportTraitsImpl() {
  // The record's pointer starts null. Making a plain object here lets both tone operator methods
  // dereference it without a null test, even when no viewport has set one.
  m_values.toneOperatorParameters = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
}

void OdGiViewportTraitsImpl::setToneOperatorParameters(const OdGiToneOperatorParameters& params) {
  // A reference to the smart pointer, so that assigning to it below replaces the object in the
  // record itself.
  OdGiToneOperatorParametersPtr& kept = m_values.toneOperatorParameters;
  // The dynamic type of the argument decides what is kept. Photographic exposure is tested first
  // because it is the derived type; treated as plain parameters it would lose its own values.
  if (const auto* exposure = dynamic_cast<const OdGiPhotographicExposureParameters*>(&params)) {
    auto* keptExposure = dynamic_cast<OdGiPhotographicExposureParameters*>(kept.get());
    if (!keptExposure) {
      // The kept object is still a plain one and cannot hold exposure values, so an exposure
      // object takes its place. When one is already kept, it is reused.
      auto made = OdRxObjectImpl<OdGiPhotographicExposureParameters>::createObject();
      keptExposure = made.get();
      // The record takes its own reference before the local pointer goes out of scope, which keeps
      // the raw pointer used below valid.
      kept = OdGiToneOperatorParametersPtr(made.get());
    }
    keptExposure->assignValues(*exposure);
    return;
  }
  // Going back from exposure to plain parameters needs a new object. If the old one stayed, the
  // getter would still recognise it as exposure and hand out values left from an earlier call.
  if (dynamic_cast<OdGiPhotographicExposureParameters*>(kept.get()))
    kept = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
  // By now the kept object is of the plain kind, whether it was so before or has just been made.
  kept->assignValues(params);
}

void OdGiViewportTraitsImpl::toneOperatorParameters(OdGiToneOperatorParameters& params) const {
  const OdGiToneOperatorParameters& kept = *m_values.toneOperatorParameters;
  auto* outExposure = dynamic_cast<OdGiPhotographicExposureParameters*>(&params);
  const auto* keptExposure = dynamic_cast<const OdGiPhotographicExposureParameters*>(&kept);
  // Exposure values are copied when both the caller's object and the kept one are of that type. In
  // the other three combinations the kept object is passed as plain parameters, so the caller's
  // object never changes its type.
  if (outExposure && keptExposure)
    outExposure->assignValues(*keptExposure);
  else
    params.assignValues(kept);
}

void OdGiRenderEnvironmentTraitsImpl::setEnvTexture(const OdRxObject* texture) {
  // Dropping the earlier clone first is what makes a null argument clear the trait: the next line
  // then stores nothing and the pointer stays null.
  m_values.envTexture.release();
  if (texture) m_values.envTexture = texture->clone();
}

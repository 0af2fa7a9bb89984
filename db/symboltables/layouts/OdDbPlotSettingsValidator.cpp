#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidatorPE, OdRxObject)
ODRX_DEFINE_MEMBERS_EX(OdDbPlotSettingsValidatorImpl, OdRxObject, nullptr, 0, 0, 0,
                       u"OdDbPlotSettingsValidator", u"", u"", 0, 0)

namespace {
const OdChar kNoneDevice[] = u"None";
const OdChar kNoneDeviceStored[] = u"none_device";
const OdChar kNoneUserMedia[] = u"none_user_media";
const OdChar kLetterMedia[] = u"Letter_(8.50_x_11.00_Inches)";

bool sameCaseless(const OdString& a, const OdString& b) { return a.iCompare(b) == 0; }

using Guard = std::lock_guard<std::recursive_mutex>;

// Never destroyed: the module's uninitialisation may run from an exit handler registered before
// their first use, that is after their destructors would have run.
OdDbPlotSettingsValidatorImplPtr& sharedValidator() {
  static auto* validator = new OdDbPlotSettingsValidatorImplPtr();
  return *validator;
}
std::mutex& sharedValidatorLock() {
  static auto* lock = new std::mutex();
  return *lock;
}
}  // namespace

OdDbPlotSettingsValidatorImpl::OdDbPlotSettingsValidatorImpl() {
  m_devices.push_back(OdString(kNoneDevice));
}

OdDbPlotSettingsValidatorPEPtr OdDbPlotSettingsValidatorImpl::extension() const {
  if (!isA() || !OdDbPlotSettingsValidatorPE::desc()) return OdDbPlotSettingsValidatorPEPtr();
  return OdDbPlotSettingsValidatorPEPtr(isA()->getX(OdDbPlotSettingsValidatorPE::desc()));
}

// ---- devices and media
// ---------------------------------------------------------------------------

OdResult OdDbPlotSettingsValidatorImpl::selectDevice(OdDbPlotSettings* settings,
                                                     const OdString& deviceName) {
  const bool current = m_currentDevice >= 0 && m_currentDevice < int(m_devices.size()) &&
                       sameCaseless(m_devices[m_currentDevice], deviceName);
  if (!current) {
    auto found = std::find_if(m_devices.begin(), m_devices.end(),
                              [&](const OdString& name) { return sameCaseless(name, deviceName); });
    if (found == m_devices.end()) return eInvalidInput;
    m_currentDevice = int(found - m_devices.begin());
    if (refreshMediaList(settings) != eOk) return eInvalidInput;
  }
  if (m_media.empty() && refreshMediaList(settings) != eOk) return eInvalidInput;
  return m_media.empty() ? eInvalidInput : eOk;
}

OdResult OdDbPlotSettingsValidatorImpl::refreshMediaList(OdDbPlotSettings* settings) {
  if (m_currentDevice < 0 || m_currentDevice >= int(m_devices.size())) return eInvalidInput;
  m_currentMedia = -1;
  const OdString& device = m_devices[m_currentDevice];
  if (device == OdString(kNoneDevice)) {
    m_media = odBuiltInPlotMedia();
    if (settings && sameCaseless(settings->getCanonicalMediaName(), kNoneUserMedia)) {
      // The paper the settings hold now stays selectable as a media of its own.
      PlotMediaRecord previous;
      const int units = settings->plotPaperUnits();
      const double scale = units == 0 ? 1.0 / 25.4 : 1.0;
      double width = 0.0, height = 0.0;
      settings->paperSizeValues(width, height);
      double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
      settings->getPlotPaperMargins(left, bottom, right, top);
      previous.canonicalName = OdString(kNoneUserMedia);
      const char* unitWord = units == 0 ? "Inches" : units == 1 ? "Millimeters" : "Pixels";
      char text[160];
      std::snprintf(text, sizeof text, "Previous paper size (%.2f x %.2f %s)", width, height,
                    unitWord);
      previous.displayName = OdString(text);
      previous.width = width * scale;
      previous.height = height * scale;
      previous.leftMargin = left * scale;
      previous.bottomMargin = bottom * scale;
      previous.rightMargin = right * scale;
      previous.topMargin = top * scale;
      previous.units = units;
      m_media.push_back(previous);
    }
  } else if (OdDbPlotSettingsValidatorPEPtr pe = extension(); !pe.isNull()) {
    m_media.clear();
    if (pe->fillMediaList(device, m_media) != eOk) return eInvalidInput;
  }
  return m_media.empty() ? eInvalidInput : eOk;
}

OdResult OdDbPlotSettingsValidatorImpl::selectMediaByName(const OdString& name) {
  if (m_currentMedia >= 0 && m_currentMedia < int(m_media.size()) &&
      (sameCaseless(m_media[m_currentMedia].canonicalName, name) ||
       sameCaseless(m_media[m_currentMedia].displayName, name)))
    return eOk;
  auto byCanonical = std::find_if(
      m_media.begin(), m_media.end(),
      [&](const PlotMediaRecord& media) { return sameCaseless(media.canonicalName, name); });
  if (byCanonical == m_media.end())
    byCanonical = std::find_if(m_media.begin(), m_media.end(), [&](const PlotMediaRecord& media) {
      return sameCaseless(media.displayName, name);
    });
  if (byCanonical == m_media.end()) return eInvalidInput;
  m_currentMedia = int(byCanonical - m_media.begin());
  return eOk;
}

OdResult OdDbPlotSettingsValidatorImpl::applyMediaName(OdDbPlotSettings* settings,
                                                       const OdString& mediaName, bool remember) {
  Guard guard(m_lock);
  if (!settings || mediaName.isEmpty()) return eInvalidInput;
  const OdString userMedia(kNoneUserMedia);
  const bool settingsUserMedia = settings->getCanonicalMediaName() == userMedia;
  if (mediaName == userMedia || settingsUserMedia) {
    // The list changes with the user media (its "Previous paper size" record); it is rebuilt
    // when the device is selected below.
    if (mediaName == userMedia && !settingsUserMedia)
      odDbPlotSettingsForWrite(settings)->m_mediaName = userMedia;
    if (mediaName != userMedia && settingsUserMedia)
      odDbPlotSettingsForWrite(settings)->m_mediaName.empty();
    m_media.clear();
    m_currentMedia = -1;
  }
  if (selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk) return eInvalidInput;
  if (selectMediaByName(mediaName) != eOk) return eInvalidInput;

  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  if (remember) impl->m_mediaDisplayName = mediaName;
  impl->m_mediaName = mediaName;
  PlotMediaRecord& media = m_media[m_currentMedia];
  if (media.topMargin == -std::numeric_limits<double>::infinity()) {
    OdDbPlotSettingsValidatorPEPtr pe = extension();
    if (pe.isNull()) return eInvalidInput;
    if (OdResult result = pe->fillMediaMargins(m_devices[m_currentDevice], media); result != eOk)
      return result;
  }
  if (OdDbDatabase* db = settings->hostDatabase()) {
    if (impl->m_plotPaperUnits == 2 && media.units != 2)
      impl->m_plotPaperUnits = db->getMEASUREMENT() != 0 ? 1 : 0;
    else if (media.units == 2)
      impl->m_plotPaperUnits = 2;
  } else {
    impl->m_plotPaperUnits = OdInt16(media.units);
  }
  // The settings always hold millimetres (or pixels).
  const double scale = media.units == 0 ? 25.4 : 1.0;
  impl->m_paperWidth = media.width * scale;
  impl->m_paperHeight = media.height * scale;
  impl->m_leftMargin = media.leftMargin * scale;
  impl->m_bottomMargin = media.bottomMargin * scale;
  impl->m_rightMargin = media.rightMargin * scale;
  impl->m_topMargin = media.topMargin * scale;
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::selectDeviceAndMedia(OdDbPlotSettings* settings,
                                                             const OdString& deviceName,
                                                             const OdString& mediaName) {
  Guard guard(m_lock);
  if (!settings || deviceName.isEmpty()) return eInvalidInput;
  if (selectDevice(settings, deviceName) != eOk) return eInvalidInput;
  const bool noneDevice = sameCaseless(deviceName, kNoneDevice);
  OdDbPlotSettingsImpl* written = odDbPlotSettingsForWrite(settings);
  written->takePlotDeviceName(noneDevice ? OdString(kNoneDeviceStored) : deviceName,
                              written->database());

  auto canonicalOf = [&](const OdString& name) -> const PlotMediaRecord* {
    for (const PlotMediaRecord& media : m_media)
      if (sameCaseless(media.canonicalName, name)) return &media;
    return nullptr;
  };
  OdString media = mediaName;
  if (media.isEmpty()) {
    const OdString remembered = odDbPlotSettingsForWrite(settings)->m_mediaDisplayName;
    if (!remembered.isEmpty() && canonicalOf(remembered)) {
      media = remembered;
    } else if (noneDevice) {
      media = OdString(kLetterMedia);
    } else if (OdDbPlotSettingsValidatorPEPtr pe = extension(); !pe.isNull()) {
      const OdString byDefault = pe->defaultMediaName(deviceName);
      for (const PlotMediaRecord& record : m_media)
        if (sameCaseless(record.displayName, byDefault)) {
          media = record.canonicalName;
          break;
        }
      if (media.isEmpty() && canonicalOf(byDefault)) media = byDefault;
    }
    if (media.isEmpty() && !m_media.empty()) media = m_media.front().canonicalName;
  }
  return applyMediaName(settings, media, !mediaName.isEmpty());
}

OdResult OdDbPlotSettingsValidatorImpl::selectMedia(OdDbPlotSettings* settings,
                                                    const OdString& mediaName) {
  Guard guard(m_lock);
  return applyMediaName(settings, mediaName, true);
}

OdResult OdDbPlotSettingsValidatorImpl::selectClosestMedia(OdDbPlotSettings* settings, double width,
                                                           double height, OdInt16 units,
                                                           bool printableArea) {
  Guard guard(m_lock);
  if (!settings || units < 0 || units > 2) return eInvalidInput;
  if (selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk) return eInvalidInput;
  const ClosestMedia closest = findClosestMedia(width, height, units, printableArea);
  if (closest.turned) odDbPlotSettingsForWrite(settings)->m_plotRotation = 1;
  return applyMediaName(settings, closest.canonicalName, true);
}

OdDbPlotSettingsValidatorImpl::ClosestMedia OdDbPlotSettingsValidatorImpl::findClosestMedia(
    double width, double height, OdInt16 units, bool printableArea) const {
  const double toMm = units == 0 ? 25.4 : 1.0;
  width *= toMm;
  height *= toMm;
  ClosestMedia best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const PlotMediaRecord& media : m_media) {
    if ((units == 2) != (media.units == 2)) continue;
    double mediaWidth = media.width, mediaHeight = media.height;
    if (printableArea) {
      mediaWidth -= media.leftMargin + media.rightMargin;
      mediaHeight -= media.topMargin + media.bottomMargin;
    }
    if (media.units == 0) {
      mediaWidth *= 25.4;
      mediaHeight *= 25.4;
    }
    const double straight = std::abs(height - mediaHeight) + std::abs(width - mediaWidth);
    const double turned = std::abs(width - mediaHeight) + std::abs(height - mediaWidth);
    // A later media wins a tie on the straight distance; an earlier one keeps a tie turned.
    if (straight <= bestDistance || turned < bestDistance) {
      bestDistance = std::min(straight, turned);
      best.canonicalName = media.canonicalName;
      best.width = media.width;
      best.height = media.height;
      best.units = media.units;
      best.turned = turned < straight;
    }
  }
  return best;
}

OdResult OdDbPlotSettingsValidatorImpl::appendMediaNames(OdDbPlotSettings* settings,
                                                         std::vector<OdString>& names) {
  Guard guard(m_lock);
  if (!settings || selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk)
    return eInvalidInput;
  for (const PlotMediaRecord& media : m_media) names.push_back(media.canonicalName);
  return eOk;
}

OdString OdDbPlotSettingsValidatorImpl::mediaDisplayNameAt(OdDbPlotSettings* settings, int index) {
  Guard guard(m_lock);
  if (!settings || selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk)
    return OdString();
  return index >= 0 && index < int(m_media.size()) ? m_media[index].displayName : OdString();
}

OdString OdDbPlotSettingsValidatorImpl::mediaDisplayNameOf(OdDbPlotSettings* settings,
                                                           const OdString& canonicalName) {
  Guard guard(m_lock);
  if (!settings || canonicalName.isEmpty() ||
      selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk)
    return OdString();
  for (const PlotMediaRecord& media : m_media)
    if (sameCaseless(media.canonicalName, canonicalName)) return media.displayName;
  return OdString();
}

void OdDbPlotSettingsValidatorImpl::appendDeviceNames(std::vector<OdString>& names) {
  Guard guard(m_lock);
  names.insert(names.end(), m_devices.begin(), m_devices.end());
}

void OdDbPlotSettingsValidatorImpl::appendStyleSheetNames(std::vector<OdString>& names) {
  Guard guard(m_lock);
  names.insert(names.end(), m_styleSheets.begin(), m_styleSheets.end());
}

void OdDbPlotSettingsValidatorImpl::refreshLists(OdDbPlotSettings* settings) {
  Guard guard(m_lock);
  m_devices.assign(1, OdString(kNoneDevice));
  m_media.clear();
  m_currentDevice = m_currentMedia = -1;
  OdDbPlotSettingsValidatorPEPtr pe = extension();
  if (pe.isNull()) return;
  pe->appendDeviceNames(m_devices);
  if (settings && selectDevice(settings, settings->plotDeviceNameForDisplay()) == eOk)
    selectMediaByName(settings->getCanonicalMediaName());
  m_styleSheets.clear();
  pe->appendStyleSheetNames(m_styleSheets);
}

// ---- page setup fields -------------------------------------------------------------------------

OdResult OdDbPlotSettingsValidatorImpl::changePlotOrigin(OdDbPlotSettings* settings, double x,
                                                         double y) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->m_plotOrigin = OdGePoint2d(x, y);
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changePaperUnits(OdDbPlotSettings* settings,
                                                         OdInt16 units) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  const bool unitsValid = units >= 0 && units <= 2;
  if (selectDevice(settings, settings->plotDeviceNameForDisplay()) != eOk ||
      selectMediaByName(settings->getCanonicalMediaName()) != eOk) {
    if (unitsValid) odDbPlotSettingsForWrite(settings)->m_plotPaperUnits = units;
    return eInvalidInput;
  }
  // Pixel media take pixels only, and paper media take inches or millimetres only.
  if (!unitsValid || (units == 2) != (m_media[m_currentMedia].units == 2)) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->m_plotPaperUnits = units;
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changePlotRotation(OdDbPlotSettings* settings,
                                                           OdInt16 rotation) {
  Guard guard(m_lock);
  if (!settings || rotation < 0 || rotation > 3) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->m_plotRotation = rotation;
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changeCentered(OdDbPlotSettings* settings, bool centered) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->setFlag(OdDbPlotSettingsImpl::kPlotCentered, centered);
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changePlotType(OdDbPlotSettings* settings,
                                                       OdInt16 plotType) {
  Guard guard(m_lock);
  if (!settings || plotType < 0 || plotType > 5) return eInvalidInput;
  if (plotType == 4) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    settings->getPlotWindowArea(x1, y1, x2, y2);
    if (x1 == 0.0 && y1 == 0.0 && x2 == 0.0 && y2 == 0.0) return eInvalidInput;
  }
  // Model space has no layout to plot, and a sheet has no limits of its own to plot.
  if (settings->modelType() ? plotType == 5 : plotType == 2) return eInvalidInput;
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  if (plotType == 5) {
    impl->setFlag(OdDbPlotSettingsImpl::kPlotCentered, false);
    if (impl->hasFlag(OdDbPlotSettingsImpl::kUseStandardScale) && impl->m_standardScaleType == 0)
      impl->m_standardScaleFactor = impl->m_customScaleNumerator = impl->m_customScaleDenominator =
          1.0;
  }
  impl->m_plotType = plotType;
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changePlotWindow(OdDbPlotSettings* settings, double x1,
                                                         double y1, double x2, double y2) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  impl->m_plotWindowLowerLeft = OdGePoint2d(std::min(x1, x2), std::min(y1, y2));
  impl->m_plotWindowUpperRight = OdGePoint2d(std::max(x1, x2), std::max(y1, y2));
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changePlotViewName(OdDbPlotSettings* settings,
                                                           const OdString& viewName) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  OdDbDatabase* db = settings->hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  settings->setPlotViewByName(db, viewName);
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changeUseStandardScale(OdDbPlotSettings* settings,
                                                               bool useStandard) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, useStandard);
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changeCustomScale(OdDbPlotSettings* settings,
                                                          double numerator, double denominator) {
  Guard guard(m_lock);
  if (!settings || !(numerator > 0.0) || !(denominator > 0.0)) return eInvalidInput;
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  impl->m_customScaleNumerator = numerator;
  impl->m_customScaleDenominator = denominator;
  impl->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, false);
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changeStyleSheet(OdDbPlotSettings* settings,
                                                         const OdString& styleSheet) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  if (!styleSheet.isEmpty() &&
      std::none_of(m_styleSheets.begin(), m_styleSheets.end(),
                   [&](const OdString& name) { return sameCaseless(name, styleSheet); }))
    return eInvalidInput;
  OdDbPlotSettingsImpl* written = odDbPlotSettingsForWrite(settings);
  written->takeStyleSheet(styleSheet, written->database());
  return eOk;
}

OdResult OdDbPlotSettingsValidatorImpl::setStandardScaleType(OdDbPlotSettings* settings,
                                                             int index) {
  if (!settings || index < 0 || index >= kPlotStandardScaleCount) return eInvalidInput;
  const PlotStandardScale& row = odPlotStandardScale(index);
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  impl->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, true);
  impl->m_standardScaleType = OdInt16(index);
  impl->m_standardScaleFactor = row.factor;
  impl->m_customScaleNumerator = row.numerator;
  impl->m_customScaleDenominator = row.denominator;
  return recomputePlotGeometry(settings);
}

OdResult OdDbPlotSettingsValidatorImpl::changeStandardScaleType(OdDbPlotSettings* settings,
                                                                int index) {
  Guard guard(m_lock);
  return setStandardScaleType(settings, index);
}

OdResult OdDbPlotSettingsValidatorImpl::changeStandardScaleByFactor(OdDbPlotSettings* settings,
                                                                    double factor) {
  Guard guard(m_lock);
  const int index = odStandardScaleIndexOfFactor(factor);
  return index < 0 ? eInvalidInput : setStandardScaleType(settings, index);
}

OdResult OdDbPlotSettingsValidatorImpl::changeZoomToPaperOnUpdate(OdDbPlotSettings* settings,
                                                                  bool zoom) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  odDbPlotSettingsForWrite(settings)->setFlag(OdDbPlotSettingsImpl::kZoomToPaperOnUpdate, zoom);
  return eOk;
}

OdResult OdDbPlotSettingsValidatorImpl::resetToDefaults(OdDbPlotSettings* settings) {
  Guard guard(m_lock);
  if (!settings) return eInvalidInput;
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  impl->m_paperImageOrigin = OdGePoint2d();
  impl->m_standardScaleFactor = 1.0;
  impl->m_standardScaleType = 0;
  impl->takeStyleSheet(OdString(), impl->database());
  impl->m_customScaleNumerator = impl->m_customScaleDenominator = 1.0;
  impl->m_plotType = 0;
  impl->m_plotPaperUnits = 0;
  impl->m_plotWindowLowerLeft = impl->m_plotWindowUpperRight = impl->m_plotOrigin = OdGePoint2d();
  impl->m_paperWidth = impl->m_paperHeight = 0.0;
  impl->m_leftMargin = impl->m_bottomMargin = impl->m_rightMargin = impl->m_topMargin = 0.0;
  impl->m_mediaName.empty();
  impl->takePlotDeviceName(OdString(kNoneDeviceStored), impl->database());
  impl->m_plotSettingsName.empty();
  return eOk;
}

// ---- the shared validator --------------------------------------------------------------------

OdDbPlotSettingsValidatorImpl* odDbPlotSettingsValidator() {
  std::lock_guard<std::mutex> guard(sharedValidatorLock());
  OdDbPlotSettingsValidatorImplPtr& validator = sharedValidator();
  if (validator.isNull()) {
    validator = OdDbPlotSettingsValidatorImplPtr(
        new OdRxObjectImpl<OdDbPlotSettingsValidatorImpl>(), kOdRxObjAttach);
    validator->refreshLists(nullptr);
  }
  return validator.get();
}

void odDbPlotSettingsValidatorInitClasses() {
  OdDbPlotSettingsValidatorPE::rxInitClass();
  OdDbPlotSettingsValidatorImpl::rxInitClass();
}

void odDbPlotSettingsValidatorUninitClasses() {
  {
    std::lock_guard<std::mutex> guard(sharedValidatorLock());
    sharedValidator().release();
  }
  OdDbPlotSettingsValidatorImpl::rxUninitClass();
  OdDbPlotSettingsValidatorPE::rxUninitClass();
}

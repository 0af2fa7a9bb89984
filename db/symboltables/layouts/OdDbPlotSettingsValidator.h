// OdDbPlotSettingsValidatorImpl: the one place where page setups are changed coherently. It
// knows the plot devices, the media (paper sizes with their unprintable margins) of the current
// device and the plot style tables, refuses a change that does not fit them, stores the change
// and recomputes what follows from it (scale to fit, paper image origin, centred plot origin).
//
// Devices, media and style sheets come from an OdDbPlotSettingsValidatorPE attached to the
// validator's class. Without one the only device is "None", whose media are the built-in paper
// sizes (`odBuiltInPlotMedia`).
//
// Refusals are result codes (5 "Invalid input"), not exceptions; errors raised while opening
// objects still arrive as OdError. Every public operation holds the validator's lock.
#pragma once

#include <mutex>
#include <vector>
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbPlotSettings;

// One paper size of a device. Sizes and margins are in the record's units (0 inches,
// 1 millimetres, 2 pixels); a top margin of minus infinity means the margins are still to be
// asked of the validator's protocol extension.
struct PlotMediaRecord {
  OdString canonicalName;
  OdString displayName;
  double width = 0.0;
  double height = 0.0;
  double leftMargin;
  double topMargin;
  double rightMargin;
  double bottomMargin;
  int units = 1;
  PlotMediaRecord();
};

// The paper sizes of the device "None", in their fixed order.
const std::vector<PlotMediaRecord>& odBuiltInPlotMedia();

// One row of the standard scale table, indexed by the standard scale type of a page setup.
struct PlotStandardScale {
  double numerator;
  double denominator;
  double factor;
};
constexpr int kPlotStandardScaleCount = 35;
const PlotStandardScale& odPlotStandardScale(int index);
// The row whose factor is within 1e-5 of the given one, searched from the last row down
// (so 0.125 is row 34, not row 20); -1 when none is.
int odStandardScaleIndexOfFactor(double factor);

// What the validator asks of the plot configurations it does not know itself.
class OdDbPlotSettingsValidatorPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorPE);
  virtual void appendDeviceNames(std::vector<OdString>& names) = 0;
  // 0 when the media of the device were filled in.
  virtual OdResult fillMediaList(const OdString& deviceName,
                                 std::vector<PlotMediaRecord>& media) = 0;
  virtual OdString defaultMediaName(const OdString& deviceName) = 0;
  // Fills the four margins of one media record; an error is passed on to the caller.
  virtual OdResult fillMediaMargins(const OdString& deviceName, PlotMediaRecord& media) = 0;
  virtual void appendStyleSheetNames(std::vector<OdString>& names) = 0;
};
using OdDbPlotSettingsValidatorPEPtr = OdSmartPtr<OdDbPlotSettingsValidatorPE>;

class OdDbPlotSettingsValidatorImpl : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlotSettingsValidatorImpl);
  OdDbPlotSettingsValidatorImpl();

  OdResult selectDeviceAndMedia(OdDbPlotSettings* settings, const OdString& deviceName,
                                const OdString& mediaName);
  OdResult selectMedia(OdDbPlotSettings* settings, const OdString& mediaName);
  OdResult changePlotOrigin(OdDbPlotSettings* settings, double x, double y);
  OdResult changePaperUnits(OdDbPlotSettings* settings, OdInt16 units);
  OdResult changePlotRotation(OdDbPlotSettings* settings, OdInt16 rotation);
  OdResult changeCentered(OdDbPlotSettings* settings, bool centered);
  OdResult changePlotType(OdDbPlotSettings* settings, OdInt16 plotType);
  OdResult changePlotWindow(OdDbPlotSettings* settings, double x1, double y1, double x2, double y2);
  // Raises 122 "No Database" for settings outside a database.
  OdResult changePlotViewName(OdDbPlotSettings* settings, const OdString& viewName);
  OdResult changeUseStandardScale(OdDbPlotSettings* settings, bool useStandard);
  OdResult changeCustomScale(OdDbPlotSettings* settings, double numerator, double denominator);
  OdResult changeStyleSheet(OdDbPlotSettings* settings, const OdString& styleSheet);
  OdResult changeStandardScaleType(OdDbPlotSettings* settings, int index);
  OdResult changeStandardScaleByFactor(OdDbPlotSettings* settings, double factor);
  void appendDeviceNames(std::vector<OdString>& names);
  OdResult appendMediaNames(OdDbPlotSettings* settings, std::vector<OdString>& names);
  OdString mediaDisplayNameAt(OdDbPlotSettings* settings, int index);
  OdString mediaDisplayNameOf(OdDbPlotSettings* settings, const OdString& canonicalName);
  OdResult selectClosestMedia(OdDbPlotSettings* settings, double width, double height,
                              OdInt16 units, bool printableArea);
  void appendStyleSheetNames(std::vector<OdString>& names);
  // Device list "None" plus the extension's devices, media list and style sheets afresh; the
  // settings' device and media are selected again when settings are given.
  void refreshLists(OdDbPlotSettings* settings);
  OdResult changeZoomToPaperOnUpdate(OdDbPlotSettings* settings, bool zoom);
  OdResult resetToDefaults(OdDbPlotSettings* settings);
  // Scale to fit, paper image origin and centring from the stored page setup; run by the
  // operations above under their lock.
  OdResult recomputePlotGeometry(OdDbPlotSettings* settings);
  OdResult applyMediaName(OdDbPlotSettings* settings, const OdString& mediaName, bool remember);

  // The best media of the current device for a paper size; an empty name when no media of
  // those units exists. `turned` tells that the size matched the media turned a quarter.
  struct ClosestMedia {
    OdString canonicalName;
    double width = 0.0, height = 0.0;
    int units = 0;
    bool turned = false;
  };
  ClosestMedia findClosestMedia(double width, double height, OdInt16 units,
                                bool printableArea) const;

  static bool isQuarterTurn(OdInt16 rotation) { return rotation == 1 || rotation == 3; }

 private:
  OdDbPlotSettingsValidatorPEPtr extension() const;
  OdResult selectDevice(OdDbPlotSettings* settings, const OdString& deviceName);
  OdResult refreshMediaList(OdDbPlotSettings* settings);
  OdResult selectMediaByName(const OdString& name);
  OdResult setStandardScaleType(OdDbPlotSettings* settings, int index);

  std::recursive_mutex m_lock;
  std::vector<OdString> m_styleSheets;
  std::vector<OdString> m_devices;
  std::vector<PlotMediaRecord> m_media;
  int m_currentMedia = -1;
  int m_currentDevice = -1;
};
using OdDbPlotSettingsValidatorImplPtr = OdSmartPtr<OdDbPlotSettingsValidatorImpl>;

// The validator every caller of a process shares, made (with its lists refreshed) on first use.
OdDbPlotSettingsValidatorImpl* odDbPlotSettingsValidator();

void odDbPlotSettingsValidatorInitClasses();
void odDbPlotSettingsValidatorUninitClasses();

/*
 * Writes plot settings fields straight into the record behind an OdDbPlotSettings. The setters
 * share one path: each hands a small lambda to storeRaw, which tests the pointer, records the
 * object for undo and then runs the lambda on the implementation object. The attach function
 * registers the class and hangs one static instance on the OdDbPlotSettings class; the detach
 * function takes it off again before the class is unregistered.
 */
#include "db/symboltables/layouts/OdDbSetPlotSettingsPE.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSetPlotSettingsPE, OdRxObject)

namespace {

// Runs `store` on the settings' record once the change is recorded for undo.
template <class Store>
OdResult storeRaw(OdDbPlotSettings* settings, Store&& store) {
  if (!settings) return eNullPtr;
  // Must come before the store: undo has to capture the values as they were, and the object has to
  // be open for write.
  OdDbObject::assertWriteAndRecordUndo(settings);
  store(*OdDbPlotSettingsImpl::getImpl(settings), settings);
  return eOk;
}

// One instance can serve all plot settings objects because the setters keep nothing between calls.
// addX receives its address, so it has to outlive the attachment.
OdStaticRxObject<OdDbSetPlotSettingsPE> g_setPlotSettings;

}  // namespace

OdResult OdDbSetPlotSettingsPE::setPlotCfgName(OdDbPlotSettings* settings,
                                               const OdString& name) const {
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings* object) {
    // The drawing goes along with the name because a configuration file is entered among that
    // drawing's file dependencies; a plain field assignment would miss this.
    s.takePlotDeviceName(name, object->hostDatabase());
  });
}

OdResult OdDbSetPlotSettingsPE::setPlotLayoutFlags(OdDbPlotSettings* settings,
                                                   OdUInt16 flags) const {
  // Replaces the whole flag word: bits the caller leaves out are cleared, so changing one flag
  // means passing the others too.
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_flags = flags; });
}

OdResult OdDbSetPlotSettingsPE::setPlotPaperMargins(OdDbPlotSettings* settings, double left,
                                                    double bottom, double right, double top) const {
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) {
    s.m_leftMargin = left;
    s.m_bottomMargin = bottom;
    s.m_rightMargin = right;
    s.m_topMargin = top;
  });
}

OdResult OdDbSetPlotSettingsPE::setPlotPaperSize(OdDbPlotSettings* settings, double width,
                                                 double height) const {
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) {
    s.m_paperWidth = width;
    s.m_paperHeight = height;
  });
}

OdResult OdDbSetPlotSettingsPE::setCanonicalMediaName(OdDbPlotSettings* settings,
                                                      const OdString& name) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_mediaName = name; });
}

OdResult OdDbSetPlotSettingsPE::setPlotOrigin(OdDbPlotSettings* settings,
                                              const OdGePoint2d& origin) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_plotOrigin = origin; });
}

OdResult OdDbSetPlotSettingsPE::setPlotPaperUnits(OdDbPlotSettings* settings, OdInt16 units) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_plotPaperUnits = units; });
}

OdResult OdDbSetPlotSettingsPE::setPlotRotation(OdDbPlotSettings* settings,
                                                OdInt16 rotation) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_plotRotation = rotation; });
}

OdResult OdDbSetPlotSettingsPE::setPlotType(OdDbPlotSettings* settings, OdInt16 type) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_plotType = type; });
}

OdResult OdDbSetPlotSettingsPE::setPlotWindowArea(OdDbPlotSettings* settings, double xMin,
                                                  double yMin, double xMax, double yMax) const {
  // The corners are not sorted: xMin 10 and xMax 5 leave a lower left x of 10 and an upper right x
  // of 5.
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) {
    s.m_plotWindowLowerLeft = OdGePoint2d(xMin, yMin);
    s.m_plotWindowUpperRight = OdGePoint2d(xMax, yMax);
  });
}

OdResult OdDbSetPlotSettingsPE::setPlotViewId(OdDbPlotSettings* settings,
                                              const OdDbObjectId& viewId) const {
  return storeRaw(settings,
                  [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_plotViewId = viewId; });
}

OdResult OdDbSetPlotSettingsPE::setCustomPrintScale(OdDbPlotSettings* settings, double numerator,
                                                    double denominator) const {
  // Kept as two numbers rather than a quotient, so 1 and 50 can be read back as such. The standard
  // scale fields stay as they were.
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) {
    s.m_customScaleNumerator = numerator;
    s.m_customScaleDenominator = denominator;
  });
}

OdResult OdDbSetPlotSettingsPE::setCurrentStyleSheet(OdDbPlotSettings* settings,
                                                     const OdString& name) const {
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings* object) {
    s.takeStyleSheet(name, object->hostDatabase());
  });
}

OdResult OdDbSetPlotSettingsPE::setStdScaleType(OdDbPlotSettings* settings, OdInt16 type) const {
  // Stores the type alone; the factor has its own setter, so copying a standard scale takes both
  // calls.
  return storeRaw(
      settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) { s.m_standardScaleType = type; });
}

OdResult OdDbSetPlotSettingsPE::setStdScale(OdDbPlotSettings* settings, double scale) const {
  return storeRaw(settings, [&](OdDbPlotSettingsImpl& s, OdDbPlotSettings*) {
    s.m_standardScaleFactor = scale;
  });
}

void odDbAttachSetPlotSettingsPE() {
  // The class descriptor is the key under which addX files the instance, so it must exist first.
  // The test keeps a second call from registering the class twice.
  if (!OdDbSetPlotSettingsPE::desc()) OdDbSetPlotSettingsPE::rxInitClass();
  OdDbPlotSettings::desc()->addX(OdDbSetPlotSettingsPE::desc(), &g_setPlotSettings);
}

void odDbDetachSetPlotSettingsPE() {
  if (!OdDbSetPlotSettingsPE::desc()) return;
  // The instance comes off while its key descriptor still exists; the plot settings class itself
  // may already be gone, hence the test.
  if (OdDbPlotSettings::desc()) OdDbPlotSettings::desc()->delX(OdDbSetPlotSettingsPE::desc());
  OdDbSetPlotSettingsPE::rxUninitClass();
}

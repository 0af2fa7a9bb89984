#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPlotSettings, OdDbObject, OdDbPlotSettingsImpl, u"AcDbPlotSettings")

OdDbPlotSettingsImpl* odDbPlotSettingsForWrite(OdDbPlotSettings* settings) {
  settings->assertWriteEnabled();
  return OdDbPlotSettingsImpl::getImpl(settings);
}

// ---- file dependencies ----

void OdDbPlotSettingsImpl::takePlotDeviceName(const OdString& name, OdDbDatabase* database) {
  m_plotDeviceName = name;
  const bool configurationFile = name.getLength() > 4 && name.right(4) == OdString(u".pc3");
  m_plotConfigDependency.changeFileName(configurationFile ? name : OdString(), database, true);
}

void OdDbPlotSettingsImpl::takeStyleSheet(const OdString& name, OdDbDatabase* database) {
  m_currentStyleSheet = name;
  m_plotStyleDependency.changeFileName(name, database, true);
  if (name.isEmpty()) m_plotStyleDependency.init(u"Acad:PlotStyle");
}

void OdDbPlotSettings::closeHook() {
  OdDbObject::closeHook();
  if (isMarkedErased()) return;
  OdDbPlotSettingsImpl* s = OdDbPlotSettingsImpl::getImpl(this);
  s->m_plotConfigDependency.registerEntry(s->database());
  s->m_plotStyleDependency.registerEntry(s->database());
}

OdResult OdDbPlotSettings::eraseHook(bool erasing) {
  const OdResult refused = OdDbObject::eraseHook(erasing);
  if (refused != eOk) return refused;
  OdDbPlotSettingsImpl* s = OdDbPlotSettingsImpl::getImpl(this);
  s->m_plotConfigDependency.unregisterEntry(erasing, s->database());
  s->m_plotStyleDependency.unregisterEntry(erasing, s->database());
  return eOk;
}

OdString OdDbPlotSettings::getPlotSettingsName() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotSettingsName;
}

void OdDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right,
                                           double& top) const {
  assertReadEnabled();
  const OdDbPlotSettingsImpl* impl = OdDbPlotSettingsImpl::getImpl(this);
  left = impl->m_leftMargin;
  bottom = impl->m_bottomMargin;
  right = impl->m_rightMargin;
  top = impl->m_topMargin;
}

double OdDbPlotSettings::leftMargin() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_leftMargin;
}

double OdDbPlotSettings::bottomMargin() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_bottomMargin;
}

double OdDbPlotSettings::rightMargin() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_rightMargin;
}

double OdDbPlotSettings::topMargin() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_topMargin;
}

void OdDbPlotSettings::paperSizeValues(double& width, double& height) const {
  assertReadEnabled();
  width = OdDbPlotSettingsImpl::getImpl(this)->m_paperWidth;
  height = OdDbPlotSettingsImpl::getImpl(this)->m_paperHeight;
}

OdString OdDbPlotSettings::getCanonicalMediaName() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_mediaName;
}

OdString OdDbPlotSettings::getPlotCfgName() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotDeviceName;
}

OdString OdDbPlotSettings::plotDeviceNameForDisplay() const {
  assertReadEnabled();
  const OdString& name = OdDbPlotSettingsImpl::getImpl(this)->m_plotDeviceName;
  return name.iCompare(u"none_device") == 0 ? OdString(u"None") : name;
}

void OdDbPlotSettings::getPlotOrigin(double& x, double& y) const {
  assertReadEnabled();
  x = OdDbPlotSettingsImpl::getImpl(this)->m_plotOrigin.x;
  y = OdDbPlotSettingsImpl::getImpl(this)->m_plotOrigin.y;
}

OdInt16 OdDbPlotSettings::plotPaperUnits() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotPaperUnits;
}

OdInt16 OdDbPlotSettings::plotRotation() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotRotation;
}

OdInt16 OdDbPlotSettings::plotType() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotType;
}

OdInt16 OdDbPlotSettings::stdScaleType() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_standardScaleType;
}

OdInt16 OdDbPlotSettings::shadePlot() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotMode;
}

OdInt16 OdDbPlotSettings::shadePlotResLevel() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotResolutionLevel;
}

OdInt16 OdDbPlotSettings::shadePlotCustomDPI() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotCustomDpi;
}

void OdDbPlotSettings::getPlotWindowArea(double& xMin, double& yMin, double& xMax,
                                         double& yMax) const {
  assertReadEnabled();
  const OdDbPlotSettingsImpl* impl = OdDbPlotSettingsImpl::getImpl(this);
  xMin = impl->m_plotWindowLowerLeft.x;
  yMin = impl->m_plotWindowLowerLeft.y;
  xMax = impl->m_plotWindowUpperRight.x;
  yMax = impl->m_plotWindowUpperRight.y;
}

void OdDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const {
  assertReadEnabled();
  numerator = OdDbPlotSettingsImpl::getImpl(this)->m_customScaleNumerator;
  denominator = OdDbPlotSettingsImpl::getImpl(this)->m_customScaleDenominator;
}

double OdDbPlotSettings::getStdScale() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_standardScaleFactor;
}

OdString OdDbPlotSettings::getCurrentStyleSheet() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_currentStyleSheet;
}

void OdDbPlotSettings::getPaperImageOrigin(double& x, double& y) const {
  assertReadEnabled();
  x = OdDbPlotSettingsImpl::getImpl(this)->m_paperImageOrigin.x;
  y = OdDbPlotSettingsImpl::getImpl(this)->m_paperImageOrigin.y;
}

OdDbObjectId OdDbPlotSettings::shadePlotId() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotId;
}

OdDbObjectId OdDbPlotSettings::plotViewId() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_plotViewId;
}

OdString OdDbPlotSettings::plotViewName() const {
  assertReadEnabled();
  OdDbObjectPtr view;
  const OdDbObjectId id = OdDbPlotSettingsImpl::getImpl(this)->m_plotViewId;
  if (id.isNull() || id.tryOpenReferenced(view, OdDb::kForRead, false) != eOk) return OdString();
  const OdDbNamedRecord* named = odDbNamedRecord(view.get());
  return named ? named->recordName() : OdString();
}

OdUInt16 OdDbPlotSettings::plotLayoutFlags() const {
  assertReadEnabled();
  return OdDbPlotSettingsImpl::getImpl(this)->m_flags;
}

#define KX_PLOT_FLAG_GETTER(name, bit)                        \
  bool OdDbPlotSettings::name() const {                       \
    assertReadEnabled();                                      \
    return OdDbPlotSettingsImpl::getImpl(this)->hasFlag(bit); \
  }
KX_PLOT_FLAG_GETTER(showPlotStyles, OdDbPlotSettingsImpl::kShowPlotStyles)
KX_PLOT_FLAG_GETTER(plotCentered, OdDbPlotSettingsImpl::kPlotCentered)
KX_PLOT_FLAG_GETTER(plotHidden, OdDbPlotSettingsImpl::kPlotHidden)
KX_PLOT_FLAG_GETTER(hasStandardScaleFlag, OdDbPlotSettingsImpl::kUseStandardScale)
KX_PLOT_FLAG_GETTER(plotPlotStyles, OdDbPlotSettingsImpl::kPlotPlotStyles)
KX_PLOT_FLAG_GETTER(scaleLineweights, OdDbPlotSettingsImpl::kScaleLineweights)
KX_PLOT_FLAG_GETTER(printLineweights, OdDbPlotSettingsImpl::kPrintLineweights)
KX_PLOT_FLAG_GETTER(drawViewportsFirst, OdDbPlotSettingsImpl::kDrawViewportsFirst)
KX_PLOT_FLAG_GETTER(modelType, OdDbPlotSettingsImpl::kModelType)
#undef KX_PLOT_FLAG_GETTER

void OdDbPlotSettings::setPlotHidden(bool on) {
  assertWriteEnabled();
  OdDbPlotSettingsImpl::getImpl(this)->setFlag(OdDbPlotSettingsImpl::kPlotHidden, on);
}

void OdDbPlotSettings::setModelType(bool on) {
  assertWriteEnabled();
  OdDbPlotSettingsImpl::getImpl(this)->setFlag(OdDbPlotSettingsImpl::kModelType, on);
}

OdResult OdDbPlotSettings::setShadePlotMode(OdInt16 mode) {
  if (mode == kVisualStyle || mode == kRenderPreset) return eInvalidInput;
  assertWriteEnabled();
  OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotMode = mode;
  OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotId = OdDbObjectId();
  return eOk;
}

OdResult OdDbPlotSettings::setShadePlotModeAndId(OdInt16 mode, const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotMode = mode;
  OdDbPlotSettingsImpl::getImpl(this)->m_shadePlotId =
      (mode == kVisualStyle || mode == kRenderPreset) ? id : OdDbObjectId();
  return eOk;
}

void OdDbPlotSettings::setPlotViewByName(OdDbDatabase* database, const OdString& name) {
  OdDbObjectId viewId;
  if (database) {
    OdDbObjectPtr table = database->idOfViewTable().openReferencedOrThrow(OdDb::kForRead);
    if (const OdDbRecordTable* views = odDbRecordTable(table.get())) viewId = views->recordId(name);
  }
  assertWriteEnabled();
  OdDbPlotSettingsImpl::getImpl(this)->m_plotViewId = viewId;
}

// ---- plot transparency -------------------------------------------------------------------------

namespace {
const OdString kPlotTransparencyApp(u"PLOTTRANSPARENCY");
}

bool OdDbPlotSettings::plotTransparency() const {
  assertReadEnabled();
  const OdResBufPtr chain = xdataForApplication(kPlotTransparencyApp);
  const OdResBuf* item = chain.isNull() ? nullptr : chain->next();
  return item && item->restype() == 1071 && item->getInt32() == 1;
}

void OdDbPlotSettings::setPlotTransparency(bool on) {
  if (plotTransparency() == on) return;
  assertWriteEnabled();
  if (OdDbDatabase* db = hostDatabase()) db->addRegisteredApplication(kPlotTransparencyApp);
  OdResBufPtr chain = OdResBuf::newRb(1001, kPlotTransparencyApp);
  chain->setNext(OdResBuf::newRb(1071, OdInt64(on ? 1 : 0)).get());
  setXData(chain.get());
}

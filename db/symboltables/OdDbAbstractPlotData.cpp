/*
 * Lets plotting code read and set scale, style sheet, shade plot, hidden-line and transparency
 * settings through one interface, whether the object is a viewport or a page setup. Two stateless
 * adapters do this: each call casts the object it is given, throws if the class is wrong, and
 * forwards to it. Viewports number their standard scales differently, so their adapter converts
 * through the two functions at the top, and it reaches transparency through the layout that owns
 * the viewport. The adapters can be found only between the attach and detach calls at the end.
 */
#include "db/symboltables/OdDbAbstractPlotData.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractPlotDataForDbViewport, OdDbAbstractPlotData)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractPlotDataForDbPlotSettings, OdDbAbstractPlotData)

namespace {

// Never returns null, so callers use the result at once. A null object throws like one of the
// wrong class, with a null class as the actual one.
template <class T, class O>
T* as(O* object) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, T::desc());
  return typed;
}

}  // namespace

// ---- scale numbering ---------------------------------------------------------------------------

OdInt16 odDbPlotScaleTypeOfViewportScale(int index) {
  // Two runs are shifted as blocks: indexes 3 to 18 become types 17 to 32 (3 gives 17), and 19 to
  // 30 become 1 to 12 (19 gives 1). Indexes 31 to 34 fit neither run and are matched one by one.
  if (index == 0) return 0;
  if (index >= 3 && index <= 18) return OdInt16(index + 14);
  if (index >= 19 && index <= 30) return OdInt16(index - 18);
  switch (index) {
    case 31:
      return 34;
    case 32:
      return 13;
    case 33:
      return 14;
    case 34:
      return 15;
    default:
      // Index 1 does not survive a round trip: it gives 16, and 16 goes back to 2. Type 16 alone
      // therefore does not tell a custom scale from 1:1; isStandardScale does.
      return 16;  // 1:1 and custom
  }
}

// Inverse of odDbPlotScaleTypeOfViewportScale for index 0 and indexes 2 to 34: type 17 gives 3,
// type 12 gives 30, type 34 gives 31. A change to one table needs the matching change in the
// other.
int odDbViewportScaleOfPlotScaleType(OdInt16 type) {
  if (type == 0) return 0;
  if (type >= 1 && type <= 12) return type + 18;
  if (type >= 17 && type <= 32) return type - 14;
  switch (type) {
    case 13:
      return 32;
    case 14:
      return 33;
    case 15:
      return 34;
    case 34:
      return 31;
    default:
      return 2;  // 1:1 (and 1000:1, which the caller scales first)
  }
}

// ---- viewports ---------------------------------------------------------------------------------

bool OdDbAbstractPlotDataForDbViewport::isStandardScale(const OdRxObject* object) const {
  // Only index 1 means a custom scale, so index 0 counts as standard too.
  return as<const OdDbViewport>(object)->standardScaleIndex() != 1;
}

double OdDbAbstractPlotDataForDbViewport::customScale(const OdRxObject* object) const {
  return as<const OdDbViewport>(object)->customScale();
}

void OdDbAbstractPlotDataForDbViewport::setCustomScale(OdRxObject* object, double scale) const {
  as<OdDbViewport>(object)->setCustomScale(scale);
}

OdInt16 OdDbAbstractPlotDataForDbViewport::standardScaleType(const OdRxObject* object) const {
  return odDbPlotScaleTypeOfViewportScale(as<const OdDbViewport>(object)->standardScaleIndex());
}

void OdDbAbstractPlotDataForDbViewport::setStandardScaleType(OdRxObject* object,
                                                             OdInt16 type) const {
  OdDbViewport* viewport = as<OdDbViewport>(object);
  if (type == 33) viewport->setCustomScale(0.001);
  viewport->setStandardScale(odDbViewportScaleOfPlotScaleType(type));
}

OdString OdDbAbstractPlotDataForDbViewport::plotStyleSheet(const OdRxObject* object) const {
  return as<const OdDbViewport>(object)->plotStyleSheet();
}

void OdDbAbstractPlotDataForDbViewport::setPlotStyleSheet(OdRxObject* object,
                                                          const OdString& name) const {
  as<OdDbViewport>(object)->setPlotStyleSheet(name);
}

OdInt16 OdDbAbstractPlotDataForDbViewport::shadePlotMode(const OdRxObject* object) const {
  return as<const OdDbViewport>(object)->shadePlot();
}

void OdDbAbstractPlotDataForDbViewport::setShadePlotModeAndId(OdRxObject* object, OdInt16 mode,
                                                              const OdDbObjectId& id) const {
  as<OdDbViewport>(object)->setShadePlot(mode, id);
}

void OdDbAbstractPlotDataForDbViewport::setShadePlotMode(OdRxObject* object, OdInt16 mode) const {
  as<OdDbViewport>(object)->setShadePlot(mode);
}

OdDbObjectId OdDbAbstractPlotDataForDbViewport::shadePlotId(const OdRxObject* object) const {
  return as<const OdDbViewport>(object)->shadePlotId();
}

bool OdDbAbstractPlotDataForDbViewport::plotHidden(const OdRxObject* object) const {
  return (as<const OdDbViewport>(object)->statusFlags() & OdDbViewportImpl::kHiddenPlot) != 0;
}

void OdDbAbstractPlotDataForDbViewport::setPlotHidden(OdRxObject* object, bool on) const {
  OdDbViewport* viewport = as<OdDbViewport>(object);
  // The status word is changed in place below, not through a setter of the viewport, so write
  // access has to be checked here first.
  viewport->assertWriteEnabled();
  OdUInt32& status = OdDbViewportImpl::of(viewport)->m_status;
  // Only the hidden-plot bit changes; the other status bits keep their values.
  status =
      on ? (status | OdDbViewportImpl::kHiddenPlot) : (status & ~OdDbViewportImpl::kHiddenPlot);
}

bool OdDbAbstractPlotDataForDbViewport::plotTransparency(const OdRxObject* object) const {
  // The setting is read from the layout of the block that owns the viewport. Without such a layout
  // the answer is false.
  const OdDbObjectId layoutId = as<const OdDbViewport>(object)->layoutIdOfOwner();
  const OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead).get());
  return !layout.isNull() && layout->plotTransparency();
}

void OdDbAbstractPlotDataForDbViewport::setPlotTransparency(OdRxObject* object, bool on) const {
  // The layout is opened for write and changed, not the viewport, so the new value holds for every
  // viewport that resolves to the same layout. Without a layout nothing is set.
  const OdDbObjectId layoutId = as<OdDbViewport>(object)->layoutIdOfOwner();
  const OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite).get());
  if (!layout.isNull()) layout->setPlotTransparency(on);
}

// ---- page setups -------------------------------------------------------------------------------

bool OdDbAbstractPlotDataForDbPlotSettings::isStandardScale(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->hasStandardScaleFlag();
}

double OdDbAbstractPlotDataForDbPlotSettings::customScale(const OdRxObject* object) const {
  double numerator = 1.0, denominator = 1.0;
  as<const OdDbPlotSettings>(object)->getCustomPrintScale(numerator, denominator);
  // The scale is kept as a pair, so 1 and 50 give 0.02.
  return numerator / denominator;
}

OdInt16 OdDbAbstractPlotDataForDbPlotSettings::standardScaleType(const OdRxObject* object) const {
  // No conversion is needed: page setups already hold the numbering that the viewport adapter
  // converts to.
  return as<const OdDbPlotSettings>(object)->stdScaleType();
}

OdString OdDbAbstractPlotDataForDbPlotSettings::plotStyleSheet(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->getCurrentStyleSheet();
}

OdInt16 OdDbAbstractPlotDataForDbPlotSettings::shadePlotMode(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->shadePlot();
}

void OdDbAbstractPlotDataForDbPlotSettings::setShadePlotModeAndId(OdRxObject* object, OdInt16 mode,
                                                                  const OdDbObjectId& id) const {
  const OdResult result = as<OdDbPlotSettings>(object)->setShadePlotModeAndId(mode, id);
  // The interface method returns nothing, so a refused mode or id reaches the caller as an
  // exception. setShadePlotMode does the same.
  if (result != eOk) throw OdError(result);
}

void OdDbAbstractPlotDataForDbPlotSettings::setShadePlotMode(OdRxObject* object,
                                                             OdInt16 mode) const {
  const OdResult result = as<OdDbPlotSettings>(object)->setShadePlotMode(mode);
  if (result != eOk) throw OdError(result);
}

OdDbObjectId OdDbAbstractPlotDataForDbPlotSettings::shadePlotId(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->shadePlotId();
}

bool OdDbAbstractPlotDataForDbPlotSettings::plotHidden(const OdRxObject* object) const {
  const OdDbPlotSettings* settings = as<const OdDbPlotSettings>(object);
  // A page setup of model type answers false whatever its flag holds. setPlotHidden forwards
  // without this test, so a value set there may not be the one read back here.
  return !settings->modelType() && settings->plotHidden();
}

void OdDbAbstractPlotDataForDbPlotSettings::setPlotHidden(OdRxObject* object, bool on) const {
  as<OdDbPlotSettings>(object)->setPlotHidden(on);
}

bool OdDbAbstractPlotDataForDbPlotSettings::plotTransparency(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->plotTransparency();
}

void OdDbAbstractPlotDataForDbPlotSettings::setPlotTransparency(OdRxObject* object, bool on) const {
  as<OdDbPlotSettings>(object)->setPlotTransparency(on);
}

bool OdDbAbstractPlotDataForDbPlotSettings::isModelType(const OdRxObject* object) const {
  return as<const OdDbPlotSettings>(object)->modelType();
}

void OdDbAbstractPlotDataForDbPlotSettings::setModelType(OdRxObject* object, bool on) const {
  as<OdDbPlotSettings>(object)->setModelType(on);
}

// ---- attachment --------------------------------------------------------------------------------

namespace {
OdStaticRxObject<OdDbAbstractPlotDataForDbViewport> g_viewportPlotData;
OdStaticRxObject<OdDbAbstractPlotDataForDbPlotSettings> g_settingsPlotData;
}  // namespace

void odDbAttachAbstractPlotData() {
  // The base class is registered first because the two adapters name it as their parent, and its
  // description must exist before it serves as the key for addX.
  OdDbAbstractPlotData::rxInitClass();
  OdDbAbstractPlotDataForDbViewport::rxInitClass();
  OdDbAbstractPlotDataForDbPlotSettings::rxInitClass();
  // Both adapters are stored under the base class's description, so a caller asks for that one
  // class and gets the adapter that fits the object. The viewport and page setup classes must be
  // registered by now.
  OdDbViewport::desc()->addX(OdDbAbstractPlotData::desc(), &g_viewportPlotData);
  OdDbPlotSettings::desc()->addX(OdDbAbstractPlotData::desc(), &g_settingsPlotData);
}

void odDbDetachAbstractPlotData() {
  // The extensions go first, while the description used as their key still exists. The tests cover
  // a host class that has already been unregistered.
  if (OdDbPlotSettings::desc()) OdDbPlotSettings::desc()->delX(OdDbAbstractPlotData::desc());
  if (OdDbViewport::desc()) OdDbViewport::desc()->delX(OdDbAbstractPlotData::desc());
  // The adapters are unregistered before their parent, the reverse of the order in
  // odDbAttachAbstractPlotData.
  OdDbAbstractPlotDataForDbPlotSettings::rxUninitClass();
  OdDbAbstractPlotDataForDbViewport::rxUninitClass();
  OdDbAbstractPlotData::rxUninitClass();
}

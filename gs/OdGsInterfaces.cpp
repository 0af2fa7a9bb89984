// Run-time class members of the graphics system's interfaces.
#include "gs/OdGsDevice.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsView.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsModel, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsView, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsDevice, OdRxObject)

void odgsRegisterInterfaceClasses() {
  OdGsModel::rxInitClass();
  OdGsView::rxInitClass();
  OdGsDevice::rxInitClass();
}

void odgsUnregisterInterfaceClasses() {
  OdGsDevice::rxUninitClass();
  OdGsView::rxUninitClass();
  OdGsModel::rxUninitClass();
}

#include "gs/OdDbBaseDatabasePE.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseDatabasePE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseLayerPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseBlockRefPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseLayoutPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseMaterialPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPE, OdRxObject)

namespace {
template <class T>
void initIfMissing() {
  if (!T::desc()) T::rxInitClass();
}
template <class T>
void uninitIfPresent() {
  if (T::desc()) T::rxUninitClass();
}
}  // namespace

void odgsRegisterDatabasePEClasses() {
  initIfMissing<OdDbBaseDatabasePE>();
  initIfMissing<OdDbBaseLayerPE>();
  initIfMissing<OdDbBaseBlockRefPE>();
  initIfMissing<OdDbBaseLayoutPE>();
  initIfMissing<OdDbBaseMaterialPE>();
  initIfMissing<OdAbstractViewPE>();
}

void odgsUnregisterDatabasePEClasses() {
  uninitIfPresent<OdAbstractViewPE>();
  uninitIfPresent<OdDbBaseMaterialPE>();
  uninitIfPresent<OdDbBaseLayoutPE>();
  uninitIfPresent<OdDbBaseBlockRefPE>();
  uninitIfPresent<OdDbBaseLayerPE>();
  uninitIfPresent<OdDbBaseDatabasePE>();
}

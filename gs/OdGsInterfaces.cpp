// Run-time class members of the graphics system's interfaces.
#include "gs/OdGiContextualColors.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsView.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiSpatialIndex.h"

// Gives the interface classes their run-time class members and registers them with the run-time
// class system in two independent groups: the graphics system's own classes and the protocol
// extensions through which it reaches a database. Each group has a register function and an
// unregister function that mirrors its order. These classes are defined without a constructor, so
// the run-time system cannot create them by class; concrete classes have to be derived.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsModel, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsView, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsDevice, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsLayoutHelper, OdGsDevice)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsModelLayoutHelper, OdGsLayoutHelper)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGsPaperLayoutHelper, OdGsLayoutHelper)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiContextualColors, OdRxObject)

#include "gs/OdAbstractViewPeForGsView.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseDatabasePE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseLayerPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseBlockRefPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseLayoutPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseMaterialPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseBlockPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseVisualStylePE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseSortEntsPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseLongTransactionPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseHatchPE, OdRxObject)

namespace {
// Tests the descriptor first, so a class already registered, by an earlier call or by another
// module, is left as it is and not registered twice.
template <class T>
void initIfMissing() {
  if (!T::desc()) T::rxInitClass();
}
// The counterpart skips classes without a descriptor, so unregistering after a partial
// registration passes over the gaps.
template <class T>
void uninitIfPresent() {
  if (T::desc()) T::rxUninitClass();
}
}  // namespace

// Parents come before children, because a class is registered under its parent's descriptor:
// OdGsDevice, then OdGsLayoutHelper, then the model and paper helpers. A new class belongs after
// its base.
void odgsRegisterInterfaceClasses() {
  initIfMissing<OdGsModel>();
  initIfMissing<OdGsView>();
  initIfMissing<OdGsDevice>();
  initIfMissing<OdGsLayoutHelper>();
  initIfMissing<OdGsModelLayoutHelper>();
  initIfMissing<OdGsPaperLayoutHelper>();
  initIfMissing<OdGiContextualColors>();
  initIfMissing<OdGiContextualColorsImpl>();
  initIfMissing<OdGiContextualColorsRedir>();
  initIfMissing<OdGsViewImpl>();
  initIfMissing<OdGsBaseVectorizeDevice>();
  initIfMissing<OdGsBaseModelLocalIds>();
  initIfMissing<OdGsModule>();
  initIfMissing<OdSiSpatialIndex>();
}

// Exact reverse of the registration, so that no class loses its parent while it is still
// registered. A class added above needs its line here in the mirrored place.
void odgsUnregisterInterfaceClasses() {
  uninitIfPresent<OdSiSpatialIndex>();
  uninitIfPresent<OdGsModule>();
  uninitIfPresent<OdGsBaseModelLocalIds>();
  uninitIfPresent<OdGsBaseVectorizeDevice>();
  uninitIfPresent<OdGsViewImpl>();
  uninitIfPresent<OdGiContextualColorsRedir>();
  uninitIfPresent<OdGiContextualColorsImpl>();
  uninitIfPresent<OdGiContextualColors>();
  uninitIfPresent<OdGsPaperLayoutHelper>();
  uninitIfPresent<OdGsModelLayoutHelper>();
  uninitIfPresent<OdGsLayoutHelper>();
  uninitIfPresent<OdGsDevice>();
  uninitIfPresent<OdGsView>();
  uninitIfPresent<OdGsModel>();
}

// The classes defined above derive straight from OdRxObject, so their order among themselves is
// free; OdAbstractViewPE still goes ahead of OdAbstractViewPeForGsView.
void odgsRegisterDatabasePEClasses() {
  initIfMissing<OdDbBaseDatabasePE>();
  initIfMissing<OdDbBaseLayerPE>();
  initIfMissing<OdDbBaseBlockRefPE>();
  initIfMissing<OdDbBaseLayoutPE>();
  initIfMissing<OdDbBaseMaterialPE>();
  initIfMissing<OdAbstractViewPE>();
  initIfMissing<OdAbstractViewPeForGsView>();
  initIfMissing<OdDbBaseBlockPE>();
  initIfMissing<OdDbBaseVisualStylePE>();
  initIfMissing<OdDbBaseSortEntsPE>();
  initIfMissing<OdDbBaseLongTransactionPE>();
  initIfMissing<OdDbBaseHatchPE>();
}

// Mirrors the registration in reverse, and leaves the graphics classes of the other group
// untouched.
void odgsUnregisterDatabasePEClasses() {
  uninitIfPresent<OdDbBaseHatchPE>();
  uninitIfPresent<OdDbBaseLongTransactionPE>();
  uninitIfPresent<OdDbBaseSortEntsPE>();
  uninitIfPresent<OdDbBaseVisualStylePE>();
  uninitIfPresent<OdDbBaseBlockPE>();
  uninitIfPresent<OdAbstractViewPeForGsView>();
  uninitIfPresent<OdAbstractViewPE>();
  uninitIfPresent<OdDbBaseMaterialPE>();
  uninitIfPresent<OdDbBaseLayoutPE>();
  uninitIfPresent<OdDbBaseBlockRefPE>();
  uninitIfPresent<OdDbBaseLayerPE>();
  uninitIfPresent<OdDbBaseDatabasePE>();
}

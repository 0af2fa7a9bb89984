/*
 * Defines one constant table that pairs module names with entry functions and ends in a closing
 * row. Names whose module is not built share a single entry that returns null, so they stay in the
 * table beside the built ones. A check at compile time ties the number of rows to the constant in
 * the header.
 */
#include "app/StaticModules.h"
#include "app/OleItemHandlerModule.h"
#include "app/UnderlayContentModules.h"
#include "db/entities/sections/OdIdViewObjModule.h"
#include "devices/WinGDIModule.h"
#include "devices/WinGDIModuleImage.h"
#include "dimrecompute/OdDimRecomputeModule.h"
#include "dwfimport/OdDwfImport.h"
#include "gi/raster/OdGiRasterProcessorModule.h"
#include "gi/plot/OdPsPlotStyleServicesImpl.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "modeler/entities/surfaces/AutoSurfServicesModule.h"
#include "modeler/entities/ModelerModule.h"

namespace {

// The entry of a module whose code is not in this build yet: it makes no module, so the
// loader answers null (or raises "load failed" when asked to be loud) instead of crashing.
OdRxModule* moduleNotBuilt(const OdString& /*moduleName*/) { return nullptr; }

}  // namespace

// The extern declaration in the header gives this const array external linkage; without it the
// table would be visible in this source alone. To supply a module that has been only a name so
// far, replace its moduleNotBuilt row, which leaves the count as it is.
const OdStaticModuleEntry kestrixStaticModules[] = {
    ODRX_STATIC_MODULE_ENTRY("AutoSurfServices", AutoSurfServicesModule),
    {u"TD_RasterExport", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("OdOleItemHandler", OdOleItemHandlerModule),
    ODRX_STATIC_MODULE_ENTRY("WinGDI.txv", WinGDIModule),
    {u"WinBitmap.txv", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("RxRasterServices", ExRasterModule),
    KX_MODELER_GEOMETRY_MODULE_ENTRY(),
    {u"GripPoints", &moduleNotBuilt},
    {u"PlotSettingsValidator", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("TD_Dwf7Import", TD_DWF_IMPORT::Dwf7ImportModule),
    ODRX_STATIC_MODULE_ENTRY("PlotStyleServices", OdPsPlotStyleServicesImpl),
    {u"TD_DynBlocks", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("RasterProcessor", OdGiRasterProcessorModule),
    {u"ExDynamicBlocks", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("RecomputeDimBlock", OdRecomputeDimBlockModule),
    {u"OdCurveFunctions", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("TD_Ave", OdAveModuleImpl),
    {u"ExFieldEvaluator", &moduleNotBuilt},
    ODRX_STATIC_MODULE_ENTRY("AcIdViewObj", TD_IdViewObjModule),
    ODRX_STATIC_MODULE_ENTRY("WinGDIIMG", WinGDIModuleImage),
    ODRX_STATIC_MODULE_ENTRY("PdfModuleVI.tx", PdfUnderlayModule),
    ODRX_STATIC_MODULE_ENTRY("TD_DwfUnderlay", DwfUnderlayModule),
    ODRX_STATIC_MODULE_ENTRY("TD_DgnUnderlay", DgnUnderlayModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

// The header declares the array without a bound, so its size is known only here and other sources
// depend on kStaticModuleCount. Now 23 + 1 = 24 rows; a row added or removed without changing the
// constant stops the build. Only the number is compared, so the closing row must be kept last by
// hand.
static_assert(sizeof(kestrixStaticModules) / sizeof(kestrixStaticModules[0]) ==
              kStaticModuleCount + 1);

#include "db/symboltables/OdDbTablesModule.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/OdDbAbstractPlotData.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecordLoad.h"
#include "db/symboltables/blocks/OdDbSortentsTable.h"
#include "db/symboltables/blocks/OdDbXrefGraph.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbLayoutPaperPE.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include "db/symboltables/layouts/OdDbSetPlotSettingsPE.h"
#include "db/symboltables/styles/OdDbDimStyleTable.h"
#include "db/symboltables/styles/OdDbLayerStates.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "db/symboltables/styles/OdDbRegAppTable.h"
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/symboltables/styles/OdDbTableCellStyleMap.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/symboltables/styles/OdDbTextStyleTable.h"
#include "db/symboltables/viewports/OdDbAbstractViewTable.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "db/symboltables/viewports/OdDbUCSTable.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportExplodePE.h"
#include "db/symboltables/viewports/OdDbViewportLinkedObjectsPE.h"
#include "db/symboltables/viewports/OdDbViewportSettingsData.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportZoomPE.h"

namespace {
const OdDbExtraClassRow kExtraClasses[] = {
    {u"AcDbDictionaryWithDefault", u"AcDbDictionary", u"ACDBDICTIONARYWDFLT", u"ObjectDBX Classes",
     22, 42, 0, 384},
    {u"AcDbTableStyle", u"AcDbObject", u"TABLESTYLE", u"ObjectDBX Classes", 25, 0, 4095, 384},
    {u"AcDbMLeaderStyle", u"AcDbObject", u"MLEADERSTYLE", u"ACDB_MLEADERSTYLE_CLASS", 27, 25, 4095,
     384},
};
}  // namespace

void odDbTablesInitClasses() {
  OdDbSymbolTable::rxInitClass();
  OdDbSymbolTableRecord::rxInitClass();
  OdDbAbstractViewTable::rxInitClass();
  OdDbAbstractViewTableRecord::rxInitClass();
  OdDbPlotSettings::rxInitClass();
  OdDbBlockTable::rxInitClass();
  OdDbBlockTableRecord::rxInitClass();
  OdDbLayerTable::rxInitClass();
  OdDbLayerTableRecord::rxInitClass();
  OdDbTextStyleTable::rxInitClass();
  OdDbLinetypeTable::rxInitClass();
  OdDbLinetypeTableRecord::rxInitClass();
  OdDbViewTable::rxInitClass();
  OdDbUCSTable::rxInitClass();
  OdDbViewportTable::rxInitClass();
  OdDbViewportTableRecord::rxInitClass();
  OdDbRegAppTable::rxInitClass();
  OdDbRegAppTableRecord::rxInitClass();
  OdDbDimStyleTable::rxInitClass();
  OdDbDictionary::rxInitClass();
  OdDbMlineStyle::rxInitClass();
  OdDbPlaceHolder::rxInitClass();
  OdDbLayout::rxInitClass();
  OdDbViewport::rxInitClass();
  OdDbDictionaryWithDefault::rxInitClass();
  OdDbTableStyle::rxInitClass();
  OdDbMLeaderStyle::rxInitClass();
  // Iterators answer isA() like every other object of the kernel.
  OdDbSymbolTableIterator::rxInitClass();
  OdDbLinetypeTableIterator::rxInitClass();
  OdDbBlockEntityIterator::rxInitClass();
  for (const OdDbExtraClassRow& row : kExtraClasses) odDbRegisterExtraClass(row);
  odDbRegisterCellStyleMapClass();
  odDbSortentsTableInitClass();
  odDbRegisterXrefGraphClasses();
  odDbAttachViewportSettingsData();
  odDbAttachAbstractPlotData();
  odDbAttachSetPlotSettingsPE();
  odDbPlotSettingsValidatorInitClasses();
  odDbLayoutManagerInitClasses();
  odDbLayerStatesInitClass();
  odDbAttachXrefBlockStateRestore();
  if (!OdDbLayoutPaperPE::desc()) odDbLayoutPaperPEInitClass();
  odDbViewportExplodeInitClass();
  odDbViewportZoomInitClass();
  odDbViewportLinkedObjectsInitClass();
}

void odDbTablesUninitClasses() {
  odDbViewportLinkedObjectsUninitClass();
  odDbViewportZoomUninitClass();
  odDbViewportExplodeUninitClass();
  if (OdDbLayoutPaperPE::desc()) odDbLayoutPaperPEUninitClass();
  odDbDetachXrefBlockStateRestore();
  odDbLayerStatesUninitClass();
  odDbLayoutManagerUninitClasses();
  odDbPlotSettingsValidatorUninitClasses();
  odDbDetachSetPlotSettingsPE();
  odDbDetachAbstractPlotData();
  odDbDetachViewportSettingsData();
  odDbUnregisterXrefGraphClasses();
  odDbSortentsTableUninitClass();
  odDbUnregisterCellStyleMapClass();
  OdDbBlockEntityIterator::rxUninitClass();
  OdDbLinetypeTableIterator::rxUninitClass();
  OdDbSymbolTableIterator::rxUninitClass();
  for (int i = int(sizeof(kExtraClasses) / sizeof(kExtraClasses[0])) - 1; i >= 0; --i)
    odDbUnregisterExtraClass(kExtraClasses[i].name);
}

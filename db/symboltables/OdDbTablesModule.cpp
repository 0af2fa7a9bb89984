#include "db/symboltables/OdDbTablesModule.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/symboltables/OdDbAbstractPlotData.h"
#include "db/symboltables/OdDbAbstractViewTable.h"
#include "db/symboltables/OdDbAbstractViewTableRecord.h"
#include "db/symboltables/OdDbBlockTable.h"
#include "db/symboltables/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbBlockTableRecordLoad.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbDimStyleTable.h"
#include "db/symboltables/OdDbLayerTable.h"
#include "db/symboltables/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbLayout.h"
#include "db/symboltables/OdDbLayoutManager.h"
#include "db/symboltables/OdDbLayoutPaperPE.h"
#include "db/symboltables/OdDbLinetypeTable.h"
#include "db/symboltables/OdDbLinetypeTableRecord.h"
#include "db/symboltables/OdDbMLeaderStyle.h"
#include "db/symboltables/OdDbMlineStyle.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/OdDbPlotSettings.h"
#include "db/symboltables/OdDbPlotSettingsValidator.h"
#include "db/symboltables/OdDbRegAppTable.h"
#include "db/symboltables/OdDbRegAppTableRecord.h"
#include "db/symboltables/OdDbSetPlotSettingsPE.h"
#include "db/symboltables/OdDbSortentsTable.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/OdDbTableCellStyleMap.h"
#include "db/symboltables/OdDbTableStyle.h"
#include "db/symboltables/OdDbTextStyleTable.h"
#include "db/symboltables/OdDbUCSTable.h"
#include "db/symboltables/OdDbViewTable.h"
#include "db/symboltables/OdDbViewport.h"
#include "db/symboltables/OdDbViewportExplodePE.h"
#include "db/symboltables/OdDbViewportLinkedObjectsPE.h"
#include "db/symboltables/OdDbViewportSettingsData.h"
#include "db/symboltables/OdDbViewportTable.h"
#include "db/symboltables/OdDbViewportTableRecord.h"
#include "db/symboltables/OdDbViewportZoomPE.h"
#include "db/symboltables/OdDbXrefGraph.h"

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

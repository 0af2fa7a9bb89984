/*
 * Brings the run-time classes of the drawing tables up and takes parts of them down again. Init
 * registers the base classes, then the classes built on them, the iterators and the rows of
 * kExtraClasses, and ends with the attachments and protocol extensions. Uninit starts from the
 * last of these steps and works back, so that an extension goes before the iterators and extra
 * rows that were there when it came. The two functions are kept as a pair: a step added to one
 * usually needs its counterpart at the mirrored place in the other.
 */
#include "db/tables/OdDbTablesModule.h"
#include "db/core/OdDbClassBinding.h"
#include "db/core/OdDbDrawingClasses.h"
#include "db/core/OdDbEntityExplode.h"
#include "db/tables/OdDbAbstractPlotData.h"
#include "db/tables/OdDbAbstractViewTable.h"
#include "db/tables/OdDbAbstractViewTableRecord.h"
#include "db/tables/OdDbBlockTable.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbBlockTableRecordLoad.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbDimStyleTable.h"
#include "db/tables/OdDbLayerTable.h"
#include "db/tables/OdDbLayerTableRecord.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbLayoutManager.h"
#include "db/tables/OdDbLayoutPaperPE.h"
#include "db/tables/OdDbLinetypeTable.h"
#include "db/tables/OdDbLinetypeTableRecord.h"
#include "db/tables/OdDbMLeaderStyle.h"
#include "db/tables/OdDbMlineStyle.h"
#include "db/tables/OdDbOldVersionNames.h"
#include "db/tables/OdDbPlaceHolder.h"
#include "db/tables/OdDbPlotSettings.h"
#include "db/tables/OdDbPlotSettingsValidator.h"
#include "db/tables/OdDbRegAppTable.h"
#include "db/tables/OdDbRegAppTableRecord.h"
#include "db/tables/OdDbSetPlotSettingsPE.h"
#include "db/tables/OdDbSortentsTable.h"
#include "db/tables/OdDbStandardContent.h"
#include "db/tables/OdDbSymbolTable.h"
#include "db/tables/OdDbSymbolTableRecord.h"
#include "db/tables/OdDbTableCellStyleMap.h"
#include "db/tables/OdDbTableStyle.h"
#include "db/tables/OdDbTextStyleTable.h"
#include "db/tables/OdDbUCSTable.h"
#include "db/tables/OdDbViewTable.h"
#include "db/tables/OdDbViewport.h"
#include "db/tables/OdDbViewportExplodePE.h"
#include "db/tables/OdDbViewportLinkedObjectsPE.h"
#include "db/tables/OdDbViewportSettingsData.h"
#include "db/tables/OdDbViewportTable.h"
#include "db/tables/OdDbViewportTableRecord.h"
#include "db/tables/OdDbViewportZoomPE.h"
#include "db/tables/OdDbXrefGraph.h"

namespace {
// A row starts with the class name, its parent, its DXF record name and its application name. The
// class name is also the key by which uninit removes the row, so it has to stay unique in this
// table.
const OdDbExtraClassRow kExtraClasses[] = {
    {u"AcDbDictionaryWithDefault", u"AcDbDictionary", u"ACDBDICTIONARYWDFLT", u"ObjectDBX Classes",
     22, 42, 0, 384},
    {u"AcDbTableStyle", u"AcDbObject", u"TABLESTYLE", u"ObjectDBX Classes", 25, 0, 4095, 384},
    {u"AcDbMLeaderStyle", u"AcDbObject", u"MLEADERSTYLE", u"ACDB_MLEADERSTYLE_CLASS", 27, 25, 4095,
     384},
};
}  // namespace

// Call order matters here: a class names its parent when it is defined, as OdDbTextStyleTable
// names OdDbSymbolTable, so a new class goes below its base.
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
  // Stays below OdDbDictionary, which its row in kExtraClasses gives as the parent.
  OdDbDictionaryWithDefault::rxInitClass();
  OdDbTableStyle::rxInitClass();
  OdDbMLeaderStyle::rxInitClass();
  // Iterators answer isA() like every other object of the kernel.
  OdDbSymbolTableIterator::rxInitClass();
  OdDbLinetypeTableIterator::rxInitClass();
  OdDbBlockEntityIterator::rxInitClass();
  // Runs after the rxInitClass calls, so the classes the rows name, AcDbTableStyle for one, are
  // already registered.
  for (const OdDbExtraClassRow& row : kExtraClasses) odDbRegisterExtraClass(row);
  odDbRegisterCellStyleMapClass();
  odDbSortentsTableInitClass();
  odDbRegisterXrefGraphClasses();
  odDbAttachViewportSettingsData();
  odDbAttachAbstractPlotData();
  odDbAttachSetPlotSettingsPE();
  odDbPlotSettingsValidatorInitClasses();
  odDbLayoutManagerInitClasses();
  // Registered only while there is no class description yet, so an earlier registration elsewhere
  // is not repeated; uninit has the matching test.
  if (!OdDbLayoutPaperPE::desc()) odDbLayoutPaperPEInitClass();
  odDbViewportExplodeInitClass();
  odDbViewportZoomInitClass();
  odDbViewportLinkedObjectsInitClass();
}

void odDbTablesUninitClasses() {
  odDbViewportLinkedObjectsUninitClass();
  odDbViewportZoomUninitClass();
  odDbViewportExplodeUninitClass();
  // The class may already have been taken down, in which case desc() is null and there is nothing
  // to undo.
  if (OdDbLayoutPaperPE::desc()) odDbLayoutPaperPEUninitClass();
  odDbLayoutManagerUninitClasses();
  odDbPlotSettingsValidatorUninitClasses();
  odDbDetachSetPlotSettingsPE();
  odDbDetachAbstractPlotData();
  odDbDetachViewportSettingsData();
  odDbUnregisterXrefGraphClasses();
  odDbSortentsTableUninitClass();
  odDbUnregisterCellStyleMapClass();
  // The iterators go in the opposite order to their registration.
  OdDbBlockEntityIterator::rxUninitClass();
  OdDbLinetypeTableIterator::rxUninitClass();
  OdDbSymbolTableIterator::rxUninitClass();
  // Walks the rows backwards: with three rows i runs 2, 1, 0. The int cast keeps the counter
  // signed, since an unsigned one would never drop below 0 and the loop would not end.
  for (int i = int(sizeof(kExtraClasses) / sizeof(kExtraClasses[0])) - 1; i >= 0; --i)
    odDbUnregisterExtraClass(kExtraClasses[i].name);
}

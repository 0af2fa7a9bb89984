/*
 * Fills in missing visual styles after a read, from the render mode or the file version. The two
 * drawing-wide passes, over viewport records and over layout viewports, skip views that already
 * have a style, open the others for write and hand their fields by reference to one shared rule,
 * which changes them in place.
 */
#include "db/symboltables/viewports/OdDbViewInfoVisualStyle.h"
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

namespace {
// AC1018: the last version whose views kept only a render mode.
constexpr int kLastVersionWithoutVisualStyles = 25;
}  // namespace

const OdChar* odVisualStyleNameOfRenderMode(int renderMode) {
  switch (renderMode) {
    case 1:
      return u"Wireframe";
    case 2:
      return u"Hidden";
    case 3:
      return u"Flat";
    case 4:
      return u"Gouraud";
    case 5:
      return u"FlatWithEdges";
    case 6:
      return u"GouraudWithEdges";
    // Mode 0 lands here together with values out of range.
    default:
      return u"2dWireframe";
  }
}

void odViInfoDefaultVisualStyleFromRenderMode(OdDbObject* owner, int version, OdUInt8& renderMode,
                                              OdDbObjectId& visualStyleId) {
  OdDbDatabase* db = owner->hostDatabase();
  if (!visualStyleId.isNull() || !db) return;
  owner->assertWriteEnabled();
  const OdChar* name = odVisualStyleNameOfRenderMode(renderMode);
  // Mode 2 from version 25 gives "Hidden" and stays 2; from version 26 it gives "2dWireframe" and
  // becomes 0. The mode is reset before the dictionary is looked up, so it stays 0 even when no
  // style is found.
  if (version > kLastVersionWithoutVisualStyles) {
    name = u"2dWireframe";
    renderMode = 0;
  }
  const OdDbObjectId dictionaryId = db->idOfVisualStyleDictionary(false);
  OdDbObjectPtr object;
  if (dictionaryId.isNull() || dictionaryId.tryOpenReferenced(object) != eOk) return;
  if (const auto* styles = dynamic_cast<const OdDbDictionary*>(object.get()))
    visualStyleId = styles->getAt(OdString(name));
}

void odDbViewportRecordsTakeDefaultVisualStyles(OdDbDatabase* db, int version) {
  std::vector<OdDbObjectId> records;
  {
    // The inner block lets go of the table before its records are opened; a table that cannot be
    // opened leaves the list empty.
    OdDbObjectPtr tableObject;
    if (db->idOfViewportTable().tryOpenReferenced(tableObject) == eOk)
      if (auto* table = dynamic_cast<OdDbViewportTable*>(tableObject.get()))
        records = table->recordIds(true);
  }
  for (const OdDbObjectId& id : records) {
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object) != eOk) continue;
    auto* record = dynamic_cast<OdDbViewportTableRecord*>(object.get());
    // Checked before the upgrade, so a record with a style is never opened for write.
    if (!record || !record->visualStyle().isNull()) continue;
    // The shared rule asserts write access, so the upgrade has to come first.
    record->upgradeToWrite();
    OdDbViewportTableRecordImpl& s = *OdDbViewportTableRecordImpl::getImpl(record);
    odViInfoDefaultVisualStyleFromRenderMode(record, version, s.m_renderMode, s.m_visualStyleId);
  }
}

void odDbViewportsTakeDefaultVisualStyles(OdDbDatabase* db, int version, const OdDbStubSet* among) {
  odDbForEachLayoutViewport(db, among, [version](OdDbViewport* viewport) {
    OdDbViewportImpl& s = *OdDbViewportImpl::of(viewport);
    // Leaves just this viewport; the walk goes on to the next.
    if (!s.m_visualStyleId.isNull()) return;
    viewport->upgradeToWrite();
    odViInfoDefaultVisualStyleFromRenderMode(viewport, version, s.m_renderMode, s.m_visualStyleId);
  });
}

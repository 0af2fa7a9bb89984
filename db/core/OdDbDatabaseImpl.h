// The implementation record of a drawing database: the object part of the database itself, the
// handle map, the class dictionary, the reactors, the header values, the ids of the standard
// tables and dictionaries with their caches, and the bookkeeping of loading and annotation.
// It is also the link through which objects, ids and stubs reach their database.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "db/core/OdDbDatabaseLink.h"
#include "db/core/OdDbIdMap.h"
#include "db/core/OdDbObjectImpl.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbHostAppServices;

// Header variables kept so far. The header's own issue completes the set; the defaults of the
// ones here are set by setHeaderDefaults.
struct OdDbHeaderValues {
  OdInt16 measurement = 0;  // 0 imperial, 1 metric
  bool tilemode = true;
  OdCodePageId dwgCodePage = CP_UNDEFINED;
  OdInt16 insunits = 1;
  OdDbObjectId clayer;
  OdDbObjectId textstyle;
  OdDbObjectId celtype;
  OdDbObjectId cmlstyle;
  OdDbObjectId dimstyle;
  OdDbObjectId dimtxsty;
  OdDbObjectId ctablestyle;
  OdDbObjectId cmleaderstyle;
  OdDbObjectId dimblk, dimblk1, dimblk2, dimldrblk;
  double mleaderscale = 1.0;
  OdTimeStamp tducreate;
  OdTimeStamp tduupdate;
  OdTimeStamp tdindwg;
  OdTimeStamp tdusrtimer;
  OdString projectName;
  OdString hyperlinkBase;
};

class OdDbDatabaseImpl : public OdDbObjectImpl, public OdDbDatabaseLink {
 public:
  // Ten symbol tables, in the order a new database makes them.
  enum Table {
    kBlockTable,
    kLayerTable,
    kTextStyleTable,
    kLinetypeTable,
    kViewTable,
    kUCSTable,
    kViewportTable,
    kRegAppTable,
    kDimStyleTable,
    kVXTable,
    kTableCount
  };
  // Cache slots of the standard objects.
  enum Cache {
    kLayerZero,
    kContinuous,
    kByLayer,
    kByBlock,
    kModelSpace,
    kAcadRegApp,
    kGroupDict,
    kMlineStyleDict,
    kLayoutDict,
    kPlotSettingsDict,
    kColorDict,
    kTableStyleDict,
    kMLeaderStyleDict,
    kPlotStyleNameDict,
    kScaleListDict,
    kDetailViewStyleDict,
    kSectionViewStyleDict,
    kCacheCount
  };

  // The record of a new, empty database: handle map with next handle 1, undo suppressed (the
  // default content lowers it again), loaded-file version 33, loader kind -1.
  OdDbDatabaseImpl();
  ~OdDbDatabaseImpl() override;

  static OdDbDatabaseImpl* getImpl(const OdDbDatabase* db);

  // Stores the default of every header value for the measurement (0 imperial, 1 metric).
  void setHeaderDefaults(int measurement);

  // Annotative entities joining or leaving the database.
  void annotativeObjectAdded();
  void annotativeObjectRemoved();

  // ---- OdDbDatabaseLink ----
  OdDbDatabase* linkedDatabase() const override { return m_pOwnDatabase; }
  OdDbIdMap* idMap() const override { return m_idMap.get(); }
  OdInt32 currentUndoStep() const override { return m_undoStep; }
  const OdArray<OdDbDatabaseReactor*>* databaseReactors() const override { return &m_reactors; }
  void markDatabaseModified() override { m_changeState |= 0x4; }
  void warning(const OdString& text) override;
  OdDbObjectId namedObjectsDictionaryId() const override { return m_rootDictionaryId; }
  OdDbObjectId regAppTableId() const override { return m_tableIds[kRegAppTable]; }
  OdDbObjectId registeredAppId(const OdString& name) const override;
  OdString registeredAppName(const OdDbObjectId& id) const override;
  OdDbObjectId addRegisteredApp(const OdString& name) override;
  OdDbObjectId addObject(OdDbObject* object, const OdDbObjectId& owner) override;

  // ---- fields ----
  OdDbDatabase* m_pOwnDatabase = nullptr;
  std::unique_ptr<OdDbIdMap> m_idMap;
  OdUInt64 m_handseed = 0;
  // Classes the database holds that are not built in, in file order. A name moved to the end
  // appears twice; lookups find its last entry.
  std::vector<std::pair<OdString, OdRxClassPtr>> m_classes;
  bool m_classesChanged = false;
  OdArray<OdDbDatabaseReactor*> m_reactors;
  OdUInt32 m_changeState = 0;  // 0x2 undo on, 0x4 modified
  OdInt32 m_undoStep = 0;
  OdDbHostAppServices* m_pHostApp = nullptr;
  OdUInt32 m_hostValue = 0;
  OdRxObjectPtr m_objectContextManager;
  OdRxObjectPtr m_currentAnnotationScale;
  OdInt32 m_annotativeCount = 0;
  OdUInt8 m_annotativeDwg = 0;
  bool m_beingLoaded = false;
  int m_multiThreadMode = 0;
  int m_loadedVersion = 33;
  int m_loaderKind = -1;  // 1 DXF loader, 0 other loader, -1 none
  OdDbObjectId m_tableIds[kTableCount];
  OdDbObjectId m_rootDictionaryId;
  OdDbObjectId m_caches[kCacheCount];
  OdDbObjectId m_currentSpaceBlockId;
  OdDbHeaderValues m_header;
};

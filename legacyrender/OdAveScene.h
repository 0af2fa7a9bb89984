// A legacy scene: a saved view and a set of objects for rendering, kept on a reference of the
// block "AVE_RENDER" whose "AVE_RENDER" data names it (references named as render option records
// are no scenes). Made only by the reader.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"

class OdDbDatabase;

struct OdAveSceneImpl {
  OdString name;
  OdDbObjectId holderId;
  OdDbObjectId viewId;  // the view record the scene names, or null
  std::vector<OdDbObjectId> listedObjects;
};

class OdAveScene : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdAveScene);
  const OdAveSceneImpl& data() const { return m_data; }

 private:
  friend OdSmartPtr<OdAveScene> odAveReadScene(const OdDbObjectId& holderId);
  OdAveSceneImpl m_data;
};
using OdAveScenePtr = OdSmartPtr<OdAveScene>;

// The scene of a holder, or null (no block reference, no "AVE_RENDER" data, a render option
// record). Items missing or of another group code end the reading with what was read.
OdAveScenePtr odAveReadScene(const OdDbObjectId& holderId);
void odAveCollectScenes(OdDbDatabase* database, std::vector<OdRxObjectPtr>& scenes);

// OdDbLightList ("LIGHTLIST"): a list of a drawing's lights, each by its handle and name, that
// some drawings bring along. This program makes none and never fills one: it keeps the list it
// read, files it in DWG and DXF, and leaves it out of a file version that cannot hold it. The
// handles are plain handles, not references: the list keeps no light alive and is not
// translated when objects are copied.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/filers/OdDbHandle.h"

struct OdDbLightListEntry {
  OdDbHandle handle;
  OdString name;
};

class OdDbLightListImpl : public OdDbObjectImpl {
 public:
  // Before a save in `version` (format 0 DWG, else DXF): a file up to R12, or up to R2000
  // without round-trip saving, cannot hold the list, so its owner dictionary lets go of it (an
  // owner that is not a dictionary raises eNotThatKindOfClass); otherwise the object base's
  // step runs.
  void convertForSaveVersion(OdDbObject* object, int format, int version, bool saveRoundTrip);

  std::vector<OdDbLightListEntry> m_lights;
  OdInt32 m_version = 0;
};

class OdDbLightList : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLightList);

  OdInt32 version() const;
  std::vector<OdDbLightListEntry> lights() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLightList(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLightListPtr = OdSmartPtr<OdDbLightList>;

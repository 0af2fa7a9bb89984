// OdDbSectionManager ("AcDbSectionManager", DXF "SECTION_MANAGER"): the drawing's list of its
// sections, kept under "ACAD_SECTION_MANAGER" in the named-objects dictionary, and which of them
// is live. Sections report themselves when they are closed after a change; a list read without
// that bookkeeping is rebuilt from the blocks when first used. At most one section stays live.
// It stands beside the section: the section's close hook makes it.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbSection;

class OdDbSectionManagerImpl : public OdDbObjectImpl {
 public:
  bool m_requiresRebuild = true;
  std::vector<OdDbObjectId> m_sectionIds;
};

class OdDbSectionManager : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSectionManager);

  // The first listed section whose live switch is on, or null; rebuilds the list first.
  OdDbObjectId getLiveSection() const;
  // A section closed after a change: listed (and the only live one when it is live), or taken
  // off the list when it was erased.
  void sectionChanged(const OdDbSection* section);
  // Adds every section of every block when the list asks for it; never empties it first.
  void rebuildSectionList() const;
  bool requiresRebuild() const;
  std::vector<OdDbObjectId> sectionIds() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSectionManager(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSectionManagerImpl* managerImpl() const {
    return static_cast<OdDbSectionManagerImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbSectionManagerPtr = OdSmartPtr<OdDbSectionManager>;

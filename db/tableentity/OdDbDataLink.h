// OdDbDataLink ("DATALINK"): the record a linked range of table cells points to (a cell's data
// link id). Its strings, numbers and custom data are kept and written back as read; nothing
// here acts on them.
#pragma once

#include <array>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/tableentity/OdLinkedTableData.h"

class OdDbDataLinkImpl : public OdDbObjectImpl {
 public:
  static OdDbDataLinkImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbDataLinkImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Bit of `m_flags`: the custom data map is stored.
  static constexpr OdInt32 kHasCustomData = 0x8;

  OdString m_string1, m_string300, m_string301, m_string302;
  OdInt32 m_flags = 0;
  OdInt32 m_int91 = 0, m_int92 = 0, m_int93 = 0;
  OdString m_string304;
  std::array<OdInt16, 8> m_shorts170{};
  std::vector<OdTableDataMapEntry> m_customData;
  std::vector<OdDbObjectId> m_referencedIds;  // soft pointers
  OdDbObjectId m_ownedObjectId;               // hard owner

  // Before a save in an older version (format 0 DWG, 1 DXF): versions up to R12 have no data
  // links, and those up to R14 keep one only in DWG with round-trip saving on; the link is
  // erased otherwise. Mutates the drawing: for the save path only.
  void convertForSaveVersion(OdDbObject* link, int format, int version) const;
};

class OdDbDataLink : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDataLink);

  // Counts read from DWG are checked against what the record still holds; a DXF data map holds
  // no more entries than it announces.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDataLink(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  const OdDbDataLinkImpl* lImpl() const { return static_cast<const OdDbDataLinkImpl*>(impl()); }
  OdDbDataLinkImpl* lImpl() { return OdDbDataLinkImpl::getImpl(this); }
};
using OdDbDataLinkPtr = OdSmartPtr<OdDbDataLink>;

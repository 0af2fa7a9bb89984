// OdDbSymbolTableRecord: the base of the records of the symbol tables (layers, linetypes, text
// styles, blocks, ...): a name, a flag byte with the external-reference bits and the block of
// the external reference the record depends on.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbSymbolTableRecordImpl : public OdDbObjectImpl {
 public:
  // Record flag bits shared by every record kind.
  static constexpr OdUInt8 kXrefDependent = 0x10;  // name is "<xref block>|<own name>"
  static constexpr OdUInt8 kXrefResolved = 0x20;
  static constexpr OdUInt8 kReferenced = 0x40;

  static OdDbSymbolTableRecordImpl* getImpl(const OdDbObject* record) {
    return static_cast<OdDbSymbolTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
  }

  // Records whose name starts with "*" are kept out of sight (anonymous and system records);
  // entities may not be moved to or from such a layer.
  bool isHidden() const { return !m_name.isEmpty() && m_name[0] == u'*'; }

  // -1 when every character of the name is acceptable, else the position of the first that is
  // not. A leading "*" passes only when anonymous names are allowed and more follows; a space
  // or "|" only between other characters.
  virtual int verifyName(const OdString& name, bool allowAnonymous) const;
  static int verifyNameCharacters(const OdString& name, bool allowAnonymous);
  // The name (block records answer their full, numbered name).
  virtual OdString name() const { return m_name; }
  // The same name where it is kept, for comparing without a copy.
  virtual const OdString& nameInPlace() const { return m_name; }
  // Stores the name and nothing else (index renames, audits, round-trip restores).
  virtual void assignName(const OdString& name) { m_name = name; }
  // The rename that keeps the owning table's name index right (106, 104 as OdError).
  virtual void setNameAndIndex(const OdString& name);
  // After a name was changed in place (a conversion between file versions): the owning table
  // sorts its name index again before its next lookup, which would otherwise search an order
  // the names no longer have.
  void nameChangedBesideIndex() const;
  // The name written to DWG and DXF.
  virtual OdString nameForFile() const { return name(); }
  virtual OdUInt8 flags() const { return OdUInt8(m_recordFlags); }
  virtual void setFlags(OdUInt8 flags) { m_recordFlags = flags; }
  void setFlag(OdUInt8 bit, bool on) {
    setFlags(on ? OdUInt8(flags() | bit) : OdUInt8(flags() & ~bit));
  }
  // Stores the block the record depends on and sets bit 0x10 with it.
  void setXrefBlockId(const OdDbObjectId& id);
  // Takes the block id from the part of the name before "|" (live blocks of `blockTable`).
  virtual void resolveXrefBlockFromName(const OdDbObjectId& blockTableId);
  // DXF readers after reading 2 and 70: a dependent record without "|" is not dependent.
  void dropXrefFlagsWithoutBar();
  // Whether a DXF record part must have a name (text style shape files answer false).
  virtual bool requiresNameInDxf() const { return true; }
  // Whether group 70 belongs to the record part (block records write none).
  virtual bool writesDxfFlags() const { return true; }
  // The record audits the table audit runs for each record (answers the number of findings).
  virtual int auditXrefDependency(OdDbObject* self, OdDbAuditInfo* audit);
  virtual int auditName(OdDbObject* self, OdDbAuditInfo* audit);
  // The audit's replacement name: "$TD_AUDIT_GENERATED" (as the host words it), "_" and the
  // record's handle text.
  OdString generatedName() const;
  // An erased record stays in memory: its table still sorts and finds it by name.
  bool permitsImmediateDrop() const override { return false; }
  // Extended data is kept from version 17 on for records.
  bool hasXdataForVersion(int version) const override;
  // Every record's once-per-load conversion starts here: a name an old file version had to
  // shorten comes back from its round-trip data.
  void convertAfterLoad(OdDbObject* record, int format, int version) override;
  void restoreLongNameFromRoundTrip(OdDbObject* record);

  OdString m_name;
  OdUInt16 m_recordFlags = 0;  // the flag byte (16 bits wide for the derived records' use)
  OdDbObjectId m_xrefBlockId;
};

class OdDbSymbolTableRecord : public OdDbObject, public OdDbNamedRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

  // The record's name (read check).
  OdString getName() const;
  // Write check; 37 "Invalid Symbol Table name" for a refused name; renames in the table's
  // index (106 empty, 104 duplicate).
  void setName(const OdString& name);
  bool isXrefDependent() const;
  bool isResolved() const;
  OdDbObjectId xrefBlockId() const;

  OdString recordName() const override { return getName(); }
  void setRecordName(const OdString& name) override;
  bool isXrefDependentRecord() const override { return isXrefDependent(); }
  void setXrefDependentRecord(bool dependent) override;

  // Un-erasing is refused (104) while the table holds a live record of the same name.
  OdResult eraseHook(bool erasing) override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSymbolTableRecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  OdDbSymbolTableRecordImpl* recordImpl() const {
    return static_cast<OdDbSymbolTableRecordImpl*>(impl());
  }
};
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

// OdDbCompoundObjectId: an object reached through nested block references: the path of block
// reference ids from one in the host drawing down (possibly into an external drawing's blocks),
// then the object itself, the leaf. Its data lives in an implementation object; the one kind
// there is, OdDbImpBlockRefPathObjectId, keeps the path as entries. Never stored on its own: it
// is written into the data of the objects that hold it.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// Gives the new id of an id, or the same id when it keeps it.
using OdDbCompoundIdTranslation = std::function<OdDbObjectId(const OdDbObjectId&)>;

class OdDbImpCompoundObjectId : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbImpCompoundObjectId);
  virtual bool isEqualTo(const OdDbImpCompoundObjectId* other) const = 0;
  virtual OdDbObjectId topId() const = 0;
  virtual OdDbObjectId leafId() const = 0;
  virtual bool isSimple() const = 0;
  virtual void readDwg(OdDbDwgFiler* filer) = 0;
  virtual void writeDwg(OdDbDwgFiler* filer) const = 0;
  virtual OdResult readDxf(OdDbDxfFiler* filer) = 0;
  virtual void writeDxf(OdDbDxfFiler* filer) const = 0;
  virtual void copyFrom(const OdDbImpCompoundObjectId* other, OdDbDatabase* db) = 0;
  virtual void setId(const OdDbObjectId& id) = 0;
  virtual void setPathAndLeaf(const OdDbObjectId& leafId, const std::vector<OdDbObjectId>& path,
                              OdDbDatabase* db) = 0;
  virtual void fullPath(std::vector<OdDbObjectId>& ids) const = 0;
  virtual void pathWithoutLeaf(std::vector<OdDbObjectId>& ids) const = 0;
  virtual int setFullPath(const std::vector<OdDbObjectId>& ids, OdDbDatabase* db) = 0;
  virtual bool remapIds(const OdDbCompoundIdTranslation& translate) = 0;
  virtual OdGeMatrix3d transform() const = 0;
};
using OdDbImpCompoundObjectIdPtr = OdSmartPtr<OdDbImpCompoundObjectId>;

class OdDbImpBlockRefPathObjectId : public OdDbImpCompoundObjectId {
 public:
  ODRX_DECLARE_MEMBERS(OdDbImpBlockRefPathObjectId);

  struct Entry {
    OdUInt8 reserved = 0;
    OdUInt8 databaseMark = 1;  // 1: the path's own database, 2: another (an external drawing)
    OdDbObjectId id;
    friend bool operator==(const Entry& a, const Entry& b) {
      return a.reserved == b.reserved && a.databaseMark == b.databaseMark && a.id == b.id;
    }
  };

  // 28 "Invalid index" for an empty path.
  bool isEqualTo(const OdDbImpCompoundObjectId* other) const override;
  OdDbObjectId topId() const override;
  OdDbObjectId leafId() const override;
  bool isSimple() const override;
  void readDwg(OdDbDwgFiler* filer) override;
  void writeDwg(OdDbDwgFiler* filer) const override;
  // 69 "Bad Dxf sequence" when a group is out of order; the entries read so far stay.
  OdResult readDxf(OdDbDxfFiler* filer) override;
  void writeDxf(OdDbDxfFiler* filer) const override;
  void copyFrom(const OdDbImpCompoundObjectId* other, OdDbDatabase* db) override;
  void setId(const OdDbObjectId& id) override;
  // A null database means the leaf's database.
  void setPathAndLeaf(const OdDbObjectId& leafId, const std::vector<OdDbObjectId>& path,
                      OdDbDatabase* db) override;
  void fullPath(std::vector<OdDbObjectId>& ids) const override;
  void pathWithoutLeaf(std::vector<OdDbObjectId>& ids) const override;
  // A null database means the first id's database; returns the number of entries.
  int setFullPath(const std::vector<OdDbObjectId>& ids, OdDbDatabase* db) override;
  bool remapIds(const OdDbCompoundIdTranslation& translate) override;
  // The block transforms of the path's references, outermost applied last.
  OdGeMatrix3d transform() const override;

  const std::vector<Entry>& entries() const;

 private:
  std::vector<Entry>& writableEntries();
  // Shared between paths copied from one another until one of them changes.
  std::shared_ptr<std::vector<Entry>> m_entries = std::make_shared<std::vector<Entry>>();
};
using OdDbImpBlockRefPathObjectIdPtr = OdSmartPtr<OdDbImpBlockRefPathObjectId>;

// The value class: forwards to its implementation, made on first use as a block-reference path.
class OdDbCompoundObjectId : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCompoundObjectId);

  bool isEqualTo(const OdDbCompoundObjectId& other) const;
  OdDbObjectId topId() const;
  OdDbObjectId leafId() const;
  bool isSimple() const;
  void setId(const OdDbObjectId& id);
  void setPathAndLeaf(const OdDbObjectId& leafId, const std::vector<OdDbObjectId>& path,
                      OdDbDatabase* db = nullptr);
  std::vector<OdDbObjectId> fullPath() const;
  std::vector<OdDbObjectId> pathWithoutLeaf() const;
  int setFullPath(const std::vector<OdDbObjectId>& ids, OdDbDatabase* db = nullptr);
  bool remapIds(const OdDbCompoundIdTranslation& translate);
  OdGeMatrix3d transform() const;
  void copyFrom(const OdDbCompoundObjectId& other, OdDbDatabase* db = nullptr);
  void readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
  OdResult readDxf(OdDbDxfFiler* filer);
  void writeDxf(OdDbDxfFiler* filer) const;
  const OdDbImpCompoundObjectId* impl() const { return m_impl.get(); }

 private:
  OdDbImpCompoundObjectId* ensureImpl();
  OdDbImpCompoundObjectIdPtr m_impl;
};
using OdDbCompoundObjectIdPtr = OdSmartPtr<OdDbCompoundObjectId>;

void odDbRegisterCompoundObjectIdClasses();
void odDbUnregisterCompoundObjectIdClasses();

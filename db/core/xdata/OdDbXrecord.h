// OdDbXrecord: a record of arbitrary group-coded data kept in a dictionary: the record, its data
// chain, and the iterator that walks the data.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/xdata/OdResBuf.h"

class OdDbXrecordImpl : public OdDbObjectImpl {
 public:
  static OdDbXrecordImpl* getImpl(const OdDbObject* xrecord) {
    return static_cast<OdDbXrecordImpl*>(OdDbObjectImpl::getImpl(xrecord));
  }

  // Before saving in `version` (format 0 DWG, else DXF): files up to R12 hold no xrecords, so the
  // record is erased; for R13 to R2000 a record whose data holds group codes the version lacks is
  // erased unless round-trip saving keeps it (the writer then stores it as a proxy object). Later
  // versions hold every code.
  void convertForSaveVersion(OdDbObject* xrecord, int format, int version, bool saveRoundTrip);
  // Whether every group code of the data exists in files of `version`.
  bool dataFitsVersion(int version) const;

  // An item of the data as a DXF read keeps it: a record's data is kept so until the chain is
  // first asked for, as most records of a drawing are read by nothing, or read once, item by
  // item (the round-trip records of the standard visual styles).
  struct KeptItem {
    int code = -1;
    OdResBuf::Value value;
  };
  // The data chain, made from the kept items the first time it is asked for (null when the
  // record holds no data). Several threads may ask at once.
  const OdResBufPtr& data() const;
  // The chain to change in place (the record open for write): made first when still kept.
  OdResBufPtr& dataToChange();
  // The chain as the data; any kept items go.
  void setData(OdResBufPtr head);
  // The items of a read as the data, kept without a chain.
  void keepItems(std::vector<KeptItem> items);
  // A look at each item in order, into the chain once it is made, else into the kept items:
  // valid while the record stays open and unchanged.
  std::vector<OdResBufView> itemViews() const;

  OdInt16 m_mergeStyle = 1;

 private:
  void makeChain() const;

  mutable OdResBufPtr m_data;
  // Set while the data is the kept items alone; the chain made from them copies them, and they
  // stay until the record is changed, as a look at them may still be in use.
  mutable std::atomic<bool> m_chainPending{false};
  mutable std::mutex m_makingChain;
  std::vector<KeptItem> m_kept;
};

class OdDbXrecordIteratorEx;

class OdDbXrecord : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbXrecord);

  // The data chain (read check); null when the record holds no data.
  OdResBufPtr rbChain() const;
  // A look at each data item in order (read check) without the chain made for items a read
  // kept: valid while the record stays open and unchanged.
  std::vector<OdResBufView> itemViews() const;
  // Write check, then keeps the chain (null empties the data).
  void setFromRbChain(const OdResBuf* chain);
  // An iterator over the data (read check), standing on the first item.
  std::unique_ptr<OdDbXrecordIteratorEx> newIterator() const;
  // How the record merges when inserted into another drawing (1: keep the existing one).
  OdInt16 mergeStyle() const;
  void setMergeStyle(OdInt16 style);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // A merge style outside 0 to 5 becomes 1; data holding a group code outside 1 to 4999, or of
  // no known form, is emptied (when fixing).
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbXrecord(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;

// Walks the data items of an xrecord. The iterator keeps the chain it walks alive by its own
// reference, so replacing the record's data while walking never leaves it on freed items.
class OdDbXrecordIteratorEx {
 public:
  explicit OdDbXrecordIteratorEx(OdResBufPtr chain) : m_head(std::move(chain)), m_cursor(m_head.get()) {}

  bool done() const { return m_cursor == nullptr; }
  // Steps to the next item; false once past the end.
  bool next() {
    if (m_cursor) m_cursor = m_cursor->next();
    return m_cursor != nullptr;
  }
  // The group code of the current item (-1 at the end).
  int curRestype() const { return m_cursor ? m_cursor->restype() : -1; }
  // The current item (null at the end).
  OdResBuf* current() const { return m_cursor; }

 private:
  OdResBufPtr m_head;
  OdResBuf* m_cursor;
};

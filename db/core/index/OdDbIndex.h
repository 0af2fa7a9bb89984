// Indexes of a block's entities and the filters they serve: the index base (OdDbIndex, with the
// time it was last brought up to date), the iterator interfaces an index hands out for a filter,
// and the stored indexes drawings carry: the spatial index (carried as read)
// and the layer index with its layer filter.
#pragma once

#include <vector>
#include "db/core/object/OdDbIdBuffer.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/index/OdDbSpatialFilter.h"

class OdDbFilteredBlockIterator;
using OdDbFilteredBlockIteratorPtr = OdSmartPtr<OdDbFilteredBlockIterator>;

// Walks entities of a block.
class OdDbBlockIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockIterator);
};

// Walks the entities of a block that a filter lets through.
class OdDbFilteredBlockIterator : public OdDbBlockIterator {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFilteredBlockIterator);
  virtual void start() = 0;
  // The next id; null when done.
  virtual OdDbObjectId next() = 0;
  virtual OdDbObjectId id() const = 0;
  virtual bool seek(const OdDbObjectId& id) = 0;
  virtual double hitFraction() const = 0;
  virtual bool acceptsId(const OdDbObjectId& id) const = 0;
  virtual bool wantsBuffering() const { return false; }
  virtual void bufferId(const OdDbObjectId& /*id*/) {}
};

// The changed entities an index's rebuildModified receives.
class OdDbBlockChangeIteratorImpl : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockChangeIteratorImpl);
};

class OdDbIndexImpl : public OdDbObjectImpl {
 public:
  static OdDbIndexImpl* getImpl(const OdDbObject* index) {
    return static_cast<OdDbIndexImpl*>(OdDbObjectImpl::getImpl(index));
  }
  OdUInt32 m_lastUpdatedDay = 0;
  OdUInt32 m_lastUpdatedMsec = 0;
};

class OdDbIndex : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbIndex);

  // 4 "Not applicable" on the base.
  virtual OdDbFilteredBlockIteratorPtr newIterator(const OdDbFilter* filter) const;
  virtual void rebuildFull(OdRxObject* updateData);
  virtual void rebuildModified(OdRxObject* changes);
  // False outside a database; else whether the stamp is not earlier than TDUPDATE.
  bool isUptoDate() const;
  OdUInt32 lastUpdatedDay() const;
  OdUInt32 lastUpdatedMsec() const;
  void setLastUpdated(OdUInt32 julianDay, OdUInt32 msec);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbIndex(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbIndexPtr = OdSmartPtr<OdDbIndex>;

// ---- spatial index ------------------------------------------------------------------------------

class OdDbSpatialIndexImpl : public OdDbIndexImpl {
 public:
  static OdDbSpatialIndexImpl* getImpl(const OdDbObject* index) {
    return static_cast<OdDbSpatialIndexImpl*>(OdDbObjectImpl::getImpl(index));
  }
  OdRxObjectPtr m_updateSource;
  std::vector<OdUInt8> m_indexData;
  std::vector<OdDbObjectId> m_entityIds;
  std::vector<OdUInt8> m_trailingBytes;  // the rest of a file record, carried as read
  double m_bounds[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

// A location index other applications keep. It is never maintained or used here, only carried:
// its data comes back as it was read.
class OdDbSpatialIndex : public OdDbIndex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSpatialIndex);

  OdDbFilteredBlockIteratorPtr newIterator(const OdDbFilter* filter) const override;
  void rebuildFull(OdRxObject* updateData) override;
  void rebuildModified(OdRxObject* changes) override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbSpatialIndex(OdDbObjectImpl* impl) : OdDbIndex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSpatialIndexPtr = OdSmartPtr<OdDbSpatialIndex>;

// ---- layer filter and layer index ---------------------------------------------------------------

class OdDbLayerFilterImpl : public OdDbFilterImpl {
 public:
  std::vector<OdString> m_layerNames;
};

// The layers whose entities a block reference shows.
class OdDbLayerFilter : public OdDbFilter {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerFilter);

  OdRxClass* indexClass() const override;
  // Every name is in the layer table of `db` (the filter's own database when null).
  virtual bool isValid(OdDbDatabase* db = nullptr) const;
  void add(const OdString& layerName);
  // 28 "Invalid index" at or past the end.
  OdString layerAt(int index) const;
  int layerCount() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLayerFilter(OdDbObjectImpl* impl) : OdDbFilter(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLayerFilterPtr = OdSmartPtr<OdDbLayerFilter>;

struct OdDbLayerIndexEntry {
  OdString layerName;
  OdInt32 idCount = 0;
  OdDbObjectId idBufferId;  // hard owner of the layer's id buffer
};

class OdDbLayerIndexImpl : public OdDbIndexImpl {
 public:
  std::vector<OdDbLayerIndexEntry> m_entries;
};

// For each layer, an id buffer of the block's entities on it. Read and written as stored; never
// rebuilt here.
class OdDbLayerIndex : public OdDbIndex {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerIndex);

  // Null for a null filter; 0x...NotThatKindOfClass for another filter; null when out of date or
  // when the filter names a layer the drawing lacks.
  OdDbFilteredBlockIteratorPtr newIterator(const OdDbFilter* filter) const override;
  // The id buffer of the layer (name without regard to case), or the null id.
  OdDbObjectId idBufferForLayer(const OdString& layerName) const;
  void addEntry(const OdDbLayerIndexEntry& entry);
  const std::vector<OdDbLayerIndexEntry>& entries() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLayerIndex(OdDbObjectImpl* impl) : OdDbIndex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLayerIndexPtr = OdSmartPtr<OdDbLayerIndex>;

// Walks the entities of the filter's layers, layer by layer in the filter's order.
class OdDbLayerIndexIterator : public OdDbFilteredBlockIterator {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerIndexIterator);
  // Opens each layer's id buffer: a layer the index does not list raises the null-id open error.
  static OdDbFilteredBlockIteratorPtr create(const OdDbLayerIndex* index,
                                             const OdDbLayerFilter* filter);

  void start() override;
  OdDbObjectId next() override;
  OdDbObjectId id() const override;
  // Stays on the first layer that holds the id: true when found.
  bool seek(const OdDbObjectId& id) override;
  double hitFraction() const override { return 0.0; }
  bool acceptsId(const OdDbObjectId& /*id*/) const override { return true; }

 private:
  OdDbLayerIndexPtr m_index;
  std::vector<OdDbIdBufferIteratorPtr> m_layerIterators;
  std::size_t m_position = 0;
};

// The "ACAD_FILTER" dictionary of a block reference's extension dictionary keeps its filters:
// the spatial filter under "SPATIAL", any other under a new anonymous name. The dictionary is
// created (owning its entries hard) when missing.
void odAddFilterToBlockReference(OdDbObject* blockReference, OdDbFilter* filter);

void odDbRegisterIndexClasses();
void odDbUnregisterIndexClasses();

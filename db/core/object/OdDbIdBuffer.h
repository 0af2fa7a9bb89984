// OdDbIdBuffer ("IDBUFFER"): a persistent list of object ids in the order they were added, read
// through its iterator (the layer index keeps one per layer).
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbIdBufferImpl : public OdDbObjectImpl {
 public:
  std::vector<OdDbObjectId> m_ids;
  OdUInt8 m_headerByte = 0;  // the first byte of the DWG record, kept as read
};

class OdDbIdBufferIterator;
using OdDbIdBufferIteratorPtr = OdSmartPtr<OdDbIdBufferIterator>;

class OdDbIdBuffer : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbIdBuffer);

  // A new iterator on the first id.
  OdDbIdBufferIteratorPtr newIterator() const;
  void appendId(const OdDbObjectId& id);
  OdUInt32 numIds() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbIdBuffer(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbIdBufferPtr = OdSmartPtr<OdDbIdBuffer>;

class OdDbIdBufferIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbIdBufferIterator);
  static OdDbIdBufferIteratorPtr create(const OdDbIdBuffer* buffer);

  void start() { m_index = 0; }
  bool done() const;
  void next();
  // 28 "Invalid index" when done.
  OdDbObjectId id() const;
  // Positions on the first occurrence of `id`: false when found, true (and done) when absent.
  bool seek(const OdDbObjectId& id);
  // Takes the current id out of the buffer (write check on the buffer).
  void removeCurrent();

 private:
  OdSmartPtr<OdDbIdBuffer> m_buffer;
  std::size_t m_index = 0;
};

void odDbRegisterIdBufferClasses();
void odDbUnregisterIdBufferClasses();

// A DWG filer over a chain of extended-data items, so that the hatch's loop and edge readers and
// writers can keep a hatch in the extended data of the block reference that stands for it in
// old file versions. Each value is one item: 1070 16-bit integers and flags, 1071 32-bit
// integers, 1040 reals, 1005 handles. Strings, bytes and 8-bit values are not kept (writes leave
// nothing, reads give defaults and take no item), so reads stay in step with writes.
#pragma once

#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbDwgFiler.h"

class HatchXDataFiler : public OdDbDwgFiler {
 public:
  ODRX_DECLARE_MEMBERS(HatchXDataFiler);
  // Writing appends after `current` (cutting off what followed it); reading starts after it.
  static OdSmartPtr<HatchXDataFiler> createObject(OdResBuf* current);
  // The item the filer stands on: the last one written or read.
  OdResBufPtr current() const { return m_current; }

  OdDb::FilerType filerType() const override { return OdDb::kCopyFiler; }
  OdDbDatabase* database() const override { return nullptr; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override;
  // Every item left could hold a value of up to 8 bytes: counts are checked against that.
  OdUInt64 bytesLeft() const override;

  // A read that finds no next item, or one of another group code, raises 68 "Invalid ResBuf"
  // (the filer has then already moved on).
  bool rdBool() override;
  OdInt8 rdInt8() override { return 0; }
  OdUInt8 rdUInt8() override { return 0; }
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;  // 4 "Not applicable"
  double rdDouble() override;
  OdString rdString() override { return OdString(); }
  void rdBytes(void* buffer, OdUInt32 count) override;
  OdDbHandle rdDbHandle() override;
  // Ids need a database, which the filer has not: 122 "No Database".
  OdDbObjectId rdSoftOwnershipId() override { return rdId(); }
  OdDbObjectId rdHardOwnershipId() override { return rdId(); }
  OdDbObjectId rdHardPointerId() override { return rdId(); }
  OdDbObjectId rdSoftPointerId() override { return rdId(); }
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector2d rdVector2d() override;
  OdGeVector3d rdVector3d() override;
  OdGeScale3d rdScale3d() override { return OdGeScale3d(1.0, 1.0, 1.0); }

  void wrBool(bool value) override;
  void wrInt8(OdInt8) override {}
  void wrUInt8(OdUInt8) override {}
  void wrInt16(OdInt16 value) override;
  void wrInt32(OdInt32 value) override;
  void wrInt64(OdInt64 value) override;  // 4 "Not applicable"
  void wrDouble(double value) override;
  void wrString(const OdString&) override {}
  void wrBytes(const void*, OdUInt32) override {}
  void wrDbHandle(const OdDbHandle& value) override;
  void wrSoftOwnershipId(const OdDbObjectId& id) override { wrId(id); }
  void wrHardOwnershipId(const OdDbObjectId& id) override { wrId(id); }
  void wrHardPointerId(const OdDbObjectId& id) override { wrId(id); }
  void wrSoftPointerId(const OdDbObjectId& id) override { wrId(id); }
  void wrPoint2d(const OdGePoint2d& value) override;
  void wrPoint3d(const OdGePoint3d& value) override;
  void wrVector2d(const OdGeVector2d& value) override;
  void wrVector3d(const OdGeVector3d& value) override;
  void wrScale3d(const OdGeScale3d&) override {}

 protected:
  HatchXDataFiler() = default;
  template <class, class>
  friend class OdRxObjectImpl;

 private:
  const OdResBuf& take(int code, int otherCode = 0);
  void put(OdResBufPtr item);
  OdDbObjectId rdId();
  void wrId(const OdDbObjectId& id);

  OdResBufPtr m_current;
};

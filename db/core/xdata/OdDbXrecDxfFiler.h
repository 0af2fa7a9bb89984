// OdDbXrecDxfFiler: a DXF filer over the data of one xrecord instead of a file. Objects that
// keep extra data in an xrecord of their extension dictionary wrap it in this filer and use the
// ordinary group protocol: a writer appends groups to the xrecord's data, a reader walks them
// (nextItem gives a group's code, one typed read its value, atEOF whether another follows, and
// a reader meeting a code it does not expect pushes the group back once for the next reader).
// Kept for one pass, usually as a local OdStaticRxObject<OdDbXrecDxfFiler>.
#pragma once

#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbDxfFiler.h"

class OdDbXrecDxfFiler : public OdDbDxfFiler {
 public:
  // The xrecord is required; the database resolves handles into ids and may be null.
  OdDbXrecDxfFiler(OdDbXrecord* xrecord, OdDbDatabase* db);

  // A copy filer of the current format (AC1032, maintenance 4).
  OdDb::FilerType filerType() const override { return OdDb::kCopyFiler; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override;

  // Gives the next group's code; a pushed-back group comes again. -1 once the data is done.
  int nextItem() override;
  // 4 "Not applicable" when a group is pushed back already (or none was read).
  void pushBackItem() override;
  // True once the last group has been read, unless one is pushed back.
  bool atEOF() override;
  int peekGroupCode() override;
  // An xrecord's data has no object ends, subclass markers or extended data: 4 "Not
  // applicable".
  bool atEndOfObject() override;
  bool atSubclassData(const OdString& subClassName) override;
  bool atExtendedData() override;

  // Reads give the current group's value and never move; a kind that does not fit the group
  // raises 68 "Invalid ResBuf".
  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override { return OdInt8(current().getInt64()); }
  OdInt16 rdInt16() override { return OdInt16(current().getInt64()); }
  OdInt32 rdInt32() override { return OdInt32(current().getInt64()); }
  OdInt64 rdInt64() override { return current().getInt64(); }
  double rdDouble() override { return current().getDouble(); }
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override { return current().getPoint3d(); }
  OdGeVector3d rdVector3d() override { return current().getPoint3d().asVector(); }
  // An id kept as an id comes as it is; a handle is looked up in the database (122 "No
  // Database" without one).
  OdDbObjectId rdObjectId() override;
  OdDbHandle rdHandle() override { return current().getHandle(); }
  std::vector<OdUInt8> rdBinaryChunk() override { return current().getBinaryChunk(); }

  // Writes append one group to the xrecord's data (write check on the xrecord); a value whose
  // kind does not fit the group code raises 68 "Invalid ResBuf". Precisions are ignored.
  void wrString(int groupCode, const OdString& value) override;
  void wrBool(int groupCode, bool value) override;
  void wrInt8(int groupCode, OdInt8 value) override;
  void wrInt16(int groupCode, OdInt16 value) override;
  void wrInt32(int groupCode, OdInt32 value) override;
  void wrInt64(int groupCode, OdInt64 value) override;
  void wrDouble(int groupCode, double value, int precision = -1) override;
  void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = -1) override;
  void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = -1) override;
  void wrObjectId(int groupCode, const OdDbObjectId& id) override;
  void wrHandle(int groupCode, const OdDbHandle& value) override;
  void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) override;

 private:
  const OdResBuf& current() const;
  void append(const OdResBufPtr& item);

  OdDbXrecordPtr m_xrecord;
  OdDbDatabase* m_database;
  OdResBufPtr m_current;
  OdResBufPtr m_nextItem;  // the next group to read; null past the end
  bool m_pushedBack = false;
};

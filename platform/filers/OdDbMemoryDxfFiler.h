// An in-memory DXF filer over a list of groups: what is written is appended to the list, what is
// read comes from it. Values keep the type they were written with; a reader asking for a number
// where text was written (or the reverse) raises eInvalidGroupCode (67), a read past the end
// OdError_EndOfFile (46).
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/filers/OdDbDxfFiler.h"

struct OdDbDxfGroup {
  using Value = std::variant<std::monostate, OdString, bool, OdInt64, double, OdGePoint3d, OdDbObjectId,
                             OdDbHandle, std::vector<OdUInt8>>;
  int code = 0;
  Value value;
};

class OdDbMemoryDxfFiler : public OdDbDxfFiler {
 public:
  static OdSmartPtr<OdDbMemoryDxfFiler> createObject(OdDb::FilerType type = OdDb::kFileFiler,
                                                     int version = OdDb::kDHL_CURRENT,
                                                     OdDbDatabase* database = nullptr);

  void setFilerType(OdDb::FilerType type) { m_type = type; }
  void setDwgVersion(int version) { m_version = version; }
  // The maintenance version reported beside the format version (0 unless set).
  void setMaintenanceVersion(int maintenance) { m_maintenance = maintenance; }
  void setDatabase(OdDbDatabase* database) { m_database = database; }
  void setController(OdDbFilerController* controller) { m_controller = controller; }
  const std::vector<OdDbDxfGroup>& groups() const { return m_groups; }
  std::vector<OdDbDxfGroup>& groups() { return m_groups; }
  // The group codes in order (for tests and diagnostics).
  std::vector<int> codes() const;
  void rewind() { m_next = 0; }
  void clear() {
    m_groups.clear();
    m_next = 0;
  }
  // Appends a group as if written (to build input).
  void add(int code, OdDbDxfGroup::Value value);

  OdDb::FilerType filerType() const override { return m_type; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override;
  OdDbFilerController* controller() const override { return m_controller; }

  int nextItem() override;
  void pushBackItem() override;
  bool atEOF() override { return m_next >= m_groups.size(); }
  bool atEndOfObject() override { return atEOF() || m_groups[m_next].code == 0; }
  bool atSubclassData(const OdString& subClassName) override;
  bool atExtendedData() override { return !atEOF() && m_groups[m_next].code == 1001; }
  int peekGroupCode() override { return atEOF() ? -1 : m_groups[m_next].code; }

  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override { return OdInt8(rdNumber()); }
  OdInt16 rdInt16() override { return OdInt16(rdNumber()); }
  OdInt32 rdInt32() override { return OdInt32(rdNumber()); }
  OdInt64 rdInt64() override { return rdNumber(); }
  double rdDouble() override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector3d rdVector3d() override;
  OdDbObjectId rdObjectId() override;
  OdDbHandle rdHandle() override;
  std::vector<OdUInt8> rdBinaryChunk() override;

  void wrString(int groupCode, const OdString& value) override { add(groupCode, value); }
  void wrBool(int groupCode, bool value) override { add(groupCode, value); }
  void wrInt8(int groupCode, OdInt8 value) override { add(groupCode, OdInt64(value)); }
  void wrInt16(int groupCode, OdInt16 value) override { add(groupCode, OdInt64(value)); }
  void wrInt32(int groupCode, OdInt32 value) override { add(groupCode, OdInt64(value)); }
  void wrInt64(int groupCode, OdInt64 value) override { add(groupCode, value); }
  void wrDouble(int groupCode, double value, int = -1) override { add(groupCode, value); }
  void wrPoint2d(int groupCode, const OdGePoint2d& v, int = -1) override { add(groupCode, OdGePoint3d(v.x, v.y, 0.0)); }
  void wrPoint3d(int groupCode, const OdGePoint3d& v, int = -1) override { add(groupCode, v); }
  void wrVector3d(int groupCode, const OdGeVector3d& v, int = -1) override {
    add(groupCode, OdGePoint3d(v.x, v.y, v.z));
  }
  void wrObjectId(int groupCode, const OdDbObjectId& id) override { add(groupCode, id); }
  void wrHandle(int groupCode, const OdDbHandle& value) override { add(groupCode, value); }
  void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) override {
    add(groupCode, std::vector<OdUInt8>(data, data + count));
  }

 private:
  const OdDbDxfGroup& current() const;
  OdInt64 rdNumber();

  std::vector<OdDbDxfGroup> m_groups;
  std::size_t m_next = 0;          // index of the next group to read
  std::size_t m_current = SIZE_MAX;  // index of the group last read
  OdDb::FilerType m_type = OdDb::kFileFiler;
  int m_version = OdDb::kDHL_CURRENT;
  int m_maintenance = 0;
  OdDbDatabase* m_database = nullptr;
  OdDbFilerController* m_controller = nullptr;
};
using OdDbMemoryDxfFilerPtr = OdSmartPtr<OdDbMemoryDxfFiler>;

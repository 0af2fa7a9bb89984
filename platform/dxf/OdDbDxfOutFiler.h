// The DXF filer for output: writes groups to a stream as ASCII DXF (code line, value line, CRLF)
// or binary DXF (sentinel, then one- or two-byte codes and binary values). What each value looks
// like follows its group code's type, whichever write operation handed it over, so that the
// reader gets back exactly the groups written. Text is written as UTF-8 from AC1021 on and in
// the code page before; characters the encoding lacks, line breaks and zero units go out as
// "\U+XXXX". Binary chunks longer than 127 bytes are split over several groups of the same code.
// Used by round-trip tests; the converter itself never saves drawings.
#pragma once

#include <string>

#include "platform/dxf/OdDxfGroup.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdStreamBuf.h"

class OdDbDxfOutFiler : public OdDbDxfFiler {
 public:
  static constexpr std::size_t kMaxChunkBytes = 127;

  // The stream must outlive the filer. A binary filer writes the sentinel at once.
  static OdSmartPtr<OdDbDxfOutFiler> createObject(OdStreamBuf* stream, bool binary = false,
                                                  int version = OdDb::kDHL_CURRENT,
                                                  int codePage = CP_ANSI_1252,
                                                  OdDbDatabase* database = nullptr);

  bool isBinary() const { return m_binary; }
  // Writes one group as read from a file (round trips); the value must fit the code's type.
  void writeGroup(const OdDxfGroup& group);
  void setController(OdDbFilerController* controller) { m_controller = controller; }

  OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override;
  OdDbFilerController* controller() const override { return m_controller; }

  // An output filer reads nothing: every read raises 61 (not open for read).
  int nextItem() override { notForRead(); }
  void pushBackItem() override { notForRead(); }
  bool atEOF() override { notForRead(); }
  bool atEndOfObject() override { notForRead(); }
  bool atSubclassData(const OdString&) override { notForRead(); }
  bool atExtendedData() override { notForRead(); }
  int peekGroupCode() override { notForRead(); }
  OdString rdString() override { notForRead(); }
  bool rdBool() override { notForRead(); }
  OdInt8 rdInt8() override { notForRead(); }
  OdInt16 rdInt16() override { notForRead(); }
  OdInt32 rdInt32() override { notForRead(); }
  OdInt64 rdInt64() override { notForRead(); }
  double rdDouble() override { notForRead(); }
  OdGePoint2d rdPoint2d() override { notForRead(); }
  OdGePoint3d rdPoint3d() override { notForRead(); }
  OdGeVector3d rdVector3d() override { notForRead(); }
  OdDbObjectId rdObjectId() override { notForRead(); }
  OdDbHandle rdHandle() override { notForRead(); }
  std::vector<OdUInt8> rdBinaryChunk() override { notForRead(); }

  void wrString(int groupCode, const OdString& value) override;
  void wrBool(int groupCode, bool value) override;
  void wrInt8(int groupCode, OdInt8 value) override { wrInt64(groupCode, value); }
  void wrInt16(int groupCode, OdInt16 value) override { wrInt64(groupCode, value); }
  void wrInt32(int groupCode, OdInt32 value) override { wrInt64(groupCode, value); }
  void wrInt64(int groupCode, OdInt64 value) override;
  void wrDouble(int groupCode, double value, int precision = -1) override;
  void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = -1) override;
  void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = -1) override;
  void wrObjectId(int groupCode, const OdDbObjectId& id) override;
  void wrHandle(int groupCode, const OdDbHandle& value) override;
  void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) override;

 protected:
  OdDbDxfOutFiler() = default;

 private:
  [[noreturn]] static void notForRead();
  void put(int groupCode, const OdDxfGroup::Value& value, int precision);
  void putCode(int groupCode);
  void putText(const std::string& bytes);  // a value line, or a zero-terminated binary string
  void putDouble(double value, int precision);
  void flushGroup();

  OdStreamBuf* m_stream = nullptr;
  bool m_binary = false;
  int m_version = OdDb::kDHL_CURRENT;
  int m_codePage = CP_ANSI_1252;
  OdDbDatabase* m_database = nullptr;
  OdDbFilerController* m_controller = nullptr;
  std::string m_out;  // the group being written
};
using OdDbDxfOutFilerPtr = OdSmartPtr<OdDbDxfOutFiler>;

// The DXF filer: group-code/value pairs. Reading moves item by item (nextItem answers the code of
// the item just read; the rd operations give its value); writing hands over one pair per call.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>
#include "platform/filers/OdDbFiler.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdString.h"

class OdDbDxfFiler : public OdDbFiler {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

  // ---- reading ----
  // Reads the next item and answers its group code; -1 at the end of the data.
  virtual int nextItem() = 0;
  // Makes the item just read the next one again (one step back).
  virtual void pushBackItem() = 0;
  virtual bool atEOF() = 0;
  // The next item starts another object (group 0) or the data ends.
  virtual bool atEndOfObject() = 0;
  // The next item is group 100 with `subClassName`; consumed when it is.
  virtual bool atSubclassData(const OdString& subClassName) = 0;
  // The same for a marker the caller names by its text: every record of a file asks for a few,
  // and a filer that reads groups compares them where they lie, making no string.
  bool atSubclassData(const OdChar* subClassName) { return atSubclassNamed(subClassName); }
  virtual bool atSubclassNamed(std::u16string_view subClassName) {
    return atSubclassData(OdString(subClassName));
  }
  // The next item is group 1001.
  virtual bool atExtendedData() = 0;
  // The group code of the next item without reading it (-1 at the end).
  virtual int peekGroupCode() = 0;

  virtual OdString rdString() = 0;
  // The text value just read, valid until the next item: a filer that holds its values lends
  // its own, any other leaves a copy in `keep` (an object of thousands of text lines had each
  // copied, its shared count taken and given back).
  virtual std::u16string_view rdStringView(OdString& keep) {
    keep = rdString();
    return keep.view();
  }
  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual double rdDouble() = 0;
  virtual OdGePoint2d rdPoint2d() = 0;
  virtual OdGePoint3d rdPoint3d() = 0;
  virtual OdGeVector3d rdVector3d() = 0;
  virtual OdDbObjectId rdObjectId() = 0;
  virtual OdDbHandle rdHandle() = 0;
  virtual std::vector<OdUInt8> rdBinaryChunk() = 0;
  // Appends the binary chunk's first `most` bytes (all when it holds fewer) to `out`: a block
  // read from thousands of chunks takes each without a copy of its own.
  virtual void appendBinaryChunk(std::vector<OdUInt8>& out, std::size_t most);
  // Appends the chunks of the groups of `code` that come next, each as appendBinaryChunk does,
  // until `out` holds `length` bytes; false when a group of another code (or the record's end)
  // comes first. A block of thousands of chunks is taken in one call.
  virtual bool appendBinaryChunks(std::vector<OdUInt8>& out, std::size_t length, int code);

  // ---- writing ----
  virtual void wrString(int groupCode, const OdString& value) = 0;
  virtual void wrBool(int groupCode, bool value) = 0;
  virtual void wrInt8(int groupCode, OdInt8 value) = 0;
  virtual void wrInt16(int groupCode, OdInt16 value) = 0;
  virtual void wrInt32(int groupCode, OdInt32 value) = 0;
  virtual void wrInt64(int groupCode, OdInt64 value) = 0;
  // `precision` -1 leaves the number of digits to the filer.
  virtual void wrDouble(int groupCode, double value, int precision = -1) = 0;
  virtual void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = -1) = 0;
  virtual void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = -1) = 0;
  virtual void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = -1) = 0;
  virtual void wrObjectId(int groupCode, const OdDbObjectId& id) = 0;
  virtual void wrHandle(int groupCode, const OdDbHandle& value) = 0;
  virtual void wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) = 0;
  void wrSubclassMarker(const OdString& subClassName) { wrString(100, subClassName); }
  void wrName(int groupCode, const OdString& value) { wrString(groupCode, value); }
  // Announces that extended data (1001 groups) follows.
  virtual void wrXDataStart() {}
};
using OdDbDxfFilerPtr = OdSmartPtr<OdDbDxfFiler>;

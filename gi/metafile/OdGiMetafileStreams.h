// A recording written out as values and read back into records: the form in which a cache file
// keeps what an entity drew. The geometry and traits records of this layer are written here;
// records that a device adds of its own go through the device's codec. Writing and reading go
// through a value stream of the caller's (the cache file's filer), so that object references
// travel as that file's handles and every read is held against what the file has left.
#pragma once

#include <cstddef>
#include <cstring>
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;

// Where a recording is written to.
class OdGiRecordWriter {
 public:
  virtual ~OdGiRecordWriter() = default;
  virtual void putBytes(const void* bytes, std::size_t count) = 0;
  // An object reference, as the file names objects.
  virtual void putStub(OdDbStub* id) = 0;

  template <class T>
  void put(const T& value) {
    putBytes(&value, sizeof(T));
  }
};

// Where a recording is read from. A read past what is left, or a value that cannot stand,
// raises "Invalid input" with the reason; nothing read is trusted before it is checked.
class OdGiRecordReader {
 public:
  virtual ~OdGiRecordReader() = default;
  virtual void getBytes(void* bytes, std::size_t count) = 0;
  virtual OdDbStub* getStub() = 0;
  virtual OdUInt64 bytesLeft() const = 0;
  // What a refusal's reason is prefixed with (the file it comes from).
  virtual const char* refusalContext() const { return ""; }
  // Raises "Invalid input" with the context and the reason.
  [[noreturn]] void refuse(const char* reason);

  template <class T>
  T get() {
    T value;
    getBytes(&value, sizeof(T));
    return value;
  }
  // A count of items of at least `itemBytes` bytes each, held against what is left.
  OdUInt32 getCount(std::size_t itemBytes);
  // A double that must be finite (coordinates, radii, scales).
  double getFinite();
};

// The records of a device's own (state the device needs at playback that geometry does not
// carry). Their codes are 0x80 and above; the codes below are this layer's.
class OdGiForeignRecordCodec {
 public:
  static constexpr OdUInt8 kFirstForeignCode = 0x80;
  virtual ~OdGiForeignRecordCodec() = default;
  // Writes the record's code and values; false when the record is not one of the device's or
  // cannot be written.
  virtual bool writeRecord(const OdGiGeometryMetafile::Record& record, OdGiRecordWriter& out) = 0;
  // The record of a code the device wrote, read from `in`; null for a code it does not know.
  virtual OdGiGeometryMetafile::Record* readRecord(OdUInt8 code, OdGiRecordReader& in) = 0;
};

// Writes every record of `metafile` (list or packed form). False, with nothing promised about
// what was written, when a record cannot be written: one that refers to memory of the process
// (an embedded picture or metafile, a font object, a curve set), or a device record the codec
// does not take.
bool odGiWriteMetafileRecords(const OdGiGeometryMetafile& metafile, OdGiRecordWriter& out,
                              OdGiForeignRecordCodec* codec);

// Reads a recording written by odGiWriteMetafileRecords into a packed metafile. A record of an
// unknown code, a count beyond the stream, a value that cannot stand or a recording of more
// than `maxRecords` records raises "Invalid input"; nothing is kept then.
OdGiGeometryMetafilePtr odGiReadMetafileRecords(OdGiRecordReader& in, OdGiForeignRecordCodec* codec,
                                                OdUInt32 maxRecords = 1u << 22);

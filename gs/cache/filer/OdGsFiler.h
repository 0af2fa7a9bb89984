// The reader and writer of the graphics cache file: framed sections of fixed-width little-endian
// values, through which a device, its views, its models and every cache node save their state
// and read it back. The file comes from outside when it is read: every count and length read is
// held against what is left of the stream, nesting is bounded, and a bad section is refused with
// an error that says why, never a crash or unbounded work.
#pragma once

#include <string>
#include <vector>
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbStub;
class OdStreamBuf;
class OdGsFiler_SubstitutorImpl;

class OdGsFiler : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsFiler);

  enum Section : OdInt32 {
    kEOFSection = -1,
    kHeaderSection = 0,
    kFileNameSection = 2,
    kDeviceSection = 3,
    kDeviceClientSection = 4,
    kViewSection = 5,
    kViewClientSection = 6,
    kModelSection = 7,
    kModelClientSection = 8,
    kNodeSection = 9,
    kNodeExtraSection = 10,
    kMetafilesSection = 11,
    kMetafileContentsSection = 12,
    kMaterialDataSection = 13,
    kReferenceImplSection = 14,
    kDeviceFinalSection = 15,
  };
  static constexpr OdUInt32 kMagic = 0x53534754;  // "TGSS"
  static constexpr OdUInt32 kFormatVersion = 200;
  static constexpr OdUInt32 kEndMarker = 0xFFFFFFFF;

  // Stores a value found for a key into the place that asked for it. The plain one copies the
  // address; others also count a reference.
  class SubstitutionActuator {
   public:
    virtual ~SubstitutionActuator() = default;
    // `location` is a pointer-sized field.
    virtual void substitute(void* location, void* value) const;
  };

  // Pointers in the file are identities of 4 (or 8) bytes; a load maps each back to the object
  // now standing for it. Sizes other than 4 and 8 make every operation do nothing.
  class Substitutor {
   public:
    virtual ~Substitutor() = default;
    // store: key -> value (replacing a former value); now: apply the key's waiting requests
    // (with a null key, those of every key of the size that has a value).
    virtual void setReference(const void* key, void* value, OdUInt32 size, bool store,
                              bool now) = 0;
    virtual void requestSubstitution(void* location, const SubstitutionActuator* actuator,
                                     const void* key, OdUInt32 size, bool registerRequest,
                                     bool now) = 0;
    // With the actuator that adds a reference to the OdRxObject stored (4-byte key).
    virtual void requestObjectSubstitution(void* location, const void* key, bool registerRequest,
                                           bool now) = 0;
    virtual void requestPlainSubstitution(void* location, const void* key, OdUInt32 size,
                                          bool registerRequest, bool now) = 0;
    // Forgets values and requests without applying them: of one key, of every key of the size
    // (null key), or of every size (size 0).
    virtual void clearSubstitutions(const void* key, OdUInt32 size) = 0;
    // Applies the waiting requests that have values, with the same selection; with forget, what
    // was applied (and, for a whole size, everything of it) is dropped.
    virtual void runSubstitutions(const void* key, OdUInt32 size, bool forget) = 0;
  };

  // ---- operations of the implementation ----
  // Attaches the stream; write mode writes the header, read mode reads and checks it (false
  // for a stream that is no cache file). A null stream only answers true.
  virtual bool setStream(OdStreamBuf* stream, bool write) = 0;
  virtual OdSmartPtr<OdStreamBuf> stream() const = 0;
  virtual void setDatabase(OdRxObject* database) = 0;
  virtual OdRxObject* database() const = 0;
  virtual void setVersion(OdUInt32 version) = 0;
  virtual OdUInt32 version() const = 0;
  virtual void writeDatabaseHash(const OdRxObject* database) = 0;
  virtual bool checkDatabaseHash(const OdRxObject* database) = 0;

  virtual void setWriteSectionMask(OdUInt64 mask) = 0;
  virtual void setWriteSectionEnabled(OdInt32 code, bool enable) = 0;
  virtual bool isWriteSectionEnabled(OdInt32 code) const = 0;
  virtual void setReadSectionMask(OdUInt64 mask) = 0;
  virtual void setReadSectionEnabled(OdInt32 code, bool enable) = 0;
  virtual bool isReadSectionEnabled(OdInt32 code) const = 0;

  virtual void beginWriteSection(OdInt32 code) = 0;
  virtual void endWriteSection(OdInt32 code) = 0;
  virtual void writeEndMarker() = 0;
  // The next enabled section's code (disabled ones are skipped whole); -1 at an end marker or
  // the end of the stream. A section whose length does not fit the file is refused.
  virtual OdInt32 readSection() = 0;
  virtual OdInt32 currentSection() const = 0;
  virtual void skipSection() = 0;
  virtual void unreadMarker() = 0;
  // True at the end marker of the section; "Invalid input" otherwise.
  virtual bool readEndOfSection() = 0;

  virtual Substitutor* substitutor() = 0;
  virtual void makeSubstitutions(bool forget) = 0;
  virtual OdSmartPtr<OdGsFiler_SubstitutorImpl> substitutorObject() const = 0;
  virtual void setSubstitutorObject(OdGsFiler_SubstitutorImpl* registry) = 0;

  virtual void setArbitraryData(const OdString& name, OdRxObject* object) = 0;
  virtual OdRxObjectPtr arbitraryData(const OdString& name) const = 0;
  virtual bool hasArbitraryData(const OdString& name) const = 0;
  virtual void clearArbitraryData() = 0;

  virtual void registerWrittenPointer(const void* address) = 0;
  virtual void unregisterWrittenPointer(const void* address) = 0;
  virtual bool isPointerWritten(const void* address) const = 0;
  virtual void clearWrittenPointers() = 0;

  virtual void writeHandle(OdDbStub* id) = 0;
  virtual OdDbStub* readHandle() = 0;
  virtual void writeClass(const OdRxObject* object) = 0;
  // A new object of the class named in the file; null when no class has that name.
  virtual OdRxObjectPtr readClass() = 0;

  virtual void writeRawData(const void* bytes, OdUInt32 count) = 0;
  virtual void readRawData(void* bytes, OdUInt32 count) = 0;
  // What is left of the stream to read: every count and length read is held against it.
  virtual OdUInt64 bytesLeft() const = 0;
  // The 4-byte identity written for an address: the same for the same address within a file, 0
  // for null. Addresses are 8 bytes wide here, so the file cannot hold them as they are.
  virtual OdUInt32 pointerKey(const void* address) = 0;
  // Nested records (node lists inside nodes, tables inside variants) are bounded in depth: a
  // hostile file must not exhaust the stack. Entering past the bound raises "Invalid input".
  virtual void enterNesting() = 0;
  virtual void leaveNesting() = 0;

  // ---- typed values, on top of the raw data ----
  void writeBool(bool value);
  bool readBool();
  void writeChar(OdInt8 value) { writeRawData(&value, 1); }
  OdInt8 readChar();
  void writeUChar(OdUInt8 value) { writeRawData(&value, 1); }
  OdUInt8 readUChar();
  void writeInt16(OdInt16 value) { writeRawData(&value, 2); }
  OdInt16 readInt16();
  void writeUInt16(OdUInt16 value) { writeRawData(&value, 2); }
  OdUInt16 readUInt16();
  void writeInt(OdInt32 value) { writeRawData(&value, 4); }
  OdInt32 readInt() { return readInt32(); }
  void writeUInt(OdUInt32 value) { writeRawData(&value, 4); }
  OdUInt32 readUInt() { return readUInt32(); }
  void writeInt32(OdInt32 value) { writeRawData(&value, 4); }
  OdInt32 readInt32();
  void writeUInt32(OdUInt32 value) { writeRawData(&value, 4); }
  OdUInt32 readUInt32();
  void writeInt64(OdInt64 value) { writeRawData(&value, 8); }
  OdInt64 readInt64();
  void writeUInt64(OdUInt64 value) { writeRawData(&value, 8); }
  OdUInt64 readUInt64();
  void writePointer(const void* address) { writeUInt32(pointerKey(address)); }
  // The identity read; 0 for a null link.
  OdUInt32 readPointer() { return readUInt32(); }
  void writePointerInt(OdUInt32 value) { writeUInt32(value); }
  OdUInt32 readPointerInt() { return readUInt32(); }
  void writeFloat(float value) { writeRawData(&value, 4); }
  float readFloat();
  void writeDouble(double value) { writeRawData(&value, 8); }
  double readDouble();
  void writePoint2d(const OdGePoint2d& point);
  OdGePoint2d readPoint2d();
  void writeVector2d(const OdGePoint2d& vector) { writePoint2d(vector); }
  void writePoint3d(const OdGePoint3d& point);
  OdGePoint3d readPoint3d();
  void writeVector3d(const OdGeVector3d& vector);
  OdGeVector3d readVector3d();
  void writeMatrix3d(const OdGeMatrix3d& matrix);
  OdGeMatrix3d readMatrix3d();
  void writeExtents3d(const OdGeExtents3d& extents);
  OdGeExtents3d readExtents3d();
  void writeAnsiString(const std::string& text);
  std::string readAnsiString();
  void writeString(const OdString& text);
  OdString readString();

  // Count-prefixed arrays and runs without count.
  void writeUInt8Array(const std::vector<OdUInt8>& items);
  void readUInt8Array(std::vector<OdUInt8>& items);
  void writeUInt16Run(OdUInt32 count, const OdUInt16* items);
  void readUInt16Run(OdUInt32 count, OdUInt16* items);
  void writeUInt16Array(const std::vector<OdUInt16>& items);
  void readUInt16Array(std::vector<OdUInt16>& items);
  void writeUInt32Run(OdUInt32 count, const OdUInt32* items);
  void readUInt32Run(OdUInt32 count, OdUInt32* items);
  void writeUInt32Array(const std::vector<OdUInt32>& items);
  void readUInt32Array(std::vector<OdUInt32>& items);
  void writeInt32Array(const std::vector<OdInt32>& items);
  void readInt32Array(std::vector<OdInt32>& items);
  void writeUInt64Run(OdUInt32 count, const OdUInt64* items);
  void readUInt64Run(OdUInt32 count, OdUInt64* items);
  void writeUInt64Array(const std::vector<OdUInt64>& items);
  void readUInt64Array(std::vector<OdUInt64>& items);
  void writePoint2dArray(const std::vector<OdGePoint2d>& items);
  void readPoint2dArray(std::vector<OdGePoint2d>& items);
  void writePoint3dArray(const std::vector<OdGePoint3d>& items);
  void readPoint3dArray(std::vector<OdGePoint3d>& items);
  void writeHandleArray(const std::vector<OdDbStub*>& ids);
  void readHandleArray(std::vector<OdDbStub*>& ids);
  void writeBlock16(const OdUInt8 (&block)[16]) { writeRawData(block, 16); }
  void readBlock16(OdUInt8 (&block)[16]) { readRawData(block, 16); }
  void writeBlock32(const OdUInt8 (&block)[32]) { writeRawData(block, 32); }
  void readBlock32(OdUInt8 (&block)[32]) { readRawData(block, 32); }

  // A count read for items of `itemBytes` each, refused ("Invalid input") when the items could
  // not fit in what is left of the file.
  OdUInt32 readCount(OdUInt32 itemBytes);
  // A double that must be finite: camera values, rectangles and transforms feed the projection,
  // where a NaN would spread through every pixel computed.
  double readFiniteDouble();
  // Points and vectors made of such doubles.
  OdGePoint2d readFinitePoint2d();
  OdGePoint3d readFinitePoint3d();
  OdGeVector3d readFiniteVector3d();
};
using OdGsFilerPtr = OdSmartPtr<OdGsFiler>;

// Refuses a cache file ("Invalid input" with the reason): every reader of a record says why.
[[noreturn]] void odgsRefuseCacheFile(const char* reason);

// Keeps one level of nesting entered for its scope.
class OdGsFilerNesting {
 public:
  explicit OdGsFilerNesting(OdGsFiler& filer) : m_filer(filer) { m_filer.enterNesting(); }
  ~OdGsFilerNesting() { m_filer.leaveNesting(); }
  OdGsFilerNesting(const OdGsFilerNesting&) = delete;
  OdGsFilerNesting& operator=(const OdGsFilerNesting&) = delete;

 private:
  OdGsFiler& m_filer;
};

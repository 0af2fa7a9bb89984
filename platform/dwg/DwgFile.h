// The structure of a DWG file from its bytes up to raw object records: the version, the named
// sections (decompressed and checked), the classes, the object map and the framing of each object.
// Creating database objects from the records is the object reader's work, above this layer.
//
// Reading is strict by default: the first structural error raises an OdError (see DwgError.h).
// With `recover` set, the errors of one section or object become DwgIssue lines and the read
// goes on with what is left, so a damaged drawing still yields what can be read.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgError.h"
#include "platform/dwg/DwgFileBytes.h"
#include "platform/dwg/DwgVersion.h"
#include "platform/kernel/OdLeftUnsetAllocator.h"
#include "platform/kernel/OdString.h"

struct DwgReadOptions {
  bool recover = false;
  std::string fileName;  // for error texts only
};

// A section's bytes are made unset: the pages put into a section write nearly all of it, and
// what none of them writes is zeroed once they are put. Zeroing the whole section first wrote
// every byte twice and touched its fresh pages on the reading thread alone, ahead of the threads
// that decompress the pages into them.
using DwgSectionBytes = std::vector<OdUInt8, OdLeftUnsetAllocator<OdUInt8>>;

// A named section after assembly (its pages decompressed and checked): its bytes.
struct DwgSection {
  std::string name;   // "AcDb:Header", ...; R13–R2000 sections get the same names
  DwgSectionBytes data;
};

// One entry of the classes section.
struct DwgClassRecord {
  OdUInt16 number = 0;       // from 500
  OdUInt16 proxyFlags = 0;
  OdString appName;
  OdString cppName;
  OdString dxfName;
  bool wasZombie = false;
  bool isEntity = false;     // item class id 0x1F2 (0x1F3 for objects)
  OdUInt32 instanceCount = 0;  // R2004+
};

struct DwgObjectLocation {
  OdUInt64 handle = 0;
  OdUInt64 offset = 0;  // in objectData()
};

// An object record, framed but not interpreted beyond its common head.
struct DwgRawObject {
  OdUInt64 handle = 0;       // the object map's handle
  OdUInt64 offset = 0;       // of the size field in objectData()
  OdUInt32 size = 0;         // bytes of data after the size field(s), without the CRC
  OdUInt64 dataOffset = 0;   // byte offset of the data (type first) in objectData()
  OdUInt16 type = 0;
  OdUInt64 storedHandle = 0; // the handle the record itself names
  // Bit position relative to dataOffset of what follows the handle: the object's own data.
  OdUInt64 fieldsStart = 0;
  // Bit positions relative to dataOffset: where the handle stream starts (R2000+; the data's
  // end before) and, from R2007 on, the string stream [stringStart, stringEnd) when present.
  OdUInt64 handleStreamStart = 0;
  bool hasStringStream = false;
  OdUInt64 stringStart = 0;
  OdUInt64 stringEnd = 0;
  OdUInt64 bitSize() const { return OdUInt64(size) * 8; }
};

// The section locator names of R13–R2000 files, by record number.
constexpr const char* kDwgSectionHeader = "AcDb:Header";
constexpr const char* kDwgSectionClasses = "AcDb:Classes";
constexpr const char* kDwgSectionHandles = "AcDb:Handles";
constexpr const char* kDwgSectionObjects = "AcDb:AcDbObjects";

class DwgFile {
 public:
  // Reads the structure of the file held by `bytes`. Raises OdError on failure (in recover mode
  // only when nothing can be read: an unknown or unsupported version, no usable object map).
  static std::unique_ptr<DwgFile> read(std::vector<OdUInt8> bytes, const DwgReadOptions& options = {});
  // Reads the structure of the file open on `stream` (for reading), of `size` bytes when the read
  // began, through pread, never its mapping: a file cut short meanwhile gives eEndOfFile. From
  // R2004 on only the pages are read, each into memory used again for the next; the older
  // layouts, whose objects are read where they lie in the file, are read whole.
  static std::unique_ptr<DwgFile> readFromFile(const OdFileStreamBuf& stream, OdUInt64 size,
                                               const DwgReadOptions& options = {});
  // Reads a file from disk (eCantOpenFile when it cannot be read).
  static std::unique_ptr<DwgFile> readFile(const std::string& path, DwgReadOptions options = {});

  // Not copied: the header data points into the sections.
  DwgFile(const DwgFile&) = delete;
  DwgFile& operator=(const DwgFile&) = delete;

  const DwgVersionInfo& version() const { return m_version; }
  int codePage() const { return m_codePage; }
  // The named sections that were read; null when the file has no such section.
  const DwgSection* section(const std::string& name) const;
  const std::vector<DwgSection>& sections() const { return m_sections; }

  // The header variables section's bit data (after its size field) and its size in bytes.
  const OdUInt8* headerData() const { return m_headerData; }
  std::size_t headerSize() const { return m_headerSize; }

  // The drawing's units system (MEASUREMENT: 0 imperial, 1 metric), which the file keeps in its
  // template section rather than among the header variables; -1 when the file has none or it
  // does not read.
  int measurement() const;

  const std::vector<DwgClassRecord>& classes() const { return m_classes; }
  const DwgClassRecord* findClass(OdUInt16 number) const;

  const std::vector<DwgObjectLocation>& objectMap() const { return m_objectMap; }
  // The object map handed to a reader that walks it once, the file left without one, and
  // without the bytes of the handles section it was parsed from (the section stays, empty): a
  // large drawing's map (16 bytes an object) and those bytes are not then held for as long as
  // the drawing keeps the file.
  std::vector<DwgObjectLocation> takeObjectMap();
  // The bytes the object map's offsets point into: the whole file before R2004, the objects
  // section from R2004 on.
  std::span<const OdUInt8> objectData() const {
    return m_objectDataFound ? m_objectData : findObjectData();
  }
  // Frames the object at a map entry: size, CRC, type, own handle, stream positions. Raises
  // OdError (eEndOfFile, eDwgNeedsRecovery) when the record does not frame.
  DwgRawObject frameObject(const DwgObjectLocation& location) const;
  // A reader over the record's data, bounded to its bits, for the object reader.
  DwgBitReader objectReader(const DwgRawObject& object) const;

  const std::vector<DwgIssue>& issues() const { return m_issues; }

 private:
  friend class DwgFileLoader;
  DwgFile() = default;
  void addIssue(DwgIssue issue);
  // The whole file (R13 to R2000) or the objects section.
  std::span<const OdUInt8> findObjectData() const;
  static std::unique_ptr<DwgFile> readStructure(std::unique_ptr<DwgFile> file);

  // The file's bytes: held here when they were handed over or read whole, else still in the
  // file.
  std::vector<OdUInt8> m_heldFile;
  std::unique_ptr<OdUInt8[]> m_readFile;  // a file read whole
  DwgFileBytes m_file;
  DwgReadOptions m_options;
  DwgVersionInfo m_version;
  int m_codePage = 0;
  std::vector<DwgSection> m_sections;
  std::span<const OdUInt8> m_objectData;  // set once the sections are read
  bool m_objectDataFound = false;
  const OdUInt8* m_headerData = nullptr;
  std::size_t m_headerSize = 0;
  std::vector<DwgClassRecord> m_classes;
  std::vector<DwgObjectLocation> m_objectMap;
  std::vector<DwgIssue> m_issues;
};

// Every object is read through two of these (framed, then read): inline.
inline DwgBitReader DwgFile::objectReader(const DwgRawObject& object) const {
  const std::span<const OdUInt8> bytes = objectData();
  DwgBitReader reader = DwgBitReader::forObject(
      bytes.data() + object.dataOffset, object.size, m_version.version, object.handle,
      bytes.size() > object.dataOffset ? bytes.size() - object.dataOffset : 0);
  reader.setCodePage(m_codePage);
  return reader;
}

#include "platform/dwg/DwgFile.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgFileLoader.h"

std::unique_ptr<DwgFile> DwgFile::read(std::vector<OdUInt8> bytes, const DwgReadOptions& options) {
  std::unique_ptr<DwgFile> file(new DwgFile());
  file->m_heldFile = std::move(bytes);
  file->m_file = DwgFileBytes(file->m_heldFile);
  file->m_options = options;
  return readStructure(std::move(file));
}

std::unique_ptr<DwgFile> DwgFile::readFromFile(const OdFileStreamBuf& stream, OdUInt64 size,
                                               const DwgReadOptions& options) {
  if (size > kDwgMaxAllocation)
    dwgThrow(eDwgNeedsRecovery, "the file is larger than a drawing can be");
  std::unique_ptr<DwgFile> file(new DwgFile());
  file->m_file = DwgFileBytes(stream, size);
  file->m_options = options;
  return readStructure(std::move(file));
}

std::unique_ptr<DwgFile> DwgFile::readStructure(std::unique_ptr<DwgFile> file) {
  {
    // The version string and the maintenance byte after it.
    constexpr std::size_t kIdentifyBytes = 0x10;
    std::vector<OdUInt8> head;
    const std::size_t count = std::size_t(std::min<OdUInt64>(file->m_file.size(), kIdentifyBytes));
    file->m_version = dwgIdentify(file->m_file.at(0, count, head, "file header"), count);
  }
  if (file->m_version.layout == DwgLayout::kR13 && !file->m_file.inMemory()) {
    // Objects are framed where they lie in the file, so the file is read whole, once (into
    // memory not cleared first: the read fills all of it).
    const std::size_t size = std::size_t(file->m_file.size());
    file->m_readFile = std::make_unique_for_overwrite<OdUInt8[]>(size);
    file->m_file.copy(0, size, file->m_readFile.get(), "the file");
    file->m_file = DwgFileBytes(std::span<const OdUInt8>(file->m_readFile.get(), size));
  }
  DwgFileLoader loader(*file);
  switch (file->m_version.layout) {
    case DwgLayout::kUnknown:
      dwgThrow(eUnknownFileType, "not a DWG file (unknown version string)");
    case DwgLayout::kPreR13:
      dwgThrow(eInvalidDwgVersion, "unsupported DWG version " + file->m_version.code +
                                       ": drawings older than R13 are read by dwgReadPreR13");
    case DwgLayout::kR13:
      loader.loadR13();
      break;
    case DwgLayout::kR2004:
      loader.loadR2004();
      break;
    case DwgLayout::kR2007:
      loader.loadR2007();
      break;
  }
  loader.parseCommonSections();
  // Every object is framed in these bytes: they are found once, not by name for each object
  // (the list of sections is complete by now and no longer moves).
  file->m_objectData = file->findObjectData();
  file->m_objectDataFound = true;
  return file;
}

std::unique_ptr<DwgFile> DwgFile::readFile(const std::string& path, DwgReadOptions options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw OdError_CantOpenFile(OdString(path));
  std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw OdError_CantOpenFile(OdString(path));
  if (options.fileName.empty()) options.fileName = path;
  return read(std::move(bytes), options);
}

const DwgSection* DwgFile::section(const std::string& name) const {
  for (const DwgSection& s : m_sections)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<DwgObjectLocation> DwgFile::takeObjectMap() {
  for (DwgSection& s : m_sections)
    if (s.name == kDwgSectionHandles) DwgSectionBytes().swap(s.data);
  return std::move(m_objectMap);
}

int DwgFile::measurement() const {
  // The section: the template's description (a 16-bit count of characters, then the characters,
  // 8-bit before R2007 and 16-bit from it), then the measurement as a 16-bit value.
  const DwgSection* found = section("AcDb:Template");
  if (!found) return -1;
  const DwgSectionBytes& data = found->data;
  if (data.size() < 2) return -1;
  const std::size_t count = std::size_t(data[0] | (data[1] << 8));
  const std::size_t at = 2 + count * (m_version.version >= OdDb::vAC21 ? 2 : 1);
  if (at + 2 > data.size()) return -1;
  const int value = OdInt16(OdUInt16(data[at] | (data[at + 1] << 8)));
  return value == 0 || value == 1 ? value : -1;
}

const DwgClassRecord* DwgFile::findClass(OdUInt16 number) const {
  for (const DwgClassRecord& c : m_classes)
    if (c.number == number) return &c;
  return nullptr;
}

std::span<const OdUInt8> DwgFile::findObjectData() const {
  if (m_version.layout == DwgLayout::kR13) return m_file.memory();
  const DwgSection* objects = section(kDwgSectionObjects);
  return objects ? std::span<const OdUInt8>(objects->data) : std::span<const OdUInt8>();
}

void DwgFile::addIssue(DwgIssue issue) { m_issues.push_back(std::move(issue)); }

namespace {

std::string hex(OdUInt64 value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

DwgRawObject DwgFile::frameObject(const DwgObjectLocation& location) const {
  const std::span<const OdUInt8> bytes = objectData();
  // Formatted only for an error: every object of the drawing passes here.
  const auto what = [&location] { return "object " + hex(location.handle); };
  DwgRawObject object;
  object.handle = location.handle;
  object.offset = location.offset;
  if (location.offset >= bytes.size()) dwgThrowCorrupt(what() + ": offset beyond the object data");

  // The size (and from R2010 on the handle stream's size) in their one-word and one- or
  // two-byte forms, nearly every record's, straight from the bytes; longer forms and the last
  // bytes of the data through a reader, which checks them.
  const OdUInt8* head = bytes.data() + location.offset;
  const std::size_t headRoom = bytes.size() - location.offset;
  OdUInt64 handleBits = 0;
  OdUInt64 headBytes = 0;
  const bool handleSize = m_version.version >= OdDb::vAC24;
  if (headRoom >= 4 && (head[1] & 0x80) == 0 &&
      (!handleSize || (head[2] & 0x80) == 0 || (head[3] & 0x80) == 0)) {
    object.size = OdUInt32(head[0] | (head[1] << 8));
    headBytes = 2;
    if (handleSize) {
      handleBits = head[2] & 0x7F;
      headBytes = 3;
      if (head[2] & 0x80) {
        handleBits |= OdUInt64(head[3]) << 7;
        headBytes = 4;
      }
    }
  } else {
    DwgBitReader reader =
        DwgBitReader::forObject(head, headRoom, m_version.version, location.handle);
    object.size = reader.readModularShort();
    if (handleSize) handleBits = reader.readModularChar();
    headBytes = reader.bitPosition() / 8;
  }
  object.dataOffset = location.offset + headBytes;
  if (object.size == 0) dwgThrowCorrupt(what() + ": empty record");
  if (OdUInt64(object.size) + 2 > bytes.size() - object.dataOffset)
    dwgThrowEnd(what() + ": record runs past the data");
  const OdUInt16 crc = dwgCrc16(kDwgCrcSeed, head, std::size_t(headBytes + object.size));
  const OdUInt8* crcAt = bytes.data() + object.dataOffset + object.size;
  const OdUInt16 stored = OdUInt16(crcAt[0] | (crcAt[1] << 8));
  if (crc != stored) dwgThrowCorrupt(what() + ": CRC mismatch");

  DwgBitReader data = objectReader(object);
  object.type = data.readObjectType();
  OdUInt64 mainBits = object.bitSize();
  if (m_version.version >= OdDb::vAC24) {
    if (handleBits > mainBits) dwgThrowCorrupt(what() + ": handle stream larger than the record");
    mainBits -= handleBits;
  } else if (m_version.version >= OdDb::vAC15) {
    mainBits = OdUInt32(data.readRawLong());
    if (mainBits > object.bitSize()) dwgThrowCorrupt(what() + ": data size beyond the record");
  }
  object.handleStreamStart = mainBits;
  object.storedHandle = data.readHandle().value;
  object.fieldsStart = data.bitPosition();

  if (m_version.version >= OdDb::vAC21) {
    DwgStringStream strings;
    if (dwgFindStringStream(data, mainBits, strings)) {
      object.hasStringStream = true;
      object.stringStart = strings.start;
      object.stringEnd = strings.end;
    }
  }
  return object;
}

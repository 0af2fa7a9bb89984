#include "platform/dwg/DwgFileLoader.h"
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgObjectScan.h"

const DwgSentinel kDwgHeaderStartSentinel = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                             0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const DwgSentinel kDwgHeaderEndSentinel = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                           0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const DwgSentinel kDwgClassesStartSentinel = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                              0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const DwgSentinel kDwgClassesEndSentinel = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                            0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
const DwgSentinel kDwgFileHeaderEndSentinel = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                               0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

DwgSection& DwgFileLoader::addSection(const std::string& name) {
  m_file.m_sections.push_back(DwgSection{name, {}});
  return m_file.m_sections.back();
}

// ---- R13 to R2000 -----------------------------------------------------------------------------

namespace {

// The file header CRC is taken with seed 0 and then mixed with a value chosen by the number of
// section locators.
OdUInt16 r13HeaderCrcMask(OdUInt32 records) {
  switch (records) {
    case 3: return 0xA598;
    case 4: return 0x8101;
    case 5: return 0x3CC4;
    case 6: return 0x8461;
    default: return 0;
  }
}

const char* r13SectionName(unsigned number) {
  switch (number) {
    case 0: return kDwgSectionHeader;
    case 1: return kDwgSectionClasses;
    case 2: return kDwgSectionHandles;
    case 3: return "AcDb:ObjFreeSpace";
    case 4: return "AcDb:Template";
    case 5: return "AcDb:AuxHeader";
    default: return nullptr;
  }
}

}  // namespace

void DwgFileLoader::loadR13() {
  const std::span<const OdUInt8> bytes = m_file.m_file.memory();
  DwgBitReader header(bytes.data(), bytes.size(), m_file.m_version.version, "file header");
  header.setBitPosition(0x13 * 8);
  m_file.m_codePage = OdUInt16(header.readRawShort());
  const OdUInt32 records = OdUInt32(header.readRawLong());
  if (records == 0 || records > 16) dwgThrowCorrupt("file header: " + std::to_string(records) + " section locators");
  struct Locator {
    unsigned number;
    OdUInt32 seeker;
    OdUInt32 size;
  };
  std::vector<Locator> locators;
  for (OdUInt32 i = 0; i < records; ++i) {
    Locator locator;
    locator.number = header.readRawChar();
    locator.seeker = OdUInt32(header.readRawLong());
    locator.size = OdUInt32(header.readRawLong());
    locators.push_back(locator);
  }
  const std::size_t crcAt = std::size_t(header.bitPosition() / 8);
  const OdUInt16 stored = OdUInt16(header.readRawShort());
  attempt("file header", [&] {
    const OdUInt16 crc = dwgCrc16(0, bytes.data(), crcAt) ^ r13HeaderCrcMask(records);
    if (crc != stored) dwgThrowCorrupt("file header: CRC mismatch");
    if (!header.readSentinel(kDwgFileHeaderEndSentinel)) dwgThrowCorrupt("file header: bad end sentinel");
  });

  // The object records follow the file header, header variables and classes and end where the
  // object map begins (or the file does).
  m_objectsBegin = std::size_t(header.bitPosition() / 8);
  m_objectsEnd = bytes.size();
  for (const Locator& locator : locators) {
    const OdUInt64 sectionEnd = OdUInt64(locator.seeker) + locator.size;
    if ((locator.number == 0 || locator.number == 1) && sectionEnd <= bytes.size())
      m_objectsBegin = std::max(m_objectsBegin, std::size_t(sectionEnd));
  }
  for (const Locator& locator : locators)
    if (locator.number == 2 && locator.seeker >= m_objectsBegin && locator.seeker < m_objectsEnd)
      m_objectsEnd = locator.seeker;
  for (const Locator& locator : locators) {
    const char* name = r13SectionName(locator.number);
    if (name == nullptr || locator.size == 0) continue;
    attempt(std::string("section ") + name, [&] {
      if (locator.seeker > bytes.size() || locator.size > bytes.size() - locator.seeker)
        dwgThrowFileEnds(std::string("section ") + name,
                         std::string("section ") + name + " lies beyond the end of the file");
      DwgSection& section = addSection(name);
      section.data.assign(bytes.begin() + locator.seeker, bytes.begin() + locator.seeker + locator.size);
    });
  }
}

// ---- shared -----------------------------------------------------------------------------------

void dwgZeroUnwritten(std::span<OdUInt8> bytes, std::vector<DwgWrittenRange>& written) {
  std::sort(written.begin(), written.end(),
            [](const DwgWrittenRange& a, const DwgWrittenRange& b) { return a.begin < b.begin; });
  std::size_t zeroFrom = 0;
  for (const DwgWrittenRange& range : written) {
    const std::size_t begin = std::min(range.begin, bytes.size());
    if (begin > zeroFrom) std::memset(bytes.data() + zeroFrom, 0, begin - zeroFrom);
    zeroFrom = std::max(zeroFrom, std::min(range.end, bytes.size()));
  }
  if (zeroFrom < bytes.size()) std::memset(bytes.data() + zeroFrom, 0, bytes.size() - zeroFrom);
}

std::pair<std::size_t, std::size_t> DwgFileLoader::unframeSection(
    std::span<const OdUInt8> bytes, std::size_t start, const DwgSentinel startSentinel,
    const DwgSentinel endSentinel, const DwgVersionInfo& version, const std::string& what) {
  if (start > bytes.size()) dwgThrowEnd(what + " starts beyond the data");
  DwgBitReader reader(bytes.data() + start, bytes.size() - start, version.version, what.c_str());
  if (!reader.readSentinel(startSentinel)) dwgThrowCorrupt(what + ": bad start sentinel");
  const std::size_t sizeAt = start + 16;
  OdUInt64 size = OdUInt32(reader.readRawLong());
  // R2010 files of a later maintenance release and R2013+ carry a high size word.
  if (version.version >= OdDb::vAC27 || (version.version >= OdDb::vAC24 && version.maintenance > 3))
    size |= OdUInt64(OdUInt32(reader.readRawLong())) << 32;
  const std::size_t dataAt = std::size_t(start + reader.bitPosition() / 8);
  if (size + 2 > bytes.size() - dataAt) dwgThrowEnd(what + ": size beyond the data");
  const OdUInt16 crc = dwgCrc16(kDwgCrcSeed, bytes.data() + sizeAt, std::size_t(dataAt - sizeAt + size));
  const OdUInt8* crcBytes = bytes.data() + dataAt + size;
  const OdUInt16 stored = OdUInt16(crcBytes[0] | (crcBytes[1] << 8));
  if (crc != stored) dwgThrowCorrupt(what + ": CRC mismatch");
  reader.setBitPosition((dataAt - start + size + 2) * 8);
  if (!reader.readSentinel(endSentinel)) dwgThrowCorrupt(what + ": bad end sentinel");
  return {dataAt, std::size_t(size)};
}

std::vector<DwgClassRecord> DwgFileLoader::parseClasses(const OdUInt8* data, std::size_t size,
                                                        const DwgVersionInfo& version, int codePage) {
  std::vector<DwgClassRecord> classes;
  DwgBitReader reader(data, size, version.version, "classes section");
  reader.setCodePage(codePage);
  DwgBitReader strings = reader;
  OdUInt64 end = OdUInt64(size) * 8;
  OdUInt16 maxNumber = 0xFFFF;
  if (version.version >= OdDb::vAC18) {
    if (version.version >= OdDb::vAC21) {
      // The texts are in a string stream at the end of the data, as in objects.
      end = OdUInt32(reader.readRawLong());
      if (end > OdUInt64(size) * 8 || end == 0) dwgThrowCorrupt("classes section: bad data size");
      DwgStringStream stream;
      if (dwgFindStringStream(strings, end, stream)) {
        strings.setBitPosition(stream.start);
        strings.setBitLimit(stream.end);
      }
      end = end - 1;
    }
    maxNumber = OdUInt16(reader.readBitShort());
    reader.readRawChar();
    reader.readRawChar();
    reader.readBit();
  }
  DwgBitReader& texts = version.version >= OdDb::vAC21 ? strings : reader;
  // Before R2004 the classes simply run to the end of the data (a class takes at least 11 bits,
  // so fewer left over are padding).
  while (reader.bitPosition() + 11 <= end) {
    if (version.version >= OdDb::vAC18 && !classes.empty() && classes.back().number >= maxNumber) break;
    DwgClassRecord record;
    record.number = OdUInt16(reader.readBitShort());
    record.proxyFlags = OdUInt16(reader.readBitShort());
    record.appName = texts.readText();
    record.cppName = texts.readText();
    record.dxfName = texts.readText();
    record.wasZombie = reader.readBit();
    const OdUInt16 itemClassId = OdUInt16(reader.readBitShort());
    record.isEntity = itemClassId == 0x1F2;
    if (itemClassId != 0x1F2 && itemClassId != 0x1F3)
      dwgThrowCorrupt("classes section: class " + std::to_string(record.number) + " has item class id " +
                      std::to_string(itemClassId));
    if (version.version >= OdDb::vAC18) {
      record.instanceCount = OdUInt32(reader.readBitLong());
      reader.readBitShort();  // the version the class was created in
      reader.readBitShort();  // and its maintenance release
      reader.readBitLong();
      reader.readBitLong();
    }
    if (record.number < 500) dwgThrowCorrupt("classes section: class number " + std::to_string(record.number));
    classes.push_back(std::move(record));
  }
  return classes;
}

namespace {

// One entry of an object map page read straight from its bytes: the handle delta (a modular
// char) and the offset delta (a signed one), where the page holds both in their longest forms
// of nine bytes each. Answers false, consuming nothing, for anything else: the bit reader then
// reads the entry and names what is wrong with it. Every object of a drawing has an entry.
bool readObjectMapEntryBytes(const OdUInt8* at, std::size_t room, OdUInt64& handleDelta,
                             OdInt64& offsetDelta, std::size_t& used) {
  constexpr std::size_t kLongestValue = 9;  // 63 value bits
  if (room < 2 * kLongestValue) return false;
  const OdUInt8* next = at;
  OdUInt64 handle = 0;
  for (unsigned shift = 0;; shift += 7) {
    const OdUInt8 byte = *next++;
    handle |= OdUInt64(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    if (shift == 7 * (kLongestValue - 1)) return false;
  }
  OdUInt64 offset = 0;
  for (unsigned shift = 0;; shift += 7) {
    const OdUInt8 byte = *next++;
    if ((byte & 0x80) == 0) {
      // The last byte holds six value bits and the sign.
      offset |= OdUInt64(byte & 0x3F) << shift;
      offsetDelta = OdInt64((byte & 0x40) ? OdUInt64(0) - offset : offset);
      break;
    }
    offset |= OdUInt64(byte & 0x7F) << shift;
    if (shift == 7 * (kLongestValue - 1)) return false;
  }
  handleDelta = handle;
  used = std::size_t(next - at);
  return true;
}

}  // namespace

std::vector<DwgObjectLocation> DwgFileLoader::parseObjectMap(const OdUInt8* data, std::size_t size,
                                                             std::vector<DwgIssue>* issues) {
  std::vector<DwgObjectLocation> map;
  // Every entry takes two bytes at least: sized once from the section, capped, instead of
  // grown by doubling (each step a copy into fresh pages). Pages of the reserve that no entry
  // reaches are never touched.
  constexpr std::size_t kObjectMapFirstReserve = std::size_t(1) << 20;
  map.reserve(std::min(size / 2, kObjectMapFirstReserve));
  // Handles nearly always arrive in rising order: a handle above every earlier one is new
  // without a lookup. The set of handles seen is made only when one arrives out of order.
  OdUInt64 highest = 0;
  bool rising = true;
  std::unordered_set<OdUInt64> seen;
  std::size_t at = 0;
  for (;;) {
    if (size - at < 2) dwgThrowEnd("object map: ends without its closing page");
    // Each page: its size (big-endian, counting the size itself), handle/offset pairs with
    // both values delta-coded from the start of the page, then a big-endian CRC.
    const std::size_t pageSize = (std::size_t(data[at]) << 8) | data[at + 1];
    if (pageSize < 2) dwgThrowCorrupt("object map: page of size " + std::to_string(pageSize));
    if (pageSize + 2 > size - at) dwgThrowEnd("object map: page runs past the section");
    const OdUInt16 crc = dwgCrc16(kDwgCrcSeed, data + at, pageSize);
    const OdUInt16 stored = OdUInt16((data[at + pageSize] << 8) | data[at + pageSize + 1]);
    if (crc != stored) dwgThrowCorrupt("object map: CRC mismatch in the page at " + std::to_string(at));
    if (pageSize == 2) break;
    const OdUInt8* const pageBytes = data + at + 2;
    const std::size_t pageLength = pageSize - 2;
    DwgBitReader page(pageBytes, pageLength, OdDb::vAC15, "object map page");
    OdUInt64 handle = 0;
    OdInt64 offset = 0;
    std::size_t position = 0;  // in bytes: the values are whole bytes
    while (position < pageLength) {
      OdUInt64 handleDelta = 0;
      OdInt64 offsetDelta = 0;
      std::size_t used = 0;
      if (readObjectMapEntryBytes(pageBytes + position, pageLength - position, handleDelta,
                                  offsetDelta, used)) {
        position += used;
      } else {
        page.setBitPosition(OdUInt64(position) * 8);
        handleDelta = page.readModularChar();
        offsetDelta = page.readSignedModularChar();
        position = std::size_t(page.bitPosition() / 8);
      }
      handle += handleDelta;
      // Offsets stay far below 2^48 in any real file; checking the delta first keeps the sum from
      // overflowing on corrupt data.
      constexpr OdInt64 kLimit = OdInt64(1) << 48;
      if (offsetDelta > kLimit || offsetDelta < -kLimit) dwgThrowCorrupt("object map: impossible offset delta");
      offset += offsetDelta;
      if (offset < 0 || offset > kLimit) dwgThrowCorrupt("object map: object offset out of range");
      if (rising && (map.empty() || handle > highest)) {
        highest = handle;
        map.push_back({handle, OdUInt64(offset)});
        continue;
      }
      if (rising) {
        rising = false;
        seen.reserve(map.size() * 2);
        for (const DwgObjectLocation& location : map) seen.insert(location.handle);
      }
      if (!seen.insert(handle).second) {
        // A handle listed twice: the first location wins.
        if (issues) issues->push_back({"object map", "handle listed twice", {}});
        continue;
      }
      map.push_back({handle, OdUInt64(offset)});
    }
    at += pageSize + 2;
  }
  return map;
}

void DwgFileLoader::parseCommonSections() {
  const DwgVersionInfo& version = m_file.m_version;
  if (const DwgSection* header = m_file.section(kDwgSectionHeader)) {
    attempt("section AcDb:Header", [&] {
      const auto [at, size] = unframeSection(header->data, 0, kDwgHeaderStartSentinel, kDwgHeaderEndSentinel,
                                             version, "header variables");
      m_file.m_headerData = header->data.data() + at;
      m_file.m_headerSize = size;
    });
  } else {
    attempt("section AcDb:Header", [] { dwgThrowCorrupt("the file has no header variables section"); });
  }
  if (const DwgSection* classes = m_file.section(kDwgSectionClasses)) {
    attempt("section AcDb:Classes", [&] {
      const auto [at, size] = unframeSection(classes->data, 0, kDwgClassesStartSentinel, kDwgClassesEndSentinel,
                                             version, "classes section");
      m_file.m_classes = parseClasses(classes->data.data() + at, size, version, m_file.m_codePage);
    });
  }
  const DwgSection* handles = m_file.section(kDwgSectionHandles);
  if (handles == nullptr && m_file.m_options.recover && scanForObjects()) return;
  if (handles == nullptr) {
    // Nothing of the drawing can be found without it; say what went wrong first.
    std::string text = "the file has no readable object map";
    if (!m_file.m_issues.empty()) text += " (first problem: " + m_file.m_issues.front().what + ")";
    dwgThrowCorrupt(text);
  }
  attempt("section AcDb:Handles", [&] {
    std::vector<DwgIssue> issues;
    m_file.m_objectMap = parseObjectMap(handles->data.data(), handles->data.size(), &issues);
    for (const DwgIssue& issue : issues) {
      if (!m_file.m_options.recover) dwgThrowCorrupt(issue.where + ": " + issue.what);
      m_file.m_issues.push_back(issue);
    }
  });
}

bool DwgFileLoader::scanForObjects() {
  // R13–R2000 records lie in the file itself; from R2004 on in the object data section, after
  // its first word. R2007 files are not scanned.
  std::span<const OdUInt8> bytes = m_file.m_file.memory();
  std::size_t begin = m_objectsBegin;
  std::size_t end = m_objectsEnd;
  if (m_file.m_version.layout == DwgLayout::kR2004) {
    const DwgSection* objects = m_file.section(kDwgSectionObjects);
    if (objects == nullptr) return false;
    bytes = objects->data;
    begin = 4;
    end = bytes.size();
  } else if (m_file.m_version.layout != DwgLayout::kR13) {
    return false;
  }
  // Without the classes section any class may be named.
  const std::size_t classCount =
      m_file.section(kDwgSectionClasses) ? m_file.m_classes.size() : kDwgAnyClassCount;
  const DwgObjectScan scan =
      dwgScanObjectRecords(bytes, begin, end, m_file.m_version.version, classCount);
  if (scan.found.empty()) return false;
  m_file.m_objectMap = scan.found;
  std::string found =
      std::to_string(scan.found.size()) + " object records found by a scan of the object data";
  if (scan.stoppedEarly)
    found += "; the scan gave up before their end, at data that only looks like records";
  // Said with the issue that lost the map: a file cut short before it, as a rule.
  auto lost =
      std::find_if(m_file.m_issues.begin(), m_file.m_issues.end(),
                   [](const DwgIssue& issue) { return issue.where == "section AcDb:Handles"; });
  if (lost != m_file.m_issues.end()) {
    lost->recoveredInstead = std::move(found);
  } else if (!m_file.m_issues.empty()) {
    // The map went with the file's maps (R2004 on): said with what the page scan found.
    auto maps = std::find_if(m_file.m_issues.begin(), m_file.m_issues.end(),
                             [](const DwgIssue& issue) { return issue.where == "file maps"; });
    DwgIssue& said = maps != m_file.m_issues.end() ? *maps : m_file.m_issues.front();
    said.recoveredInstead += (said.recoveredInstead.empty() ? "" : "; ") + found;
  } else {
    m_file.addIssue({"section AcDb:Handles", "the file has no object map", {}, std::move(found)});
  }
  return true;
}

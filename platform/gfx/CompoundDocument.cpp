/*
 * Reads streams out of a compound document (the OLE container format) held in memory. The
 * constructor checks the header and keeps its fields, then builds the sector table, then the
 * directory; each step needs the one before, since the directory is itself a chain in that table.
 * Stream lookups walk the directory tree under the root and copy the bytes out, from ordinary
 * sectors or from the short-stream container depending on size. The file bytes are only viewed, so
 * the caller must keep them alive. Structural damage ends in a GfxError.
 */
#include "platform/gfx/CompoundDocument.h"

#include <algorithm>
#include <cstring>
#include "platform/gfx/GfxError.h"

namespace kx::gfx {

namespace {

constexpr std::uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Sector numbers from this one up end a chain (end of chain, free, table sectors).
constexpr std::uint32_t kFirstSpecialSector = 0xFFFFFFFA;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// Both sector sizes are multiples of this (4 or 32 entries a sector), so no entry straddles two
// sectors.
constexpr std::size_t kDirectoryEntrySize = 128;
// These slots start at byte 76 and run to the end of the 512-byte header: 76 + 4 * 109 = 512.
constexpr std::size_t kHeaderTableEntries = 109;

// Little-endian and without a bounds check: the caller must know that at + 1 lies inside `b`.
std::uint16_t compoundU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t compoundU32(std::span<const std::uint8_t> b, std::size_t at) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
  // fit after shifting by 24.
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

[[noreturn]] void damagedDocument(const std::string& what) {
  throw GfxError("damaged compound document: " + what);
}

// Ignores case for a to z only; all other characters must match exactly.
bool sameStreamName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

CompoundDocument::CompoundDocument(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  // The 512-byte minimum covers every fixed header offset read below and in readTables.
  if (bytes_.size() < 512 || std::memcmp(bytes_.data(), kCompoundSignature, 8) != 0)
    throw GfxError("not a compound document");
  const std::uint16_t sectorShift = compoundU16(bytes_, 30);
  const std::uint16_t shortShift = compoundU16(bytes_, 32);
  // Sectors are 512 (shift 9) or 4096 (shift 12) bytes.
  if (sectorShift != 9 && sectorShift != 12) damagedDocument("sector size");
  if (shortShift < 2 || shortShift > sectorShift) damagedDocument("short sector size");
  sectorSize_ = 1u << sectorShift;
  shortSectorSize_ = 1u << shortShift;
  if (bytes_.size() < sectorSize_) damagedDocument("shorter than its header");
  // A last sector cut short by its writer is read as if padded with zeros.
  sectorCount_ = (bytes_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
  tableSectors_ = compoundU32(bytes_, 44);
  directoryStart_ = compoundU32(bytes_, 48);
  shortCutoff_ = compoundU32(bytes_, 56);
  shortTableStart_ = compoundU32(bytes_, 60);
  shortTableSectors_ = compoundU32(bytes_, 64);
  extensionStart_ = compoundU32(bytes_, 68);
  extensionSectors_ = compoundU32(bytes_, 72);
  readTables();
  readDirectory();
}

// The header fills the space of one whole sector, hence the + 1. The last sector may come back
// short: in a 1300-byte file with 512-byte sectors, sector 1 starts at 1024 and yields 276 bytes.
// Callers must check the length or pad.
std::span<const std::uint8_t> CompoundDocument::sectorBytes(std::uint32_t sector) const {
  const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
  if (sector >= sectorCount_ || offset >= bytes_.size()) damagedDocument("sector outside the file");
  const std::size_t length = static_cast<std::size_t>(
      std::min<std::uint64_t>(sectorSize_, bytes_.size() - offset));
  return bytes_.subspan(static_cast<std::size_t>(offset), length);
}

void CompoundDocument::readTables() {
  // Checked before the reserve below, so that a damaged count cannot ask for a huge allocation.
  if (tableSectors_ > sectorCount_) damagedDocument("more table sectors than the file holds");
  std::vector<std::uint32_t> tableSectorList;
  tableSectorList.reserve(tableSectors_);
  for (std::size_t i = 0; i < kHeaderTableEntries && tableSectorList.size() < tableSectors_; ++i)
    tableSectorList.push_back(compoundU32(bytes_, 76 + 4 * i));
  // The further table sector numbers sit in a chain of extension sectors, each ending with the
  // number of the next.
  std::uint32_t extension = extensionStart_;
  std::uint64_t extensionsRead = 0;
  // The last four bytes hold the link to the next extension sector, so 512 bytes carry 127
  // numbers.
  const std::size_t perExtension = sectorSize_ / 4 - 1;
  while (tableSectorList.size() < tableSectors_) {
    if (extension >= kFirstSpecialSector || ++extensionsRead > sectorCount_)
      damagedDocument("table sector list ends early");
    const std::span<const std::uint8_t> sector = sectorBytes(extension);
    // The link sits at the very end, so a sector cut short cannot be padded here as stream data
    // is.
    if (sector.size() < sectorSize_) damagedDocument("table sector list cut short");
    for (std::size_t i = 0; i < perExtension && tableSectorList.size() < tableSectors_; ++i)
      tableSectorList.push_back(compoundU32(sector, 4 * i));
    extension = compoundU32(sector, sectorSize_ - 4);
  }
  // One entry per sector of the file; entries beyond the last sector are dropped, and the table
  // may also end up shorter than the sector count.
  table_.reserve(std::min<std::uint64_t>(sectorCount_, tableSectorList.size() * (sectorSize_ / 4)));
  for (const std::uint32_t tableSector : tableSectorList) {
    if (table_.size() >= sectorCount_) break;
    const std::span<const std::uint8_t> sector = sectorBytes(tableSector);
    for (std::size_t at = 0; at + 4 <= sector.size() && table_.size() < sectorCount_; at += 4)
      table_.push_back(compoundU32(sector, at));
  }
}

// Follows `table` from `first`, each entry naming the next sector: with entries {1, 2,
// 0xFFFFFFFE}, starting at 0 gives 0, 1, 2. A special number as `first` gives an empty chain.
std::vector<std::uint32_t> CompoundDocument::chain(std::uint32_t first,
                                                   const std::vector<std::uint32_t>& table,
                                                   std::uint64_t sectorCount) const {
  std::vector<std::uint32_t> sectors;
  // Sized to the smaller of the two limits, so the one range check below guards both the table
  // lookup and the sector's existence.
  std::vector<bool> seen(static_cast<std::size_t>(std::min<std::uint64_t>(sectorCount, table.size())));
  for (std::uint32_t s = first; s < kFirstSpecialSector; s = table[s]) {
    if (s >= seen.size()) damagedDocument("chain leaves the file");
    if (seen[s]) damagedDocument("chain loops");
    seen[s] = true;
    sectors.push_back(s);
  }
  return sectors;
}

std::vector<std::uint8_t> CompoundDocument::readChain(std::uint32_t first,
                                                      std::uint64_t size) const {
  const std::vector<std::uint32_t> sectors = chain(first, table_, sectorCount_);
  // Also bounds the reserve below by the chain's real length. A chain longer than the stream needs
  // is accepted, and its extra sectors are not read.
  if (size > static_cast<std::uint64_t>(sectors.size()) * sectorSize_)
    damagedDocument("stream longer than its sectors");
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size));
  for (const std::uint32_t s : sectors) {
    if (out.size() >= size) break;
    const std::span<const std::uint8_t> sector = sectorBytes(s);
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(sectorSize_, size - out.size()));
    // Bytes missing from a cut-short last sector become zeros: with 488 wanted and 276 present,
    // 212 zeros follow.
    const std::size_t present = std::min(take, sector.size());
    out.insert(out.end(), sector.begin(), sector.begin() + static_cast<std::ptrdiff_t>(present));
    out.resize(out.size() + (take - present), 0);
  }
  return out;
}

std::vector<std::uint8_t> CompoundDocument::readShortChain(std::uint32_t first,
                                                           std::uint64_t size) const {
  // Rounded down, so a partial short sector at the container's end is out of range and the copy
  // below cannot run past it.
  const std::uint64_t shortCount = shortContainer_.size() / shortSectorSize_;
  const std::vector<std::uint32_t> sectors = chain(first, shortTable_, shortCount);
  if (size > static_cast<std::uint64_t>(sectors.size()) * shortSectorSize_)
    damagedDocument("short stream longer than its sectors");
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size));
  for (const std::uint32_t s : sectors) {
    if (out.size() >= size) break;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(shortSectorSize_, size - out.size()));
    const auto begin = shortContainer_.begin() + static_cast<std::ptrdiff_t>(s) * shortSectorSize_;
    out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(take));
  }
  return out;
}

void CompoundDocument::readDirectory() {
  // The directory's length is taken from its chain, which is walked once here to count sectors and
  // again by readChain.
  const std::vector<std::uint32_t> sectors = chain(directoryStart_, table_, sectorCount_);
  const std::vector<std::uint8_t> directory =
      readChain(directoryStart_, static_cast<std::uint64_t>(sectors.size()) * sectorSize_);
  const std::span<const std::uint8_t> all(directory);
  for (std::size_t at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize) {
    const std::span<const std::uint8_t> e = all.subspan(at, kDirectoryEntrySize);
    Entry entry;
    const std::uint16_t nameBytes = compoundU16(e, 64);
    // The byte count includes the terminating zero, so 22 bytes give 10 characters. A count
    // outside 2 to 64 gives an empty name.
    const std::size_t chars = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
    for (std::size_t i = 0; i < chars; ++i) entry.name.push_back(static_cast<char16_t>(compoundU16(e, 2 * i)));
    entry.type = e[66];
    entry.left = compoundU32(e, 68);
    entry.right = compoundU32(e, 72);
    entry.child = compoundU32(e, 76);
    entry.start = compoundU32(e, 116);
    entry.size = compoundU32(e, 120);
    // Version 3 documents may leave garbage in the high half of the size.
    if (sectorSize_ == 4096) entry.size |= static_cast<std::uint64_t>(compoundU32(e, 124)) << 32;
    if (entries_.empty()) std::memcpy(rootClassId_.data(), e.data() + 80, 16);
    entries_.push_back(std::move(entry));
  }
  // rootChildren relies on this check when it uses entry 0 without looking.
  if (entries_.empty() || entries_[0].type != 5) damagedDocument("no root storage");
  const Entry& root = entries_[0];
  // The root's own start and size describe the short-stream container, which lives in ordinary
  // sectors. When it is empty, the container and its table stay empty too.
  if (root.size > 0) {
    if (root.size > bytes_.size()) damagedDocument("short-stream container larger than the file");
    shortContainer_ = readChain(root.start, root.size);
    if (shortTableSectors_ > sectorCount_) damagedDocument("short table larger than the file");
    const std::vector<std::uint8_t> shortTable =
        readChain(shortTableStart_, static_cast<std::uint64_t>(
                                        chain(shortTableStart_, table_, sectorCount_).size()) *
                                        sectorSize_);
    // The table fills whole sectors and may have more entries than there are short sectors; chain
    // applies the tighter limit.
    for (std::size_t at = 0; at + 4 <= shortTable.size(); at += 4)
      shortTable_.push_back(compoundU32(shortTable, at));
  }
}

// Siblings form a binary tree through left and right. The children of nested storages are not
// entered, so only entries directly under the root are found.
std::vector<std::uint32_t> CompoundDocument::rootChildren() const {
  std::vector<std::uint32_t> found;
  std::vector<bool> seen(entries_.size());
  std::vector<std::uint32_t> pending{entries_[0].child};
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
    if (id == kNoEntry) continue;
    // Entry 0 is the root and cannot be its own descendant. Refusing repeats ends the walk even
    // when damaged links form a loop.
    if (id >= entries_.size() || id == 0 || seen[id]) damagedDocument("directory tree");
    seen[id] = true;
    found.push_back(id);
    // Left is pushed last and so visited first.
    pending.push_back(entries_[id].right);
    pending.push_back(entries_[id].left);
  }
  return found;
}

std::vector<std::u16string> CompoundDocument::rootStreamNames() const {
  std::vector<std::u16string> names;
  for (const std::uint32_t id : rootChildren())
    if (entries_[id].type == 2) names.push_back(entries_[id].name);
  return names;
}

// The first match wins. An absent name gives nullopt, while a stream that is present but damaged
// throws.
std::optional<std::vector<std::uint8_t>> CompoundDocument::rootStream(
    std::u16string_view name) const {
  for (const std::uint32_t id : rootChildren()) {
    const Entry& entry = entries_[id];
    if (entry.type != 2 || !sameStreamName(entry.name, name)) continue;
    if (entry.size > bytes_.size()) damagedDocument("stream larger than the file");
    // The size alone decides where `start` points: with a cutoff of 4096, a 4095-byte stream is
    // numbered in short sectors and a 4096-byte one in ordinary sectors.
    if (entry.size < shortCutoff_) return readShortChain(entry.start, entry.size);
    return readChain(entry.start, entry.size);
  }
  return std::nullopt;
}

}  // namespace kx::gfx

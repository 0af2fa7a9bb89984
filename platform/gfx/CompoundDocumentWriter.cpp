/*
 * Builds a structured storage file in one buffer, in two passes over the name-sorted streams. The
 * first counts sectors, so that the size of each region and of the allocation table is settled
 * before the buffer is made; the second copies stream bytes and records their chains and start
 * sectors. After the header come the allocation table, directory, short-stream table, short-stream
 * container and long streams, in that order. The header and directory are filled in last, because
 * they quote positions and sizes which the passes have found.
 */
#include "platform/gfx/CompoundDocumentWriter.h"
#include <algorithm>

namespace kx::gfx {
namespace {

constexpr std::size_t kWrittenSector = 512;
constexpr std::size_t kWrittenShortSector = 64;
constexpr std::size_t kWrittenShortStreamCutoff = 4096;
constexpr std::size_t kWrittenEntry = 128;
constexpr std::size_t kWrittenTableSectorsMost = 109;  // those the header lists
constexpr std::uint32_t kWrittenEndOfChain = 0xFFFFFFFE, kWrittenFree = 0xFFFFFFFF,
                        kWrittenTableSector = 0xFFFFFFFD, kWrittenNoEntry = 0xFFFFFFFF;

// Rounds up: 4097 bytes in 512-byte sectors take 9, and no bytes take none.
std::size_t writtenSectorsFor(std::size_t bytes, std::size_t sector) {
  return (bytes + sector - 1) / sector;
}

// Low byte first whatever the processor's own order; bits above the low 16 are dropped. The buffer
// must already reach past `at + 1`.
void putWrittenU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}

void putWrittenU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  putWrittenU16(b, at, v & 0xFFFF);
  putWrittenU16(b, at + 2, v >> 16);
}

// A chain of `count` sectors from `first` in an allocation table.
void writtenChain(std::vector<std::uint32_t>& table, std::uint32_t first, std::size_t count) {
  // Each entry holds the number of the next sector and the last an end mark: three sectors from 5
  // give 6, 7, end. A count of zero writes nothing, so an absent region needs no special case.
  for (std::size_t i = 0; i < count; ++i)
    table[first + i] = i + 1 < count ? std::uint32_t(first + i + 1) : kWrittenEndOfChain;
}

// The directory's order of names: shorter first, then by their letters in capitals.
bool writtenNameBefore(const std::u16string& a, const std::u16string& b) {
  // Length decides before any letter, so "Z" comes before "AA". Readers search the directory tree
  // by this order, so a plain alphabetical sort could hide streams from them.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return upper(a[i]) < upper(b[i]);
  }
  // Names equal but for case compare as neither before the other, which std::sort requires of its
  // comparison.
  return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> writeCompoundDocument(
    const std::vector<CompoundDocumentStream>& unsortedStreams,
    const std::array<std::uint8_t, 16>& rootClassId) {
  std::vector<CompoundDocumentStream> streams = unsortedStreams;
  std::sort(streams.begin(), streams.end(),
            [](const auto& a, const auto& b) { return writtenNameBefore(a.name, b.name); });
  // A directory entry has 64 bytes for the name, which is 31 UTF-16 units and a terminating zero.
  for (const CompoundDocumentStream& s : streams)
    if (s.name.size() > 31 || s.bytes.size() > 0x7FFFFFFF) return std::nullopt;

  // Where each stream goes: short ones in the short-stream container, the others in sectors.
  std::vector<std::uint32_t> starts(streams.size(), kWrittenEndOfChain);
  std::size_t shortSectors = 0, longSectors = 0;
  for (const CompoundDocumentStream& s : streams) {
    // An empty stream owns no sector and keeps the end mark as its start.
    if (s.bytes.empty()) continue;
    if (s.bytes.size() < kWrittenShortStreamCutoff)
      shortSectors += writtenSectorsFor(s.bytes.size(), kWrittenShortSector);
    else
      longSectors += writtenSectorsFor(s.bytes.size(), kWrittenSector);
  }
  // One entry more than the streams, for the root. Four entries fit a sector, so four streams
  // already need two sectors.
  const std::size_t directorySectors =
      writtenSectorsFor((streams.size() + 1) * kWrittenEntry, kWrittenSector);
  const std::size_t shortTableSectors = writtenSectorsFor(shortSectors * 4, kWrittenSector);
  const std::size_t containerSectors =
      writtenSectorsFor(shortSectors * kWrittenShortSector, kWrittenSector);
  const std::size_t dataSectors =
      directorySectors + shortTableSectors + containerSectors + longSectors;
  // The table also describes its own sectors, so its size depends on itself and is found by
  // growing it. One table sector has 128 entries: 127 data sectors fit beside it, while 128 need a
  // second.
  std::size_t tableSectors = 1;
  while (tableSectors * (kWrittenSector / 4) < tableSectors + dataSectors) ++tableSectors;
  if (tableSectors > kWrittenTableSectorsMost) return std::nullopt;

  const std::size_t sectors = tableSectors + dataSectors;
  std::vector<std::uint32_t> table(tableSectors * (kWrittenSector / 4), kWrittenFree);
  std::vector<std::uint32_t> shortTable(shortTableSectors * (kWrittenSector / 4), kWrittenFree);
  // The table occupies the first sectors of the file, marked as its own rather than chained.
  // Entries beyond the last used sector stay free.
  for (std::size_t i = 0; i < tableSectors; ++i) table[i] = kWrittenTableSector;
  const std::uint32_t directoryAt = std::uint32_t(tableSectors);
  const std::uint32_t shortTableAt = std::uint32_t(directoryAt + directorySectors);
  const std::uint32_t containerAt = std::uint32_t(shortTableAt + shortTableSectors);
  std::uint32_t longAt = std::uint32_t(containerAt + containerSectors);
  writtenChain(table, directoryAt, directorySectors);
  writtenChain(table, shortTableAt, shortTableSectors);
  writtenChain(table, containerAt, containerSectors);

  // One sector more for the header. The zero fill also serves as padding after streams, as name
  // terminators and as the header fields not set below.
  std::vector<std::uint8_t> file((1 + sectors) * kWrittenSector, 0);
  // Sector numbers start after the header, so sector 0 lies at byte 512.
  const auto sectorAt = [](std::size_t n) { return (n + 1) * kWrittenSector; };
  std::uint32_t shortAt = 0;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::vector<std::uint8_t>& bytes = streams[i].bytes;
    if (bytes.empty()) continue;
    // Must split the streams exactly as the counting pass did, or the regions would overflow the
    // space reserved for them.
    if (bytes.size() < kWrittenShortStreamCutoff) {
      const std::size_t count = writtenSectorsFor(bytes.size(), kWrittenShortSector);
      // Short chains live in their own table and count 64-byte units from the container's start. A
      // 100-byte stream takes units 0 and 1, and the next one starts at unit 2, byte 128 of the
      // container.
      writtenChain(shortTable, shortAt, count);
      std::copy(
          bytes.begin(), bytes.end(),
          file.begin() + std::ptrdiff_t(sectorAt(containerAt) + shortAt * kWrittenShortSector));
      starts[i] = shortAt;
      shortAt += std::uint32_t(count);
    } else {
      const std::size_t count = writtenSectorsFor(bytes.size(), kWrittenSector);
      writtenChain(table, longAt, count);
      std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(sectorAt(longAt)));
      starts[i] = longAt;
      longAt += std::uint32_t(count);
    }
  }

  // The header.
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, file.begin());
  putWrittenU16(file, 24, 0x3E);
  putWrittenU16(file, 26, 3);
  putWrittenU16(file, 28, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 for 512 here, and 6 for 64 in the next field.
  putWrittenU16(file, 30, 9);
  putWrittenU16(file, 32, 6);
  putWrittenU32(file, 44, std::uint32_t(tableSectors));
  putWrittenU32(file, 48, directoryAt);
  putWrittenU32(file, 56, kWrittenShortStreamCutoff);
  putWrittenU32(file, 60, shortTableSectors ? shortTableAt : kWrittenEndOfChain);
  putWrittenU32(file, 64, std::uint32_t(shortTableSectors));
  // No extension chain is needed, since a table too large for the header's list was refused above.
  putWrittenU32(file, 68, kWrittenEndOfChain);
  // Table sectors are numbered from 0, so slot i simply names sector i.
  for (std::size_t i = 0; i < kWrittenTableSectorsMost; ++i)
    putWrittenU32(file, 76 + 4 * i, i < tableSectors ? std::uint32_t(i) : kWrittenFree);
  for (std::size_t i = 0; i < table.size(); ++i) putWrittenU32(file, sectorAt(0) + 4 * i, table[i]);
  for (std::size_t i = 0; i < shortTable.size(); ++i)
    putWrittenU32(file, sectorAt(shortTableAt) + 4 * i, shortTable[i]);

  // The directory: the root, its streams a chain of right siblings in name order.
  const auto entry = [&](std::size_t index, const std::u16string& name, std::uint8_t type,
                         std::uint32_t right, std::uint32_t child, std::uint32_t start,
                         std::uint32_t size) {
    // Directory sectors are consecutive, so an entry's place follows from its index alone.
    const std::size_t at = sectorAt(directoryAt) + index * kWrittenEntry;
    for (std::size_t c = 0; c < name.size(); ++c) putWrittenU16(file, at + 2 * c, name[c]);
    // The length is in bytes and includes the terminator: the ten letters of "Root Entry" give 22.
    putWrittenU16(file, at + 64, std::uint32_t(2 * (name.size() + 1)));
    file[at + 66] = type;
    file[at + 67] = 1;  // black
    putWrittenU32(file, at + 68, kWrittenNoEntry);
    putWrittenU32(file, at + 72, right);
    putWrittenU32(file, at + 76, child);
    putWrittenU32(file, at + 116, start);
    putWrittenU32(file, at + 120, size);
  };
  // The root's start and size describe the short-stream container, so this must follow the loop
  // that advanced `shortAt`. Its child is entry 1, the first stream in name order.
  entry(0, u"Root Entry", 5, kWrittenNoEntry, streams.empty() ? kWrittenNoEntry : 1,
        containerSectors ? containerAt : kWrittenEndOfChain,
        std::uint32_t(shortAt * kWrittenShortSector));
  std::copy(rootClassId.begin(), rootClassId.end(),
            file.begin() + std::ptrdiff_t(sectorAt(directoryAt) + 80));
  // Stream i is entry i + 1 and points right to i + 2. Three streams give 1 to 2 to 3, then none.
  for (std::size_t i = 0; i < streams.size(); ++i)
    entry(i + 1, streams[i].name, 2,
          i + 1 < streams.size() ? std::uint32_t(i + 2) : kWrittenNoEntry, kWrittenNoEntry,
          starts[i], std::uint32_t(streams[i].bytes.size()));
  // Unused entries in the last directory sector need explicit empty links, because a zero left
  // there would name entry 0, the root.
  for (std::size_t i = streams.size() + 1; i < directorySectors * (kWrittenSector / kWrittenEntry);
       ++i) {
    const std::size_t at = sectorAt(directoryAt) + i * kWrittenEntry;
    putWrittenU32(file, at + 68, kWrittenNoEntry);
    putWrittenU32(file, at + 72, kWrittenNoEntry);
    putWrittenU32(file, at + 76, kWrittenNoEntry);
  }
  return file;
}

}  // namespace kx::gfx

/*
 * Decodes the first directory of a TIFF through the caller's read function, keeping its raw bytes
 * in one table beside the decoded entries. Values are fetched only on request, from the table or
 * again from the file, so the read function must keep working as long as the directory is used.
 */
#include "platform/gfx/TiffDirectory.h"
#include <algorithm>

// Builds the value from its least significant byte up: big-endian 01 02 takes 02 first, then 01
// shifted by 8, giving 258.
std::uint64_t TiffDirectory::number(const std::uint8_t* at, int bytes) const {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= std::uint64_t(at[bigEndian_ ? bytes - 1 - i : i]) << (8 * i);
  return value;
}

std::optional<TiffDirectory> TiffDirectory::readFirst(TiffRead read) {
  std::uint8_t header[16];
  if (!read(0, header, 8)) return std::nullopt;
  const bool bigEndian = header[0] == 'M' && header[1] == 'M';
  if (!bigEndian && !(header[0] == 'I' && header[1] == 'I')) return std::nullopt;
  // From here on the file is read through directory.read_, since read has been moved from.
  TiffDirectory directory(std::move(read), bigEndian, false);
  // Classic TIFF: 4-byte offsets, 12-byte entries; BigTIFF: 8-byte offsets, 20-byte entries.
  const std::uint64_t version = directory.number(header + 2, 2);
  if (version == 43) {
    directory.bigTiff_ = true;
    if (!directory.read_(8, header + 8, 8)) return std::nullopt;
  } else if (version != 42) {
    return std::nullopt;
  }
  const int offsetBytes = directory.offsetBytes(), countBytes = directory.bigTiff_ ? 8 : 2;
  const std::size_t entryBytes = directory.bigTiff_ ? 20 : 12;
  const std::uint64_t first = directory.number(header + (directory.bigTiff_ ? 8 : 4), offsetBytes);
  std::uint8_t count[8];
  if (!directory.read_(first, count, std::size_t(countBytes))) return std::nullopt;
  // The cap bounds the table at 81,920 bytes, whatever count a damaged file claims.
  const std::uint64_t entries = std::min<std::uint64_t>(directory.number(count, countBytes), 4096);
  directory.table_.resize(std::size_t(entries) * entryBytes);
  if (!directory.read_(first + std::uint64_t(countBytes), directory.table_.data(),
                       directory.table_.size()))
    return std::nullopt;
  for (std::size_t at = 0; at < directory.table_.size(); at += entryBytes) {
    const std::uint8_t* entry = directory.table_.data() + at;
    directory.entries_.push_back({std::uint16_t(directory.number(entry, 2)),
                                  std::uint16_t(directory.number(entry + 2, 2)),
                                  directory.number(entry + 4, offsetBytes), at});
  }
  return directory;
}

// With duplicate tags the first in file order wins; the pointer leads into entries_.
const TiffDirectory::Entry* TiffDirectory::find(std::uint16_t tag) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [tag](const Entry& entry) { return entry.tag == tag; });
  return found == entries_.end() ? nullptr : &*found;
}

std::uint64_t TiffDirectory::firstValue(const Entry& entry) const {
  const int bytes = entry.type == 3 ? 2 : entry.type == 4 ? 4 : entry.type == 16 ? 8 : 0;
  // No value, or none that fits the entry's value field (8-byte numbers in a classic file).
  if (bytes == 0 || entry.count == 0) return 0;
  const std::uint8_t* inEntry = table_.data() + entry.at + 4 + offsetBytes();
  // In a classic file two SHORTs take 4 bytes and lie in the entry itself; three take 6, so the
  // field holds their offset instead.
  if (entry.count * std::uint64_t(bytes) <= std::uint64_t(offsetBytes()))
    return number(inEntry, bytes);
  std::uint8_t value[8];
  if (!read_(number(inEntry, offsetBytes()), value, std::size_t(bytes))) return 0;
  return number(value, bytes);
}

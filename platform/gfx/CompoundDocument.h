#pragma once

// A compound document (the structured storage file that embedded objects are kept in), read
// from memory. Only what reading the streams of the root storage needs: the header, the sector
// allocation tables, the directory and the short-stream container. Every size and sector number
// comes from a stranger's file and is checked against the bytes there are; a chain that loops or
// leaves the file is refused.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kx::gfx {

class CompoundDocument {
 public:
  // Reads the header, tables and directory. Throws GfxError for bytes that are not a compound
  // document or whose structure is damaged. The bytes must outlive the object.
  explicit CompoundDocument(std::span<const std::uint8_t> bytes);

  // The names of the streams directly in the root storage, in the directory's tree order.
  std::vector<std::u16string> rootStreamNames() const;
  // The bytes of the root storage's stream `name` (ASCII letters compared without case), or
  // nothing when there is no such stream. Throws GfxError when its chain is damaged.
  std::optional<std::vector<std::uint8_t>> rootStream(std::u16string_view name) const;
  // The class identifier of the root storage (16 bytes as stored).
  const std::array<std::uint8_t, 16>& rootClassId() const { return rootClassId_; }

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  std::span<const std::uint8_t> sectorBytes(std::uint32_t sector) const;
  // The sectors of a chain from `first`, checked against `table` and the file.
  std::vector<std::uint32_t> chain(std::uint32_t first, const std::vector<std::uint32_t>& table,
                                   std::uint64_t sectorCount) const;
  std::vector<std::uint8_t> readChain(std::uint32_t first, std::uint64_t size) const;
  std::vector<std::uint8_t> readShortChain(std::uint32_t first, std::uint64_t size) const;
  void readTables();
  void readDirectory();
  std::vector<std::uint32_t> rootChildren() const;

  std::span<const std::uint8_t> bytes_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t shortSectorSize_ = 64;
  std::uint32_t shortCutoff_ = 4096;
  std::uint64_t sectorCount_ = 0;  // whole sectors after the header
  std::uint32_t directoryStart_ = 0;
  std::uint32_t shortTableStart_ = 0;
  std::uint32_t shortTableSectors_ = 0;
  std::uint32_t extensionStart_ = 0;
  std::uint32_t extensionSectors_ = 0;
  std::uint32_t tableSectors_ = 0;
  std::vector<std::uint32_t> table_;
  std::vector<std::uint32_t> shortTable_;
  std::vector<std::uint8_t> shortContainer_;
  std::vector<Entry> entries_;
  std::array<std::uint8_t, 16> rootClassId_{};
};

}  // namespace kx::gfx

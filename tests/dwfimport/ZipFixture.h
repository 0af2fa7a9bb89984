// ZipFixture: writes a small zip archive for the package tests, behind an optional header (the
// "(DWF V06.00)" of a DWF 6 package), with offsets counted from the start of the file as DWF
// packages write them. Entries are stored or deflated; a test may state an entry's size falsely
// to make a hostile archive.
#pragma once

#include <zlib.h>
#include <cstdint>
#include <string>
#include <vector>

// Collects entries and lays them out as a zip archive in a single pass over them. For each entry
// the local header, name and data go to the output while the matching directory record gathers in
// a second string. That string follows the last entry, and the end record closes the archive.
// Entries keep the order they were added in, and building changes no state, so it can be repeated.
class ZipFixture {
 public:
  struct Entry {
    std::string name;
    std::string data;
    bool deflate = false;
    // Replaces only the uncompressed size in both headers; the compressed size and the checksum
    // stay true.
    std::uint32_t statedSize = 0xFFFFFFFFu;  // the real size unless set
  };

  explicit ZipFixture(std::string header = "(DWF V06.00)") : header_(std::move(header)) {}

  ZipFixture& add(const std::string& name, const std::string& data, bool deflate = false) {
    entries_.push_back({name, data, deflate});
    return *this;
  }
  ZipFixture& add(Entry entry) {
    entries_.push_back(std::move(entry));
    return *this;
  }

  std::vector<std::uint8_t> bytes() const {
    std::string out = header_, central;
    for (const Entry& e : entries_) {
      const std::string stored = e.deflate ? deflated(e.data) : e.data;
      // Zip checksums cover the uncompressed data, so this takes e.data even when the entry is
      // deflated.
      const std::uint32_t crc = static_cast<std::uint32_t>(
          crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
      const std::uint32_t size = e.statedSize != 0xFFFFFFFFu ? e.statedSize : static_cast<std::uint32_t>(e.data.size());
      // Taken before the local header is appended, and out already holds header_: behind the
      // default 12-character header the first entry is at 12.
      const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
      // The run of fields that local header and directory record have in common; writing both
      // through it keeps them in agreement.
      const auto fields = [&](std::string& s) {
        put16(s, 20);
        put16(s, 0);
        put16(s, e.deflate ? 8 : 0);
        put16(s, 0);
        put16(s, 0x21);
        put32(s, crc);
        put32(s, static_cast<std::uint32_t>(stored.size()));
        put32(s, size);
        put16(s, static_cast<std::uint16_t>(e.name.size()));
        put16(s, 0);
      };
      put32(out, 0x04034b50);
      fields(out);
      out += e.name + stored;
      put32(central, 0x02014b50);
      put16(central, 20);
      fields(central);
      put16(central, 0);
      put16(central, 0);
      put16(central, 0);
      put32(central, 0);
      put32(central, offset);
      central += e.name;
    }
    // Must be read before central is appended, or it would point at the directory's end.
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The entry count is stored twice, for this disk and for the whole archive; they are equal in
    // a one-disk archive.
    put16(out, static_cast<std::uint16_t>(entries_.size()));
    put16(out, static_cast<std::uint16_t>(entries_.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return {out.begin(), out.end()};
  }

 private:
  static void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
  }
  // Low half first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
  static void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v));
    put16(s, static_cast<std::uint16_t>(v >> 16));
  }
  static std::string deflated(const std::string& data) {
    z_stream z{};
    // Negative window bits give raw deflate without zlib's header and trailer, the form zip
    // entries hold.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so the one Z_FINISH call below can complete; the unused tail is
    // cut afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

  std::string header_;
  std::vector<Entry> entries_;
};

/*
 * Encodes drawing calls as WMF or EMF records appended to one byte buffer, then wraps a copy of
 * that buffer in a file header and an end-of-file record. A flag fixed at construction picks the
 * format for the whole stream. Each drawing method opens a record, writes its fields and closes
 * it; closing patches in the size and updates the counters the file header needs. Records are
 * played back in the order of the calls, so the mapping has to come before the coordinates it
 * governs, and an object has to be created before it is selected.
 */
#include "platform/gfx/MetafileRecords.h"
#include <algorithm>
#include <cmath>
#include "platform/gfx/GfxError.h"

namespace kx::gfx::detail::metafile {
namespace {

// WMF record functions.
constexpr std::uint16_t kMetaEof = 0x0000;
constexpr std::uint16_t kMetaSetMapMode = 0x0103;
constexpr std::uint16_t kMetaSetPolyFillMode = 0x0106;
constexpr std::uint16_t kMetaSetWindowOrg = 0x020B;
constexpr std::uint16_t kMetaSetWindowExt = 0x020C;
constexpr std::uint16_t kMetaLineTo = 0x0213;
constexpr std::uint16_t kMetaMoveTo = 0x0214;
constexpr std::uint16_t kMetaSelectObject = 0x012D;
constexpr std::uint16_t kMetaDeleteObject = 0x01F0;
constexpr std::uint16_t kMetaCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kMetaCreateBrushIndirect = 0x02FC;
constexpr std::uint16_t kMetaPolygon = 0x0324;
constexpr std::uint16_t kMetaPolyline = 0x0325;
constexpr std::uint16_t kMetaPolyPolygon = 0x0538;
constexpr std::uint16_t kMetaStretchDib = 0x0F43;

// EMF record types.
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrPolygon = 3;
constexpr std::uint32_t kEmrPolyline = 4;
constexpr std::uint32_t kEmrPolyPolygon = 8;
constexpr std::uint32_t kEmrSetWindowExtEx = 9;
constexpr std::uint32_t kEmrSetWindowOrgEx = 10;
constexpr std::uint32_t kEmrSetViewportExtEx = 11;
constexpr std::uint32_t kEmrSetViewportOrgEx = 12;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrSetMapMode = 17;
constexpr std::uint32_t kEmrSetPolyFillMode = 19;
constexpr std::uint32_t kEmrMoveToEx = 27;
constexpr std::uint32_t kEmrSelectObject = 37;
constexpr std::uint32_t kEmrCreatePen = 38;
constexpr std::uint32_t kEmrCreateBrushIndirect = 39;
constexpr std::uint32_t kEmrDeleteObject = 40;
constexpr std::uint32_t kEmrLineTo = 54;
constexpr std::uint32_t kEmrStretchDiBits = 81;

constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kDibRgbColours = 0;
constexpr std::uint32_t kBitmapInfoHeaderBytes = 40;

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Overwrites four bytes already in the buffer, low byte first, so at + 4 must not pass its end.
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void RecordStream::u16(std::uint16_t v) { put16(body_, v); }
void RecordStream::u32(std::uint32_t v) { put32(body_, v); }

// A WMF record starts with its size and then its function; an EMF record with its type and
// then its size. The size is filled in by endRecord.
void RecordStream::beginRecord(std::uint32_t type) {
  // Only one start is remembered, so records can't nest: each beginRecord needs its endRecord
  // before the next one.
  recordStart_ = body_.size();
  if (wmf_) {
    u32(0);
    u16(static_cast<std::uint16_t>(type));
  } else {
    u32(type);
    u32(0);
  }
}

// The length is whatever was appended since beginRecord. A WMF line-to has 6 bytes of head and two
// 16-bit coordinates, 10 bytes, stored as 5 words; the EMF one has 8 + 8 bytes and is stored as
// 16.
void RecordStream::endRecord() {
  const std::size_t bytes = body_.size() - recordStart_;
  if (bytes > 0xFFFFFFF0u) throw GfxError("metafile record too large");
  // WMF counts its record sizes in 16-bit words, EMF in bytes.
  const auto size = static_cast<std::uint32_t>(wmf_ ? bytes / 2 : bytes);
  // The size stands first in a WMF record but after the four-byte type in an EMF one, where
  // beginRecord left a zero for it.
  set32(body_, wmf_ ? recordStart_ : recordStart_ + 4, size);
  if (wmf_) largestRecordWords_ = std::max(largestRecordWords_, size);
  ++recordCount_;
}

void RecordStream::pointYX(PointI p) {
  i16(p.y);
  i16(p.x);
}

void RecordStream::points(std::span<const PointI> pts) {
  for (PointI p : pts) {
    if (wmf_) {
      i16(p.x);
      i16(p.y);
    } else {
      i32(p.x);
      i32(p.y);
    }
  }
}

// Starts from the first point, so the span must not be empty. Points (2, 5) and (7, 1) give 2, 1,
// 7, 5: right and bottom are the outermost points themselves, not one past them.
void RecordStream::bounds(std::span<const PointI> pts) {
  std::int32_t left = pts[0].x, top = pts[0].y, right = pts[0].x, bottom = pts[0].y;
  for (PointI p : pts) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  i32(left);
  i32(top);
  i32(right);
  i32(bottom);
}

// Anisotropic mode lets window and viewport be set freely. EMF gets both with the same origin and
// extent, so the scale is 1; WMF gets only the window, which leaves the output size to the player.
void RecordStream::pictureMapping(int width, int height) {
  if (wmf_) {
    beginRecord(kMetaSetMapMode), u16(kMmAnisotropic), endRecord();
    beginRecord(kMetaSetWindowOrg), pointYX({0, 0}), endRecord();
    beginRecord(kMetaSetWindowExt), pointYX({width, height}), endRecord();
    return;
  }
  beginRecord(kEmrSetMapMode), u32(kMmAnisotropic), endRecord();
  beginRecord(kEmrSetWindowOrgEx), i32(0), i32(0), endRecord();
  beginRecord(kEmrSetWindowExtEx), i32(width), i32(height), endRecord();
  beginRecord(kEmrSetViewportOrgEx), i32(0), i32(0), endRecord();
  beginRecord(kEmrSetViewportExtEx), i32(width), i32(height), endRecord();
}

// The slot is written only for EMF. For WMF the caller must number objects just as the player
// will, or later selections pick the wrong one.
void RecordStream::createPen(std::uint32_t slot, std::uint16_t style, std::int32_t width,
                             ColorRef colour) {
  if (wmf_) {
    // The slot is implicit in WMF: the player takes the lowest free one, as we did.
    beginRecord(kMetaCreatePenIndirect);
    u16(style);
    i16(width);
    i16(0);
    u32(colour);
  } else {
    beginRecord(kEmrCreatePen);
    u32(slot);
    u32(style);
    i32(width);
    i32(0);
    u32(colour);
  }
  endRecord();
}

void RecordStream::createBrush(std::uint32_t slot, std::uint16_t style, ColorRef colour) {
  if (wmf_) {
    beginRecord(kMetaCreateBrushIndirect);
    u16(style);
    u32(colour);
    u16(0);  // hatch, unused by a solid brush
  } else {
    beginRecord(kEmrCreateBrushIndirect);
    u32(slot);
    u32(style);
    u32(colour);
    u32(0);
  }
  endRecord();
}

// Stock object indices are for EMF only: the 16-bit cast for WMF would turn 0x80000007 into slot
// 7.
void RecordStream::selectObject(std::uint32_t slot) {
  if (wmf_)
    beginRecord(kMetaSelectObject), u16(static_cast<std::uint16_t>(slot));
  else
    beginRecord(kEmrSelectObject), u32(slot);
  endRecord();
}

void RecordStream::deleteObject(std::uint32_t slot) {
  if (wmf_)
    beginRecord(kMetaDeleteObject), u16(static_cast<std::uint16_t>(slot));
  else
    beginRecord(kEmrDeleteObject), u32(slot);
  endRecord();
}

void RecordStream::setPolyFillMode(std::uint16_t mode) {
  if (wmf_)
    beginRecord(kMetaSetPolyFillMode), u16(mode);
  else
    beginRecord(kEmrSetPolyFillMode), u32(mode);
  endRecord();
}

void RecordStream::moveTo(PointI p) {
  if (wmf_)
    beginRecord(kMetaMoveTo), pointYX(p);
  else
    beginRecord(kEmrMoveToEx), i32(p.x), i32(p.y);
  endRecord();
}

void RecordStream::lineTo(PointI p) {
  if (wmf_)
    beginRecord(kMetaLineTo), pointYX(p);
  else
    beginRecord(kEmrLineTo), i32(p.x), i32(p.y);
  endRecord();
}

// The WMF count has 16 bits and the cast would drop anything above them, so callers must split
// longer runs by maxPolyPoints. EMF puts the bounding rectangle before the count and therefore
// needs at least one point.
void RecordStream::polyline(std::span<const PointI> pts) {
  if (wmf_) {
    beginRecord(kMetaPolyline);
    u16(static_cast<std::uint16_t>(pts.size()));
  } else {
    beginRecord(kEmrPolyline);
    bounds(pts);
    u32(static_cast<std::uint32_t>(pts.size()));
  }
  points(pts);
  endRecord();
}

void RecordStream::polygon(std::span<const PointI> pts) {
  if (wmf_) {
    beginRecord(kMetaPolygon);
    u16(static_cast<std::uint16_t>(pts.size()));
  } else {
    beginRecord(kEmrPolygon);
    bounds(pts);
    u32(static_cast<std::uint32_t>(pts.size()));
  }
  points(pts);
  endRecord();
}

// The points of all polygons stand in one row, and counts says how many belong to each, so the
// counts must add up to pts.size(). EMF stores that total as well: polygons of 3 and 4 points give
// 2, 7, 3, 4 after the bounds.
void RecordStream::polyPolygon(std::span<const PointI> pts, std::span<const std::uint32_t> counts) {
  if (wmf_) {
    beginRecord(kMetaPolyPolygon);
    u16(static_cast<std::uint16_t>(counts.size()));
    for (std::uint32_t c : counts) u16(static_cast<std::uint16_t>(c));
  } else {
    beginRecord(kEmrPolyPolygon);
    bounds(pts);
    u32(static_cast<std::uint32_t>(counts.size()));
    u32(static_cast<std::uint32_t>(pts.size()));
    for (std::uint32_t c : counts) u32(c);
  }
  points(pts);
  endRecord();
}

void RecordStream::stretchDib(PointI topLeft, int width, int height,
                              std::span<const std::uint8_t> rows) {
  if (wmf_) {
    // The parameters come in reverse order of the call, the destination last.
    beginRecord(kMetaStretchDib);
    // These 22 bytes follow the 6-byte head, which puts the bitmap at offset 28, where
    // windowsMetafileBitmap looks for it.
    u32(kSrcCopy);
    u16(static_cast<std::uint16_t>(kDibRgbColours));
    i16(height), i16(width), i16(0), i16(0);  // source height, width, y, x
    i16(height), i16(width), i16(topLeft.y), i16(topLeft.x);
  } else {
    // The bytes before the bitmap: 8 for type and size, 16 of bounds, 24 of destination and
    // source, 16 for the bitmap's offsets and sizes, 8 for colour usage and operation, 8 for the
    // destination size. Counted from the record's start, the header is thus at 80 and the rows at
    // 120.
    constexpr std::uint32_t kFixedBytes = 80;
    beginRecord(kEmrStretchDiBits);
    // The bounds are inclusive, hence the minus one: a block 5 wide at x = 10 ends at 14.
    i32(topLeft.x), i32(topLeft.y), i32(topLeft.x + width - 1), i32(topLeft.y + height - 1);
    i32(topLeft.x), i32(topLeft.y), i32(0), i32(0), i32(width), i32(height);
    u32(kFixedBytes), u32(kBitmapInfoHeaderBytes);
    u32(kFixedBytes + kBitmapInfoHeaderBytes), u32(static_cast<std::uint32_t>(rows.size()));
    u32(kDibRgbColours), u32(kSrcCopy);
    i32(width), i32(height);
  }
  // The bitmap: its information header (bottom-up rows, 24 bits, uncompressed), then the rows.
  u32(kBitmapInfoHeaderBytes);
  i32(width), i32(height);
  u16(1), u16(24);
  u32(0), u32(static_cast<std::uint32_t>(rows.size()));
  u32(0), u32(0), u32(0), u32(0);
  body_.insert(body_.end(), rows.begin(), rows.end());
  endRecord();
}

std::vector<std::uint8_t> RecordStream::file(const FileFrame& frame) const {
  std::vector<std::uint8_t> out;
  if (wmf_) {
    // Placeable header: the picture's bounding box in logical units (pixels) and the
    // logical units per inch, so that a reader knows the picture's size.
    const std::size_t checksumStart = out.size();
    put32(out, kPlaceableKey);
    put16(out, 0);  // HWmf
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(frame.width));
    put16(out, static_cast<std::uint16_t>(frame.height));
    put16(out, static_cast<std::uint16_t>(std::lround(frame.dpi)));
    put32(out, 0);  // reserved
    // The checksum is the exclusive or of the ten 16-bit words before it, so it is worked out
    // before being appended. With it the placeable header is 22 bytes long.
    std::uint16_t checksum = 0;
    for (std::size_t i = checksumStart; i < out.size(); i += 2)
      checksum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    put16(out, checksum);

    // The size in words: 9 of header, the records, and 3 of the end-of-file record. The placeable
    // header is not counted.
    const std::uint64_t words = 9 + body_.size() / 2 + 3;
    if (words > 0xFFFFFFFFu) throw GfxError("WMF file too large");
    put16(out, 1);       // memory metafile
    put16(out, 9);       // header words
    put16(out, 0x0300);  // version
    put32(out, static_cast<std::uint32_t>(words));
    put16(out, static_cast<std::uint16_t>(std::min<std::uint32_t>(frame.objectSlots, 0xFFFF)));
    put32(out, largestRecordWords_);
    put16(out, 0);  // members, unused
    out.insert(out.end(), body_.begin(), body_.end());
    put32(out, 3), put16(out, kMetaEof);
    return out;
  }

  constexpr std::uint32_t kHeaderBytes = 108;
  constexpr std::uint32_t kEofBytes = 20;
  const std::uint64_t total = kHeaderBytes + body_.size() + kEofBytes;
  if (total > 0xFFFFFFFFu) throw GfxError("EMF file too large");
  // The reference device is one metre square at the picture's resolution, so a logical unit
  // is a picture pixel to well within a thousandth.
  const auto devicePixels =
      static_cast<std::uint32_t>(std::max(1L, std::lround(1000.0 * frame.dpi / 25.4)));
  // Divides by dpi, which must therefore be above zero. At 96 dpi, 96 pixels give 2540, one inch,
  // and devicePixels is 3780.
  const auto toHundredthsMm = [&](int pixels) {
    return static_cast<std::uint32_t>(std::lround(pixels * 2540.0 / frame.dpi));
  };

  put32(out, kEmrHeader);
  put32(out, kHeaderBytes);
  put32(out, 0), put32(out, 0);  // bounds: the whole picture, inclusive
  put32(out, static_cast<std::uint32_t>(frame.width - 1)),
      put32(out, static_cast<std::uint32_t>(frame.height - 1));
  put32(out, 0), put32(out, 0);  // frame in hundredths of a millimetre
  put32(out, toHundredthsMm(frame.width)), put32(out, toHundredthsMm(frame.height));
  put32(out, kEmfSignature);
  put32(out, 0x00010000);  // version
  put32(out, static_cast<std::uint32_t>(total));
  // The header and the end-of-file record don't pass through endRecord, so they are added here.
  put32(out, recordCount_ + 2);
  // Entry 0 of an EMF handle table is reserved, so the number is at least 1 even when no object is
  // created.
  put16(out, static_cast<std::uint16_t>(std::clamp<std::uint32_t>(frame.objectSlots, 1, 0xFFFF)));
  put16(out, 0);                 // reserved
  put32(out, 0), put32(out, 0);  // no description
  put32(out, 0);                 // no palette
  put32(out, devicePixels), put32(out, devicePixels);
  put32(out, 1000), put32(out, 1000);           // reference device in millimetres
  put32(out, 0), put32(out, 0), put32(out, 0);  // no pixel format, no OpenGL
  put32(out, 1000000), put32(out, 1000000);     // reference device in micrometres
  out.insert(out.end(), body_.begin(), body_.end());
  // Type, size, no palette entries, the offset where they would stand, and the size once more as
  // the last field, so that a reader can find the record from the file's end.
  put32(out, kEmrEof), put32(out, kEofBytes), put32(out, 0), put32(out, 16), put32(out, kEofBytes);
  return out;
}

}  // namespace kx::gfx::detail::metafile

/*
 * Finds the picture an embedded object's compound document shows, and reads the object's type name
 * and kind. The search goes through the native stream, the numbered presentation streams and the
 * contents stream, and stops at the first bitmap. Metafiles met on the way are walked record by
 * record for the largest bitmap inside. The first one without a bitmap is set aside in a slot the
 * stream readers share, and is drawn only if the whole search finds no bitmap. A reader that
 * returns nothing lets the search go on, while a GfxError that leaves it ends the search.
 */
#include "platform/gfx/OleItemPicture.h"
#include <array>
#include "platform/gfx/DibPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/MetafilePicture.h"

namespace kx::gfx {

namespace {

constexpr std::uint32_t kClipboardBitmapInfo = 8;  // a packed bitmap
constexpr std::uint32_t kClipboardMetafile = 3;    // a Windows metafile
constexpr std::uint32_t kClipboardEnhancedMetafile = 14;
constexpr std::uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
constexpr std::uint32_t kEnhancedMetafileSignature = 0x464D4520;  // " EMF"
// Bitmap-carrying metafile records and the offset of their bitmap in the record.
constexpr std::array<std::pair<std::uint16_t, std::size_t>, 4> kMetafileBitmapRecords = {{
    {0x0F43, 28},  // stretch bitmap
    {0x0B41, 26},  // stretch bit block transfer with a bitmap
    {0x0940, 22},  // bit block transfer with a bitmap
    {0x0D33, 24},  // bitmap to the device
}};

std::uint32_t oleU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t oleU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// On equal area the earlier image stays, and an empty candidate changes nothing. The product is
// taken in long long because 70000 × 70000 doesn't fit in 32 bits.
void keepLarger(std::optional<Image>& best, std::optional<Image> candidate) {
  if (!candidate) return;
  const auto area = [](const Image& i) { return static_cast<long long>(i.width()) * i.height(); };
  if (!best || area(*candidate) > area(*best)) best = std::move(candidate);
}

// Used while walking a Windows metafile, where one unreadable bitmap must not hide the others.
// presentationPicture calls decodePackedDib directly, so there the error reaches the caller.
std::optional<Image> tryPackedDib(std::span<const std::uint8_t> bytes) {
  try {
    return decodePackedDib(bytes);
  } catch (const GfxError&) {
    return std::nullopt;
  }
}

// A metafile that carries no bitmap: drawn whole when the document holds no bitmap at all.
struct DrawnMetafile {
  MetafileKind kind = MetafileKind::Windows;
  // A copy, since the stream variable it came from goes out of scope before the drawing starts.
  std::vector<std::uint8_t> bytes;
};

// Hands the bitmap back unchanged. Its other effect is to remember the metafile when it gave no
// bitmap and no earlier one is held.
std::optional<Image> keptUnlessBitmapless(std::optional<Image> bitmap, MetafileKind kind,
                                          std::span<const std::uint8_t> metafile,
                                          std::optional<DrawnMetafile>& bitmapless) {
  if (!bitmap && !bitmapless)
    bitmapless = DrawnMetafile{kind, std::vector<std::uint8_t>(metafile.begin(), metafile.end())};
  return bitmap;
}

// A presentation stream: its clipboard format, then the picture's data of that format.
std::optional<Image> presentationPicture(std::span<const std::uint8_t> s,
                                         std::optional<DrawnMetafile>& bitmapless) {
  std::size_t at = 0;
  const auto need = [&](std::size_t n) {
    // Comparing n with what is left, rather than adding it to at, keeps a huge length from
    // wrapping round.
    if (at > s.size() || s.size() - at < n) throw GfxError("presentation stream cut short");
  };
  need(4);
  const std::uint32_t marker = oleU32(s, at);
  at += 4;
  std::uint32_t format = 0;
  if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
    need(4);
    format = oleU32(s, at);
    at += 4;
  } else {
    // A registered format, named by a string: none the program draws.
    need(marker);
    // The format stays 0 and ends in the default case below, but the rest of the stream must still
    // be complete.
    at += marker;
  }
  need(4);
  const std::uint32_t targetDeviceSize = oleU32(s, at);
  at += 4;
  // The size counts its own four bytes: 20 means 16 more to skip, 4 or less means none.
  if (targetDeviceSize > 4) {
    need(targetDeviceSize - 4);
    at += targetDeviceSize - 4;
  }
  need(28);  // aspect, index, advise flags, reserved, width, height, size
  const std::uint32_t size = oleU32(s, at + 24);
  at += 28;
  need(size);
  const std::span<const std::uint8_t> data = s.subspan(at, size);
  switch (format) {
    case kClipboardBitmapInfo:
      return decodePackedDib(data);
    case kClipboardMetafile:
      return keptUnlessBitmapless(windowsMetafileBitmap(data), MetafileKind::Windows, data,
                                  bitmapless);
    case kClipboardEnhancedMetafile:
      return keptUnlessBitmapless(enhancedMetafileBitmap(data), MetafileKind::Enhanced, data,
                                  bitmapless);
    default:
      return std::nullopt;
  }
}

std::optional<Image> nativePicture(std::span<const std::uint8_t> s) {
  if (s.size() < 6) return std::nullopt;
  const std::uint64_t declared = oleU32(s, 0);
  // A declared length beyond the stream is cut to what is there. For a 100-byte BMP file
  // paintbrushNativeData declares 110, so the ten zero bytes after it go to the decoder too.
  const std::span<const std::uint8_t> data =
      s.subspan(4, static_cast<std::size_t>(std::min<std::uint64_t>(declared, s.size() - 4)));
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  return decodeBmpFile(data);
}

std::optional<Image> contentsPicture(std::span<const std::uint8_t> s,
                                     std::optional<DrawnMetafile>& bitmapless) {
  // An enhanced metafile opens with record type 1 and has its signature at offset 40, so the test
  // needs 44 bytes. A Windows metafile is recognised here only by its placeable key; without one
  // the stream gives nothing.
  if (s.size() >= 44 && oleU32(s, 0) == 1 && oleU32(s, 40) == kEnhancedMetafileSignature)
    return keptUnlessBitmapless(enhancedMetafileBitmap(s), MetafileKind::Enhanced, s, bitmapless);
  if (s.size() >= 2 && s[0] == 'B' && s[1] == 'M') return decodeBmpFile(s);
  if (s.size() >= 4 && oleU32(s, 0) == kPlaceableMetafileKey)
    return keptUnlessBitmapless(windowsMetafileBitmap(s), MetafileKind::Windows, s, bitmapless);
  return std::nullopt;
}

// A length-prefixed text of "\1CompObj"; empty past the end.
std::string countedText(std::span<const std::uint8_t> s, std::size_t& at) {
  if (at > s.size() || s.size() - at < 4) return {};
  const std::uint32_t length = oleU32(s, at);
  at += 4;
  if (length > s.size() - at) return {};
  std::string text(s.begin() + static_cast<std::ptrdiff_t>(at),
                   s.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

std::optional<Image> windowsMetafileBitmap(std::span<const std::uint8_t> m) {
  std::size_t at = 0;
  if (m.size() >= 22 && oleU32(m, 0) == kPlaceableMetafileKey) at = 22;
  if (m.size() - at < 18) return std::nullopt;
  const std::size_t headerWords = oleU16(m, at + 2);
  if (headerWords < 9) return std::nullopt;
  // This can land beyond the end, which is why the loop compares at with the size before
  // subtracting.
  at += headerWords * 2;
  std::optional<Image> best;
  while (at < m.size() && m.size() - at >= 6) {
    const std::uint64_t recordSize = static_cast<std::uint64_t>(oleU32(m, at)) * 2;
    const std::uint16_t function = oleU16(m, at + 4);
    // A size under 6 wouldn't cover the record's own head, and 0 would keep the loop on the spot.
    // Stopping here still returns the best bitmap found so far.
    if (recordSize < 6 || recordSize > m.size() - at || function == 0) break;
    const std::span<const std::uint8_t> record =
        m.subspan(at, static_cast<std::size_t>(recordSize));
    for (const auto& [kind, bitmapAt] : kMetafileBitmapRecords) {
      // The transfer records without a bitmap have no room for one.
      if (function == kind && record.size() > bitmapAt + 4)
        keepLarger(best, tryPackedDib(record.subspan(bitmapAt)));
    }
    at += static_cast<std::size_t>(recordSize);
  }
  return best;
}

std::optional<Image> enhancedMetafileBitmap(std::span<const std::uint8_t> m) {
  constexpr std::uint32_t kEndRecord = 14;
  std::optional<Image> best;
  std::size_t at = 0;
  // Each step is checked against what is left, so at never passes the end and the subtraction
  // can't wrap. The file header is walked like any other record.
  while (m.size() - at >= 8) {
    const std::uint32_t type = oleU32(m, at);
    const std::uint64_t recordSize = oleU32(m, at + 4);
    if (recordSize < 8 || recordSize > m.size() - at || type == kEndRecord) break;
    const std::span<const std::uint8_t> record =
        m.subspan(at, static_cast<std::size_t>(recordSize));
    // The offsets and sizes of the bitmap's header and rows, by record kind.
    std::size_t fieldsAt = 0;
    // In both kinds the fields follow 8 bytes of head, 16 of bounds and 24 of coordinates.
    // RecordStream::stretchDib writes 80, 40, 120 and the size of the rows there.
    if (type == 80 || type == 81) fieldsAt = 48;  // bits to the device, stretched bits
    if (type == 76 || type == 77) fieldsAt = 84;  // bit block transfer, stretched
    if (fieldsAt != 0 && record.size() >= fieldsAt + 16) {
      const std::uint64_t headerAt = oleU32(record, fieldsAt);
      const std::uint64_t headerSize = oleU32(record, fieldsAt + 4);
      const std::uint64_t rowsAt = oleU32(record, fieldsAt + 8);
      const std::uint64_t rowsSize = oleU32(record, fieldsAt + 12);
      // A header size of zero means a transfer without a bitmap. The offsets count from the
      // record's start, and their sums are taken in 64 bits so they can't wrap.
      if (headerSize > 0 && headerAt + headerSize <= record.size() &&
          rowsAt + rowsSize <= record.size()) {
        try {
          keepLarger(best, decodeDib(record.subspan(headerAt, headerSize),
                                     record.subspan(rowsAt, rowsSize)));
        } catch (const GfxError&) {
          // A bitmap of a kind not read leaves the others.
        }
      }
    }
    at += static_cast<std::size_t>(recordSize);
  }
  return best;
}

std::optional<Image> oleItemPicture(const CompoundDocument& document) {
  if (const auto native = document.rootStream(u"\u0001Ole10Native")) {
    if (auto picture = nativePicture(*native)) return picture;
  }
  // A bitmap anywhere in the document is taken before a metafile is drawn: it is read here,
  // where drawing a metafile needs the helper.
  std::optional<DrawnMetafile> bitmapless;
  // Tries the streams ending in OlePres000 to OlePres009 in order, passing over those that are
  // absent.
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    std::u16string name = u"\u0002OlePres00";
    name.push_back(digit);
    if (const auto presentation = document.rootStream(name)) {
      if (auto picture = presentationPicture(*presentation, bitmapless)) return picture;
    }
  }
  if (const auto contents = document.rootStream(u"CONTENTS")) {
    if (auto picture = contentsPicture(*contents, bitmapless)) return picture;
  }
  if (bitmapless)
    return drawMetafile(bitmapless->bytes, bitmapless->kind, "the object's metafile presentation",
                        std::uint64_t(kMetafilePictureSide) * kMetafilePictureSide);
  return std::nullopt;
}

std::string oleItemUserType(const CompoundDocument& document) {
  const auto compObj = document.rootStream(u"\u0001CompObj");
  if (!compObj) return {};
  // In the stream paintbrushCompObj builds, the length 7 stands at 28 and the text at 32; without
  // its closing zero it reads PBrush.
  std::size_t at = 28;  // version, byte order, the class identifier
  return countedText(*compObj, at);
}

// Bit 0 of the second 32-bit field marks a link, and a stream too short to hold that field counts
// as embedded. Without the stream, the presence of CONTENTS decides between 3 and 2.
int oleItemKind(const CompoundDocument& document) {
  if (const auto ole = document.rootStream(u"\u0001Ole")) {
    if (ole->size() >= 8 && (oleU32(*ole, 4) & 1u) != 0) return 1;
    return 2;
  }
  return document.rootStream(u"CONTENTS") ? 3 : 2;
}

}  // namespace kx::gfx

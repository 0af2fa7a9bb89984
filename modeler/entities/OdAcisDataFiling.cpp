#include "modeler/entities/OdAcisDataFiling.h"
#include <algorithm>
#include <functional>
#include <string_view>
#include "modeler/entities/OdSabEndMarker.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

constexpr OdInt16 kAcisBlockSat = 1;
constexpr OdInt16 kAcisBlockSab = 2;
constexpr std::size_t kSatBlockBytes = 4096;
constexpr std::size_t kDxfSatLine = 255;
constexpr std::size_t kSabMagicAndVersion = 19;
// The pieces of an uncounted model looked at ahead at once: the first, and the most.
constexpr OdUInt64 kFirstSabPieceBytes = 4 * 1024;
constexpr OdUInt64 kMostSabPieceBytes = 64 * 1024;

bool isFileFiler(const OdDbFiler* filer) { return filer->filerType() == OdDb::kFileFiler; }

// SAB written into a file without its length: its bytes up to the end record.
void readUncountedSab(OdDbDwgFiler* filer, std::vector<OdUInt8>& bytes) {
  const OdUInt64 left = filer->bytesLeft();
  const std::size_t head = std::size_t(std::min<OdUInt64>(left, kSabMagicAndVersion));
  bytes.resize(head);
  if (head) filer->rdBytes(bytes.data(), OdUInt32(head));
  if (head < kSabMagicAndVersion) return;
  const OdInt32 version = OdInt32(OdUInt32(bytes[15]) | OdUInt32(bytes[16]) << 8 |
                                  OdUInt32(bytes[17]) << 16 | OdUInt32(bytes[18]) << 24);
  OdSabEndMarker marker(version);
  // A model whose end record is missing takes the rest of the data; it stays a placeholder.
  // A box's model is a few KB, a curved solid's hundreds of thousands of bytes.
  struct FilerSource {
    OdDbDwgFiler* filer;
    bool canLook() const { return true; }
    OdUInt64 left() const { return filer->bytesLeft(); }
    std::size_t look(OdUInt8* to, std::size_t count) const {
      return filer->peekBytes(to, OdUInt32(count));
    }
    // The bytes looked at are read now, the same bytes to the same place.
    void take(OdUInt8* to, std::size_t count, std::size_t) const {
      filer->rdBytes(to, OdUInt32(count));
    }
    void read(OdUInt8* to, std::size_t count) const { filer->rdBytes(to, OdUInt32(count)); }
  } source{filer};
  odReadSabToEndMarker(marker, source, bytes, kFirstSabPieceBytes, kMostSabPieceBytes);
}

}  // namespace

OdUInt32 odAcisVersionForFiler(const OdDbFiler* filer) {
  if (!isFileFiler(filer)) return 0;
  const int version = filer->dwgVersion();
  if (version <= 21) return 106;
  if (version <= 23) return 400;
  if (version <= 25) return 20800;
  if (version <= 27) return 21200;
  if (version <= 30) return 21500;
  if (version == 31) return 21800;
  if (version == 33) return 22300;
  throw OdError(eInvalidInput);
}

bool odModelerBytes(OdModelerGeometry* modeler, OdUInt32 typeVersion, int option,
                    std::vector<OdUInt8>& bytes) {
  bytes.clear();
  if (!modeler) return false;
  auto stream = OdMemoryStream::createNew();
  if (modeler->writeToStream(stream.get(), typeVersion, option) != eOk) return false;
  const OdUInt64 length = stream->length();
  if (length == 0) return false;
  bytes.resize(std::size_t(length));
  stream->rewind();
  stream->getBytes(bytes.data(), OdUInt32(length));
  return true;
}

bool odReadDwgAcisBlock(OdDbDwgFiler* filer, std::vector<OdUInt8>& bytes) {
  bytes.clear();
  if (filer->rdBool()) return false;
  filer->rdBool();  // SAT flag: the format says it again
  const OdInt16 format = filer->rdInt16();
  const bool file = isFileFiler(filer);
  if (format == kAcisBlockSat) {
    for (;;) {
      const OdInt32 length = filer->rdInt32();
      if (length == 0) break;
      std::vector<OdUInt8> block = filer->rdCountedBytes(length);
      if (file) std::transform(block.begin(), block.end(), block.begin(), odSatFileByte);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return true;
  }
  if (format != kAcisBlockSab) throw OdError(eInvalidInput);
  if (file)
    readUncountedSab(filer, bytes);
  else
    bytes = filer->rdCountedBytes(filer->rdInt32());
  return true;
}

bool odWriteDwgAcisBlock(OdDbDwgFiler* filer, OdModelerGeometry* modeler, int option) {
  std::vector<OdUInt8> bytes;
  OdInt16 format = filer->dwgVersion() < 24 ? kAcisBlockSat : kAcisBlockSab;
  try {
    OdUInt32 version = odAcisVersionForFiler(filer);
    if (version > 21199 && modeler) {
      // Newer files take the model at its own version when that is lower.
      OdUInt32 own = 0;
      modeler->readFromStream(nullptr, &own, option);
      own = std::max<OdUInt32>(own & kOdModelerVersionMask, 400);
      if (own < version) version = own;
    }
    const OdUInt32 kind = format == kAcisBlockSat ? kOdModelerSatKind : kOdModelerSabKind;
    bool written = odModelerBytes(modeler, kind | version, option, bytes);
    if (!written && format == kAcisBlockSab) {
      format = kAcisBlockSat;
      written = odModelerBytes(modeler, kOdModelerSatKind | version, option, bytes);
    }
    if (!written) bytes.clear();
  } catch (const OdError&) {
    bytes.clear();
  }
  filer->wrBool(bytes.empty());
  if (bytes.empty()) return false;
  filer->wrBool(format == kAcisBlockSat);
  filer->wrInt16(format);
  const bool file = isFileFiler(filer);
  if (format == kAcisBlockSat) {
    for (std::size_t at = 0; at < bytes.size(); at += kSatBlockBytes) {
      const std::size_t n = std::min(kSatBlockBytes, bytes.size() - at);
      std::vector<OdUInt8> block(bytes.begin() + std::ptrdiff_t(at),
                                 bytes.begin() + std::ptrdiff_t(at + n));
      if (file) std::transform(block.begin(), block.end(), block.begin(), odSatFileByte);
      filer->wrInt32(OdInt32(n));
      filer->wrBytes(block.data(), OdUInt32(n));
    }
    filer->wrInt32(0);
    return true;
  }
  if (!file) filer->wrInt32(OdInt32(bytes.size()));
  filer->wrBytes(bytes.data(), OdUInt32(bytes.size()));
  return true;
}

namespace {

// Text values as bytes: SAT text in files is ASCII after its transform; other characters are
// taken by their low byte. A DXF text writes a caret as "^ " and a control character c as "^"
// and c + 64.
// Each character as its low byte ('?' above 0xFF); true when a caret was met (the caller then
// decodes the value again with its escapes).
bool narrowedWithoutCaret(const char16_t* __restrict from, std::size_t count,
                          OdUInt8* __restrict to) {
  unsigned carets = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t c = from[i];
    carets |= unsigned(c == u'^');
    to[i] = c < 0x100 ? OdUInt8(c) : OdUInt8('?');
  }
  return carets != 0;
}

void appendDxfValueBytes(std::vector<OdUInt8>& to, std::u16string_view text) {
  // Written through a pointer into room made once, in one plain pass the compiler can widen
  // when the value holds no caret (nearly every line): a push a character was most of the cost
  // of reading a drawing of solids.
  const std::size_t start = to.size();
  to.resize(start + text.size());
  OdUInt8* out = to.data() + start;
  if (!narrowedWithoutCaret(text.data(), text.size(), out)) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const OdChar c = text[i];
    if (c == u'^' && i + 1 < text.size()) {
      const OdChar next = text[i + 1];
      if (next == u' ') {
        *out++ = '^';
        ++i;
        continue;
      }
      if (next >= u'@' && next <= u'_') {
        *out++ = OdUInt8(next - 64);
        ++i;
        continue;
      }
    }
    *out++ = c < 0x100 ? OdUInt8(c) : OdUInt8('?');
  }
  to.resize(std::size_t(out - to.data()));
}

OdString dxfEscapedText(const std::u16string& line) {
  std::u16string text;
  text.reserve(line.size() + 8);
  for (char16_t c : line) {
    if (c == u'^') {
      text += u"^ ";
    } else if (c < 0x20) {
      text.push_back(u'^');
      text.push_back(char16_t(c + 64));
    } else {
      text.push_back(c);
    }
  }
  return OdString(text);
}

void flushSatText(std::vector<OdUInt8>& out, std::vector<OdUInt8>& pending, bool transform,
                  bool lineFeed) {
  if (transform) std::transform(pending.begin(), pending.end(), pending.begin(), odSatFileByte);
  out.insert(out.end(), pending.begin(), pending.end());
  if (lineFeed) out.push_back(10);
  pending.clear();
}

// A line one group 1 holds whole (nearly every line of a model): narrowed, transformed and
// appended with its line feed in one pass, where a line went through a buffer of its own three
// times. False, and nothing appended, for a line that may go on in the groups after it or that
// holds a caret.
bool appendWholeSatLine(std::vector<OdUInt8>& out, std::u16string_view text, bool transform) {
  if (text.size() >= kDxfSatLine) return false;
  const std::size_t start = out.size();
  out.resize(start + text.size() + 1);
  OdUInt8* line = out.data() + start;
  if (narrowedWithoutCaret(text.data(), text.size(), line)) {
    out.resize(start);
    return false;
  }
  if (transform)
    for (std::size_t i = 0; i < text.size(); ++i) line[i] = odSatFileByte(line[i]);
  line[text.size()] = 10;
  return true;
}

// True when the line, as the file holds it, ends a record ("#", blanks after it aside).
bool endsSatRecord(const std::vector<OdUInt8>& line, bool transform) {
  for (auto at = line.rbegin(); at != line.rend(); ++at) {
    const OdUInt8 byte = transform ? odSatFileByte(*at) : *at;
    if (byte != ' ') return byte == '#';
  }
  return false;
}

}  // namespace

// Two ways of cutting a long line are read: groups 3 of a full line's length ending in a
// group 1 (as this program writes), and a group 1 of a full line's length that ends no record,
// continued by the groups 3 after it (as other programs write it).
std::vector<OdUInt8> odReadDxfSatText(OdDbDxfFiler* filer) {
  const bool transform = isFileFiler(filer);
  std::vector<OdUInt8> out;
  std::vector<OdUInt8> pending;
  enum class Pending { none, groupsThree, longGroupOne } state = Pending::none;
  // Each value's copy, for a filer that lends none; used before the next is read.
  OdString keep;
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    if (code == 1) {
      const std::u16string_view value = filer->rdStringView(keep);
      if (state == Pending::none && appendWholeSatLine(out, value, transform)) continue;
      if (state == Pending::longGroupOne) flushSatText(out, pending, transform, true);
      const bool endsGroupsThree = state == Pending::groupsThree;
      if (!endsGroupsThree) pending.clear();
      appendDxfValueBytes(pending, value);
      state = Pending::none;
      if (!endsGroupsThree && pending.size() >= kDxfSatLine && !endsSatRecord(pending, transform)) {
        state = Pending::longGroupOne;
        continue;
      }
      flushSatText(out, pending, transform, true);
    } else if (code == 3) {
      if (state == Pending::longGroupOne) {
        const std::size_t before = pending.size();
        appendDxfValueBytes(pending, filer->rdStringView(keep));
        if (pending.size() - before >= kDxfSatLine) continue;
        state = Pending::none;
        flushSatText(out, pending, transform, true);
        continue;
      }
      if (state != Pending::groupsThree) pending.clear();
      appendDxfValueBytes(pending, filer->rdStringView(keep));
      if (pending.size() >= kDxfSatLine) {
        state = Pending::groupsThree;
        continue;
      }
      state = Pending::none;
      const bool space = !pending.empty() && pending.back() == ' ';
      flushSatText(out, pending, transform, space);
    } else if (code == 70) {
      filer->rdInt16();
    } else {
      filer->pushBackItem();
      break;
    }
  }
  if (state != Pending::none) flushSatText(out, pending, transform, true);
  return out;
}

std::vector<OdUInt8> odReadDxfSatTextAt(const OdDxfRecordPlace& place, int version) {
  std::vector<OdDxfGroup> groups;
  if (!place.readGroups(groups)) return {};
  const auto marker = std::find_if(groups.begin(), groups.end(), [](const OdDxfGroup& group) {
    return group.code == 100 && group.text() == u"AcDbModelerGeometry";
  });
  if (marker == groups.end()) return {};
  groups.erase(groups.begin(), marker + 1);
  OdDbDxfInFilerPtr filer = OdDbDxfInFiler::createOnGroups(groups, version);
  try {
    return odReadDxfSatText(filer.get());
  } catch (const OdError&) {
    return {};
  }
}

OdUInt64 odModelerBytesFingerprint(const std::vector<OdUInt8>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return OdUInt64(std::hash<std::string_view>{}(text)) ^ (OdUInt64(bytes.size()) << 40);
}

void odWriteDxfSatText(OdDbDxfFiler* filer, const std::vector<OdUInt8>& text) {
  const bool transform = isFileFiler(filer);
  std::u16string line;
  const auto flush = [&](int code) {
    filer->wrString(code, dxfEscapedText(line));
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const OdUInt8 byte = text[i];
    if (byte == 13 || byte == 10) {
      // CR LF, LF or CR ends one line; an empty line is kept (as an empty group), so that a
      // model's text comes back as it was.
      flush(1);
      if (byte == 13 && i + 1 < text.size() && text[i + 1] == 10) ++i;
      continue;
    }
    if (line.size() >= kDxfSatLine) flush(3);
    if (byte == 9 || byte == 32)
      line.push_back(u' ');
    else if (transform && byte <= 0x7E)
      line.push_back(char16_t(159 - byte));
    else
      line.push_back(char16_t(byte));
  }
  if (!line.empty()) flush(1);
}

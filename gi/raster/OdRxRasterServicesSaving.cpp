// ExRasterModule: saving pictures the program made and telling a picture's format.
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>
#include "gi/raster/OdRxRasterFormats.h"
#include "gi/raster/OdRxRasterSave.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/gfx/AtomicFile.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureFormatDetection.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdStreamBuf.h"

namespace {

// The last four bytes are compared in lower case, so "PLAN.BMP" and "plan.bmp" both match. The
// lambda takes an unsigned char because std::tolower is undefined for negative values, which bytes
// of a UTF-8 name can be.
bool endsWithBmpExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string last = path.substr(path.size() - 4);
  std::transform(last.begin(), last.end(), last.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return last == ".bmp";
}

// Two leading bytes settle a BMP before the picture library's detection is asked; every other
// answer is its format translated into a four-letter code. Both callers hand over a head and a
// tail cut from the same `length` bytes.
OdUInt32 codeOfSignature(const std::vector<OdUInt8>& head, const std::vector<OdUInt8>& tail,
                         unsigned long long length) {
  if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') return kOdRasterFormatBmp;
  return rasterFormatCodeForFreeImage(kx::gfx::pictureFormatOfBytes(head, tail, length));
}

// The bytes of `fd` at `offset` (fewer at its end).
std::vector<OdUInt8> bytesOfFileAt(int fd, unsigned long long offset, std::size_t count) {
  std::vector<OdUInt8> bytes(count);
  std::size_t got = 0;
  // One pread may give fewer bytes than asked, so the loop goes on from where the last one ended.
  // The end of the file and an error both end it, and the caller gets what was read until then.
  while (got < count) {
    const ssize_t n = ::pread(fd, bytes.data() + got, count - got, off_t(offset + got));
    if (n <= 0) break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

bool ExRasterModule::saveImageToFile(const OdGiRasterImage* image, const OdString& path,
                                     OdUInt32 formatId, const OdUInt32* options) const {
  if (!image || path.isEmpty()) return false;
  // The whole picture is encoded before the target is touched, so a format that yields no bytes
  // leaves an existing file as it was. The last argument asks for the files' colour order;
  // saveImageToStream passes false and gets the rows as they are.
  const std::vector<OdUInt8> bytes = odRasterFileBytes(*image, formatId, options, true);
  if (bytes.empty()) return false;
  try {
    kx::gfx::writeFileAtomically(path.toUtf8(), "picture", [&](std::FILE* file) {
      return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    return true;
  } catch (const kx::gfx::GfxError&) {
    return false;
  }
}

bool ExRasterModule::saveImageByExtension(const OdGiRasterImage* image, const OdString& path,
                                          const OdUInt32* options) const {
  const std::string name = path.toUtf8();
  // The BMP ending is decided here, without asking the picture library's extension lists; other
  // names go through formatCodeFromFileName.
  const OdUInt32 code =
      endsWithBmpExtension(name) ? kOdRasterFormatBmp : formatCodeFromFileName(path);
  if (code == kOdRasterFormatUnknown) return false;
  return saveImageToFile(image, path, code, options);
}

bool ExRasterModule::saveImageToStream(const OdGiRasterImage* image, OdUInt32 formatId,
                                       OdStreamBuf* stream, const OdUInt32* options) const {
  if (!image || !stream) return false;
  const std::vector<OdUInt8> bytes = odRasterFileBytes(*image, formatId, options, false);
  // putBytes is given a 32-bit count, so a larger picture is refused here rather than cut short by
  // the cast below.
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFull) return false;
  try {
    stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    return true;
  } catch (const OdError&) {
    return false;
  }
}

OdUInt32 ExRasterModule::formatCodeFromFileName(const OdString& name) const {
  std::string text = name.toUtf8();
  // A text without a dot is taken as a bare extension: "png" is looked up as "a.png".
  if (text.find('.') == std::string::npos) text = "a." + text;
  try {
    return rasterFormatCodeForFreeImage(kx::gfx::pictureFormatOfFileName(text));
  } catch (const kx::gfx::GfxError&) {
    return kOdRasterFormatUnknown;
  }
}

OdUInt32 ExRasterModule::formatCodeFromStream(OdStreamBuf* stream) const {
  if (!stream) return kOdRasterFormatUnknown;
  const OdUInt64 start = stream->tell();
  try {
    const OdUInt64 length = stream->length();
    // The picture is taken to begin at the current position, not at the start of the stream: with
    // 1000 bytes and the position at 200, 800 are left. Head and tail are both limited to that
    // remainder and may overlap in a short one.
    const OdUInt64 left = length > start ? length - start : 0;
    std::vector<OdUInt8> head(std::min<OdUInt64>(left, kx::gfx::pictureFormatHeadBytes()));
    if (!head.empty()) stream->getBytes(head.data(), OdUInt32(head.size()));
    std::vector<OdUInt8> tail(std::min<OdUInt64>(left, kx::gfx::pictureFormatTailBytes()));
    if (!tail.empty()) {
      // The tail is never longer than what is left, so this seek cannot land before `start`.
      stream->seek(OdInt64(length - tail.size()), OdStreamBuf::kSeekFromStart);
      stream->getBytes(tail.data(), OdUInt32(tail.size()));
    }
    // The caller finds the stream where it was, ready to be read by the reader of the format
    // found.
    stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
    return codeOfSignature(head, tail, left);
  } catch (const OdError&) {
    // A stream that cannot tell its length or seek is read from its position alone.
    try {
      stream->seek(OdInt64(start), OdStreamBuf::kSeekFromStart);
    } catch (const OdError&) {
    }
    return kOdRasterFormatUnknown;
  }
}

OdUInt32 ExRasterModule::formatCodeFromFileContent(const OdString& path) const {
  const int fd = odOpenRegularFileForReading(path.toUtf8());
  if (fd < 0) return kOdRasterFormatUnknown;
  struct stat info {};
  OdUInt32 code = kOdRasterFormatUnknown;
  if (::fstat(fd, &info) == 0) {
    // The length comes from the open descriptor, not from the path, so it belongs to the same file
    // as the bytes read below.
    const auto length = static_cast<unsigned long long>(info.st_size);
    // Limiting the tail to the length keeps `length - tailBytes` from wrapping below zero: a file
    // shorter than the tail is read from offset 0. The head needs no such limit, since
    // bytesOfFileAt shortens its result.
    const std::size_t tailBytes =
        std::min<unsigned long long>(length, kx::gfx::pictureFormatTailBytes());
    code = codeOfSignature(bytesOfFileAt(fd, 0, kx::gfx::pictureFormatHeadBytes()),
                           bytesOfFileAt(fd, length - tailBytes, tailBytes), length);
  }
  ::close(fd);
  return code;
}

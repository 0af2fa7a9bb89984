/*
 * Turns the source on descriptor 0 into raw pixels on descriptor 1 in a single pass, after which
 * the process ends. The memory argument is checked and the limits set before the source is read,
 * so parsing and rendering the PDF both run under them. A failure is told by the exit status
 * alone, and pixels are written only once the page has been drawn.
 */
#include "app/PdfPageHelper.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "app/PdfPageProcess.h"
#include "app/PopplerLibrary.h"
#include "app/UnderlayContentModules.h"
#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdHelperProcess.h"

namespace {

// The same bound renderPdfPageInHelper puts on a side: 8192 x 8192 pixels of 4 bytes take 256 MiB.
constexpr int kLargestHelperSide = 8192;

// Takes the whole text or nothing: "12x" and "" are both refused, and `value` then stays as it
// was. The range is tested on the long, before it is narrowed to int.
bool readHelperNumber(const char* text, int lowest, int highest, int& value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < lowest || number > highest) return false;
  value = int(number);
  return true;
}

// The whole memory file on standard input: the password's length (4 bytes), the password and
// the PDF.
bool readHelperSource(std::string& password, std::string& pdf) {
  struct stat status {};
  if (::fstat(0, &status) != 0 || status.st_size < 4 ||
      status.st_size > kMaxPdfUnderlayBytes + 4 + 65536)
    return false;
  std::string bytes(std::size_t(status.st_size), '\0');
  if (!odReadAllAt(0, bytes.data(), bytes.size(), 0)) return false;
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data(), 4);
  // The size is at least 4 here, so the subtraction cannot wrap: a file of 10 bytes may claim a
  // password of at most 6, which leaves an empty PDF.
  if (length > bytes.size() - 4) return false;
  password = bytes.substr(4, length);
  pdf = bytes.substr(4 + length);
  return true;
}

// Goes row by row because Cairo's stride may be wider than `width` * 4; the padding is left out,
// so the output has exactly the size the waiting program checks for.
bool writeHelperPixels(const unsigned char* data, int stride, int width, int height) {
  for (int row = 0; row < height; ++row) {
    if (!odWriteAll(1, data + std::size_t(row) * std::size_t(stride), std::size_t(width) * 4))
      return false;
  }
  return true;
}

}  // namespace

int runPdfPageHelper(char** arguments) {
  char* end = nullptr;
  const long long memoryBytes = std::strtoll(arguments[3], &end, 10);
  if (end == arguments[3] || *end != '\0' || memoryBytes < kPdfPageLeastMemoryBytes ||
      memoryBytes > kPdfPageMemoryBytes)
    return kPdfPageHelperFailed;
  // Poppler's own allocations fail as C++ allocations do: a page that needs more memory than
  // its budget ends the helper as out of memory rather than as a fault.
  odLimitHelper(kPdfPageSeconds, memoryBytes);
  int pageIndex = 0, width = 0, height = 0;
  if (!readHelperNumber(arguments[0], 0, 1 << 30, pageIndex) ||
      !readHelperNumber(arguments[1], 1, kLargestHelperSide, width) ||
      !readHelperNumber(arguments[2], 1, kLargestHelperSide, height))
    return kPdfPageHelperFailed;
  std::string password, pdf;
  if (!readHelperSource(password, pdf)) return kPdfPageHelperFailed;
  const PopplerApi* poppler = popplerLibrary();
  const kx::gfx::CairoApi* cairo = nullptr;
  try {
    cairo = &kx::gfx::sharedCairoLibrary();
  } catch (const kx::gfx::GfxError&) {
  }
  if (poppler == nullptr || cairo == nullptr) return kPdfPageHelperFailed;
  GBytes* data = poppler->bytesNew(pdf.data(), pdf.size());
  // The GBytes holds its own copy by now. Swapping gives the string's buffer back, which clear()
  // need not do, so the PDF is not held twice under the memory limit.
  std::string().swap(pdf);
  PopplerDocument* document =
      poppler->documentNewFromBytes(data, password.empty() ? nullptr : password.c_str(), nullptr);
  if (document == nullptr) return kPdfPageHelperFailed;
  PopplerPage* page = poppler->documentPage(document, pageIndex);
  if (page == nullptr) return kPdfPageHelperFailed;
  double widthPoints = 0.0, heightPoints = 0.0;
  poppler->pageSize(page, &widthPoints, &heightPoints);
  // Written as a negation so that a NaN size fails too; the scale below divides by both.
  if (!(widthPoints > 0.0 && heightPoints > 0.0)) return kPdfPageHelperFailed;
  const kx::gfx::CairoApi& c = *cairo;
  cairo_surface_t* surface = c.image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (c.surface_status(surface) == CAIRO_STATUS_NO_MEMORY) return kOdHelperOutOfMemory;
  if (c.surface_status(surface) != CAIRO_STATUS_SUCCESS) return kPdfPageHelperFailed;
  cairo_t* cr = c.create(surface);
  // A new ARGB32 surface is transparent, and a page paints only its own marks, so the paper has to
  // be laid down first.
  c.set_source_rgb(cr, 1.0, 1.0, 1.0);
  c.paint(cr);
  // Each axis has its own factor, so the page fills the surface even when the proportions differ:
  // 600 x 800 points on 1200 x 800 pixels gives 2 and 1.
  c.scale(cr, double(width) / widthPoints, double(height) / heightPoints);
  poppler->pageRender(page, cr);
  c.destroy(cr);
  // Cairo needs the flush before its pixels are read directly.
  c.surface_flush(surface);
  if (c.surface_status(surface) == CAIRO_STATUS_NO_MEMORY) return kOdHelperOutOfMemory;
  // Nothing is freed: the process ends with the page written.
  return writeHelperPixels(c.image_surface_get_data(surface), c.image_surface_get_stride(surface),
                           width, height)
             ? 0
             : kPdfPageHelperFailed;
}

/*
 * Draws a metafile in two steps, first as SVG and then as pixels, with a request of plain bytes
 * between the caller and the drawing. drawMetafile packs the kind and size before the metafile and
 * passes the request on; metafilePictureHere reads the same layout back, has libwmf or libemf2svg
 * write the SVG, and svgPicture renders that with librsvg on Cairo. A Windows metafile that names
 * a frame is played twice, once as a cut-down copy that measures the frame. Failures leave as
 * GfxError with the caller's label.
 */
#include "platform/gfx/MetafilePicture.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/MetafileLibraries.h"
#include "platform/gfx/PictureHelper.h"
#include "platform/gfx/PictureLimits.h"

namespace kx::gfx {
namespace detail {
namespace {

// What the helper is handed: this, then the metafile's bytes.
struct MetafileRequestHead {
  // Copied as raw bytes in both directions, so writer and reader must agree on the layout: two
  // 32-bit fields, 8 bytes without padding, the metafile starting at byte 8.
  MetafileKind kind;
  std::int32_t longestSide;
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kWindowsHeaderBytes = 18;

// Reads low byte first: the bytes 0B 02 give 0x020B. It checks no range, so callers make sure that
// at + 1 lies inside the span.
std::uint16_t u16At(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}

void putU16(std::vector<std::uint8_t>& b, std::uint16_t value) {
  b.push_back(std::uint8_t(value));
  b.push_back(std::uint8_t(value >> 8));
}

// The metafile's frame drawn alone, to measure where the player puts it: the headers, the
// records that set the mapping and a rectangle over the frame (the placeable header's bounds,
// else the window the records set). libwmf fits its drawing to the extent of what is drawn, which
// would stretch a presentation's content over the object; measured, the frame is kept. Empty when
// the metafile names no frame; `width` and `height` are its extent in the metafile's units.
std::vector<std::uint8_t> windowsMetafileFrame(std::span<const std::uint8_t> m, int& width,
                                               int& height) {
  std::size_t at = 0;
  bool placeable = false;
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  // The size test comes first so that the reads up to byte 13 stay inside the data. The bounds are
  // signed, as a frame may start left of or above the origin.
  if (m.size() >= kPlaceableHeaderBytes &&
      (u16At(m, 0) | (std::uint32_t(u16At(m, 2)) << 16)) == kPlaceableKey) {
    placeable = true;
    left = std::int16_t(u16At(m, 6));
    top = std::int16_t(u16At(m, 8));
    right = std::int16_t(u16At(m, 10));
    bottom = std::int16_t(u16At(m, 12));
    at = kPlaceableHeaderBytes;
  }
  // `at` is 22 only when at least 22 bytes are there, so the subtraction cannot wrap.
  if (m.size() - at < kWindowsHeaderBytes) return {};
  // The header gives its own length in 16-bit words: 9 means 18 bytes. A longer header is copied
  // and skipped whole.
  const std::size_t headerBytes = std::size_t(u16At(m, at + 2)) * 2;
  if (headerBytes < kWindowsHeaderBytes || headerBytes > m.size() - at) return {};
  std::vector<std::uint8_t> frame(m.begin(), m.begin() + std::ptrdiff_t(at + headerBytes));
  at += headerBytes;
  bool windowSet = false;
  std::int16_t windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
  // `at` never passes the end, so the subtraction cannot wrap, and each pass moves on by at least
  // 6 bytes, the size and function of a record, so the loop ends.
  while (m.size() - at >= 6) {
    // The record's size is in words too; 64 bits keep the doubling from wrapping for sizes near
    // the 32-bit limit. A window extent record has 5 words, thus 10 bytes: size 4, function 2, y
    // 2, x 2.
    const std::uint64_t size =
        std::uint64_t(u16At(m, at) | (std::uint32_t(u16At(m, at + 2)) << 16)) * 2;
    const std::uint16_t function = u16At(m, at + 4);
    // Function 0 is the end-of-file record. A record too short or running past the data also ends
    // the walk, and what was gathered before it is still used.
    if (size < 6 || size > m.size() - at || function == 0) break;
    const std::span<const std::uint8_t> record = m.subspan(at, std::size_t(size));
    constexpr std::uint16_t kMapMode = 0x0103, kWindowOrg = 0x020B, kWindowExt = 0x020C,
                            kViewportOrg = 0x020D, kViewportExt = 0x020E;
    // Copied in their order, repeats included, so the rectangle added at the end is drawn under
    // the last mapping set, just as the window values below keep the last ones read.
    if (function == kMapMode || function == kWindowOrg || function == kWindowExt ||
        function == kViewportOrg || function == kViewportExt)
      frame.insert(frame.end(), record.begin(), record.end());
    // Both take y, then x.
    if ((function == kWindowOrg || function == kWindowExt) && record.size() >= 10) {
      const std::int16_t y = std::int16_t(u16At(record, 6)), x = std::int16_t(u16At(record, 8));
      if (function == kWindowOrg) {
        windowX = x;
        windowY = y;
      } else {
        windowWidth = x;
        windowHeight = y;
        windowSet = true;
      }
    }
    at += std::size_t(size);
  }
  if (!placeable) {
    // Without a placeable header an extent is required, while an origin that was never set stays
    // at 0, 0.
    if (!windowSet || windowWidth == 0 || windowHeight == 0) return {};
    left = windowX;
    top = windowY;
    right = std::int16_t(windowX + windowWidth);
    bottom = std::int16_t(windowY + windowHeight);
  }
  // Extents may be negative when an axis runs the other way: origin y 50 with extent -1000 gives
  // bottom -950 and height 1000. In int the widest difference, 65535, fits. The earlier empty
  // returns leave `width` and `height` untouched, so they count only with a non-empty result.
  width = std::abs(int(right) - int(left));
  height = std::abs(int(bottom) - int(top));
  if (width == 0 || height == 0) return {};
  // The rectangle: its size in words, the function, then bottom, right, top, left.
  for (const std::uint16_t word :
       {std::uint16_t(7), std::uint16_t(0), std::uint16_t(0x041B), std::uint16_t(bottom),
        std::uint16_t(right), std::uint16_t(top), std::uint16_t(left), std::uint16_t(3),
        std::uint16_t(0), std::uint16_t(0)})
    putU16(frame, word);
  // The frame now ends with the rectangle's 7 words and a 3-word record of function 0, which
  // closes the metafile for the player.
  return frame;
}

// The options of a library start: the SVG device, no messages, and fonts for its text (it will
// not start without the standard PostScript faces): Liberation, their metric equivalents.
struct WmfStart {
  // Points into `faces` and `folders`, and `folders` into `folder`, so the object must stay where
  // it was built; both users keep it as a local until the library instance is destroyed.
  wmfAPI_Options options{};
  std::vector<wmfMapping> faces;
  char folder[48] = "/usr/share/fonts/truetype/liberation";
  char* folders[2] = {folder, nullptr};

  explicit WmfStart(const WmfApi& wmf) {
    static const char* const kFaces[][2] = {
        {"Times-Roman", "LiberationSerif-Regular.ttf"},
        {"Times-Italic", "LiberationSerif-Italic.ttf"},
        {"Times-Bold", "LiberationSerif-Bold.ttf"},
        {"Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},
        {"Helvetica-Oblique", "LiberationSans-Italic.ttf"},
        {"Helvetica-Bold", "LiberationSans-Bold.ttf"},
        {"Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"},
        {"Courier", "LiberationMono-Regular.ttf"},
        {"Courier-Oblique", "LiberationMono-Italic.ttf"},
        {"Courier-Bold", "LiberationMono-Bold.ttf"},
        {"Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"},
    };
    for (const auto& face : kFaces)
      faces.push_back({const_cast<char*>(face[0]), const_cast<char*>(face[1]), FT_ENCODING_NONE});
    // The entry of null names ends the list, as no count is passed along.
    faces.push_back({nullptr, nullptr, FT_ENCODING_NONE});
    options.function = wmf.svgDevice;
    options.fontdirs = folders;
    // Taken after the last push_back, since growing the vector would move its entries and leave
    // this pointer stale.
    options.font.ps = faces.data();
  }
  static constexpr unsigned long kFlags = WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP |
                                          WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR |
                                          WMF_OPT_NO_DEBUG;
};

// Where the player puts the metafile's frame, when it names one, and the frame's extent.
bool windowsMetafileFrameBounds(const WmfApi& wmf, std::span<const std::uint8_t> metafile,
                                wmfD_Rect& bounds, int& width, int& height) {
  // Uses a library instance of its own, so the measuring leaves the caller's instance as it was.
  // False means there is no usable frame, and the caller keeps the bounds of its own scan.
  std::vector<std::uint8_t> frame = windowsMetafileFrame(metafile, width, height);
  if (frame.empty()) return false;
  WmfStart start(wmf);
  wmfAPI* api = nullptr;
  if (wmf.apiCreate(&api, WmfStart::kFlags, &start.options) != wmf_E_None || api == nullptr)
    return false;
  // The metafile must be opened before it can be scanned, and the scan fills `bounds`. Bounds
  // without area count as not measured, so no drawing is fitted to them.
  const bool measured = wmf.memOpen(api, frame.data(), long(frame.size())) == wmf_E_None &&
                        wmf.scan(api, 0, &bounds) == wmf_E_None && bounds.BR.x > bounds.TL.x &&
                        bounds.BR.y > bounds.TL.y;
  wmf.apiDestroy(api);
  return measured;
}

// A metafile's drawing as SVG, through libwmf's SVG device.
std::string windowsMetafileSvg(std::span<const std::uint8_t> metafile, const std::string& label) {
  std::string why;
  const WmfApi* wmf = wmfLibrary(why);
  if (wmf == nullptr) throw GfxError(pictureFailure(label, why));
  WmfStart start(*wmf);
  wmfAPI* api = nullptr;
  if (wmf->apiCreate(&api, WmfStart::kFlags, &start.options) != wmf_E_None || api == nullptr)
    throw GfxError(pictureFailure(label, "the Windows metafile library cannot start"));
  // memOpen takes a pointer to writable bytes, so the library gets a copy, which outlives the
  // instance that reads it.
  std::vector<unsigned char> bytes(metafile.begin(), metafile.end());
  std::string svg;
  wmfD_Rect bounds{};
  // This data belongs to `api`: it is filled in before play and not touched after apiDestroy.
  wmf_svg_t* device = WMF_SVG_GetData(api);
  unsigned int width = 0, height = 0;
  bool played = wmf->memOpen(api, bytes.data(), long(bytes.size())) == wmf_E_None &&
                wmf->scan(api, 0, &bounds) == wmf_E_None &&
                wmf->displaySize(api, &width, &height, 72.0, 72.0) == wmf_E_None && width > 0 &&
                height > 0;
  if (played) {
    // The frame's proportions are the picture's: the display size of a metafile without a
    // placeable header is that of what it draws.
    wmfD_Rect frame{};
    int frameWidth = 0, frameHeight = 0;
    if (windowsMetafileFrameBounds(*wmf, metafile, frame, frameWidth, frameHeight)) {
      bounds = frame;
      // Only the proportions matter in the end, as svgPicture scales again. A frame of 2000 × 1000
      // units gives a scale of 0.512 and 1024 × 512; one of 5000 × 1 would round to a height of 0,
      // which the lower limit makes 1.
      const double scale = double(kMetafilePictureSide) / std::max(frameWidth, frameHeight);
      width = unsigned(std::max(1L, std::lround(frameWidth * scale)));
      height = unsigned(std::max(1L, std::lround(frameHeight * scale)));
    }
    // With no file given the stream gathers its text in memory, to be handed over by
    // streamDestroy.
    device->out = wmf->streamCreate(api, nullptr);
    device->bbox = bounds;
    device->width = width;
    device->height = height;
    // Pictures inside the metafile go into the SVG, never to files of their own.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    played = device->out != nullptr && wmf->play(api, 0, &bounds) == wmf_E_None;
    // The stream is closed even after a failed play, and before the instance it belongs to. Text
    // from a failed play is dropped, so half a drawing is never taken for a picture.
    if (device->out != nullptr) {
      char* text = nullptr;
      unsigned long length = 0;
      wmf->streamDestroy(api, device->out, &text, &length);
      if (played && text != nullptr) svg.assign(text, length);
    }
  }
  wmf->apiDestroy(api);
  if (!played || svg.empty())
    throw GfxError(pictureFailure(label, "the Windows metafile library cannot draw it"));
  // The device writes lines without a fill, which SVG fills black: a metafile's lines are
  // never filled.
  const std::size_t root = svg.find("<svg");
  // If there is no root tag, npos is carried through and the text stays as it is. Otherwise the
  // style goes right behind the tag's closing bracket, as the root's first child.
  const std::size_t rootEnd = root == std::string::npos ? root : svg.find('>', root);
  if (rootEnd != std::string::npos) svg.insert(rootEnd + 1, "<style>polyline{fill:none}</style>");
  return svg;
}

// An enhanced metafile's drawing as SVG, through libemf2svg (its EMF+ records too).
std::string enhancedMetafileSvg(std::span<const std::uint8_t> metafile, const std::string& label) {
  std::string why;
  const Emf2SvgApi* emf = emf2svgLibrary(why);
  if (emf == nullptr) throw GfxError(pictureFailure(label, why));
  std::vector<char> bytes(metafile.begin(), metafile.end());
  char nameSpace[] = "svg";
  generatorOptions options{};
  options.nameSpace = nameSpace;
  options.emfplus = true;
  options.svgDelimiter = true;
  char* text = nullptr;
  std::size_t length = 0;
  // Nonzero means success here, unlike libwmf, whose wmf_E_None is the good result.
  const int converted = emf->convert(bytes.data(), bytes.size(), &text, &length, &options);
  std::string svg;
  if (converted != 0 && text != nullptr) svg.assign(text, length);
  // The text is the caller's to free, once copied; free accepts null, so a failed conversion needs
  // no case of its own.
  std::free(text);
  if (svg.empty())
    throw GfxError(pictureFailure(label, "the enhanced metafile library cannot draw it"));
  return svg;
}

// The SVG's own size in pixels: its width and height, else its view box.
bool svgSize(const RsvgApi& rsvg, RsvgHandle* handle, double& width, double& height) {
  // Fails for an SVG whose size is not given in absolute terms; the view box then supplies the
  // proportions. After a false answer `width` and `height` hold nothing to use.
  if (rsvg.intrinsicSizeInPixels(handle, &width, &height) && width > 0 && height > 0) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg.intrinsicDimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
  width = box.width;
  height = box.height;
  return hasViewBox && width > 0 && height > 0;
}

// The SVG drawn on white, its longer side `longestSide` pixels.
Image svgPicture(const std::string& svg, int longestSide, const std::string& label,
                 unsigned long long maxPixels) {
  std::string why;
  const RsvgApi* rsvg = rsvgLibrary(why);
  if (rsvg == nullptr) throw GfxError(pictureFailure(label, why));
  const CairoApi& cairo = sharedCairoLibrary();
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg->handleNewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    if (error != nullptr) rsvg->errorFree(error);
    throw GfxError(pictureFailure(label, "its drawing is not one the SVG library reads"));
  }
  // Must come before the size is asked for, because lengths in physical units turn into pixels at
  // this resolution: at 72 DPI one point is one pixel.
  rsvg->setDpi(handle, 72.0);
  double naturalWidth = 0, naturalHeight = 0;
  if (!svgSize(*rsvg, handle, naturalWidth, naturalHeight)) {
    rsvg->objectUnref(handle);
    throw GfxError(pictureFailure(label, "its drawing has no size"));
  }
  // A natural size of 600 × 400 at a longest side of 1024 gives 1024 × 683. The clamp keeps a very
  // thin drawing at least one pixel wide or high.
  const double scale = double(longestSide) / std::max(naturalWidth, naturalHeight);
  const int width = std::clamp(int(std::lround(naturalWidth * scale)), 1, longestSide);
  const int height = std::clamp(int(std::lround(naturalHeight * scale)), 1, longestSide);
  // Tested before the surface is made, so a refused size costs no pixel memory; the product is
  // taken in 64 bits, and 0 means no limit.
  if (maxPixels != 0 && std::uint64_t(width) * std::uint64_t(height) > maxPixels) {
    rsvg->objectUnref(handle);
    throw GfxError(pictureFailure(label, "its picture has more pixels than it may have"));
  }
  // Cairo answers an object in an error state, not null, when it cannot make one, and calls on
  // that object do nothing. The status is therefore asked once, after drawing.
  cairo_surface_t* surface = cairo.image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo.create(surface);
  // The white ground goes down first, so whatever the SVG leaves transparent comes out white.
  cairo.set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo.paint(cr);
  const RsvgRectangle viewport{0.0, 0.0, double(width), double(height)};
  const bool drawn = rsvg->renderDocument(handle, cr, &viewport, &error) != FALSE;
  if (error != nullptr) rsvg->errorFree(error);
  rsvg->objectUnref(handle);
  cairo.destroy(cr);
  // Cairo requires the flush before the pixels are read directly from memory.
  cairo.surface_flush(surface);
  std::vector<std::uint32_t> pixels;
  if (drawn && cairo.surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo.image_surface_get_data(surface);
    const int stride = cairo.image_surface_get_stride(surface);
    pixels.resize(std::size_t(width) * std::size_t(height));
    // Cairo may pad its rows, so the stride can exceed width × 4 bytes; copying row by row leaves
    // the pixels without gaps.
    for (int row = 0; row < height; ++row)
      std::memcpy(pixels.data() + std::size_t(row) * std::size_t(width),
                  data + std::size_t(row) * std::size_t(stride), std::size_t(width) * 4);
  }
  cairo.surface_destroy(surface);
  // Both sides are at least 1, so an empty vector can only mean that the rendering or the surface
  // failed.
  if (pixels.empty()) throw GfxError(pictureFailure(label, "the SVG library cannot draw it"));
  return Image(width, height, 96.0, std::move(pixels));
}

}  // namespace

Image metafilePictureHere(std::span<const std::uint8_t> request, const std::string& label,
                          unsigned long long maxPixels) {
  MetafileRequestHead head{};
  if (request.size() < sizeof head) throw GfxError(pictureFailure(label, "no metafile"));
  // Copied out rather than cast, as the request's bytes need not be aligned for the head.
  std::memcpy(&head, request.data(), sizeof head);
  const std::span<const std::uint8_t> metafile = request.subspan(sizeof head);
  // A side below 1 would also give svgPicture's clamp a lower limit above its upper one.
  if (head.longestSide < 1 || head.longestSide > kMaxRasterSide)
    throw GfxError(pictureFailure(label, "no size to draw it at"));
  // Any kind other than Enhanced is drawn as a Windows metafile.
  const std::string svg = head.kind == MetafileKind::Enhanced ? enhancedMetafileSvg(metafile, label)
                                                              : windowsMetafileSvg(metafile, label);
  return svgPicture(svg, head.longestSide, label, maxPixels);
}

}  // namespace detail

Image drawMetafile(std::span<const std::uint8_t> metafile, MetafileKind kind,
                   const std::string& label, unsigned long long maxPixels, int longestSide) {
  // The side is passed on unchecked; metafilePictureHere refuses one outside 1 to kMaxRasterSide.
  const detail::MetafileRequestHead head{kind, longestSide};
  std::vector<std::uint8_t> request(sizeof head);
  std::memcpy(request.data(), &head, sizeof head);
  request.insert(request.end(), metafile.begin(), metafile.end());
  return detail::metafilePictureByHelper(request, label, maxPixels);
}

}  // namespace kx::gfx

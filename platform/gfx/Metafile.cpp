#include "platform/gfx/Metafile.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include "platform/gfx/AtomicFile.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/MetafileRecords.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/RasterGeometry.h"

namespace kx::gfx {
namespace {

using namespace detail::metafile;

enum class Kind { Pen, Brush };

struct ObjectSpec {
  Kind kind = Kind::Pen;
  std::uint16_t style = 0;  // PS_* for pens, BS_* for brushes
  std::int32_t width = 0;
  ColorRef colour = 0;
};

struct LiveObject {
  ObjectSpec spec;
  std::uint32_t slot = 0;  // index in the player's object table
};

constexpr std::int32_t kWmfMin = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kWmfMax = std::numeric_limits<std::int16_t>::max();

// WMF coordinates are 16-bit, players compute in 16 bits too, and some of them fit the picture
// to the extent of what is drawn; so WMF geometry leaving the picture is cut to a box just
// around it, wider than the pen by a pixel so that the cut never shows.
PointI roundedPoint(detail::PointD p) {
  return {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
}

}  // namespace

struct Metafile::State {
  MetafileFormat format;
  int width;
  int height;
  double dpi;
  RecordStream records;

  std::unordered_map<int, LiveObject> objects;  // by GdiObject id
  std::vector<bool> slotUsed;
  std::uint32_t slotsNeeded = 0;
  int nextId = 1;

  // What the caller has selected, and what the player of the file has selected now.
  // Selections reach the file only when a drawing call needs them.
  GdiObject pen = GdiObject::defaultPen(), brush = GdiObject::defaultBrush();
  std::optional<std::uint32_t> playerPenSlot, playerBrushSlot;  // none: the player's default
  bool playerPenStale = false, playerBrushStale = false;        // the player's object was deleted
  PolyFillMode fillMode = PolyFillMode::Alternate;
  PolyFillMode playerFillMode = PolyFillMode::Alternate;
  PointI position{0, 0};
  bool playerPositionValid = true;  // false after a WMF line was cut to the box

  // WMF has no stock objects: these stand in for the default pen and a null pen.
  std::optional<std::uint32_t> wmfDefaultPenSlot, wmfNullPenSlot, wmfDefaultBrushSlot;

  State(MetafileFormat f, int w, int h, double d)
      : format(f), width(w), height(h), dpi(d), records(f == MetafileFormat::Wmf) {}

  bool wmf() const { return format == MetafileFormat::Wmf; }

  // The box WMF geometry is cut to, for a pen of the given width (0 for no outline).
  struct Box {
    double left, top, right, bottom;
    bool contains(PointI p) const {
      return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
  };
  Box wmfBox(int penWidth) const {
    const double margin = std::max(penWidth, 1) / 2.0 + 1.0;
    const auto limited = [](double v) { return std::clamp<double>(v, kWmfMin, kWmfMax); };
    return {limited(-margin), limited(-margin), limited(width + margin), limited(height + margin)};
  }
  int currentPenWidth() { return pen.isDefault() ? 1 : live(pen, "use").spec.width; }

  std::uint32_t takeSlot() {
    // GDI puts a new object in the lowest free slot; EMF keeps slot 0 for the metafile.
    const std::uint32_t first = wmf() ? 0 : 1;
    if (slotUsed.size() < first) slotUsed.resize(first, true);
    auto it = std::find(slotUsed.begin() + first, slotUsed.end(), false);
    const auto slot = static_cast<std::uint32_t>(it - slotUsed.begin());
    if (it == slotUsed.end())
      slotUsed.push_back(true);
    else
      *it = true;
    if (wmf() && slot > 0xFFFF) throw GfxError("too many objects for a WMF file");
    slotsNeeded = std::max(slotsNeeded, slot + 1);
    return slot;
  }

  std::uint32_t emitCreate(const ObjectSpec& spec) {
    const std::uint32_t slot = takeSlot();
    if (spec.kind == Kind::Pen)
      records.createPen(slot, spec.style, spec.width, spec.colour);
    else
      records.createBrush(slot, spec.style, spec.colour);
    return slot;
  }

  LiveObject& live(GdiObject object, const char* action) {
    auto it = objects.find(idOf(object));
    if (it == objects.end())
      throw GfxError(std::string("metafile: cannot ") + action + " an object that does not exist");
    return it->second;
  }

  static int idOf(GdiObject object);

  // Brings the player's pen, brush and fill mode in line with what the next drawing needs.
  void selectPenInPlayer(std::optional<std::uint32_t> slot, bool nullPen) {
    if (nullPen) {
      if (wmf()) {
        if (!wmfNullPenSlot) wmfNullPenSlot = emitCreate({Kind::Pen, kPsNull, 0, 0});
        slot = wmfNullPenSlot;
      } else {
        if (playerPenSlot == kStockNullPen && !playerPenStale) return;
        records.selectObject(kStockNullPen);
        playerPenSlot = kStockNullPen;
        playerPenStale = false;
        return;
      }
    }
    if (playerPenSlot == slot && !playerPenStale) return;
    if (slot) {
      records.selectObject(*slot);
    } else if (wmf()) {
      if (!wmfDefaultPenSlot) wmfDefaultPenSlot = emitCreate({Kind::Pen, kPsSolid, 0, 0});
      records.selectObject(*wmfDefaultPenSlot);
      slot = wmfDefaultPenSlot;
    } else {
      records.selectObject(kStockBlackPen);
    }
    playerPenSlot = slot;
    playerPenStale = false;
  }

  void selectBrushInPlayer(std::optional<std::uint32_t> slot) {
    if (playerBrushSlot == slot && !playerBrushStale) return;
    if (slot) {
      records.selectObject(*slot);
    } else if (wmf()) {
      // WMF has no stock brush; a white brush object stands for the default.
      if (!wmfDefaultBrushSlot)
        wmfDefaultBrushSlot = emitCreate({Kind::Brush, kBsSolid, 0, 0x00FFFFFF});
      records.selectObject(*wmfDefaultBrushSlot);
      slot = wmfDefaultBrushSlot;
    } else {
      records.selectObject(kStockWhiteBrush);
    }
    playerBrushSlot = slot;
    playerBrushStale = false;
  }

  std::optional<std::uint32_t> slotOf(GdiObject object) {
    if (object.isDefault()) return std::nullopt;
    return live(object, "use").slot;
  }

  void prepareLines() { selectPenInPlayer(slotOf(pen), false); }

  void prepareFill(PolyFillMode mode) {
    selectPenInPlayer(slotOf(pen), false);
    selectBrushInPlayer(slotOf(brush));
    if (playerFillMode != mode) {
      records.setPolyFillMode(static_cast<std::uint16_t>(mode));
      playerFillMode = mode;
    }
  }

  void movePlayerTo(PointI p) {
    records.moveTo(p);
    playerPositionValid = true;
  }

  // One line from the current position; in WMF a line leaving the box is cut to it.
  void lineTo(PointI to) {
    const PointI from = position;
    position = to;
    const Box box = wmfBox(currentPenWidth());
    if (!wmf() || (box.contains(from) && box.contains(to))) {
      if (!playerPositionValid) movePlayerTo(from);
      records.lineTo(to);
      return;
    }
    const auto cut =
        detail::clipSegment({double(from.x), double(from.y)}, {double(to.x), double(to.y)},
                            box.left, box.top, box.right, box.bottom);
    playerPositionValid = false;
    if (!cut) return;
    records.moveTo(roundedPoint(cut->first));
    records.lineTo(roundedPoint(cut->second));
  }

  // Points of a closed polygon as the format can hold them; WMF polygons leaving the box are
  // cut to it (the part inside fills as before).
  std::vector<PointI> polygonForFile(std::span<const PointI> points, int penWidth) const {
    const Box box = wmfBox(penWidth);
    const auto inside = [&box](PointI p) { return box.contains(p); };
    if (!wmf() || std::all_of(points.begin(), points.end(), inside))
      return {points.begin(), points.end()};
    std::vector<detail::PointD> exact;
    for (PointI p : points) exact.push_back({double(p.x), double(p.y)});
    std::vector<PointI> cut;
    for (detail::PointD p : detail::clipPolygon(exact, box.left, box.top, box.right, box.bottom)) {
      cut.push_back(roundedPoint(p));
    }
    return cut;
  }
};

int Metafile::State::idOf(GdiObject object) { return object.id_; }

void checkMetafileSize(MetafileFormat format, long long width, long long height, double dpi) {
  checkPictureSize(width, height, dpi);
  if (format != MetafileFormat::Wmf) return;
  if (width > kWmfMax || height > kWmfMax) {
    throw GfxError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is too large for a WMF file: a side may have at most 32767 pixels");
  }
  if (std::lround(dpi) < 1 || std::lround(dpi) > 0xFFFF) {
    throw GfxError("resolution " + std::to_string(dpi) + " DPI cannot be stored in a WMF file");
  }
}

Metafile::Metafile(MetafileFormat format, int width, int height, double dpi) {
  checkMetafileSize(format, width, height, dpi);
  state_ = std::make_unique<State>(format, width, height, dpi);
  // The window maps one logical unit to one pixel of the picture.
  state_->records.pictureMapping(width, height);
}

Metafile::~Metafile() = default;
Metafile::Metafile(Metafile&&) noexcept = default;
Metafile& Metafile::operator=(Metafile&&) noexcept = default;

MetafileFormat Metafile::format() const { return state_->format; }
int Metafile::width() const { return state_->width; }
int Metafile::height() const { return state_->height; }
double Metafile::dpi() const { return state_->dpi; }

GdiObject Metafile::createSolidPen(int width, ColorRef colour) {
  const ObjectSpec spec{Kind::Pen, kPsSolid, std::clamp(width, 0, kWmfMax), colour & 0x00FFFFFF};
  const int id = state_->nextId++;
  state_->objects.emplace(id, LiveObject{spec, state_->emitCreate(spec)});
  return GdiObject(id, GdiObject::kPen);
}

GdiObject Metafile::createNullPen() {
  const ObjectSpec spec{Kind::Pen, kPsNull, 0, 0};
  const int id = state_->nextId++;
  state_->objects.emplace(id, LiveObject{spec, state_->emitCreate(spec)});
  return GdiObject(id, GdiObject::kPen);
}

GdiObject Metafile::createSolidBrush(ColorRef colour) {
  const ObjectSpec spec{Kind::Brush, kBsSolid, 0, colour & 0x00FFFFFF};
  const int id = state_->nextId++;
  state_->objects.emplace(id, LiveObject{spec, state_->emitCreate(spec)});
  return GdiObject(id, GdiObject::kBrush);
}

GdiObject Metafile::selectObject(GdiObject object) {
  if (object.isPen()) {
    if (!object.isDefault()) state_->live(object, "select");
    return std::exchange(state_->pen, object);
  }
  if (object.isBrush()) {
    if (!object.isDefault()) state_->live(object, "select");
    return std::exchange(state_->brush, object);
  }
  return GdiObject();
}

void Metafile::deleteObject(GdiObject object) {
  if (object.isDefault()) return;  // as in GDI, deleting a stock object does nothing
  const LiveObject gone = state_->live(object, "delete");
  State& s = *state_;
  const bool isPen = gone.spec.kind == Kind::Pen;
  // The caller's selection falls back to the default, and a player never keeps a deleted
  // object selected: EMF players get their stock object back first.
  if (isPen && s.pen == object) s.pen = GdiObject::defaultPen();
  if (!isPen && s.brush == object) s.brush = GdiObject::defaultBrush();
  std::optional<std::uint32_t>& playerSlot = isPen ? s.playerPenSlot : s.playerBrushSlot;
  if (playerSlot == gone.slot) {
    if (s.wmf()) {
      (isPen ? s.playerPenStale : s.playerBrushStale) = true;
    } else {
      s.records.selectObject(isPen ? kStockBlackPen : kStockWhiteBrush);
      playerSlot.reset();
    }
  }
  s.records.deleteObject(gone.slot);
  s.slotUsed[gone.slot] = false;
  s.objects.erase(State::idOf(object));
}

void Metafile::setPolyFillMode(PolyFillMode mode) { state_->fillMode = mode; }

void Metafile::moveTo(PointI point) {
  state_->position = point;
  state_->playerPositionValid = false;  // written with the next line, in the range it needs
}

void Metafile::lineTo(PointI point) {
  state_->prepareLines();
  state_->lineTo(point);
}

void Metafile::polyline(std::span<const PointI> points) {
  if (points.size() < 2) return;
  State& s = *state_;
  s.prepareLines();
  const State::Box box = s.wmfBox(s.currentPenWidth());
  const bool fits = points.size() <= s.records.maxPolyPoints() &&
                    (!s.wmf() || std::all_of(points.begin(), points.end(),
                                             [&box](PointI p) { return box.contains(p); }));
  if (fits) {
    s.records.polyline(points);
    return;
  }
  // Too long or too far for one record: the same lines one by one (a polyline leaves the
  // current position alone, so it is put back afterwards).
  const PointI saved = s.position;
  s.position = points[0];
  s.playerPositionValid = false;
  for (std::size_t i = 1; i < points.size(); ++i) s.lineTo(points[i]);
  s.position = saved;
  s.playerPositionValid = false;
}

void Metafile::polygon(std::span<const PointI> points) {
  if (points.size() < 2) return;
  State& s = *state_;
  const std::vector<PointI> inFile = s.polygonForFile(points, s.currentPenWidth());
  if (inFile.size() < 2) return;
  if (inFile.size() > s.records.maxPolyPoints())
    throw GfxError("metafile: too many points in one polygon");
  s.prepareFill(s.fillMode);
  s.records.polygon(inFile);
}

void Metafile::polyPolygon(std::span<const PointI> points, std::span<const std::uint32_t> counts) {
  State& s = *state_;
  std::vector<PointI> all;
  std::vector<std::uint32_t> kept;
  std::size_t start = 0;
  for (std::uint32_t count : counts) {
    if (count > points.size() - start)
      throw GfxError("metafile: polygon counts exceed the points given");
    const std::vector<PointI> inFile =
        s.polygonForFile(points.subspan(start, count), s.currentPenWidth());
    start += count;
    if (inFile.size() < 2) continue;
    if (inFile.size() > s.records.maxPolyPoints())
      throw GfxError("metafile: too many points in one polygon");
    all.insert(all.end(), inFile.begin(), inFile.end());
    kept.push_back(static_cast<std::uint32_t>(inFile.size()));
  }
  if (kept.empty()) return;
  if (kept.size() > s.records.maxPolyPoints())
    throw GfxError("metafile: too many polygons in one record");
  s.prepareFill(s.fillMode);
  s.records.polyPolygon(all, kept);
}

void Metafile::fillPolygonRegion(std::span<const PointI> points, GdiObject brush) {
  if (points.size() < 3) return;
  State& s = *state_;
  const std::vector<PointI> inFile = s.polygonForFile(points, 0);
  if (inFile.size() < 3) return;
  if (inFile.size() > s.records.maxPolyPoints())
    throw GfxError("metafile: too many points in one polygon");
  // A polygon drawn with a null pen fills exactly its region; the caller's selections come
  // back with its next drawing.
  s.selectPenInPlayer(std::nullopt, true);
  s.selectBrushInPlayer(s.slotOf(brush));
  if (s.playerFillMode != PolyFillMode::Alternate) {
    s.records.setPolyFillMode(static_cast<std::uint16_t>(PolyFillMode::Alternate));
    s.playerFillMode = PolyFillMode::Alternate;
  }
  s.records.polygon(inFile);
}

namespace {

// The columns [begin, end) of one row that a metafile picture draws.
struct PixelRun {
  int begin = 0;
  int end = 0;
  friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

std::vector<PixelRun> coveredRuns(const PixelView& pixels, int row, int firstColumn,
                                  int endColumn) {
  std::vector<PixelRun> runs;
  for (int x = firstColumn; x < endColumn;) {
    while (x < endColumn && (pixels.at(x, row) >> 24) < 0x80) ++x;
    const int begin = x;
    while (x < endColumn && (pixels.at(x, row) >> 24) >= 0x80) ++x;
    if (x > begin) runs.push_back({begin, x});
  }
  return runs;
}

// Rows `firstRow` to `endRow` of the run, bottom row first, as 24-bit DIB rows.
std::vector<std::uint8_t> dibRowsOf(const PixelView& pixels, PixelRun run, int firstRow,
                                    int endRow) {
  const std::size_t rowBytes = (std::size_t(run.end - run.begin) * 3 + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> rows(rowBytes * std::size_t(endRow - firstRow), 0);
  std::size_t at = 0;
  for (int y = endRow - 1; y >= firstRow; --y, at += rowBytes) {
    std::size_t byte = at;
    for (int x = run.begin; x < run.end; ++x) {
      const Argb colour = unpremultiply(pixels.at(x, y));
      rows[byte++] = blueOf(colour);
      rows[byte++] = greenOf(colour);
      rows[byte++] = redOf(colour);
    }
  }
  return rows;
}

}  // namespace

void Metafile::drawPixels(const PixelView& pixels, PointI topLeft) {
  if (pixels.empty()) return;
  State& s = *state_;
  // Only the part on the picture is recorded (this also keeps WMF coordinates in 16 bits).
  const int firstColumn = std::clamp(-topLeft.x, 0, pixels.width);
  const int endColumn = std::clamp(s.width - topLeft.x, firstColumn, pixels.width);
  const int firstRow = std::clamp(-topLeft.y, 0, pixels.height);
  const int endRow = std::clamp(s.height - topLeft.y, firstRow, pixels.height);
  // One record holds at most this many pixel bytes; a larger block is split by rows.
  constexpr std::size_t kRecordPixelBytes = std::size_t{8} << 20;
  int bandStart = firstRow;
  std::vector<PixelRun> bandRuns = coveredRuns(pixels, firstRow, firstColumn, endColumn);
  for (int y = firstRow + 1; y <= endRow; ++y) {
    std::vector<PixelRun> runs;
    if (y < endRow) {
      runs = coveredRuns(pixels, y, firstColumn, endColumn);
      if (runs == bandRuns) continue;
    }
    for (const PixelRun run : bandRuns) {
      const std::size_t rowBytes = std::size_t(run.end - run.begin) * 3 + 3;
      const int rowsPerRecord = int(std::max<std::size_t>(1, kRecordPixelBytes / rowBytes));
      for (int from = bandStart; from < y; from += rowsPerRecord) {
        const int to = std::min(y, from + rowsPerRecord);
        s.records.stretchDib({topLeft.x + run.begin, topLeft.y + from}, run.end - run.begin,
                             to - from, dibRowsOf(pixels, run, from, to));
      }
    }
    bandStart = y;
    bandRuns = std::move(runs);
  }
}

std::vector<std::uint8_t> Metafile::bytes() const {
  const State& s = *state_;
  return s.records.file(FileFrame{s.width, s.height, s.dpi, s.slotsNeeded});
}

void Metafile::save(const std::string& utf8Path) const {
  const std::vector<std::uint8_t> content = bytes();
  const char* what = state_->wmf() ? "WMF file" : "EMF file";
  writeFileAtomically(utf8Path, what, [&content](std::FILE* file) {
    return std::fwrite(content.data(), 1, content.size(), file) == content.size();
  });
}

}  // namespace kx::gfx

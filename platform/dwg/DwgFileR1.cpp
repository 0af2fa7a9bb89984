/*
 * Turns a first-release drawing held in memory into the groups of an R12 DXF file. The settings
 * are read from fixed offsets in the head, then the entity records are read one after another, and
 * both go as items to one shared builder, which makes the result's contents at the end. Records
 * carry no size, so the decoding of each one is what finds the start of the next. A fault in the
 * entity run ends a strict read, while a recovering read notes an issue and keeps the items
 * already added.
 */
#include "platform/dwg/DwgFileR1.h"
#include <string>
#include "platform/dwg/DwgPreR13Cursor.h"
#include "platform/dxf/OdDxfR1Items.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/ge/OdGe.h"

namespace {

// The head: the entity section's end and count, then the settings at fixed places.
constexpr std::size_t kR1EntitiesEndAt = 0x24;
// A 16-bit count, directly after the 32-bit end offset at 0x24.
constexpr std::size_t kR1EntityCountAt = 0x28;
constexpr std::size_t kR1ExtentsAt = 0x32;  // minimum x, y, maximum x, y
constexpr std::size_t kR1LimitsAt = 0x5A;
constexpr std::size_t kR1ViewAt = 0x7A;   // centre x, y, an unused value, height
constexpr std::size_t kR1ModesAt = 0x9A;  // snap, grid, ortho, fill, layer, text size, width
// 128 two-byte entries end at 0x1C8, before the first entity at 0x202.
constexpr std::size_t kR1LayerColorsAt = 0xC8;
constexpr std::size_t kR1LayerColorCount = 128;
constexpr std::size_t kR1EntitiesAt = 0x202;

// These are the numbers stored in the file, so they must not be renumbered.
enum R1Kind {
  kR1Line = 1,
  kR1Point = 2,
  kR1Circle = 3,
  kR1Shape = 4,
  kR1Repeat = 5,
  kR1EndRepeat = 6,
  kR1Text = 7,
  kR1Arc = 8,
  kR1Trace = 9,
  kR1Load = 10,
  kR1Solid = 11,
  kR1Block = 12,
  kR1EndBlock = 13,
  kR1Insert = 14
};

double r1Degrees(double radians) { return radians * 180.0 / OdaPI; }

// Serves one read: run() moves the issues out and finishes the builder. It keeps references to the
// bytes and options, which must outlive it.
class R1Reader {
 public:
  R1Reader(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options, int release)
      : m_bytes(bytes),
        m_options(options),
        m_release(release),
        m_builder(OdString(std::string(reinterpret_cast<const char*>(bytes.data()), 6).c_str()),
                  release) {}

  DwgPreR13Result run() {
    readSettings();
    readEntities();
    DwgPreR13Result result;
    result.version = m_release;
    result.issues = std::move(m_issues);
    result.contents = m_builder.finish(result.omitted);
    return result;
  }

 private:
  // Leaves the layer and file position unset; readEntities() fills them in for entities, and
  // settings go without.
  OdDxfR1Item item(const char16_t* kind, std::vector<double> numbers) {
    OdDxfR1Item i;
    i.kind = OdString(kind);
    i.numbers = std::move(numbers);
    return i;
  }

  void readSettings() {
    PreR13Cursor extents(m_bytes, kR1ExtentsAt, m_bytes.size(), "file head");
    // The file stores points but the item takes the x pair first: corners (0, 0) and (12, 9)
    // become 0, 12, 0, 9.
    const double x0 = extents.rd(), y0 = extents.rd(), x1 = extents.rd(), y1 = extents.rd();
    m_builder.add(item(u"EXTENTS", {x0, x1, y0, y1}));
    PreR13Cursor limits(m_bytes, kR1LimitsAt, m_bytes.size(), "file head");
    const double lx0 = limits.rd(), ly0 = limits.rd(), lx1 = limits.rd(), ly1 = limits.rd();
    m_builder.add(item(u"LIMITS", {lx0, lx1, ly0, ly1}));
    PreR13Cursor view(m_bytes, kR1ViewAt, m_bytes.size(), "file head");
    const double cx = view.rd(), cy = view.rd();
    // Steps over the unused value, so that the next read gives the height.
    view.rd();
    m_builder.add(item(u"DWGVIEW", {cx, cy, view.rd()}));
    PreR13Cursor modes(m_bytes, kR1ModesAt, m_bytes.size(), "file head");
    // One cursor walks all the modes, so these reads must stay in file order. The cast restores
    // the sign: 0xFFFF is -1.
    const double snap = OdInt16(modes.rs());
    m_builder.add(item(u"MODERES", {snap, modes.rd()}));
    const double grid = OdInt16(modes.rs());
    m_builder.add(item(u"MODEGRID", {grid, modes.rd()}));
    m_builder.add(item(u"MODEORTHO", {double(OdInt16(modes.rs()))}));
    m_builder.add(item(u"MODEFILL", {double(OdInt16(modes.rs()))}));
    m_builder.add(item(u"LAYER", {double(OdInt16(modes.rs()))}));
    m_builder.add(item(u"TXTSIZE", {modes.rd()}));
    m_builder.add(item(u"TRACEWID", {modes.rd()}));
    PreR13Cursor colorTable(m_bytes, kR1LayerColorsAt, m_bytes.size(), "layer colours");
    std::vector<double> colors;
    for (std::size_t i = 0; i < kR1LayerColorCount; ++i) colors.push_back(OdInt16(colorTable.rs()));
    m_builder.add(item(u"LAYERC", std::move(colors)));
  }

  // A text is a 16-bit byte count followed by that many bytes.
  OdString text(PreR13Cursor& c) {
    const OdUInt16 n = c.rs();
    return odDxfDecodeText(c.raw(n), false, 0);
  }

  // The entity run: `count` records from the head's end on, ending at the end offset. Without
  // sizes, the first record of an unknown kind ends the run.
  void readEntities() {
    PreR13Cursor head(m_bytes, kR1EntitiesEndAt, m_bytes.size(), "file head");
    const std::size_t end = head.rl();
    const std::size_t count =
        PreR13Cursor(m_bytes, kR1EntityCountAt, m_bytes.size(), "file head").rs();
    // Raised in a recovering read too, as this stands outside the try below. An end equal to the
    // start is accepted as an empty section.
    if (end < kR1EntitiesAt) dwgThrowCorrupt("entity section lies outside the file");
    std::size_t readTo = end;
    if (end > m_bytes.size()) {
      // A truncated file: a recovering read goes as far as the file does.
      const std::string lost = "the file ends " + std::to_string(end - m_bytes.size()) +
                               " bytes before its entity section does";
      if (!m_options.recover) dwgThrowCorrupt(lost);
      m_issues.push_back({"entity section", lost, "entity section"});
      readTo = m_bytes.size();
    }
    PreR13Cursor c(m_bytes, kR1EntitiesAt, readTo, "entity section");
    // Counts completed records, and is declared outside the try so that the handler can tell how
    // many were lost.
    std::size_t read = 0;
    try {
      for (; read < count; ++read) {
        const std::size_t at = c.pos();
        const OdInt16 kind = OdInt16(c.rs());
        const OdInt16 layer = OdInt16(c.rs());
        // An erased record keeps its fields under the kind made negative.
        OdDxfR1Item it = entity(kind < 0 ? OdInt16(-kind) : kind, c, at);
        it.layer = layer;
        it.where = at;
        // An erased record is decoded but not added, since its fields must be consumed to reach
        // the next one. Kind -1, for example, is read as a line: 4 bytes of kind and layer, then
        // four doubles.
        if (kind > 0) m_builder.add(it);
      }
      // The count and the end offset must agree: after the last record nothing may be left.
      if (c.left() != 0)
        dwgThrowCorrupt("entity section: " + std::to_string(c.left()) + " bytes after its " +
                        std::to_string(count) + " entities");
    } catch (const OdError& e) {
      if (!m_options.recover) throw;
      std::string what(e.description().toUtf8());
      // The record that failed counts as lost: a fault in the eighth of 10 leaves `read` at 7 and
      // reports 3 of 10. With bytes left over after the last record, none is lost and the note is
      // omitted.
      if (read < count)
        what += " (" + std::to_string(count - read) + " of " + std::to_string(count) +
                " entities lost)";
      m_issues.push_back({"entity section", what, {}});
    }
  }

  // Starts just past the kind and layer, and must consume exactly the fields of the record, or
  // every later record is read from the wrong place.
  OdDxfR1Item entity(int kind, PreR13Cursor& c, std::size_t at) {
    const auto doubles = [&](int n) {
      std::vector<double> v;
      for (int i = 0; i < n; ++i) v.push_back(c.rd());
      return v;
    };
    OdDxfR1Item it;
    switch (kind) {
      case kR1Line:
        it = item(u"LINE", doubles(4));
        break;
      case kR1Point:
        it = item(u"POINT", doubles(2));
        break;
      case kR1Circle:
        it = item(u"CIRCLE", doubles(3));
        break;
      case kR1Shape: {
        it = item(u"SHAPE", doubles(4));
        // Only the fourth number is an angle; the 16-bit value after the doubles becomes the fifth
        // number.
        it.numbers[3] = r1Degrees(it.numbers[3]);
        it.numbers.push_back(c.rs());
        break;
      }
      case kR1Repeat:
        it = item(u"REPEAT", {});
        break;
      case kR1EndRepeat: {
        // Named one by one to keep the file order: two 16-bit counts, then two doubles.
        const double columns = c.rs();
        const double rows = c.rs();
        const double dx = c.rd();
        it = item(u"ENDREP", {columns, rows, dx, c.rd()});
        break;
      }
      case kR1Text: {
        it = item(u"TEXT", doubles(4));
        it.numbers[3] = r1Degrees(it.numbers[3]);
        it.texts.push_back(text(c));
        break;
      }
      case kR1Arc: {
        it = item(u"ARC", doubles(5));
        it.numbers[3] = r1Degrees(it.numbers[3]);
        it.numbers[4] = r1Degrees(it.numbers[4]);
        break;
      }
      case kR1Trace:
        it = item(u"TRACE", doubles(8));
        break;
      case kR1Solid:
        it = item(u"SOLID", doubles(8));
        break;
      case kR1Load: {
        it = item(u"LOAD", {});
        it.texts.push_back(text(c));
        break;
      }
      case kR1Block: {
        // The name comes before the numbers here, unlike in TEXT. It is held apart because
        // assigning the new item to `it` would discard a text added earlier.
        OdString name = text(c);
        it = item(u"BLOCK", doubles(2));
        it.texts.push_back(std::move(name));
        break;
      }
      case kR1EndBlock:
        it = item(u"ENDBLK", {});
        break;
      case kR1Insert: {
        OdString name = text(c);
        it = item(u"INSERT", doubles(5));
        // The fifth number is the angle; the four before it stay as stored.
        it.numbers[4] = r1Degrees(it.numbers[4]);
        it.texts.push_back(std::move(name));
        break;
      }
      default:
        // Without a size an unknown record cannot be skipped, so the run ends here. Kind 0 comes
        // here as well.
        dwgThrowCorrupt("entity section: record of unknown kind " + std::to_string(kind) + " at " +
                        std::to_string(at));
    }
    return it;
  }

  const std::vector<OdUInt8>& m_bytes;
  const DwgReadOptions& m_options;
  int m_release;
  OdDxfR1Builder m_builder;
  std::vector<DwgIssue> m_issues;
};

}  // namespace

DwgPreR13Result dwgReadR1(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options,
                          int release) {
  // Covers every fixed field of the head and the six version bytes the constructor takes, so this
  // must come before the reader is made. It applies to recovering reads too.
  if (bytes.size() < kR1EntitiesAt) dwgThrowEnd("file head of a first-release drawing");
  return R1Reader(bytes, options, release).run();
}

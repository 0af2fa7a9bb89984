// Text into glyph geometry for the drawing context: the pen matrices of the main font and the
// big font, the walk over the text with its control codes, and the two ways glyphs leave (into
// a conveyor sink through a transform node, or through a draw with model transforms). Every
// call builds its iterator, matrices and nodes on the stack and gives back what it changed
// (linetype, thickness, model transforms) on every path.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include "fonts/OdFallbackFont.h"
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdGlyphLinearMemo.h"
#include "fonts/OdShxFont.h"
#include "fonts/OdStyleFontsMemo.h"
#include "fonts/OdTextIterator.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiConveyorNode.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiPolylineRunGatherer.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/OdGiXformImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdCodePageAscii.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {

constexpr double kObliqueLimit = 1.4835298641951802;  // 85 degrees

double aboveOf(const OdFont& font) {
  const double a = font.getAbove();
  return std::fabs(a) <= OdGeDefaultTol ? 1.0 : a;
}

OdGeMatrix3d scaling(double x, double y, double z) {
  OdGeMatrix3d m;
  m.setToScaling(OdGeScale3d(x, y, z));
  return m;
}

OdFont* fontOf(const OdRxObjectPtr& object) { return odCachedCrossCast<OdFont>(object.get()); }

OdInt32 textLength(const OdChar* text, OdInt32 length) {
  if (length >= 0) return length;
  OdInt32 n = 0;
  while (text[n]) ++n;
  return n;
}

// The strokes of shape-font text carry the caller's extrusion; everything else of such text is
// dropped, as a thickened outline has no meaning.
class ExtrusionSink : public OdGiEmptyGeometry {
 public:
  ExtrusionSink(OdGiConveyorGeometry& destination, const OdGeVector3d& extrusion)
      : m_dest(destination), m_extrusion(extrusion) {}
  void drawPolyline(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal,
                    const OdGeVector3d*, OdInt32 marker) override {
    m_dest.drawPolyline(n, p, normal, &m_extrusion, marker);
  }
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d*) override {
    m_dest.drawCircle3pt(a, b, c, &m_extrusion);
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d*) override {
    m_dest.drawCircle(c, r, n, &m_extrusion);
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType type, const OdGeVector3d*) override {
    m_dest.drawCircularArc3pt(a, b, c, type, &m_extrusion);
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType type, const OdGeVector3d*) override {
    m_dest.drawCircularArc(c, r, n, s, sweep, type, &m_extrusion);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d*) override {
    m_dest.drawEllipArc(arc, ends, type, &m_extrusion);
  }

 private:
  OdGiConveyorGeometry& m_dest;
  OdGeVector3d m_extrusion;
};

// The polylines of cached shape glyphs mapped by the string's transform node straight into the
// run gatherer behind it: what the node would hand the gatherer for each, without the hand-over
// and the copy, a whole glyph's points in one go. A polyline the gatherer does not take goes
// through the node as usual.
class MappedStrokes final : public OdShxStrokeSink {
 public:
  MappedStrokes(OdGiXformImpl& xform, OdGiPolylineRunGatherer& strokes)
      : m_xform(xform), m_strokes(strokes) {}
  // Whether the glyphs that follow come from the thread's memo: those of `font`, while the node
  // keeps the linear part it has now. Asked again whenever the node is given another matrix.
  void useMemoFor(OdRxObject* font) {
    m_memo = nullptr;
    if (m_xform.isProjective()) return;
    OdGlyphLinearMemo& memo = odThreadGlyphLinearMemo();
    if (!memo.serves(m_xform.linearKey(), font)) return;
    m_memo = &memo;
    m_memoKind = m_xform.kind();
    m_memoAxisAligned = m_xform.isAxisAligned();
  }
  void addStrokes(std::span<const OdInt32> counts, const OdGePoint3d* points) override {
    const OdGeVector3d* normal = m_xform.polylineNormal(&OdGeVector3d::kZAxis);
    std::size_t total = 0;
    if (OdGePoint3d* room =
            points ? m_strokes.roomForAll(counts, normal, nullptr, -1, total) : nullptr) {
      // A moved pen keeps the node's linear part; its kind is checked all the same, as a move
      // that changes the bottom right entry has the node classify the matrix anew.
      const bool memo = m_memo && m_xform.kind() == m_memoKind &&
                        m_xform.isAxisAligned() == m_memoAxisAligned && !m_xform.isProjective();
      const OdGePoint3d* linear =
          memo
              ? m_memo->linearPoints(points, total,
                                     [this](std::size_t n, const OdGePoint3d* p, OdGePoint3d* out) {
                                       m_xform.mapByLinearPart(OdInt32(n), p, out);
                                     })
              : nullptr;
      if (linear)
        m_xform.placePolylinePoints(OdInt32(total), linear, room);
      else
        m_xform.mapPolylinePoints(OdInt32(total), points, room);
      return;
    }
    for (const OdInt32 count : counts) {
      if (OdGePoint3d* room = points ? m_strokes.roomFor(count, normal, nullptr, -1) : nullptr)
        m_xform.mapPolylinePoints(count, points, room);
      else
        m_xform.drawPolyline(count, points, &OdGeVector3d::kZAxis, nullptr, -1);
      if (points) points += count;
    }
  }

  // The memo asked for by the last useMemoFor, when it serves the node's matrix of then.
  OdGlyphLinearMemo* memo() const { return m_memo; }

 private:
  OdGiXformImpl& m_xform;
  OdGiPolylineRunGatherer& m_strokes;
  OdGlyphLinearMemo* m_memo = nullptr;
  int m_memoKind = 0;
  bool m_memoAxisAligned = false;
};

// The entry point and transform node a string's glyphs go through into its gatherer. Each
// thread keeps one from string to string: the node then keeps what it worked out for the
// strings' shared first three columns (their kind and normal) rather than being made, linked,
// classified and taken apart for every string. A string drawn while the kept one is in use (a
// sink that draws text itself) gets a node of its own.
struct TextNode {
  OdGiConveyorEntryPoint entry;
  OdStaticRxObject<OdGiXformImpl> xform;
  TextNode() { xform.inputSide().attachSource(entry); }
  TextNode(const TextNode&) = delete;
  TextNode& operator=(const TextNode&) = delete;
};

struct KeptTextNode {
  std::optional<TextNode> node;
  bool inUse = false;
};

class TextNodeLease {
 public:
  explicit TextNodeLease(OdGiConveyorGeometry& destination) {
    thread_local OdThreadLocal<KeptTextNode> t_kept;
    KeptTextNode& kept = t_kept.get();
    if (!kept.inUse) {
      m_kept = &kept;
      kept.inUse = true;
      m_node = kept.node ? &*kept.node : &kept.node.emplace();
    } else {
      m_node = &m_own.emplace();
    }
    m_node->xform.outputSide().attachDestination(destination);
  }
  // The kept node points nowhere between strings. A string left by an exception may have left
  // the node half way through a change of matrix: that node goes, and the next string makes one.
  ~TextNodeLease() {
    if (!m_kept) return;
    if (std::uncaught_exceptions() > m_exceptions)
      m_kept->node.reset();
    else
      m_node->xform.outputSide().attachDestination(OdGiEmptyGeometry::kind());
    m_kept->inUse = false;
  }
  TextNodeLease(const TextNodeLease&) = delete;
  TextNodeLease& operator=(const TextNodeLease&) = delete;

  OdGiConveyorEntryPoint& entry() { return m_node->entry; }
  OdGiXformImpl& xform() { return m_node->xform; }

 private:
  KeptTextNode* m_kept = nullptr;
  std::optional<TextNode> m_own;
  TextNode* m_node = nullptr;
  int m_exceptions = std::uncaught_exceptions();
};

// Shaped glyphs come as sink primitives; through a draw they go to its plain geometry.
class DrawAsSink : public OdGiEmptyGeometry {
 public:
  explicit DrawAsSink(OdGiCommonDraw& draw) : m_draw(draw) {}
  void drawPolyline(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal,
                    const OdGeVector3d*, OdInt32 marker) override {
    m_draw.plainGeometry().drawPolyline(n, p, normal, marker);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* p, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    OdGiSubEntityTraits& traits = m_draw.entityTraits();
    const OdGiFillType saved = traits.currentFillType();
    traits.assignFillType(kOdGiFillAlways);
    m_draw.plainGeometry().drawShell(n, p, fs, faces, e, f, v);
    traits.assignFillType(saved);
  }

 private:
  OdGiCommonDraw& m_draw;
};

// The pens of both fonts: each glyph is drawn under its font's matrix, and both move on
// together so that characters alternating between the fonts stay in line.
struct Pens {
  OdFont* main = nullptr;
  OdFont* big = nullptr;
  OdGeMatrix3d mainMatrix, bigMatrix;
  double mainAbove = 1.0, bigAbove = 1.0;
  // The shape fonts' runs live with the pens, not on the heap: one pair for every text.
  std::optional<OdStaticRxObject<SequenceHandle>> mainRunRoom, bigRunRoom;
  SequenceHandle* mainRun = nullptr;
  SequenceHandle* bigRun = nullptr;

  Pens() = default;
  Pens(const Pens&) = delete;
  Pens& operator=(const Pens&) = delete;

  void begin(const OdGiTextStyle& style) {
    main = fontOf(style.font());
    big = fontOf(style.bigFont());
    mainAbove = aboveOf(*main);
    if (big) bigAbove = aboveOf(*big);
    if (main->isShxKind()) mainRun = &mainRunRoom.emplace();
    if (big && big->isShxKind()) bigRun = &bigRunRoom.emplace();
  }
  // Whether each pen's first three columns come back bit for bit from a move (see moveBy);
  // worked out once the pens are placed, and again after a move that had to change them.
  bool mainKept = false, bigKept = false;
  // Whether a kept pen's bottom row is 0 0 0 1, which a move leaves as it is (zeros times
  // finite numbers, and one): it is then not worked out again at every move.
  bool mainAffine = false, bigAffine = false;
  // An affine kept pen's first three columns, rows 0 and 1 of each in a pair and row 2 alone,
  // so that a move works out rows 0 and 1 side by side: each lane computes exactly what the
  // row's own sum does, term for term in the same order.
  using Pair = double __attribute__((vector_size(16)));
  struct Columns {
    Pair top[3];
    double third[3];
  };
  Columns mainColumns{}, bigColumns{};

  void placed() {
    mainKept = linearPartSurvivesMoves(mainMatrix);
    mainAffine = mainKept && affineBottom(mainMatrix);
    mainColumns = columnsOf(mainMatrix);
    // Without a big font its pen never moves: nothing of it is read.
    if (!big) return;
    bigKept = linearPartSurvivesMoves(bigMatrix);
    bigAffine = bigKept && affineBottom(bigMatrix);
    bigColumns = columnsOf(bigMatrix);
  }
  [[gnu::always_inline]] void advance(bool fromBig, const OdGePoint2d& step) {
    move(fromBig, step.x, step.y, 0.0);
    if (!big) return;
    const double ratio = fromBig ? mainAbove / bigAbove : bigAbove / mainAbove;
    const OdGeVector3d scaled = OdGeVector3d(step.x, step.y, 0) * ratio;
    move(!fromBig, scaled.x, scaled.y, scaled.z);
  }
  // Every character moves a pen: the common move, of the last column alone, is inlined.
  [[gnu::always_inline]] void move(bool fromBig, double x, double y, double z) {
    OdGeMatrix3d& m = fromBig ? bigMatrix : mainMatrix;
    if (fromBig ? bigAffine : mainAffine) {
      Pair last = {m.entry[0][3], m.entry[1][3]};
      double lastZ = m.entry[2][3];
      if (affineMove(fromBig ? bigColumns : mainColumns, last, lastZ, x, y, z)) {
        m.entry[0][3] = last[0];
        m.entry[1][3] = last[1];
        m.entry[2][3] = lastZ;
        return;
      }
    } else if ((fromBig ? bigKept : mainKept) && std::isfinite(x) && std::isfinite(y) &&
               std::isfinite(z) && std::isfinite(m.entry[0][3]) && std::isfinite(m.entry[1][3]) &&
               std::isfinite(m.entry[2][3]) && std::isfinite(m.entry[3][3])) {
      for (auto& row : m.entry) row[3] = row[0] * x + row[1] * y + row[2] * z + row[3] * 1.0;
      return;
    }
    moveAnew(fromBig, x, y, z);
  }
  // An affine kept pen's move, of its last column held by the caller (`last` its rows 0 and 1,
  // `lastZ` row 2) under its first three columns `c`: false, with nothing changed, when a value
  // is not finite, which the pen's move works out anew.
  [[gnu::always_inline]] static bool affineMove(const Columns& c, Pair& last, double& lastZ,
                                                double x, double y, double z) {
    const Pair xx = {x, x}, yy = {y, y}, zz = {z, z};
    double stepZ;
    const Pair moved = affineStep(c, x, y, z, stepZ) + last;
    const double third = stepZ + lastZ;
    // Zero times each value is zero when every one is finite, else not a number. A value
    // that is not finite leaves every sum it enters not finite too, so finite results say
    // that the values were; only results that are not need the values asked.
    bool finite = finiteColumn(moved, third);
    if (!finite) {
      const Pair probe = xx * 0.0 + yy * 0.0 + zz * 0.0 + last * 0.0;
      finite = probe[0] + probe[1] + lastZ * 0.0 == 0.0;
    }
    if (!finite) return false;
    last = moved;
    lastZ = third;
    return true;
  }
  // Whether a pen's last column (rows 0 and 1 in `xy`, row 2 in `z`) is finite: zero times each
  // value is zero when every one is, else not a number.
  [[gnu::always_inline]] static bool finiteColumn(const Pair& xy, double z) {
    const Pair probe = xy * 0.0;
    return probe[0] + probe[1] + z * 0.0 == 0.0;
  }
  // What an affine kept pen's move by (x, y, z) adds to its last column before the column's own
  // entries, rows 0 and 1 and then row 2 in `stepZ`: the sums run left to right, so adding the
  // column's entries to these gives the move's sums to the bit.
  [[gnu::always_inline]] static Pair affineStep(const Columns& c, double x, double y, double z,
                                                double& stepZ) {
    const Pair xx = {x, x}, yy = {y, y}, zz = {z, z};
    stepZ = c.third[0] * x + c.third[1] * y + c.third[2] * z;
    return c.top[0] * xx + c.top[1] * yy + c.top[2] * zz;
  }
  [[gnu::noinline]] void moveAnew(bool fromBig, double x, double y, double z) {
    OdGeMatrix3d& m = fromBig ? bigMatrix : mainMatrix;
    moveBy(m, x, y, z);
    const bool kept = linearPartSurvivesMoves(m);
    (fromBig ? bigKept : mainKept) = kept;
    (fromBig ? bigAffine : mainAffine) = kept && affineBottom(m);
    (fromBig ? bigColumns : mainColumns) = columnsOf(m);
    ++linearMoves;
  }
  // Counts the moves that may have changed a pen beyond its last column.
  unsigned linearMoves = 0;
  // The product with a translation by (x, y, z) on the right, term for term as the full matrix
  // product computes it (so every rounding and every non-finite value comes out the same), but
  // without making the translation matrix and a copy of the pen for every glyph.
  static void moveBy(OdGeMatrix3d& m, double x, double y, double z) {
    for (auto& row : m.entry) {
      const double a0 = row[0], a1 = row[1], a2 = row[2], a3 = row[3];
      row[0] = a0 * 1.0 + a1 * 0.0 + a2 * 0.0 + a3 * 0.0;
      row[1] = a0 * 0.0 + a1 * 1.0 + a2 * 0.0 + a3 * 0.0;
      row[2] = a0 * 0.0 + a1 * 0.0 + a2 * 1.0 + a3 * 0.0;
      row[3] = a0 * x + a1 * y + a2 * z + a3 * 1.0;
    }
  }
  // In moveBy an entry of the first three columns is itself plus zeros signed as its
  // neighbours (times 0.0). With every entry finite, a non-zero entry and a positive zero come
  // back unchanged whatever those signs; a negative zero may not, nor anything beside a
  // non-finite entry. The last column's entries are checked at every move, as they change.
  static bool linearPartSurvivesMoves(const OdGeMatrix3d& m) {
    // Asked of every text's pens: the entries are told by their bits, without a branch
    // each. Every exponent bit set is a value that is not finite, the sign bit alone a negative
    // zero.
    constexpr std::uint64_t kExponent = 0x7FF0000000000000ull, kNegativeZero = 1ull << 63;
    bool survives = true;
    for (const auto& row : m.entry)
      for (int c = 0; c < 3; ++c) {
        const auto bits = std::bit_cast<std::uint64_t>(row[c]);
        survives &= (bits & kExponent) != kExponent && bits != kNegativeZero;
      }
    return survives;
  }
  static Columns columnsOf(const OdGeMatrix3d& m) {
    Columns c;
    for (int k = 0; k < 3; ++k) {
      c.top[k] = Pair{m.entry[0][k], m.entry[1][k]};
      c.third[k] = m.entry[2][k];
    }
    return c;
  }
  static bool affineBottom(const OdGeMatrix3d& m) {
    return m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 &&
           m.entry[3][3] == 1.0;
  }
};

// Shapes the whole text after its control codes into `glyphs`. Shaped glyphs no longer map
// back to the characters that turn underline, overline or strike-through on and off, so a text
// using those codes is not shaped: the answer is false and `it` is back at the text's start,
// for the character loop.
bool shapeWholeText(OdTrueTypeFont& face, OdTextIterator& it, bool raw, OdArray<OdUInt16>& glyphs) {
  const OdTextIterator start = it;
  std::u16string codes;
  bool decorated = false;
  for (;;) {
    const OdUInt16 code = it.stepChar();
    decorated = decorated || it.underline() || it.overline() || it.strikeThrough();
    if (code == 0) break;
    codes.push_back(char16_t(code));
    if (it.atEnd()) break;
  }
  if (decorated && !raw) {
    it = start;
    return false;
  }
  face.shapeText(OdString(codes), glyphs, nullptr);
  return true;
}

// The pen's way from one character to the next beyond the font's own advance: the fixed pitch
// of the style, and the column that vertical TrueType text runs down.
struct PenRules {
  bool fixedPitch = false, pitchReplaces = false, vertical = false;
  double pitch = 0.0;
  // The character width unit over the text height: a vertical pitch is measured in width
  // units but runs along the height.
  double widthRatio = 1.0;
  // Drawing through a draw, the last character keeps its own advance, so the end position
  // lies where that character ends rather than a pitch further on.
  bool lastKeepsAdvance = false;
  bool centring = false, firstCentred = false;

  void fromStyle(const OdGiTextStyle& style, double ratio, bool keepLast) {
    fixedPitch = style.isFixedPitch();
    pitchReplaces = style.pitchReplacesAdvance();
    pitch = style.fixedPitch();
    vertical = style.isVertical();
    widthRatio = ratio;
    lastKeepsAdvance = keepLast;
  }
  // Column drawing applies to TrueType text of a vertical style when the context asks for it.
  void enableCentring(const OdFont& main, const GlyphDrawProps& props, const OdGiContext& context) {
    centring = !main.isShxFont() && (props.flags & GlyphDrawProps::kVertical) &&
               context.centresVerticalTrueType();
  }

  OdGePoint2d pitchStep(double above) const {
    if (vertical) return OdGePoint2d(0.0, -(pitch * above * widthRatio));
    return OdGePoint2d(pitch * above, 0.0);
  }
};

// Vertical text is laid out character by character down its column: a right-to-left run
// reordered along a line has no place there, so such text is never shaped.
OdTrueTypeFont* shapingFont(OdFont* font, const PenRules& rules) {
  if (font->isShxFont() || rules.centring) return nullptr;
  auto* trueType = dynamic_cast<OdTrueTypeFont*>(font);
  return trueType && trueType->needsReordering() ? trueType : nullptr;
}

// The x advance a character will have, for centring it on the column. A TrueType glyph is
// built first when it is not cached yet, so the first use of a character centres like any later
// one.
double advanceWidth(OdFont& font, OdUInt16 code, GlyphDrawProps& props) {
  if (auto* trueType = dynamic_cast<OdTrueTypeFont*>(&font)) {
    const TrueTypeGlyph* glyph = nullptr;
    if (trueType->glyphFor(code, false, props, glyph) != eOk || !glyph) return 0.0;
  }
  OdGePoint2d advance(0.0, 0.0);
  font.getDecorationGeometry(code, advance, nullptr, nullptr, props);
  return advance.x;
}

constexpr OdUInt16 kTextDecorationFlags =
    GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline | GlyphDrawProps::kStrikeThrough;

// The glyphs of a plain text, drawn in one go; a longer text is walked character by character.
using PlainGlyphs = std::array<const ShxGlyph*, 160>;

// The glyphs of a text that the character loop would draw one after another from the main
// shape font's published cache under the main pen, with nothing else happening between them:
// no big font, no pitch or column rule, no decoration (without control codes the iterator turns
// none on, and the loop takes the flags from it unless the text is raw), a code page that keeps
// ASCII as itself, and every character a plain one with its glyph published
// (OdShxFont::publishedPlainGlyphs). Their number, or 0 when the text is to be walked; `props`
// then holds the flags the loop would give it.
std::size_t plainShxGlyphs(const Pens& pens, const PenRules& rules, GlyphDrawProps& props, bool raw,
                           int codePage, const OdChar* text, OdInt32 length, bool extentsPass,
                           PlainGlyphs& glyphs) {
  if (!pens.mainRun || pens.big || rules.fixedPitch || rules.centring || length <= 0) return 0;
  const OdUInt16 flags = raw ? props.flags : OdUInt16(props.flags & ~kTextDecorationFlags);
  if ((flags & kTextDecorationFlags) || !odCodePageKeepsAscii(codePage)) return 0;
  const std::size_t count = static_cast<const OdShxFont&>(*pens.main)
                                .publishedPlainGlyphs({text, std::size_t(length)}, props,
                                                      extentsPass, pens.mainRun, glyphs);
  if (count) props.flags = flags;
  return count;
}

#if defined(__SSE2__) && defined(__x86_64__)
// Whether an affine pen only scales x, y and z, upwards: upright, unslanted text in its own
// frame, as every plain text is measured for its extents. Its other entries of the first three
// columns are positive zeros.
bool scalesOnly(const OdGeMatrix3d& pen) {
  const auto positiveZero = [](double v) { return v == 0.0 && !std::signbit(v); };
  const auto positive = [](double v) { return v > 0.0 && std::isfinite(v); };
  return positive(pen(0, 0)) && positive(pen(1, 1)) && positive(pen(2, 2)) &&
         positiveZero(pen(0, 1)) && positiveZero(pen(0, 2)) && positiveZero(pen(1, 0)) &&
         positiveZero(pen(1, 2)) && positiveZero(pen(2, 0)) && positiveZero(pen(2, 1));
}

// boxPlainGlyphs under a pen that only scales. Every term of the general mapping whose factor is
// one of the pen's zeros adds a zero (of either sign, and the glyph's z is a positive zero), so a
// corner maps to x = (a * bx + 0.0) + tx, y = (k * by + 0.0) + ty and z = 0.0 + tz bit for bit,
// and the pen moves as (a * sx + 0.0) + tx, (k * sy + 0.0) + ty and 0.0 + tz: the same numbers
// without the products of zeros. While every value is finite; the glyph whose move meets one
// that is not moves the pen the general way, and the glyphs after it go glyph by glyph.
std::size_t boxScaledGlyphs(Pens& pens, const PlainGlyphs& glyphs, std::size_t count,
                            double tracking, OdShxGlyphBoxSink::RunningBox& box) {
  OdGeMatrix3d& pen = pens.mainMatrix;
  double tz = pen(2, 3);
  if (count > 0 && !(tz * 0.0 == 0.0)) {
    // No corner has a finite z, so none is boxed, and the first glyph's move meets the pen's z:
    // it moves the pen the general way.
    OdGePoint2d step = glyphs[0]->advance;
    step.x *= tracking;
    pens.advance(false, step);
    return 1;
  }
  // Both corners of every glyph have this z: 0.0 + tz is the same number after every move, the
  // pen's z finite. It is boxed once, when any corner is.
  const double z = 0.0 + tz;
  bool boxedAny = false;
  // x and y side by side, x first, as the general loop pairs them.
  const __m128d scale = _mm_set_pd(pen(1, 1), pen(0, 0)), zero = _mm_setzero_pd();
  __m128d at = _mm_set_pd(pen(1, 3), pen(0, 3));
  __m128d low = _mm_set_pd(box.lowY, box.lowX), high = _mm_set_pd(box.highY, box.highX);
  // Zero times a finite value is zero, times anything else not a number.
  const auto finiteLanes = [zero](__m128d v) { return _mm_cmpeq_pd(_mm_mul_pd(v, zero), zero); };
  const auto finite = [&](__m128d v) { return _mm_movemask_pd(finiteLanes(v)) == 3; };
  const auto finish = [&](std::size_t done) {
    double lows[2], highs[2];
    _mm_storeu_pd(lows, low);
    _mm_storeu_pd(highs, high);
    box.lowX = lows[0], box.lowY = lows[1], box.highX = highs[0], box.highY = highs[1];
    if (boxedAny) {
      if (z < box.lowZ) box.lowZ = z;
      if (z > box.highZ) box.highZ = z;
    }
    return done;
  };
  const auto mapped = [&](const OdGePoint2d& corner) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(scale, _mm_set_pd(corner.y, corner.x)), zero), at);
  };
  std::size_t i = 0;
  while (i < count) {
    const ShxGlyph& glyph = *glyphs[i++];
    if (glyph.hasExtentsBox()) {
      const __m128d first = mapped(glyph.boxMin), second = mapped(glyph.boxMax);
      if (_mm_movemask_pd(_mm_and_pd(finiteLanes(first), finiteLanes(second))) == 3) {
        low = _mm_min_pd(first, low);
        high = _mm_max_pd(first, high);
        low = _mm_min_pd(second, low);
        high = _mm_max_pd(second, high);
        boxedAny = true;
      } else {
        for (const __m128d xy : {first, second}) {
          if (!finite(xy)) continue;
          low = _mm_min_pd(xy, low);
          high = _mm_max_pd(xy, high);
          boxedAny = true;
        }
      }
    }
    OdGePoint2d step = glyph.advance;
    step.x *= tracking;
    const __m128d move = _mm_set_pd(step.y, step.x);
    const __m128d moved = _mm_add_pd(_mm_add_pd(_mm_mul_pd(scale, move), zero), at);
    // A move or a pen that is not finite leaves the sum not finite: a finite one says that both
    // were, and only one that is not needs them asked.
    if (!finite(moved) && (!finite(move) || !finite(at))) {
      _mm_storel_pd(&pen(0, 3), at);
      _mm_storeh_pd(&pen(1, 3), at);
      pen(2, 3) = tz;
      pens.advance(false, step);
      return finish(i);
    }
    at = moved;
    tz = 0.0 + tz;
  }
  _mm_storel_pd(&pen(0, 3), at);
  _mm_storeh_pd(&pen(1, 3), at);
  pen(2, 3) = tz;
  return finish(i);
}
#endif

// The boxes of a plain text's glyphs added straight to `box`, each corner mapped and boxed term
// for term as the extents sink's addGlyphBox maps and boxes it under the main pen, and the pen
// moved as the glyph loop moves it. Done while the pen's first three columns and its bottom row
// stay as they are (every move of an affine pen that only changes its last column), so that they
// are read once rather than again for every glyph. The number of glyphs done, their pens moved:
// the rest go glyph by glyph.
std::size_t boxPlainGlyphs(Pens& pens, const PlainGlyphs& glyphs, std::size_t count,
                           double tracking, OdShxGlyphBoxSink::RunningBox& box) {
#if defined(__SSE2__) && defined(__x86_64__)
  if (!pens.mainAffine) return 0;
  if (scalesOnly(pens.mainMatrix)) return boxScaledGlyphs(pens, glyphs, count, tracking, box);
  const OdGeMatrix3d& pen = pens.mainMatrix;
  const __m128d c0 = _mm_set_pd(pen(1, 0), pen(0, 0)), c1 = _mm_set_pd(pen(1, 1), pen(0, 1));
  const __m128d c2 = _mm_set_pd(pen(1, 2), pen(0, 2));
  const double z0 = pen(2, 0), z1 = pen(2, 1), z2 = pen(2, 2);
  const __m128d zero = _mm_setzero_pd();
  __m128d low = _mm_set_pd(box.lowY, box.lowX), high = _mm_set_pd(box.highY, box.highX);
  double lowZ = box.lowZ, highZ = box.highZ;
  const unsigned moves = pens.linearMoves;
  std::size_t i = 0;
  while (i < count) {
    const ShxGlyph& glyph = *glyphs[i++];
    OdGePoint2d step = glyph.advance;
    if (glyph.hasExtentsBox()) {
      const __m128d c3 = _mm_set_pd(pen(1, 3), pen(0, 3));
      const double z3 = pen(2, 3);
      // Both diagonals, as addGlyphBox takes them: a slant moves the box's other corners out.
      const OdGePoint2d topLeft(glyph.boxMin.x, glyph.boxMax.y);
      const OdGePoint2d bottomRight(glyph.boxMax.x, glyph.boxMin.y);
      for (const OdGePoint2d* corner : {&glyph.boxMin, &glyph.boxMax, &topLeft, &bottomRight}) {
        const double x = corner->x, y = corner->y;
        const __m128d xy = _mm_add_pd(
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(c0, _mm_set1_pd(x)), _mm_mul_pd(c1, _mm_set1_pd(y))),
                       _mm_mul_pd(c2, _mm_set1_pd(0.0))),
            c3);
        const double z = z0 * x + z1 * y + z2 * 0.0 + z3;
        // Zero times a finite value is zero, times anything else not a number.
        if (_mm_movemask_pd(_mm_cmpeq_pd(_mm_mul_pd(xy, zero), zero)) != 3 || !(z * 0.0 == 0.0))
          continue;
        low = _mm_min_pd(xy, low);
        high = _mm_max_pd(xy, high);
        if (z < lowZ) lowZ = z;
        if (z > highZ) highZ = z;
      }
    }
    step.x *= tracking;
    pens.advance(false, step);
    if (pens.linearMoves != moves) break;
  }
  double lows[2], highs[2];
  _mm_storeu_pd(lows, low);
  _mm_storeu_pd(highs, high);
  box = {lows[0], lows[1], lowZ, highs[0], highs[1], highZ};
  return i;
#else
  (void)pens, (void)glyphs, (void)count, (void)tracking, (void)box;
  return 0;
#endif
}

// The entry of `glyph` made in `entry`: its mapped points kept and the pen's move after it under
// an affine pen of `columns` worked out once. Null for a glyph the entries do not take (strokes
// that would not go in one run, points the memo has no room for, a move that is not finite),
// which is placed the glyph loop's way.
[[gnu::noinline]] const OdGlyphLinearMemo::PlainEntry* madePlainEntry(
    OdGlyphLinearMemo& memo, OdGlyphLinearMemo::PlainEntry& entry, const ShxGlyph& glyph,
    const Pens::Columns& columns, double tracking, const OdGiXformImpl& xform) {
  const std::size_t points = glyph.strokePoints;
  const std::size_t polylines = glyph.counts.size();
  if (polylines > OdGiPolylineRunGatherer::kMaxPolylines ||
      points > OdGiPolylineRunGatherer::kMaxPoints || (polylines > 0 && points == 0))
    return nullptr;
  const double x = glyph.advance.x * tracking, y = glyph.advance.y;
  double stepZ;
  const Pens::Pair step = Pens::affineStep(columns, x, y, 0.0, stepZ);
  const auto finite = [](double v) { return v * 0.0 == 0.0; };
  if (!finite(x) || !finite(y) || !finite(step[0]) || !finite(step[1]) || !finite(stepZ))
    return nullptr;
  std::size_t first = 0;
  if (points > 0) {
    const OdGePoint3d* linear =
        memo.linearPoints(glyph.points.data(), points,
                          [&xform](std::size_t n, const OdGePoint3d* p, OdGePoint3d* out) {
                            xform.mapByLinearPart(OdInt32(n), p, out);
                          });
    if (!linear) return nullptr;
    first = std::size_t(linear - memo.pointsFrom(0));
  }
  entry.glyph = &glyph;
  entry.counts = glyph.counts.data();
  entry.polylines = std::uint32_t(polylines);
  entry.points = std::uint32_t(points);
  entry.first = first;
  entry.stepX = step[0];
  entry.stepY = step[1];
  entry.stepZ = stepZ;
  if (polylines <= entry.fewCounts.size())
    std::copy_n(glyph.counts.begin(), polylines, entry.fewCounts.begin());
  return &entry;
}

// The memo's entry of a plain text's glyph for `code`, made when missing (madePlainEntry).
[[gnu::always_inline]] inline const OdGlyphLinearMemo::PlainEntry* plainEntry(
    OdGlyphLinearMemo& memo, OdGlyphLinearMemo::PlainEntry* entries, OdUInt16 code,
    const ShxGlyph& glyph, const Pens::Columns& columns, double tracking,
    const OdGiXformImpl& xform) {
  if (code >= OdGlyphLinearMemo::kPlainCodes) return nullptr;
  OdGlyphLinearMemo::PlainEntry& entry = entries[code];
  if (entry.glyph == &glyph) return &entry;
  return madePlainEntry(memo, entry, glyph, columns, tracking, xform);
}

// The bits the pen moves of a plain text's memo entries come from: an affine pen's first three
// columns and the tracking factor.
OdGlyphLinearMemo::PlainStepKey plainStepKey(const Pens::Columns& columns, double tracking) {
  OdGlyphLinearMemo::PlainStepKey key;
  for (int k = 0; k < 3; ++k) {
    key[std::size_t(3 * k)] = std::bit_cast<std::uint64_t>(columns.top[k][0]);
    key[std::size_t(3 * k + 1)] = std::bit_cast<std::uint64_t>(columns.top[k][1]);
    key[std::size_t(3 * k + 2)] = std::bit_cast<std::uint64_t>(columns.third[k]);
  }
  key[9] = std::bit_cast<std::uint64_t>(tracking);
  return key;
}

// The plain glyphs from `i` on, while the pen's moves leave the node's first three columns and
// its bottom right entry as the node was just given them (assignTransform, then useMemoFor,
// whose memo serves): what the glyph loop does for each, the strokes placed in the gatherer at
// the pen's last column without giving the node the moved pen first, the node's normal and the
// memo's serving asked once. Under an affine pen each glyph is the memo's entry for its code:
// its points, counts and the pen's move read in one place, the move's sums made once. The index
// of the first glyph not done.
std::size_t placePlainGlyphs(Pens& pens, const PlainGlyphs& glyphs, std::size_t i,
                             std::size_t count, const OdChar* text, GlyphDrawProps& props,
                             OdGiXformImpl& xform, MappedStrokes& mapped,
                             OdGiPolylineRunGatherer& strokes) {
  OdGlyphLinearMemo& memo = *mapped.memo();
  OdGeMatrix3d& pen = pens.mainMatrix;
  const unsigned moves = pens.linearMoves;
  const double bottomRight = pen(3, 3);
  const OdGeVector3d* normal = xform.polylineNormal(&OdGeVector3d::kZAxis);
  const auto mapLinear = [&xform](std::size_t n, const OdGePoint3d* p, OdGePoint3d* out) {
    xform.mapByLinearPart(OdInt32(n), p, out);
  };
  // An affine pen moves its last column alone, kept here while the glyphs go (the points
  // written beside it would have it read back from the pen at every glyph) and put back into
  // the pen wherever the pen itself is read. Another pen is read from the matrix each glyph.
  const bool affine = pens.mainAffine;
  const Pens::Columns columns = pens.mainColumns;
  OdGlyphLinearMemo::PlainEntry* entries =
      affine ? memo.plainEntries(plainStepKey(columns, props.trackingFactor)) : nullptr;
  Pens::Pair last = {pen(0, 3), pen(1, 3)};
  double lastZ = pen(2, 3);
  const auto putBack = [&] {
    if (!affine) return;
    pen(0, 3) = last[0];
    pen(1, 3) = last[1];
    pen(2, 3) = lastZ;
  };
  const std::size_t first = i;
  // Whether the gatherer's run is one of these strokes, begun or gone on by the glyphs before.
  bool continuing = false;
  // The entries' strokes go on the run at its room, while `writing`; what they took is told to
  // the gatherer before anything else asks it for room or hands the run on.
  OdGiPolylineRunGatherer::Room room{};
  bool writing = false;
  std::size_t tookPoints = 0, tookPolylines = 0;
  const auto settle = [&] {
    strokes.tookRoom(tookPoints, tookPolylines);
    tookPoints = tookPolylines = 0;
    writing = false;
  };
  // What roomForMoreSummed and the node would do for a kept glyph whose strokes fit the room.
  const auto placeAtRoom = [&](const OdGlyphLinearMemo::PlainEntry& kept, std::size_t points)
      __attribute__((always_inline)) {
    // A few counts go as one block: what lies past them in the room is written again by the
    // next glyph or never read.
    constexpr std::size_t kFew = OdGlyphLinearMemo::PlainEntry::kFewCounts;
    if (kept.polylines <= kFew && room.polylinesLeft >= kFew)
      std::memcpy(room.counts, kept.fewCounts.data(), sizeof(kept.fewCounts));
    else
      std::copy_n(kept.counts, kept.polylines, room.counts);
    xform.placePolylinePointsAt(OdInt32(points), memo.pointsFrom(kept.first), last[0], last[1],
                                lastZ, room.points);
    room.points += points;
    room.counts += kept.polylines;
    room.pointsLeft -= points;
    room.polylinesLeft -= kept.polylines;
    tookPoints += points;
    tookPolylines += kept.polylines;
  };
  while (i < count) {
    // Glyphs whose entries are made, while the run's room is being written and takes them and
    // the pen's moves stay finite: their points, counts and moves alone. Anything else goes the
    // way below, which does the same for such a glyph.
    if (writing) {
      while (i < count) {
        const OdUInt16 code = OdUInt16(text[i]);
        if (code >= OdGlyphLinearMemo::kPlainCodes) break;
        const OdGlyphLinearMemo::PlainEntry& kept = entries[code];
        const std::size_t points = kept.points;
        if (kept.glyph != glyphs[i] || points > room.pointsLeft ||
            kept.polylines > room.polylinesLeft)
          break;
        const Pens::Pair moved = Pens::Pair{kept.stepX, kept.stepY} + last;
        const double movedZ = kept.stepZ + lastZ;
        if (!Pens::finiteColumn(moved, movedZ)) break;
        if (points) placeAtRoom(kept, points);
        last = moved;
        lastZ = movedZ;
        ++i;
      }
      if (i == count) break;
    }
    if (!affine) {
      last = Pens::Pair{pen(0, 3), pen(1, 3)};
      lastZ = pen(2, 3);
    }
    const ShxGlyph& glyph = *glyphs[i];
    const OdGlyphLinearMemo::PlainEntry* entry =
        entries ? plainEntry(memo, entries, OdUInt16(text[i]), glyph, columns, props.trackingFactor,
                             xform)
                : nullptr;
    if (entry) {
      if (const std::size_t points = entry->points; points && writing) {
        // What roomForMoreSummed does, at the run's room kept here: a full run is handed on
        // and the next begun alike.
        if (points > room.pointsLeft || entry->polylines > room.polylinesLeft) {
          settle();
          strokes.finish();
          room = strokes.roomLeft();
          writing = true;
        }
        placeAtRoom(*entry, points);
      } else if (points) {
        // An entry's strokes fit one run: the gatherer always has room for them.
        std::size_t total = points;
        const std::span<const OdInt32> counts(entry->counts, entry->polylines);
        OdGePoint3d* at = continuing ? strokes.roomForMoreSummed(counts, total)
                                     : strokes.roomForAll(counts, normal, nullptr, -1, total);
        continuing = true;
        xform.placePolylinePointsAt(OdInt32(total), memo.pointsFrom(entry->first), last[0], last[1],
                                    lastZ, at);
        room = strokes.roomLeft();
        writing = true;
      }
      ++i;
      // The move's sums with finite steps: finite results, or a finite column, are what the
      // pen's own move takes; a column that is not finite has the pen moved anew.
      const Pens::Pair moved = Pens::Pair{entry->stepX, entry->stepY} + last;
      const double movedZ = entry->stepZ + lastZ;
      if (Pens::finiteColumn(moved, movedZ) || Pens::finiteColumn(last, lastZ)) {
        last = moved;
        lastZ = movedZ;
        continue;
      }
    } else {
      if (writing) settle();
      if (!glyph.counts.empty()) {
        std::size_t total = glyph.strokePoints;
        OdGePoint3d* room = !continuing
                                ? strokes.roomForAll(glyph.counts, normal, nullptr, -1, total)
                            : total ? strokes.roomForMoreSummed(glyph.counts, total)
                                    : strokes.roomForMore(glyph.counts, total);
        continuing = continuing || room;
        const OdGePoint3d* linear =
            room ? memo.linearPoints(glyph.points.data(), total, mapLinear) : nullptr;
        if (linear) {
          xform.placePolylinePointsAt(OdInt32(total), linear, last[0], last[1], lastZ, room);
        } else {
          putBack();
          xform.assignMovedTransform(pen);
          if (room)
            xform.mapPolylinePoints(OdInt32(total), glyph.points.data(), room);
          else
            mapped.addStrokes(glyph.counts, glyph.points.data());
        }
      }
      ++i;
      // The pen of a plain text is the main font's alone (there is no big font).
      if (affine && Pens::affineMove(columns, last, lastZ, glyph.advance.x * props.trackingFactor,
                                     glyph.advance.y, 0.0))
        continue;
    }
    // A value that is not finite has the pen moved anew, which ends the glyphs done here.
    if (writing) settle();
    OdGePoint2d step = glyph.advance;
    step.x *= props.trackingFactor;
    putBack();
    pens.advance(false, step);
    if (pens.linearMoves != moves || !(pen(3, 3) == bottomRight)) {
      props.previousChar = OdUInt16(text[i - 1]);
      return i;
    }
    last = Pens::Pair{pen(0, 3), pen(1, 3)};
    lastZ = pen(2, 3);
  }
  if (writing) settle();
  putBack();
  if (i > first) props.previousChar = OdUInt16(text[i - 1]);
  return i;
}

// Steps through the text and hands each character, with the font and matrix it belongs to, to
// `draw` (font, matrix, code, advance out, run handle).
template <class Draw>
void characterLoop(OdTextIterator& it, bool raw, Pens& pens, GlyphDrawProps& props, PenRules& rules,
                   Draw draw) {
  for (;;) {
    const OdUInt16 code = it.stepChar();
    if (!raw) {
      // The iterator's three decorations, set in one go.
      constexpr unsigned kDecorations =
          GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline | GlyphDrawProps::kStrikeThrough;
      const unsigned on = (it.underline() ? unsigned(GlyphDrawProps::kUnderline) : 0u) |
                          (it.overline() ? unsigned(GlyphDrawProps::kOverline) : 0u) |
                          (it.strikeThrough() ? unsigned(GlyphDrawProps::kStrikeThrough) : 0u);
      props.flags = OdUInt16((props.flags & ~kDecorations) | on);
    }
    if (code == 0) break;
    const bool fromBig = it.fromBigFont() && pens.big;
    OdFont& font = fromBig ? *pens.big : *pens.main;
    OdGeMatrix3d& matrix = fromBig ? pens.bigMatrix : pens.mainMatrix;
    // Centred on the column: shifted right by half of what the glyph leaves of the font's
    // height, and the whole column hangs one height below the insertion point.
    double shift = 0.0;
    if (rules.centring) {
      shift = (pens.mainAbove - advanceWidth(*pens.main, code, props)) / 2.0;
      pens.move(fromBig, shift, rules.firstCentred ? 0.0 : -pens.mainAbove, 0.0);
      rules.firstCentred = true;
    }
    OdGePoint2d step;
    OdFont* fallback = odNeedsFallback(font, code) ? odFallbackFontFor(it.rawCode()) : nullptr;
    if (fallback) {
      // Drawn at the text's height: the fallback's reference height takes the place of the
      // drawing font's, and its advance is measured back in the drawing font's units.
      const double ratio = aboveOf(font) / aboveOf(*fallback);
      draw(*fallback, matrix * scaling(ratio, ratio, ratio), it.rawCode(), step, nullptr);
      step = OdGePoint2d(step.x * ratio, step.y * ratio);
    } else {
      draw(font, matrix, code, step, fromBig ? pens.bigRun : pens.mainRun);
    }
    if (rules.centring) {
      pens.move(fromBig, -shift, 0.0, 0.0);
      step = OdGePoint2d(0.0, -pens.mainAbove);
    }
    if (rules.fixedPitch && !(rules.lastKeepsAdvance && it.atEnd())) {
      const OdGePoint2d pitch = rules.pitchStep(fromBig ? pens.bigAbove : pens.mainAbove);
      step = rules.pitchReplaces ? pitch : OdGePoint2d(step.x + pitch.x, step.y + pitch.y);
    }
    pens.advance(fromBig, step);
    if (it.atEnd()) break;
  }
}

void setFlag(GlyphDrawProps& props, OdUInt16 flag, bool on) {
  props.flags = OdUInt16(on ? (props.flags | flag) : (props.flags & ~flag));
}

void decorationsFromStyle(GlyphDrawProps& props, const OdGiTextStyle& style) {
  setFlag(props, GlyphDrawProps::kUnderline, style.isUnderlined());
  setFlag(props, GlyphDrawProps::kOverline, style.isOverlined());
  setFlag(props, GlyphDrawProps::kStrikeThrough, style.isStriked());
}

// Ends a model transform begun on a draw, also when a font raises.
class ModelTransformScope {
 public:
  ModelTransformScope(OdGiGeometry& geometry, const OdGeMatrix3d& matrix) : m_geometry(geometry) {
    m_geometry.beginModelTransform(matrix);
  }
  ~ModelTransformScope() { m_geometry.endModelTransform(); }
  ModelTransformScope(const ModelTransformScope&) = delete;
  ModelTransformScope& operator=(const ModelTransformScope&) = delete;

 private:
  OdGiGeometry& m_geometry;
};

// Puts the draw's linetype and thickness back, also when a font raises.
class TraitsRestore {
 public:
  explicit TraitsRestore(OdGiSubEntityTraits& traits)
      : m_traits(traits),
        m_linetype(traits.currentLineType()),
        m_thickness(traits.currentThickness()) {}
  ~TraitsRestore() {
    if (m_thicknessChanged) m_traits.assignThickness(m_thickness);
    if (m_linetypeChanged) m_traits.assignLineType(m_linetype);
  }
  void continuousStrokes() {
    if (m_linetype) {
      m_traits.assignLineType(nullptr);
      m_linetypeChanged = true;
    }
  }
  void scaleThickness(double k) {
    if (std::fabs(m_thickness) > OdGeDefaultTol && std::fabs(k) > OdGeDefaultTol) {
      m_traits.assignThickness(m_thickness / k);
      m_thicknessChanged = true;
    }
  }
  TraitsRestore(const TraitsRestore&) = delete;
  TraitsRestore& operator=(const TraitsRestore&) = delete;

 private:
  OdGiSubEntityTraits& m_traits;
  OdDbStub* m_linetype;
  double m_thickness;
  bool m_linetypeChanged = false, m_thicknessChanged = false;
};

// The slant and mirroring of a style's glyphs, before their scale; unmirrored without
// `mirrored`.
OdGeMatrix3d textShape(const OdGiTextStyle& style, bool mirrored) {
  OdGeMatrix3d shape = OdGeMatrix3d::kIdentity;
  const double t = style.obliquingAngle();
  if (t != 0.0 && (2 * std::numbers::pi - t <= kObliqueLimit || t <= kObliqueLimit))
    shape.entry[0][1] = std::tan(t);
  if (mirrored && style.isBackward()) shape.preMultBy(scaling(-1, 1, 1));
  if (mirrored && style.isUpsideDown()) shape.preMultBy(scaling(1, -1, 1));
  return shape;
}

}  // namespace

const OdGiTextStyle& OdDbFontServicesImpl::withFonts(OdDbFontServicesImpl& services,
                                                     OdGiContext& context,
                                                     const OdGiTextStyle& style,
                                                     std::optional<OdGiTextStyle>& room) {
  // What the steps below leave as it is.
  if (style.isLoaded() && fontOf(style.font()) && (!style.bigFont() || fontOf(style.bigFont())))
    return style;
  OdGiTextStyle& loaded = room.emplace(style);
  if ((!loaded.isLoaded() || !fontOf(loaded.font())) &&
      !odRecallStyleFonts(loaded, context.database())) {
    const OdFontTable::Stamp before = odFontTable()->stamp();
    services.loadStyleFonts(loaded, context.database());
    loaded.setLoadedFlag(true);
    odKeepStyleFonts(style, loaded, context.database(), before);
  }
  if (!fontOf(loaded.font())) loaded.setFont(services.defaultFont());
  if (loaded.bigFont() && !fontOf(loaded.bigFont())) loaded.setBigFont(OdRxObjectPtr());
  return loaded;
}

void OdDbFontServicesImpl::drawTextToSink(OdGiContext& context, OdGiConveyorGeometry* sink,
                                          const OdGePoint3d& position,
                                          const OdGeVector3d& direction,
                                          const OdGeVector3d& upVector, const OdChar* text,
                                          OdInt32 length, bool raw, const OdGiTextStyle& style,
                                          const OdGeVector3d* extrusion) {
  if (!text || length == 0 || !sink) return;
  length = textLength(text, length);
  std::optional<OdGiTextStyle> loadedRoom;
  const OdGiTextStyle& loaded = withFonts(*this, context, style, loadedRoom);
  Pens pens;
  pens.begin(loaded);

  // The string's strokes reach the sink as runs of polylines, not one call per stroke.
  OdGiPolylineRunGatherer strokes(*sink);
  std::unique_ptr<ExtrusionSink> extruding;
  if (extrusion && loaded.isShxFont())
    extruding = std::make_unique<ExtrusionSink>(strokes, *extrusion);
  TextNodeLease node(extruding ? static_cast<OdGiConveyorGeometry&>(*extruding) : strokes);
  OdGiConveyorEntryPoint& entry = node.entry();
  OdGiXformImpl& xform = node.xform();

  OdGeMatrix3d frame;
  frame.setCoordSystem(position, direction, upVector, direction.crossProduct(upVector));
  pens.mainMatrix = frame * OdGeMatrix3d::scaling(1.0 / pens.mainAbove);
  if (pens.big) pens.bigMatrix = frame * OdGeMatrix3d::scaling(1.0 / pens.bigAbove);
  pens.placed();

  OdTextIterator it(text, length, raw, loaded.codePage(), pens.main, pens.big);
  GlyphDrawProps props;
  setFlag(props, GlyphDrawProps::kVertical, loaded.isVertical());
  props.trackingFactor = loaded.isFixedPitch() ? 1.0 : loaded.trackingPercent();
  setFlag(props, GlyphDrawProps::kPathForm, context.flag0x10());
  props.quality = context.textQualityPercent();
  if (raw) decorationsFromStyle(props, loaded);
  PenRules rules;
  const double upLength = upVector.length();
  rules.fromStyle(loaded, upLength > OdGeDefaultTol ? direction.length() / upLength : 1.0, false);
  rules.enableCentring(*pens.main, props, context);

  OdArray<OdUInt16> glyphs;
  OdTrueTypeFont* shaping = shapingFont(pens.main, rules);
  if (shaping && shapeWholeText(*shaping, it, raw, glyphs)) {
    for (OdUInt16 glyph : glyphs) {
      xform.assignTransform(pens.mainMatrix);
      OdGePoint2d step;
      shaping->drawShapedGlyph(glyph, step, &entry.geometry(), props);
      pens.advance(false, step);
    }
    strokes.finish();
    return;
  }
  MappedStrokes mapped(xform, strokes);
  PlainGlyphs plainGlyphs;
  if (const std::size_t plain = extruding
                                    ? 0
                                    : plainShxGlyphs(pens, rules, props, raw, loaded.codePage(),
                                                     text, length, false, plainGlyphs);
      plain && std::all_of(plainGlyphs.begin(), plainGlyphs.begin() + plain,
                           [](const ShxGlyph* glyph) { return glyph->polylinesOnly; })) {
    // What the loop below does for each character of such a text, without the walk: the
    // node gets the pen in full first and after a move that changed more than its last column,
    // and the glyph's strokes go straight to the gatherer while the node draws polylines itself.
    OdShxFont& font = static_cast<OdShxFont&>(*pens.main);
    unsigned assignedAtMoves = 0;
    for (std::size_t i = 0; i < plain;) {
      if (i > 0 && pens.linearMoves == assignedAtMoves) {
        xform.assignMovedTransform(pens.mainMatrix);
      } else {
        xform.assignTransform(pens.mainMatrix);
        assignedAtMoves = pens.linearMoves;
        mapped.useMemoFor(&font);
        if (mapped.memo() && xform.kind() >= 1 && xform.kind() <= 4) {
          i = placePlainGlyphs(pens, plainGlyphs, i, plain, text, props, xform, mapped, strokes);
          continue;
        }
      }
      const ShxGlyph& glyph = *plainGlyphs[i];
      OdGePoint2d step;
      if (xform.kind() >= 1 && xform.kind() <= 4) {
        step = glyph.advance;
        if (!glyph.counts.empty()) mapped.addStrokes(glyph.counts, glyph.points.data());
        step.x *= props.trackingFactor;
      } else {
        font.drawGlyphToSink(OdUInt16(text[i]), step, &entry.geometry(), props, pens.mainRun);
      }
      props.previousChar = OdUInt16(text[i]);
      pens.advance(false, step);
      ++i;
    }
    strokes.finish();
    return;
  }
  // The pen given to the node last, while no move since changed more than its last column.
  const OdGeMatrix3d* assignedPen = nullptr;
  unsigned assignedAtMoves = 0;
  // The font the memo was last asked about, with the node's matrix.
  const OdFont* memoFont = nullptr;
  characterLoop(
      it, raw, pens, props, rules,
      [&](OdFont& font, const OdGeMatrix3d& matrix, OdUInt16 code, OdGePoint2d& step,
          SequenceHandle* run) {
        if (&matrix == assignedPen && pens.linearMoves == assignedAtMoves && &font == memoFont) {
          xform.assignMovedTransform(matrix);
        } else {
          xform.assignTransform(matrix);
          const bool pen = &matrix == &pens.mainMatrix || &matrix == &pens.bigMatrix;
          assignedPen = pen ? &matrix : nullptr;
          assignedAtMoves = pens.linearMoves;
          memoFont = &font;
          if (run && !extruding) mapped.useMemoFor(&font);
        }
        // The node draws polylines itself (not the identity, not a translation):
        // a cached glyph's strokes are mapped straight into the gatherer.
        const bool direct = run && !extruding && xform.kind() >= 1 && xform.kind() <= 4;
        if (direct &&
            static_cast<OdShxFont&>(font).strokesOfPublishedGlyph(code, props, run, mapped, step)) {
          props.previousChar = code;
          return;
        }
        if (run)
          static_cast<OdShxFont&>(font).drawGlyphToSink(code, step, &entry.geometry(), props, run);
        else
          font.drawCharacter(code, step, &entry.geometry(), props);
        props.previousChar = code;
      });
  strokes.finish();
}

void OdDbFontServicesImpl::drawTextInContext(OdGiContext& context, OdGiCommonDraw& draw,
                                             OdGePoint3d& endPosition, const OdChar* text,
                                             OdInt32 length, const OdGiTextStyle& style,
                                             OdUInt32 flags) {
  drawTextInContextWith(context, draw, endPosition, text, length, style, flags, nullptr);
}

void OdDbFontServicesImpl::drawTextInContextWith(OdGiContext& context, OdGiCommonDraw& draw,
                                                 OdGePoint3d& endPosition, const OdChar* text,
                                                 OdInt32 length, const OdGiTextStyle& style,
                                                 OdUInt32 flags, OdShxGlyphBoxSink* boxes) {
  if (!text || length == 0) return;
  if (draw.regenerationKind() != kOdGiForExtents) boxes = nullptr;
  length = textLength(text, length);
  std::optional<OdGiTextStyle> loadedRoom;
  const OdGiTextStyle& loaded = withFonts(*this, context, style, loadedRoom);
  Pens pens;
  pens.begin(loaded);
  TraitsRestore restore(draw.entityTraits());
  restore.continuousStrokes();

  const double size = loaded.textSize(), width = loaded.xScale();
  const double k = size / pens.mainAbove;
  const OdGeMatrix3d shape = textShape(loaded, true);
  pens.mainMatrix = shape * scaling(k * width, k, k);
  if (pens.big) {
    const double kb = size / pens.bigAbove;
    pens.bigMatrix = shape * scaling(kb * width, kb, kb);
  }
  pens.placed();
  restore.scaleThickness(k);

  const bool raw = flags & OdGiTextServices::kRawText;
  OdTextIterator it(text, length, raw, loaded.codePage(), pens.main, pens.big);
  if (flags & OdGiTextServices::kNoEscapes) it.processEscapes(false);

  GlyphDrawProps props;
  setFlag(props, GlyphDrawProps::kVertical, loaded.isVertical());
  props.trackingFactor = loaded.isFixedPitch() ? 1.0 : loaded.trackingPercent();
  setFlag(props, GlyphDrawProps::kMeasureOnly, flags & OdGiTextServices::kMeasureOnly);
  if (raw || draw.regenerationKind() == kOdGiForExtents) decorationsFromStyle(props, loaded);
  if (const OdGiContext* own = draw.drawContext()) {
    props.quality = own->textQualityPercent();
    setFlag(props, GlyphDrawProps::kPathForm, own->flag0x10());
  }
  OdGiGeometry& geometry = draw.plainGeometry();
  PenRules rules;
  rules.fromStyle(loaded, width, true);
  rules.enableCentring(*pens.main, props, context);

  OdArray<OdUInt16> glyphs;
  OdTrueTypeFont* shaping = shapingFont(pens.main, rules);
  if (shaping && shapeWholeText(*shaping, it, raw, glyphs)) {
    DrawAsSink asSink(draw);
    for (OdUInt16 glyph : glyphs) {
      OdGePoint2d step;
      {
        ModelTransformScope scope(geometry, pens.mainMatrix);
        shaping->drawShapedGlyph(glyph, step, &asSink, props);
      }
      pens.advance(false, step);
    }
  } else if ((flags & OdGiTextServices::kSingleShxCode) && pens.main->isShxKind()) {
    OdGePoint2d step;
    {
      ModelTransformScope scope(geometry, pens.mainMatrix);
      static_cast<OdShxFont&>(*pens.main)
          .drawGlyphInContext(OdUInt16(text[0]), step, &draw, props, pens.mainRun);
    }
    pens.advance(false, step);
  } else if (PlainGlyphs plainGlyphs;
             const std::size_t plain =
                 boxes ? plainShxGlyphs(pens, rules, props, raw, loaded.codePage(), text, length,
                                        true, plainGlyphs)
                       : 0) {
    // What the loop below does for each character of such a text, without the walk.
    std::size_t i = 0;
    if (OdShxGlyphBoxSink::RunningBox running; boxes->takeRunningBox(running)) {
      i = boxPlainGlyphs(pens, plainGlyphs, plain, props.trackingFactor, running);
      boxes->putRunningBox(running);
    }
    for (; i < plain; ++i) {
      const ShxGlyph& glyph = *plainGlyphs[i];
      OdGePoint2d step = glyph.advance;
      if (glyph.hasExtentsBox())
        boxes->addGlyphBox(pens.mainMatrix, OdGePoint3d(glyph.boxMin.x, glyph.boxMin.y, 0.0),
                           OdGePoint3d(glyph.boxMax.x, glyph.boxMax.y, 0.0));
      step.x *= props.trackingFactor;
      pens.advance(false, step);
    }
  } else {
    characterLoop(it, raw, pens, props, rules,
                  [&](OdFont& font, const OdGeMatrix3d& matrix, OdUInt16 code, OdGePoint2d& step,
                      SequenceHandle* run) {
                    if (run && boxes &&
                        static_cast<OdShxFont&>(font).extentsOfPublishedGlyph(code, props, run,
                                                                              matrix, *boxes, step))
                      return;
                    ModelTransformScope scope(geometry, matrix);
                    if (run)
                      static_cast<OdShxFont&>(font).drawGlyphInContext(code, step, &draw, props,
                                                                       run);
                    else
                      font.drawCharacterInContext(code, step, &draw, props);
                  });
  }
  endPosition = pens.mainMatrix * OdGePoint3d::kOrigin;
}

// drawTextInContextWith's way for such a text, measured unmirrored into an extents sink under no
// model transform, without the draw: the same pen, props and rules made from the style, the
// glyphs found by plainShxGlyphs and boxed by boxPlainGlyphs. Anything the walk would have to
// do beyond that (a style still to be loaded, a pen that leaves the quick boxing midway) is
// left to it.
bool OdDbFontServicesImpl::plainGlyphsBox(OdGiContext& context, const OdGiTextStyle& style,
                                          const OdChar* text, OdInt32 length, OdUInt32 flags,
                                          OdGePoint3d& low, OdGePoint3d& high,
                                          OdGePoint3d& endPosition) {
  if (!text || length == 0 || (flags & OdGiTextServices::kSingleShxCode)) return false;
  if (!style.isLoaded() || style.bigFont() || !fontOf(style.font())) return false;
  length = textLength(text, length);
  Pens pens;
  pens.begin(style);
  if (!pens.mainRun) return false;
  const double size = style.textSize(), width = style.xScale();
  const double k = size / pens.mainAbove;
  pens.mainMatrix = textShape(style, false) * scaling(k * width, k, k);
  pens.placed();

  GlyphDrawProps props;
  setFlag(props, GlyphDrawProps::kVertical, style.isVertical());
  props.trackingFactor = style.isFixedPitch() ? 1.0 : style.trackingPercent();
  setFlag(props, GlyphDrawProps::kMeasureOnly, flags & OdGiTextServices::kMeasureOnly);
  decorationsFromStyle(props, style);
  PenRules rules;
  rules.fromStyle(style, width, true);
  rules.enableCentring(*pens.main, props, context);
  if (shapingFont(pens.main, rules)) return false;

  PlainGlyphs glyphs;
  const std::size_t plain = plainShxGlyphs(pens, rules, props, flags & OdGiTextServices::kRawText,
                                           style.codePage(), text, length, true, glyphs);
  if (!plain) return false;
  // Empty to begin with, as the extents box is.
  const OdGeExtents3d empty;
  OdShxGlyphBoxSink::RunningBox box = {empty.minPoint().x, empty.minPoint().y, empty.minPoint().z,
                                       empty.maxPoint().x, empty.maxPoint().y, empty.maxPoint().z};
  if (boxPlainGlyphs(pens, glyphs, plain, props.trackingFactor, box) != plain) return false;
  low = OdGePoint3d(box.lowX, box.lowY, box.lowZ);
  high = OdGePoint3d(box.highX, box.highY, box.highZ);
  endPosition = pens.mainMatrix * OdGePoint3d::kOrigin;
  return true;
}

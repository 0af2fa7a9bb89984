// Compiled shape fonts: shape fonts, unifonts and big fonts. Each character is a short byte-code
// program (see OdShxInterpreter) kept in the file image; its geometry is built on first use and
// cached per shape in five slots, then replayed.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <map>
#include <span>
#include <vector>
#include "fonts/OdFont.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

// Geometry of one character in font units.
struct ShxGlyph {
  struct Arc {
    OdGePoint2d start, middle, end;
  };
  struct Circle {
    OdGePoint2d centre;
    double radius = 0.0;
  };
  bool valid = false;
  OdGePoint2d advance;
  OdGePoint2d boxMin, boxMax;
  std::vector<OdGePoint3d> points;  // every polyline's points, back to back
  std::vector<OdInt32> counts;      // points per polyline
  std::vector<Arc> arcs;
  std::vector<Circle> circles;
  // The sum of `counts` when every count is positive and they hold `points` to the last, else
  // 0: worked out once the glyph is built, so that placing it does not sum them again.
  std::size_t strokePoints = 0;
  // Whether the glyph has neither arcs nor circles, worked out with strokePoints.
  bool polylinesOnly = false;

  // An extents pass is given the glyph's box unless the box ends at the origin.
  bool hasExtentsBox() const {
    return !(std::fabs(boxMax.x) <= OdGeDefaultTol && std::fabs(boxMax.y) <= OdGeDefaultTol);
  }

  void clearGeometry() {
    points.clear();
    counts.clear();
    arcs.clear();
    circles.clear();
    strokePoints = 0;
    polylinesOnly = false;
  }
  // Works out strokePoints and polylinesOnly from the geometry built.
  void summarizeGeometry() {
    polylinesOnly = arcs.empty() && circles.empty();
    std::size_t sum = 0;
    for (const OdInt32 n : counts) {
      if (n <= 0) {
        strokePoints = 0;
        return;
      }
      sum += std::size_t(n);
    }
    strokePoints = sum == points.size() ? sum : 0;
  }
};

struct ShxShapeEntry {
  // Cache slots: 0 horizontal, 1 horizontal measure-only, 2 vertical, 3 vertical measure-only,
  // 4 scratch for glyphs built at a scale other than (1, 1).
  enum { kSlotCount = 5, kScratchSlot = 4 };
  OdUInt32 offset = 0;
  std::array<ShxGlyph, kSlotCount> slots;
  // Set once a slot holds a valid glyph, which is never rebuilt after: from then on the slot
  // is read without the font lock.
  std::array<std::atomic<bool>, kSlotCount> published{};
};

// The scale pair and glyph record of one run of characters drawn by one caller.
class SequenceHandle : public OdRxObject {
 public:
  double scaleX = 1.0;
  double scaleY = 1.0;
  ShxGlyph glyph;
};
using SequenceHandlePtr = OdSmartPtr<SequenceHandle>;
SequenceHandlePtr odCreateSequenceHandle();

// Where an extents pass puts the boxes of shape glyphs it takes straight from their cache rather
// than drawing them through its draw: the two corners of a glyph's box under the glyph's pen.
class OdShxGlyphBoxSink {
 public:
  virtual void addGlyphBox(const OdGeMatrix3d& pen, const OdGePoint3d& low,
                           const OdGePoint3d& high) = 0;

  // The box so far, for a caller that adds the boxes of a whole string itself, each exactly as
  // addGlyphBox would under no model transform, and then gives the box back: false when the
  // sink is under a model transform (every box then goes through addGlyphBox).
  struct RunningBox {
    double lowX, lowY, lowZ, highX, highY, highZ;
  };
  virtual bool takeRunningBox(RunningBox&) { return false; }
  virtual void putRunningBox(const RunningBox&) {}

 protected:
  ~OdShxGlyphBoxSink() = default;
};

// Where a string's drawing puts the polylines of shape glyphs it takes straight from their
// cache: all polylines of a glyph at once, in the glyph's own units, their points back to back
// in order (`counts` holding each one's number).
class OdShxStrokeSink {
 public:
  virtual void addStrokes(std::span<const OdInt32> counts, const OdGePoint3d* points) = 0;

 protected:
  ~OdShxStrokeSink() = default;
};

class OdShxFont : public OdFont {
 public:
  using ShapeMap = std::map<OdUInt16, ShxShapeEntry>;

  OdResult load(OdStreamBuf& stream) override;
  OdResult drawCharacter(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                         GlyphDrawProps& props) override;
  OdResult drawCharacterInContext(OdUInt16 code, OdGePoint2d& advance, OdGiCommonDraw* context,
                                  GlyphDrawProps& props) override;
  double getAbove() const override { return m_above; }
  double getBelow() const override { return m_below; }
  OdUInt32 getAvailableChars(OdArray<OdUInt16>& codes) override;
  bool hasCharacter(OdUInt16 code) override;
  void getDecorationGeometry(OdUInt16 code, OdGePoint2d& advance, OdGePoint3d* overline,
                             OdGePoint3d* underline, GlyphDrawProps& props) override;
  bool supportsVerticalText() const override { return (m_modes & 2) != 0; }
  OdString getFileName() const override { return m_fileName; }
  void fillFontDescriptor(FontDescriptor& descriptor) const override {
    descriptor.typeface = m_fileName;
  }

  virtual OdString getShapeName(OdUInt16 code) const;
  virtual OdUInt16 findShapeByName(const OdString& name) const;

  void setFileName(const OdString& name) { m_fileName = name; }
  void setLinkedFont(const OdSmartPtr<OdShxFont>& font) { m_linkedFont = font; }
  const OdSmartPtr<OdShxFont>& linkedFont() const { return m_linkedFont; }

  // For fonts held in memory: `count` index entries of (16-bit code, 32-bit offset), then
  // `dataLength` bytes of definitions. No signature and no font information.
  OdResult loadFromIndexedStream(OdStreamBuf& stream, OdUInt32 count, OdUInt32 dataLength,
                                 double above, double below, OdUInt8 modes, OdUInt32 flags);

  // The glyph to draw for `code` under `props`, built or taken from the cache; null when neither
  // the code nor its fallbacks exist. Holds the font lock.
  ShxGlyph* buildGlyph(OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
                       SequenceHandle* handle);
  // The same for callers that hold the font lock already: the drawing entry points take it once
  // per glyph rather than twice.
  ShxGlyph* buildGlyphLocked(OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
                             SequenceHandle* handle);
  // The cached glyph that buildGlyphLocked would hand back unchanged, found without the lock:
  // a character below 256 drawn at unit scale through a caller's run handle whose slot is
  // published. Null otherwise; the caller then takes the lock and builds.
  const ShxGlyph* publishedGlyph(OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
                                 const SequenceHandle* handle) const;
  // publishedGlyph for every character of a plain text at once: each unit ASCII that starts no
  // control code or escape ('%' and '\' do), not 0, read as itself (the caller knows the code
  // page keeps ASCII so and that no big font takes part), and each with a published glyph. The
  // glyphs go to `glyphs` in order and their number comes back; 0, with `glyphs` left
  // undefined, when the text is empty, longer than `glyphs`, or any character is not such a one.
  std::size_t publishedPlainGlyphs(std::span<const OdChar> text, const GlyphDrawProps& props,
                                   bool extentsPass, const SequenceHandle* handle,
                                   std::span<const ShxGlyph*> glyphs) const;
  OdResult drawGlyphToSink(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                           const GlyphDrawProps& props, SequenceHandle* handle);
  OdResult drawGlyphInContext(OdUInt16 code, OdGePoint2d& advance, OdGiCommonDraw* context,
                              const GlyphDrawProps& props, SequenceHandle* handle);
  // What drawGlyphToSink does for a published glyph of polylines only, without decoration
  // lines: the polylines go to `strokes` and the advance comes back. False, with nothing done,
  // for any other glyph.
  bool strokesOfPublishedGlyph(OdUInt16 code, const GlyphDrawProps& props,
                               const SequenceHandle* handle, OdShxStrokeSink& strokes,
                               OdGePoint2d& advance) const;
  // What drawGlyphInContext does in an extents pass for a published glyph without decoration
  // lines, done in place: the glyph's box (unless empty) goes to `boxes` under `pen` and the
  // advance comes back. False, with nothing done, for any other glyph.
  bool extentsOfPublishedGlyph(OdUInt16 code, const GlyphDrawProps& props,
                               const SequenceHandle* handle, const OdGeMatrix3d& pen,
                               OdShxGlyphBoxSink& boxes, OdGePoint2d& advance) const;

  const std::vector<OdUInt8>& image() const { return m_image; }
  // The entry for `code` under the font lock, or null.
  const ShxShapeEntry* findShape(OdUInt16 code) const;
  OdUInt8 bigHeight() const { return m_bigHeight; }
  OdUInt8 bigWidth() const { return m_bigWidth; }
  OdUInt8 modes() const { return m_modes; }

 protected:
  ShapeMap m_shapes;
  std::vector<OdUInt8> m_image;
  double m_above = 0.0;
  double m_below = 0.0;
  OdUInt8 m_modes = 0;
  OdUInt8 m_bigHeight = 0;
  OdUInt8 m_bigWidth = 0;

 private:
  // The entry for `code` (the caller holds the font lock): codes below 256, nearly all text,
  // are looked up in a table made from the shapes once they are loaded.
  ShxShapeEntry* entryFor(OdUInt16 code) const;
  bool parseShapeFont(OdUInt32 position);
  bool parseUnifont(OdUInt32 position);
  void readFontInformation(OdUInt32 offset);
  void applyMetricDefaults(bool hasInformation);
  ShxShapeEntry* findShapeEntry(OdUInt16 code);

  OdUInt16 m_headerWord1 = 0;
  OdUInt16 m_headerWord2 = 0;
  OdSmartPtr<OdShxFont> m_linkedFont;
  mutable std::array<ShxShapeEntry*, 256> m_lowCodes{};
  // The number of shapes the table was made from (the shapes only grow while loading).
  mutable std::size_t m_lowCodesFrom = 0;
  // Set once the table is made: from then on a character's presence is read from the table
  // without the font lock (the shapes only change while the font loads, before it is shared).
  mutable std::atomic<bool> m_lowCodesMade = false;
  // The published glyph of each plain code below 128 (not 0, '%' or '\\', which begin control
  // sequences) in each of the four cache slots, or null: set as a glyph is published, so that a
  // plain text's glyphs are read one load a character, without the shape's entry and its flag.
  static constexpr std::size_t kPlainCodes = 128;
  mutable std::array<std::array<std::atomic<const ShxGlyph*>, kPlainCodes>,
                     ShxShapeEntry::kScratchSlot>
      m_plainPublished{};
  double m_defaultScaleX = 1.0;
  double m_defaultScaleY = 1.0;
  OdString m_fileName;
  // A space the font lacks (code 32, or 160 without 32) draws nothing and moves the pen by the
  // fallback font's space at the font's height: its glyphs, slot by slot as a shape's, and that
  // width in font units, worked out at the first such space (below 0 until then).
  ShxShapeEntry m_missingBlank;
  double m_missingBlankWidth = -1.0;
  // Under the font lock.
  ShxGlyph* missingBlankGlyph(const GlyphDrawProps& props);
  double missingBlankWidth();
};
using OdShxFontPtr = OdSmartPtr<OdShxFont>;

class OdShxBigFont : public OdShxFont {
 public:
  OdResult load(OdStreamBuf& stream) override;
  virtual OdResult notImplemented() const { return eNotImplementedYet; }
  // Whether `code` lies in one of the escape ranges that start a two-byte code.
  bool isLeadByte(OdUInt16 code) const;

 private:
  struct Range {
    OdUInt16 first = 0, last = 0;
  };
  OdUInt16 m_headerWord = 0;
  OdInt16 m_indexCount = 0;
  OdUInt32 m_afterRanges = 0;
  OdUInt32 m_dataStart = 0;
  std::vector<Range> m_ranges;
};

// The signature kind of an SHX stream (0 when it is not one); leaves the stream after the
// signature.
int odShxSignatureKind(OdStreamBuf& stream);
// A loaded shape font or big font for the stream, or null when the signature is not an SHX one
// or the file is corrupt.
OdFontPtr odCreateShxFontFromStream(OdStreamBuf& stream);

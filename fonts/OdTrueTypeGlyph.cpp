// TrueType characters as filled shells: outlines from FreeType, flattened at the tolerance the
// text quality asks for, holes put into their outer contours, and the decoration lines.
#include <algorithm>
#include <cmath>
#include "fonts/FontLibraries.h"
#include "fonts/OdTrueTypeFace.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiConveyorGeometry.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeBoundBlock3d.h"

namespace {

// Bounds the points one curve may add; a curve that reaches it is flattened more coarsely than the
// tolerance asks.
constexpr int kMaxSegmentsPerCurve = 100;

// Travels through FreeType's decomposition as the user pointer. The contour list is borrowed from
// the glyph being filled, and points are scaled as they arrive, so stored contours are no longer
// in raw font units.
struct OutlineSink {
  std::vector<TrueTypeGlyph::Contour>* contours;
  double scale;
  OdGePoint2d at(const FT_Vector* v) const { return OdGePoint2d(v->x * scale, v->y * scale); }
};

// Opens the contour that the following callbacks append to. FreeType goes on with the outline
// while a callback returns 0 and stops at any other value.
int moveTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  sink->contours->push_back({sink->at(to), {}});
  return 0;
}

int lineTo(const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  // A piece before any move has no contour to join; the nonzero return makes FT_Outline_Decompose
  // fail, and fetchOutline then answers false.
  if (sink->contours->empty()) return 1;
  sink->contours->back().pieces.push_back({TrueTypeGlyph::Piece::kLine, {}, {}, sink->at(to)});
  return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  if (sink->contours->empty()) return 1;
  sink->contours->back().pieces.push_back(
      {TrueTypeGlyph::Piece::kQuadratic, sink->at(control), {}, sink->at(to)});
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* sink = static_cast<OutlineSink*>(user);
  if (sink->contours->empty()) return 1;
  sink->contours->back().pieces.push_back(
      {TrueTypeGlyph::Piece::kCubic, sink->at(c1), sink->at(c2), sink->at(to)});
  return 0;
}

// Size of the second difference a - 2b + c, a measure of bending rather than a distance. It is 0
// when b lies midway between a and c; (0,0), (50,100), (100,0) give 200.
double length(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c) {
  return std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y);
}

// Chord error falls with the square of the segment count, hence the root. Curvature 25 at
// tolerance 1 gives 5 segments; a straight curve gives 0, raised to 1 so that its end point is
// still added. The tolerance must be positive.
int segmentsFor(double curvature, double tolerance) {
  const int n = int(std::ceil(std::sqrt(curvature / tolerance)));
  return std::clamp(n, 1, kMaxSegmentsPerCurve);
}

// Flattens the outline at tolerance t: coarse tolerances take the midpoints of quadratic pieces,
// fine ones sample each piece so that its chords stay within t of the curve.
void flatten(TrueTypeGlyph& glyph, double t) {
  // Only the flattened form is dropped. The contours stay, so a glyph can be flattened again at
  // another tolerance without going back to FreeType.
  glyph.vertices.clear();
  glyph.counts.clear();
  glyph.faceList.clear();
  glyph.deviation = t;
  // toleranceFor answers 2.0 for qualities up to 50 and for path form, and less for the rest, so
  // exactly those requests take the coarse branch.
  const bool coarse = t >= 2.0;
  std::vector<OdGePoint2d> points;
  for (const TrueTypeGlyph::Contour& contour : glyph.contours) {
    // The list starts with one point, so add can look at points.back() without testing for an
    // empty list.
    points.assign(1, contour.start);
    // Skips a point that coincides with the one before it, which would make an edge without
    // length. Only neighbours are compared.
    auto add = [&](const OdGePoint2d& p) {
      if (std::fabs(p.x - points.back().x) > OdGeDefaultTol || std::fabs(p.y - points.back().y) > OdGeDefaultTol)
        points.push_back(p);
    };
    OdGePoint2d s = contour.start;
    for (const TrueTypeGlyph::Piece& piece : contour.pieces) {
      const OdGePoint2d& c = piece.control1;
      const OdGePoint2d& e = piece.end;
      if (piece.kind == TrueTypeGlyph::Piece::kLine) {
        add(e);
      } else if (piece.kind == TrueTypeGlyph::Piece::kQuadratic) {
        if (coarse) {
          // Two points on the control legs and the end stand in for the curve: from (0,0) over
          // (50,100) to (100,0) they are (25,50), (75,50) and (100,0). The middle chord touches
          // the curve at its halfway point.
          add(OdGePoint2d((s.x + c.x) / 2, (s.y + c.y) / 2));
          add(OdGePoint2d((c.x + e.x) / 2, (c.y + e.y) / 2));
          add(e);
        } else {
          const int n = segmentsFor(length(s, c, e) / 8, t);
          for (int i = 1; i <= n; ++i) {
            const double u = double(i) / n, v = 1 - u;
            add(OdGePoint2d(v * v * s.x + 2 * u * v * c.x + u * u * e.x,
                            v * v * s.y + 2 * u * v * c.y + u * u * e.y));
          }
        }
      } else {
        const OdGePoint2d& d = piece.control2;
        // The larger of the two second differences bounds the bending of the whole cubic. Coarse
        // mode allows four times the tolerance, which about halves the segments: a bound of 200 at
        // t = 2 gives 5 instead of 10.
        const int n =
            segmentsFor(0.75 * std::max(length(s, c, d), length(c, d, e)), coarse ? t * 4 : t);
        for (int i = 1; i <= n; ++i) {
          const double u = double(i) / n, v = 1 - u;
          const double a = v * v * v, b = 3 * u * v * v, cc = 3 * u * u * v, dd = u * u * u;
          add(OdGePoint2d(a * s.x + b * c.x + cc * d.x + dd * e.x,
                          a * s.y + b * c.y + cc * d.y + dd * e.y));
        }
      }
      // The next piece starts at the exact end of this one, even when add skipped that point as a
      // duplicate.
      s = e;
    }
    // Fewer than three points enclose nothing. The contour is left out entirely, so counts can
    // have fewer entries than the glyph has contours.
    if (points.size() < 3) continue;
    // Closes the polygon by repeating its start, without the duplicate test of add. The
    // containment test walks neighbouring pairs and does not wrap around, so it depends on this
    // point.
    points.push_back(contour.start);
    for (const OdGePoint2d& p : points) glyph.vertices.emplace_back(p.x, p.y, 0.0);
    glyph.counts.push_back(OdInt32(points.size()));
  }
  // Sized by the contours kept, which is enough for the shell: holes join their outer contour's
  // face, so there are never more faces than contours.
  glyph.normals.assign(glyph.counts.size(), OdGeVector3d(0, 0, 1));
}

// Counts the edges crossed to the right of p; an odd number means inside. A point within tolerance
// of a tested edge counts as inside. The polygon must be closed by a repeated first point.
bool contains(const OdGePoint3d* polygon, OdInt32 count, const OdGePoint3d& p) {
  if (count < 2) return false;
  bool inside = false;
  for (OdInt32 k = 0; k + 1 < count; ++k) {
    const OdGePoint3d& a = polygon[k];
    const OdGePoint3d& b = polygon[k + 1];
    // Each edge owns one of its two end heights, so a ray through a shared vertex is not counted
    // twice. Horizontal edges fail both tests, which also keeps the division below from dividing
    // by zero.
    if ((p.y >= a.y && p.y < b.y) || (p.y >= b.y && p.y < a.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (std::fabs(p.x - x) <= OdGeDefaultTol) return true;
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

// Sorts the contours by area, gives each the smallest larger contour around it as parent, and lets
// holes and outer contours alternate with depth. It reads vertices and counts, so flattening must
// come first.
void odBuildTrueTypeFaceList(TrueTypeGlyph& glyph) {
  glyph.faceList.clear();
  // A lone contour needs no sorting or containment test; four points give 4, 0, 1, 2, 3.
  if (glyph.counts.size() == 1) {
    glyph.faceList.push_back(glyph.counts[0]);
    for (OdInt32 i = 0; i < glyph.counts[0]; ++i) glyph.faceList.push_back(i);
    return;
  }
  // One contour with its place in the vertex array. The size is twice the area, and parent is an
  // index into the sorted records, so it may be set only after the last insertion.
  struct Record {
    double size;
    bool negative;
    OdInt32 first, count;
    int parent = -1;
    bool hole = false;
  };
  std::vector<Record> records;
  OdInt32 first = 0;
  for (OdInt32 count : glyph.counts) {
    const OdGePoint3d* p = glyph.vertices.data() + first;
    double s = 0;
    for (OdInt32 k = 0; k < count; ++k) {
      const OdGePoint3d& a = p[k];
      const OdGePoint3d& b = p[(k + 1) % count];
      // The sum is positive for clockwise contours: the unit square (0,0), (0,1), (1,1), (1,0)
      // gives 2, twice its area. The repeated closing point adds nothing.
      s += b.x * a.y - b.y * a.x;
    }
    // A contour without area gets no face. Its points stay in the vertex array, so first must
    // still move past them below.
    if (std::fabs(s) > OdGeDefaultTol) {
      Record r{std::fabs(s), s < 0, first, count};
      // Inserting before the first smaller record keeps the list in descending order, so a
      // contour's container always has a lower index than the contour.
      const auto at = std::find_if(records.begin(), records.end(),
                                   [&](const Record& o) { return o.size < r.size; });
      records.insert(at, r);
    }
    first += count;
  }
  if (records.empty()) return;
  // The largest contour is taken as an outer one. Flipping the signs to suit it makes the test
  // independent of the direction in which the font draws its outer contours.
  if (records.front().negative)
    for (Record& r : records) r.negative = !r.negative;
  // Up to eight contours are all tested for a parent. With more, only those running against the
  // largest are, which saves work; the others keep parent -1 and become outer contours.
  const bool all = records.size() < 9;
  for (int i = int(records.size()) - 1; i >= 1; --i) {
    Record& r = records[size_t(i)];
    if (!all && !r.negative) continue;
    const OdGePoint3d& p0 = glyph.vertices[size_t(r.first)];
    const OdGePoint3d& p1 = glyph.vertices[size_t(r.first + r.count / 2)];
    // Searching from the nearest larger contour upwards finds the innermost container first. Two
    // points, the first and one halfway along, must both lie inside, so one touching point does
    // not make a parent.
    for (int j = i - 1; j >= 0; --j) {
      const Record& outer = records[size_t(j)];
      const OdGePoint3d* polygon = glyph.vertices.data() + outer.first;
      if (contains(polygon, outer.count, p0) && contains(polygon, outer.count, p1)) {
        r.parent = j;
        break;
      }
    }
  }
  // Parents come earlier in the list, so their flag is already final. For three nested rings the
  // flags are false, true, false: the innermost is an island.
  for (Record& r : records) r.hole = r.parent >= 0 && !records[size_t(r.parent)].hole;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].hole) continue;
    glyph.faceList.push_back(records[i].count);
    for (OdInt32 k = 0; k < records[i].count; ++k) glyph.faceList.push_back(records[i].first + k);
    for (size_t h = i + 1; h < records.size(); ++h) {
      if (!records[h].hole || records[h].parent != int(i)) continue;
      // The negative count marks a hole of the face just written. An outer square of 5 points with
      // a square hole gives 5, 0, 1, 2, 3, 4, -5, 5, 6, 7, 8, 9.
      glyph.faceList.push_back(-records[h].count);
      for (OdInt32 k = 0; k < records[h].count; ++k) glyph.faceList.push_back(records[h].first + k);
    }
  }
}

// Quality 75 gives 1.0 and quality 99 gives 0.04; from 100 on it is 0.02. Path form overrides the
// quality.
double OdTrueTypeFont::toleranceFor(const GlyphDrawProps& props) {
  const double q = props.quality;
  if (q <= 50 || (props.flags & GlyphDrawProps::kPathForm)) return 2.0;
  if (q < 100) return 4 - 0.04 * q;
  return 0.02;
}

// Fills advance, box and contours but not the flattened form. The key is a character code, or a
// glyph index with 0x10000 set; an index always refers to this font's own face, never to a linked
// one.
bool OdTrueTypeFont::fetchOutline(OdUInt32 key, TrueTypeGlyph& glyph) {
  if (!m_face) return false;
  const bool byIndex = key & 0x10000;
  FT_Face face = byIndex ? m_face->face : m_face->faceFor(OdUInt16(key));
  // A character no face of the system has is drawn as this face's missing-glyph sign (glyph
  // 0, the box of most faces) at its advance, as the platform draws it: dropping it would close
  // up the text around it and hide that anything is missing.
  if (!face) face = m_face->face;
  const FT_UInt index =
      byIndex ? FT_UInt(key & 0xFFFF) : odText().FT_Get_Char_Index(face, FT_ULong(key));
  if (byIndex && index >= FT_UInt(face->num_glyphs)) return false;
  // Without scaling, FreeType answers font units, so one stored outline serves all text sizes.
  if (odText().FT_Load_Glyph(face, index,
                             FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  // A linked face is drawn at this font's em size.
  const double scale = m_scale * double(m_face->face->units_per_EM) / double(face->units_per_EM);
  FT_Outline& outline = slot->outline;
  FT_Pos extra = 0;
  if (m_boldWanted) {
    // The strokes grow sideways only, by 1/32 of the em (64 units of 2048), and the advance below
    // grows by the same amount to keep the spacing.
    extra = face->units_per_EM / 32;
    odText().FT_Outline_EmboldenXY(&outline, extra, 0);
  }
  if (m_italicWanted) {
    // A 16.16 matrix that adds about 0.2 of y to x: a point 1000 units up moves 200 to the right,
    // while the baseline stays put.
    FT_Matrix shear = {0x10000, 0x3333, 0, 0x10000};
    odText().FT_Outline_Transform(&outline, &shear);
  }
  // A failed earlier attempt may have left contours in this record.
  glyph.contours.clear();
  glyph.advance = OdGePoint2d((slot->metrics.horiAdvance + extra) * scale, 0.0);
  // A blank such as a space is a success, not a failure: it has an advance and a flat box along
  // the baseline.
  if (outline.n_points == 0) {
    glyph.hasOutline = false;
    glyph.boxMin = OdGePoint3d(0, 0, 0);
    glyph.boxMax = OdGePoint3d(glyph.advance.x, glyph.advance.y, 0);
    return true;
  }
  OutlineSink sink{&glyph.contours, scale};
  FT_Outline_Funcs funcs{};
  funcs.move_to = moveTo;
  funcs.line_to = lineTo;
  funcs.conic_to = conicTo;
  funcs.cubic_to = cubicTo;
  if (odText().FT_Outline_Decompose(&outline, &funcs, &sink) != 0) return false;
  FT_BBox box;
  // The control box also encloses off-curve control points, so it may be larger than the shape but
  // not smaller. It is taken after emboldening and slanting and includes both.
  odText().FT_Outline_Get_CBox(&outline, &box);
  glyph.boxMin = OdGePoint3d(box.xMin * scale, box.yMin * scale, 0);
  glyph.boxMax = OdGePoint3d(box.xMax * scale, box.yMax * scale, 0);
  glyph.hasOutline = true;
  return true;
}

OdResult OdTrueTypeFont::glyphFor(OdUInt16 code, bool byIndex, const GlyphDrawProps& props,
                                  const TrueTypeGlyph*& result) {
  // The drawing methods already hold this lock when they call here, so it must be re-entrant.
  OdMutexAutoLock guard(lock());
  result = nullptr;
  const OdUInt32 key = byIndex ? (0x10000u | code) : code;
  auto it = m_glyphs.find(key);
  if (it == m_glyphs.end()) {
    // Codes 128 to 159 are control characters in Unicode. Without a face for them they are refused
    // here, before a record is made, instead of being drawn as the missing-glyph sign.
    if (!byIndex && code >= 128 && code <= 159 && !hasCharacter(code)) return eCharacterNotFound;
    // Bounded: a text of every character of a large face must not keep every outline.
    if (m_glyphs.size() >= kCachedGlyphs) m_glyphs.clear();
    // The record enters the map before its outline is known. If fetching fails it stays unbuilt,
    // and the next call tries again.
    it = m_glyphs.emplace(key, TrueTypeGlyph()).first;
  }
  TrueTypeGlyph& glyph = it->second;
  const double t = toleranceFor(props);
  // A flattening is reused when it is no coarser than asked and at most ten times finer. For t = 1
  // that is 0.1 to 1; one made at 0.02 is redone, to spare the sink needless points.
  if (glyph.built && glyph.deviation >= 0.1 * t - OdGeDefaultTol && glyph.deviation <= t + OdGeDefaultTol) {
    result = &glyph;
    return eOk;
  }
  if (!glyph.built) {
    if (!fetchOutline(key, glyph)) return eCharacterNotFound;
    glyph.built = true;
  }
  flatten(glyph, t);
  odBuildTrueTypeFaceList(glyph);
  result = &glyph;
  return eOk;
}

namespace {

void drawPolygons(const TrueTypeGlyph& glyph, OdGiConveyorGeometry& sink,
                  const GlyphDrawProps& props, const TrueTypeGlyph* previous, double leading) {
  if (glyph.counts.empty() || glyph.faceList.empty()) return;
  const std::vector<OdGePoint3d>* vertices = &glyph.vertices;
  std::vector<OdGePoint3d> raised;
  // Two zero-width marks in a row (Thai): the second stacks above the first.
  if (previous && std::fabs(glyph.advance.x) <= OdGeDefaultTol && std::fabs(previous->advance.x) <= OdGeDefaultTol) {
    // The lift is the previous mark's height plus a quarter of the leading: a box from 900 to 1100
    // with leading 200 gives 250. The vertices are copied first because the record is shared
    // through the cache.
    const double lift = previous->boxMax.y - previous->boxMin.y + 0.25 * leading;
    raised = glyph.vertices;
    for (OdGePoint3d& p : raised) p.y += lift;
    vertices = &raised;
  }
  if (props.flags & GlyphDrawProps::kOutlineFill) {
    sink.drawShell(OdInt32(vertices->size()), vertices->data(), OdInt32(glyph.faceList.size()),
                   glyph.faceList.data());
  } else {
    OdGiFaceData faces;
    faces.setNormals(glyph.normals.data());
    sink.drawShell(OdInt32(vertices->size()), vertices->data(), OdInt32(glyph.faceList.size()),
                   glyph.faceList.data(), nullptr, &faces);
  }
}

}  // namespace

OdResult OdTrueTypeFont::drawGlyph(OdUInt32 key, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                                   GlyphDrawProps& props) {
  const bool byIndex = key & 0x10000;
  const OdUInt16 code = OdUInt16(key);
  // Control characters leave advance untouched. Glyph indices below 32 are real glyphs and pass.
  if (!byIndex && code <= 31) return eOk;
  // Held to the end because glyph and previous point into the cache.
  OdMutexAutoLock guard(lock());
  const TrueTypeGlyph* glyph = nullptr;
  glyphFor(code, byIndex, props, glyph);
  advance = glyph ? glyph->advance : OdGePoint2d(0, 0);
  if (sink && glyph) {
    bool drawn = false;
    // A sink may take the character itself instead of its polygons; bit 2 of its flags asks for
    // the box as well. Shaped glyphs have no character code to hand over and go straight to
    // polygons.
    if (const int support = sink->ttfCharSupportFlags(); support != 0 && !byIndex) {
      OdGeBoundBlock3d box(glyph->boxMin, glyph->boxMax);
      drawn = sink->drawTtfChar(OdChar(code), OdGePoint3d(0, 0, 0), (support & 2) ? &box : nullptr);
    }
    if (!drawn) {
      const TrueTypeGlyph* previous = nullptr;
      if (!byIndex && code >= 0x0E00 && code <= 0x0E7F && props.previousChar) {
        // A lookup only: fetching the previous glyph here could empty the cache and leave glyph
        // dangling. If it is not cached, the mark is not raised.
        const auto it = m_glyphs.find(props.previousChar);
        if (it != m_glyphs.end()) previous = &it->second;
      }
      drawPolygons(*glyph, *sink, props, previous, m_leading);
    }
  }
  // Tracking is added as a share of the average width: factor 1.2 at width 600 adds 120. It comes
  // before the decoration, so the lines also cover the added gap.
  advance.x = (props.trackingFactor - 1) * m_averageWidth + advance.x;
  if (sink) {
    const bool strike = props.flags & GlyphDrawProps::kStrikeThrough;
    if (glyph || strike) {
      OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(advance.x, 0, 0)};
      auto decorate = [&](OdUInt16 flag, double y) {
        if (!(props.flags & flag)) return;
        line[0].y = line[1].y = y;
        sink->drawPolyline(2, line, nullptr, nullptr, -1);
      };
      decorate(GlyphDrawProps::kUnderline, m_below);
      decorate(GlyphDrawProps::kOverline, m_ascent);
      decorate(GlyphDrawProps::kStrikeThrough, m_above / 2);
    }
  }
  return eOk;
}

OdResult OdTrueTypeFont::drawCharacter(OdUInt16 code, OdGePoint2d& advance,
                                       OdGiConveyorGeometry* sink, GlyphDrawProps& props) {
  return drawGlyph(code, advance, sink, props);
}

OdResult OdTrueTypeFont::drawShapedGlyph(OdUInt16 glyphIndex, OdGePoint2d& advance,
                                         OdGiConveyorGeometry* sink, GlyphDrawProps& props) {
  // The 0x10000 bit keeps the index apart from character codes in the cache and skips the steps
  // that apply to characters only.
  return drawGlyph(0x10000u | glyphIndex, advance, sink, props);
}

OdResult OdTrueTypeFont::drawCharacterInContext(OdUInt16 code, OdGePoint2d& advance,
                                                OdGiCommonDraw* context, GlyphDrawProps& props) {
  if (code <= 31) return eOk;
  const bool extentsOnly = context && context->regenerationKind() == kOdGiForExtents;
  OdMutexAutoLock guard(lock());
  const TrueTypeGlyph* glyph = nullptr;
  OdResult result = eOk;
  const auto cached = m_glyphs.find(code);
  // For extents any built record will do, whatever its tolerance, because the box comes from the
  // outline and not from the flattening.
  if (extentsOnly && cached != m_glyphs.end() && cached->second.built)
    glyph = &cached->second;
  else
    result = glyphFor(code, false, props, glyph);
  if (context && glyph) {
    OdGiGeometry& geometry = context->plainGeometry();
    if (extentsOnly) {
      if (!glyph->vertices.empty()) {
        // The box's diagonal has the same extents as the whole box, so no shell is needed.
        const OdGePoint3d diagonal[2] = {glyph->boxMin, glyph->boxMax};
        geometry.drawPolyline(2, diagonal, nullptr, -1);
      } else if (glyph->advance.x != 0 || glyph->advance.y != 0) {
        const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0),
                                     OdGePoint3d(glyph->advance.x, glyph->advance.y, 0)};
        geometry.drawPolyline(2, line, nullptr, -1);
      }
    } else {
      if (!glyph->vertices.empty() && !glyph->faceList.empty()) {
        OdGiSubEntityTraits& traits = context->entityTraits();
        // The fill type belongs to the caller's traits, so it is put back right after the shell.
        const OdGiFillType saved = traits.currentFillType();
        traits.assignFillType(kOdGiFillAlways);
        geometry.drawShell(OdInt32(glyph->vertices.size()), glyph->vertices.data(),
                           OdInt32(glyph->faceList.size()), glyph->faceList.data());
        traits.assignFillType(saved);
      }
      OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(glyph->advance.x, 0, 0)};
      auto decorate = [&](OdUInt16 flag, double y) {
        if (!(props.flags & flag)) return;
        line[0].y = line[1].y = y;
        geometry.drawPolyline(2, line, nullptr, -1);
      };
      decorate(GlyphDrawProps::kUnderline, m_below);
      decorate(GlyphDrawProps::kOverline, m_ascent);
      decorate(GlyphDrawProps::kStrikeThrough, m_above / 2);
    }
  }
  advance = glyph ? glyph->advance : OdGePoint2d(0, 0);
  advance.x = (props.trackingFactor - 1) * m_averageWidth + advance.x;
  return result;
}

void OdTrueTypeFont::getDecorationGeometry(OdUInt16 code, OdGePoint2d& advance,
                                           OdGePoint3d* overline, OdGePoint3d* underline,
                                           GlyphDrawProps& props) {
  OdMutexAutoLock guard(lock());
  const auto it = m_glyphs.find(code);
  // Works from the cache alone: a character that has not been built yet leaves every output as it
  // was. The line arrays must each have room for two points.
  if (it == m_glyphs.end() || !it->second.built) return;
  advance = it->second.advance;
  advance.x = (props.trackingFactor - 1) * m_averageWidth + advance.x;
  if ((props.flags & GlyphDrawProps::kUnderline) && underline) {
    underline[0] = OdGePoint3d(0, m_below, 0);
    underline[1] = OdGePoint3d(advance.x, m_below, 0);
  }
  if ((props.flags & GlyphDrawProps::kOverline) && overline) {
    overline[0] = OdGePoint3d(0, m_ascent, 0);
    overline[1] = OdGePoint3d(advance.x, m_ascent, 0);
  }
}

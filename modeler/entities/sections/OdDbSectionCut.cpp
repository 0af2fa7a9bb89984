/*
 * Cuts one entity by a section and sorts the result into drawables. The entity is drawn twice into
 * Capture sinks, once for its edges and once for its faces, and an OdDbSectionCutRegion splits
 * both drawings into a kept and a removed piece. Where faces cross a wall of the region they leave
 * segments, which are chained into loops, nested into faces with holes and trimmed to the wall to
 * become outline and fill. The point budgets are checked before the record receives a drawable, so
 * a cut that runs out sets cutFailed and adds nothing else.
 */
#include "modeler/entities/sections/OdDbSectionCut.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbWorldDrawSink.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "gi/simplifier/OdGiShellData.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/sections/OdDbSectionCutRegion.h"
#include "modeler/entities/sections/OdDbSectionPiece.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// What one entity may draw for its cut: beyond it the entity is drawn whole.
constexpr size_t kMaxCapturedPoints = 1u << 20;
// The number of points asked for is the same for each curve, so the gap between chord and curve
// grows with the curve's size.
constexpr int kCurveSamples = 96;
constexpr size_t kMaxFilledLoops = 2000;
// The transparency word's method byte for an alpha of its own.
constexpr OdUInt32 kByAlpha = 0x02000000;

using Loops = OdDbSectionCutRegion::Loops;

// Keeps what an entity draws in world coordinates: curves as polylines, faces as loops.
class Capture : public OdDbSinkGeometry {
 public:
  std::vector<std::vector<OdGePoint3d>> polylines;
  std::vector<Loops> faces;
  // Counts the points offered, including those of the polyline or loop that broke the budget and
  // was not stored.
  size_t points = 0;
  // Once set it stays set; the lists then hold only part of the drawing, and draw() reports
  // failure.
  bool overBudget = false;

  void drawPolyline(OdInt32 n, const OdGePoint3d* v, const OdGeVector3d*, OdInt32) override {
    if (n >= 2 && v) addPolyline(std::vector<OdGePoint3d>(v, v + n));
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* v) override {
    if (n >= 3 && v) addFace({std::vector<OdGePoint3d>(v, v + n)});
  }
  // The face list is a run of counts, each followed by that many vertex indices; a negative count
  // marks a hole in the face before it. So 4,0,1,2,3,-3,4,5,6 is one face with a four-point
  // outline and a three-point hole. Loops gather in `face` until the next outline shows that the
  // face is complete.
  void drawShell(OdInt32 nv, const OdGePoint3d* v, OdInt32 nf, const OdInt32* f,
                 const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
    if (!v || !f || nv <= 0) return;
    Loops face;
    for (OdInt32 i = 0; i < nf && !overBudget;) {
      const OdInt32 count = f[i++];
      // Widened before the sign is turned, because the lowest 32-bit value has no positive
      // counterpart in 32 bits.
      const OdInt64 size = count < 0 ? -OdInt64(count) : OdInt64(count);
      if (size > nf - i) return;  // a face list running past its end
      std::vector<OdGePoint3d> loop;
      // Indices outside the vertex array are left out and the loop is made from the rest.
      for (OdInt64 k = 0; k < size; ++k, ++i)
        if (f[i] >= 0 && f[i] < nv) loop.push_back(v[f[i]]);
      // A new outline ends the face before it, so that one is handed on first; clear() puts the
      // moved-from list back into a known empty state.
      if (count >= 0) {
        if (!face.empty()) addFace(std::move(face));
        face.clear();
      }
      // An outline of fewer than three points is dropped, and its holes with it: `face` is then
      // still empty, and a hole is stored only behind an outline.
      if (loop.size() >= 3 && (count >= 0 || !face.empty())) face.push_back(std::move(loop));
    }
    // No further outline follows the last face to push it out of the loop above.
    if (!face.empty()) addFace(std::move(face));
  }
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* v, const OdGiEdgeData*,
                const OdGiFaceData*, const OdGiVertexData*) override {
    // The product is taken in 64 bits; once it passes this test, the 32-bit index arithmetic below
    // cannot overflow.
    if (!v || rows < 2 || columns < 2 || OdInt64(rows) * columns > OdInt64(kMaxCapturedPoints))
      return;
    for (OdInt32 r = 0; r + 1 < rows; ++r)
      for (OdInt32 c = 0; c + 1 < columns; ++c) {
        // Vertices run row by row. With 4 columns, row 1 and column 2 give a = 6, and the cell's
        // corners in order round it are 6, 7, 11, 10.
        const OdInt32 a = r * columns + c;
        addFace({{v[a], v[a + 1], v[a + columns + 1], v[a + columns]}});
      }
  }
  void drawCircle(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal) override {
    if (radius > 0.0 && !normal.isZeroLength()) sample(OdGeCircArc3d(centre, normal, radius));
  }
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) override {
    try {
      // The arc through three points ends at the third, so a second one is built from its centre,
      // normal and radius to sample the full circle. If the points define no circle and the
      // constructor throws, nothing is drawn.
      OdGeCircArc3d arc(a, b, c);
      sample(OdGeCircArc3d(arc.center(), arc.normal(), arc.radius()));
    } catch (...) {
    }
  }
  // Angles count from `start`, so the arc runs from 0 to `sweep`.
  void drawCircularArc(const OdGePoint3d& centre, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& start, double sweep, OdGiArcType) override {
    if (radius > 0.0 && !normal.isZeroLength() && !start.isZeroLength())
      sample(OdGeCircArc3d(centre, normal, start, radius, 0.0, sweep));
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType) override {
    try {
      sample(OdGeCircArc3d(a, b, c));
    } catch (...) {
    }
  }
  // The arc type is not looked at here or in the other arc calls: the curve alone is captured,
  // without chord or sector lines.
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*, OdGiArcType) override {
    sample(arc);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override { sample(curve); }

 private:
  // Curves reach the cut as polylines only, since the region splits straight segments.
  void sample(const OdGeCurve3d& curve) {
    OdGePoint3dArray points;
    curve.getSamplePoints(kCurveSamples, points);
    if (points.size() >= 2) addPolyline(std::vector<OdGePoint3d>(points.begin(), points.end()));
  }
  // Charges n points and tells whether they may be stored. A total of exactly 1048576 still
  // passes, one more does not.
  bool spend(size_t n) {
    points += n;
    overBudget = overBudget || points > kMaxCapturedPoints;
    return !overBudget;
  }
  // Uses the matrix in force at the moment of the call, so it has to run while the entity is
  // drawing; the stored points carry no matrix of their own.
  void toWorld(std::vector<OdGePoint3d>& points) const {
    const OdGeMatrix3d xform = modelToWorldMatrix();
    if (xform.isEqualTo(OdGeMatrix3d::kIdentity)) return;
    for (OdGePoint3d& p : points) p.transformBy(xform);
  }
  // Takes the points by value, as they are transformed in place and then moved into the list.
  void addPolyline(std::vector<OdGePoint3d> points) {
    if (!spend(points.size())) return;
    toWorld(points);
    polylines.push_back(std::move(points));
  }
  // Loops are charged one by one, and a face that runs out on a later loop is not stored at all,
  // so no face loses just its holes.
  void addFace(Loops face) {
    for (auto& loop : face) {
      if (!spend(loop.size())) return;
      toWorld(loop);
    }
    faces.push_back(std::move(face));
  }
};

// Runs one drawing of the entity into the capture. False means an exception or a spent budget, and
// the capture is then incomplete and must not be cut.
bool draw(const OdDbEntity& entity, OdGiRegenType kind, Capture& capture) {
  OdDbSinkWorldDraw worldDraw(capture, kind, nullptr);
  // worldDraw lives only for this call; afterwards the capture serves for its lists alone.
  capture.setWorldDraw(&worldDraw);
  try {
    entity.drawInWorld(&worldDraw);
  } catch (...) {
    return false;
  }
  return !capture.overBudget;
}

bool hasSolidModel(const OdDbEntity& entity) {
  return entity.isKindOf(OdDb3dSolid::desc()) || entity.isKindOf(OdDbRegion::desc()) ||
         entity.isKindOf(OdDbBody::desc()) || entity.isKindOf(OdDbSurface::desc());
}

// The cut segments of one wall joined end to end into chains; a chain whose ends meet is a loop.
// Ends are found through a grid of cells as wide as the tolerance, each end searched in the
// cells around it, so that joining costs about as much as the segments.
void chainSegments(const std::vector<OdGePoint3d>& segments, double tolerance,
                   std::vector<std::vector<OdGePoint3d>>& loops,
                   std::vector<std::vector<OdGePoint3d>>& chains) {
  // Segments lie as consecutive pairs of points, so end e belongs to segment e / 2 and its partner
  // is e ^ 1: ends 6 and 7 are the two ends of segment 3.
  const size_t n = segments.size() / 2;
  using Cell = std::array<long long, 3>;
  // Ends closer than the tolerance land in the same cell or in neighbouring ones. With a tolerance
  // of 0.001, x = 2.0004 falls in cell 2000 and x = 2.0006 in cell 2001, which is why take() looks
  // one cell to each side.
  auto cellOf = [tolerance](const OdGePoint3d& p) {
    return Cell{std::llround(p.x / tolerance), std::llround(p.y / tolerance),
                std::llround(p.z / tolerance)};
  };
  std::map<Cell, std::vector<size_t>> ends;  // end index: 2 * segment + which end
  for (size_t e = 0; e < 2 * n; ++e) ends[cellOf(segments[e])].push_back(e);
  std::vector<bool> used(n, false);
  // An unused segment with an end at `tip`: the index of its other end, or none.
  auto take = [&](const OdGePoint3d& tip, OdGePoint3d& next) {
    const Cell c = cellOf(tip);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          auto found = ends.find(Cell{c[0] + dx, c[1] + dy, c[2] + dz});
          if (found == ends.end()) continue;
          for (size_t e : found->second) {
            // The distance still has to be tested, because neighbouring cells also hold points
            // further away than the tolerance. The first match wins, not the nearest, so where
            // several segments meet the search order decides.
            if (used[e / 2] || segments[e].distanceTo(tip) > tolerance) continue;
            // Marked before it is returned, so a segment joins one chain once and the loops that
            // call take() come to an end.
            used[e / 2] = true;
            next = segments[e ^ 1];
            return true;
          }
        }
    return false;
  };
  for (size_t start = 0; start < n; ++start) {
    if (used[start]) continue;
    used[start] = true;
    // The start segment may lie in the middle of its chain, so the chain grows at the back until
    // nothing fits and then at the front.
    std::deque<OdGePoint3d> chain{segments[2 * start], segments[2 * start + 1]};
    OdGePoint3d next;
    while (take(chain.back(), next)) chain.push_back(next);
    while (take(chain.front(), next)) chain.push_front(next);
    std::vector<OdGePoint3d> points(chain.begin(), chain.end());
    // The smallest loop is a triangle: three segments give four points, the last repeating the
    // first. Two segments running out and back give three points and remain a chain.
    if (points.size() >= 4 && points.front().distanceTo(points.back()) <= tolerance) {
      // Loops are stored without the repeated point; whoever draws one as a polyline has to close
      // it again.
      points.pop_back();
      loops.push_back(std::move(points));
    } else {
      chains.push_back(std::move(points));
    }
  }
}

// Loops of one plane as faces: a loop inside an odd number of others is a hole of the nearest.
std::vector<Loops> facesOfLoops(std::vector<std::vector<OdGePoint3d>> loops,
                                const OdGeVector3d& normal) {
  // u and v span the plane, so dot products with them turn the loops into flat coordinates for the
  // inside test.
  OdGeVector3d u = normal.perpVector().normal();
  OdGeVector3d v = normal.normal().crossProduct(u);
  // Even-odd test: counts the edges that a ray from p in the direction of u crosses.
  auto inside = [&](const OdGePoint3d& p, const std::vector<OdGePoint3d>& loop) {
    bool in = false;
    const double px = p.asVector().dotProduct(u), py = p.asVector().dotProduct(v);
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      const double ax = loop[i].asVector().dotProduct(u), ay = loop[i].asVector().dotProduct(v);
      const double bx = loop[j].asVector().dotProduct(u), by = loop[j].asVector().dotProduct(v);
      // Comparing with > on both ends counts a vertex at the ray's height for one side only. It
      // also means ay and by differ whenever the division is reached.
      if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) in = !in;
    }
    return in;
  };
  // depth is the number of loops around a loop, parent the loop that a hole belongs to. The first
  // point stands for its whole loop, which holds as long as the loops do not cross.
  std::vector<int> depth(loops.size(), 0), parent(loops.size(), -1);
  for (size_t i = 0; i < loops.size(); ++i)
    for (size_t j = 0; j < loops.size(); ++j)
      if (i != j && inside(loops[i].front(), loops[j])) ++depth[i];
  for (size_t i = 0; i < loops.size(); ++i) {
    // Of three loops nested in each other the depths are 0, 1 and 2: the middle one is a hole of
    // the outer, and the innermost begins a face of its own.
    if (depth[i] % 2 == 0) continue;
    for (size_t j = 0; j < loops.size(); ++j)
      if (i != j && depth[j] == depth[i] - 1 && inside(loops[i].front(), loops[j]))
        parent[i] = int(j);
  }
  std::vector<Loops> faces;
  // Outlines go in first and holes in a second pass, since a hole can come before its outline in
  // the list.
  std::vector<int> faceOf(loops.size(), -1);
  for (size_t i = 0; i < loops.size(); ++i)
    if (depth[i] % 2 == 0) {
      faceOf[i] = int(faces.size());
      // The outline has to be the first loop of its face: the region takes front() as the outline
      // when it splits and places faces.
      faces.push_back({loops[i]});
    }
  for (size_t i = 0; i < loops.size(); ++i)
    if (parent[i] >= 0 && faceOf[size_t(parent[i])] >= 0)
      faces[size_t(faceOf[size_t(parent[i])])].push_back(loops[i]);
  return faces;
}

// A by-layer colour comes out as a default-constructed entity colour.
OdCmEntityColor colorOf(const OdCmColor& color) {
  OdCmEntityColor out;
  if (color.isByLayer()) return out;
  out = color.entityColor();
  return out;
}

// The traits of a piece: the entity's, with the kind's own where its settings give them.
void styleFrom(OdDbSectionPiece& piece, const OdDbEntity& entity,
               const OdDbSectionSettings* settings, OdInt32 kind) {
  piece.layer = entity.layerId().stub();
  piece.linetype = entity.linetypeId().stub();
  piece.hasColor = true;
  piece.color = entity.entityColor();
  piece.lineweight = entity.lineWeight();
  piece.hasTransparency = true;
  piece.transparency = entity.transparency();
  // Background pieces keep the entity's look, and so does a piece styled without settings.
  if (kind == kOdDbBackgroundGeometry || !settings) return;
  const OdCmColor color = settings->color(kOdDbLiveSection, kind);
  // A by-layer setting leaves the entity's colour in place, while the lineweight below is taken
  // from the settings without such a test.
  if (!color.isByLayer()) piece.color = colorOf(color);
  piece.lineweight = settings->lineweight(kOdDbLiveSection, kind);
  // Layers and linetypes are set by name, and names can only be looked up in the entity's
  // database. Without a database, or for an empty or unknown name, the entity's own remain.
  OdDbDatabase* db = entity.hostDatabase();
  if (db) {
    const OdString layerName = settings->layer(kOdDbLiveSection, kind);
    if (!layerName.isEmpty()) {
      OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->idOfLayerTable().openObject().get());
      if (!layers.isNull()) {
        const OdDbObjectId id = layers->getAt(layerName);
        if (!id.isNull()) piece.layer = id.stub();
      }
    }
    const OdString linetypeName = settings->linetype(kOdDbLiveSection, kind);
    if (!linetypeName.isEmpty()) {
      OdDbSymbolTablePtr linetypes =
          OdDbSymbolTable::cast(db->idOfLinetypeTable().openObject().get());
      if (!linetypes.isNull()) {
        const OdDbObjectId id = linetypes->getAt(linetypeName);
        if (!id.isNull()) piece.linetype = id.stub();
      }
    }
  }
  const OdInt32 percent = settings->edgeTransparency(kOdDbLiveSection, kind);
  // Values outside 1 to 90 leave the entity's transparency. Percent counts see-through and the
  // word holds opacity: 50 gives 255 * 50 / 100 = 127.5, rounded to 128, and 90 gives 25.5,
  // rounded to 26.
  if (percent > 0 && percent <= 90) {
    piece.transparency = kByAlpha | OdUInt32(std::lround(255.0 * (100 - percent) / 100.0));
  }
}

using PiecePtr = OdSmartPtr<OdDbSectionPiece>;
PiecePtr newPiece() { return OdRxObjectImpl<OdDbSectionPiece>::createObject(); }
OdGiDrawablePtr keep(const PiecePtr& piece) { return OdGiDrawablePtr(piece.get()); }
}  // namespace

OdResult odDbCutEntityBySection(const OdDbSection& section, const OdDbEntity& entity,
                                OdGiSectionCutRecord& record) {
  if (section.vertexCount() <= 1) return eInvalidInput;
  if (!hasSolidModel(entity)) return eInvalidInput;
  std::vector<OdGePoint3d> vertices;
  section.getVertices(vertices);
  const OdInt32 state = section.stateValue();
  // Any state other than 1 or 2 is cut as a volume, the one kind whose region is limited by the
  // heights.
  const auto kind = state == 1   ? OdDbSectionCutRegion::kPlane
                    : state == 2 ? OdDbSectionCutRegion::kBoundary
                                 : OdDbSectionCutRegion::kVolume;
  // The heights count in lengths of the vertical direction: a section carried into a block
  // by a scaling transform keeps its heights and scales its direction.
  const OdGeVector3d vertical = section.verticalDirection();
  // The region normalises the vertical, so the scale has to go into the heights here. With a
  // direction of length 2, a top height of 3 becomes 6 and a bottom height of 1.5, measured
  // downwards, becomes -3.
  const double heightUnit = vertical.length();
  OdDbSectionCutRegion region;
  if (!region.set(kind, vertices, vertical, section.viewingDirectionFollowsNormal(),
                  -section.bottomHeight() * heightUnit, section.topHeight() * heightUnit))
    return eInvalidInput;

  // Two captures, each with its own budget, because edges and faces come from different kinds of
  // drawing.
  Capture wires, faces;
  if (!draw(entity, kOdGiStandardDisplay, wires) || !draw(entity, kOdGiHideOrShadeCommand, faces)) {
    record.cutFailed = true;
    return eInvalidInput;
  }

  auto kept = newPiece();
  auto removed = newPiece();
  for (const auto& polyline : wires.polylines)
    region.splitPolyline(polyline, kept->wires.polylines, removed->wires.polylines);
  for (const auto& polyline : faces.polylines)
    region.splitPolyline(polyline, kept->shaded.polylines, removed->shaded.polylines);
  // The faceted faces lose the edge flags of their facets, so their edges stay hidden: the
  // model's edges come from the standard display's drawing.
  for (auto* piece : {&kept, &removed})
    (*piece)->shaded.polylines.insert((*piece)->shaded.polylines.end(),
                                      (*piece)->wires.polylines.begin(),
                                      (*piece)->wires.polylines.end());
  // One list for each wall, in the order of region.walls(); cutSegments sizes its result the same
  // way, so w fits both.
  std::vector<std::vector<OdGePoint3d>> segments(region.walls().size());
  for (const Loops& face : faces.faces) {
    region.splitFace(face, kept->shaded.faces, removed->shaded.faces);
    std::vector<std::vector<OdGePoint3d>> ofFace;
    region.cutSegments(face, ofFace);
    for (size_t w = 0; w < ofFace.size(); ++w)
      segments[w].insert(segments[w].end(), ofFace[w].begin(), ofFace[w].end());
  }
  // A region over budget stops splitting early, so the pieces made so far can lack geometry and
  // are not used.
  if (region.overBudget()) {
    record.cutFailed = true;
    return eInvalidInput;
  }
  // With nothing cut away the section misses the entity; this returns before the record is
  // touched.
  if (removed->wires.empty() && removed->shaded.empty()) return eNotApplicable;

  // The smart pointer has to outlive `s`, which is read down to the end of the function.
  const OdDbSectionSettingsPtr settings = section.settingsObject();
  const OdDbSectionSettings* s = settings.get();
  styleFrom(*kept, entity, s, kOdDbBackgroundGeometry);
  styleFrom(*removed, entity, s, kOdDbForegroundGeometry);
  // Without settings the outline and fill are shown and the part cut away is not.
  const bool foregroundShown = s ? s->visibility(kOdDbLiveSection, kOdDbForegroundGeometry) : false;
  const bool fillShown = s ? s->visibility(kOdDbLiveSection, kOdDbIntersectionFill) : true;
  const bool outlineShown = s ? s->visibility(kOdDbLiveSection, kOdDbIntersectionBoundary) : true;

  auto boundary = newPiece();
  auto fill = newPiece();
  fill->filled = true;
  styleFrom(*boundary, entity, s, kOdDbIntersectionBoundary);
  styleFrom(*fill, entity, s, kOdDbIntersectionFill);
  // Neighbouring faces compute the end they share separately, so joining is looser than the
  // region's own tolerance. For coordinates up to 5000 that one is 0.000005 and joining allows
  // 0.005.
  const double joinTolerance = region.tolerance() * 1000.0;
  for (size_t w = 0; w < segments.size(); ++w) {
    // The solid's section by the wall's plane, then the part of it on the wall itself: a
    // jogged line or a boundary closes each wall's cut along its neighbours.
    std::vector<std::vector<OdGePoint3d>> loops, chains;
    chainSegments(segments[w], joinTolerance, loops, chains);
    for (const Loops& whole : facesOfLoops(std::move(loops), region.walls()[w].normal)) {
      for (Loops& part : region.partsOnWall(whole, w)) {
        for (const auto& loop : part) {
          // A hidden outline skips the lines only; the fill below is still made.
          if (!outlineShown) break;
          std::vector<OdGePoint3d> closed = loop;
          closed.push_back(loop.front());
          boundary->wires.polylines.push_back(closed);
          boundary->shaded.polylines.push_back(std::move(closed));
        }
        // Copied for the wires before it is moved into the shaded view; the other order would copy
        // an emptied part.
        fill->wires.faces.push_back(part);
        fill->shaded.faces.push_back(std::move(part));
      }
    }
    // What does not close (faces the model could not facet) is drawn as its lines alone, also
    // when the settings hide the outline: they stand for the fill that cannot be made.
    for (const auto& chain : chains)
      for (auto& run : region.runsOnWall(chain, w)) {
        boundary->wires.polylines.push_back(run);
        boundary->shaded.polylines.push_back(std::move(run));
      }
  }

  // Trimming to the walls spends the region's budget too, so the check after splitting does not
  // cover it.
  if (region.overBudget()) {
    record.cutFailed = true;
    return eInvalidInput;
  }

  if (s) {
    record.foregroundValueA = s->faceTransparency(kOdDbLiveSection, kOdDbForegroundGeometry);
    record.foregroundValueB = s->edgeTransparency(kOdDbLiveSection, kOdDbForegroundGeometry);
  }
  if (!kept->wires.empty() || !kept->shaded.empty()) record.background.push_back(keep(kept));
  if (foregroundShown && (!removed->wires.empty() || !removed->shaded.empty()))
    record.foreground.push_back(keep(removed));
  // Outline and fill get the same geometry in both views, so testing the wires is enough; the kept
  // and removed pieces can differ between views and are tested for both.
  if (!boundary->wires.empty()) record.boundary.push_back(keep(boundary));
  if (fillShown && !fill->wires.empty()) record.fill.push_back(keep(fill));
  // Success can come with an empty foreground list, when the settings hide the part cut away.
  return eOk;
}

void odDbSectionPiecesTakeTraitsOf(const std::vector<OdGiDrawablePtr>& pieces,
                                   const OdDbEntity& entity) {
  // Drawables of other types in the list are passed over. Null settings make styleFrom stop after
  // the entity's own traits.
  for (const OdGiDrawablePtr& drawable : pieces)
    if (auto* piece = dynamic_cast<OdDbSectionPiece*>(drawable.get()))
      styleFrom(*piece, entity, nullptr, kOdDbBackgroundGeometry);
}

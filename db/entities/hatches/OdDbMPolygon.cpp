// The MPolygon's embedded hatch, its loops and its drawing.
#include "db/entities/hatches/OdDbMPolygon.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMPolygon, OdDbEntity, OdDbMPolygonImpl, u"AcDbMPolygon")

namespace {

// Chords per full turn of an arc segment of an outline, and at most per segment.
constexpr int kArcChordsPerTurn = 96;
constexpr int kMaxChords = 4096;

// POLYDISPLAY of the drawing's variable dictionary; 0 when missing.
int polyDisplay(OdDbDatabase* db) {
  // Text that does not start with a number also gives 0, which draws both fill and outlines.
  return std::atoi(odDbVariableDictionaryText(db, u"POLYDISPLAY").toUtf8().c_str());
}

// The points of a closed chain of straight and arc segments, the first repeated last.
std::vector<OdGePoint2d> chainPoints(const OdDbHatchLoop& loop) {
  std::vector<OdGePoint2d> out;
  const size_t n = loop.vertices.size();
  for (size_t i = 0; i < n; ++i) {
    // The index wraps, so the last segment runs back to the first vertex.
    const OdGePoint2d a = loop.vertices[i], b = loop.vertices[(i + 1) % n];
    out.push_back(a);
    const double bulge = loop.hasBulges && i < loop.bulges.size() ? loop.bulges[i] : 0.0;
    // Written as a negated comparison so that NaN is skipped too. A skipped segment is straight
    // and adds only its start point.
    if (!(std::fabs(bulge) > OdGeDefaultTol) || !std::isfinite(bulge)) continue;
    // A bulge is the tangent of a quarter of the included angle: 1 gives π, a half circle, and a
    // negative bulge gives a clockwise arc.
    const double included = 4 * std::atan(bulge);
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // Coinciding vertices have no chord, and the centre below is found by dividing by its length.
    if (!(chord > 0.0)) continue;
    // For a = (0, 0), b = (2, 0) and bulge 1 the chord is 2, the radius 1 and the centre (1, 0).
    // The arc starts at angle π and passes through (1, -1) halfway.
    const double radius = chord / (2 * std::sin(std::fabs(included) / 2));
    // Signed distance from the chord's middle to the centre, positive to the left of a to b.
    // Beyond a half circle the cosine turns negative and the centre changes sides.
    const double toCentre = radius * std::cos(included / 2) * (bulge > 0 ? 1 : -1);
    const OdGePoint2d middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    const OdGePoint2d centre(middle.x - (b.y - a.y) / chord * toCentre,
                             middle.y + (b.x - a.x) / chord * toCentre);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    const int chords = std::clamp(int(std::ceil(std::fabs(included) / (2 * M_PI) * kArcChordsPerTurn)),
                                  1, kMaxChords);
    // Only points inside the arc are added: a is already there, and b comes in as the next vertex
    // or as the closing point.
    for (int k = 1; k < chords; ++k) {
      const double t = start + included * k / chords;
      out.emplace_back(centre.x + std::fabs(radius) * std::cos(t),
                       centre.y + std::fabs(radius) * std::sin(t));
    }
  }
  // A loop with one vertex therefore gives two equal points, and an empty loop none.
  if (!out.empty()) out.push_back(out.front());
  return out;
}

}  // namespace

OdDbMPolygonImpl::OdDbMPolygonImpl() : m_fillHatch(OdDbHatch::createObject()) {
  // fill() dereferences m_fillHatch, so the hatch has to exist before the constructor's body runs.
  fill().m_hatchStyle = 0;
}

OdDbHatchPtr OdDbMPolygon::embeddedHatch() {
  // Write access is needed because the caller gets the owned hatch itself, and changes made
  // through it change this polygon's fill and loops.
  assertWriteEnabled();
  return mpolygonImpl()->m_fillHatch;
}

int OdDbMPolygon::loopCount() const {
  assertReadEnabled();
  return int(mpolygonImpl()->fill().m_loops.size());
}

OdGeVector2d OdDbMPolygon::patternOriginOffset() const {
  assertReadEnabled();
  return mpolygonImpl()->m_originOffset;
}

OdResult OdDbMPolygon::loopGeometryAt(int index, std::vector<OdGePoint2d>& vertices,
                                      std::vector<double>& bulges) const {
  assertReadEnabled();
  const auto& loops = mpolygonImpl()->fill().m_loops;
  if (index < 0 || size_t(index) >= loops.size()) return eInvalidInput;
  const OdDbHatchLoop& loop = loops[size_t(index)];
  vertices = loop.vertices;
  // When the loop has only straight segments, `bulges` is not touched and keeps whatever the
  // caller passed in, unlike `vertices`, which is replaced.
  if (std::any_of(loop.bulges.begin(), loop.bulges.end(),
                  [](double b) { return std::fabs(b) > OdGeDefaultTol; }))
    bulges = loop.bulges;
  return eOk;
}

OdResult OdDbMPolygon::appendLoop(const std::vector<OdGePoint2d>& vertices,
                                  const std::vector<double>& bulges) {
  assertWriteEnabled();
  if (vertices.empty()) return eInvalidIndex;
  OdDbMPolygonImpl* impl = mpolygonImpl();
  OdDbHatchLoop loop;
  loop.flags = OdDbHatchLoop::kPolyline;
  loop.closed = true;
  loop.vertices = vertices;
  loop.bulges = bulges;
  // Makes the bulges as many as the vertices or none at all: missing ones become 0 and surplus
  // ones are dropped.
  loop.bulges.resize(bulges.empty() ? 0 : vertices.size(), 0.0);
  // The size test keeps a loop of one vertex, whose first and last are the same point. The bulge
  // goes with its vertex to keep the two arrays parallel.
  if (loop.vertices.size() > 1 && loop.vertices.back().isEqualTo(loop.vertices.front())) {
    loop.vertices.pop_back();
    if (!loop.bulges.empty()) loop.bulges.pop_back();
  }
  // Set after the closing vertex is dropped, so a bulge that belonged to that vertex does not
  // count.
  loop.hasBulges = std::any_of(loop.bulges.begin(), loop.bulges.end(),
                               [](double b) { return std::fabs(b) > OdGeDefaultTol; });
  impl->fill().m_loops.push_back(std::move(loop));
  // The stored count and the markers follow the loop list, so both are updated only after the
  // push.
  impl->fill().m_loopCount = int(impl->fill().m_loops.size());
  impl->syncMarkers();
  return eOk;
}

bool OdDbMPolygon::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  OdDbMPolygonImpl* impl = mpolygonImpl();
  OdDbHatchImpl& fill = impl->fill();
  const int display = polyDisplay(hostDatabase());
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  if (display != 2) {
    // The fill draws as a hatch, whose pattern takes the Continuous linetype while HPLINETYPE
    // is 0: the outlines after it keep the polygon's own.
    OdDbStub* const lineType = traits.currentLineType();
    traits.assignTrueColor(impl->m_fillHatch->entityColor());
    // The hatch keeps its loops relative to the origin offset: shifted for the drawing only.
    const std::vector<OdDbHatchLoop> stored = fill.m_loops;
    // The loops are shifted inside the owned hatch itself, although this method is const. They
    // must be put back on every way out, or the offset would be added again at the next drawing.
    for (OdDbHatchLoop& loop : fill.m_loops)
      for (OdGePoint2d& p : loop.vertices) p += impl->m_originOffset;
    try {
      impl->m_fillHatch->drawInWorldImpl(worldDraw);
    } catch (...) {
      // Restored before the exception goes on, for the same reason as after a normal drawing.
      fill.m_loops = stored;
      throw;
    }
    fill.m_loops = stored;
    traits.assignLineType(lineType);
  }
  if (display != 1) {
    // The outlines take the polygon's own colour, while the fill above took the hatch's.
    traits.assignTrueColor(entityColor());
    traits.assignFillType(kOdGiFillNever);
    const bool flat = fill.m_normal.isEqualTo(OdGeVector3d::kZAxis);
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(fill.m_normal);
    for (const OdDbHatchLoop& loop : fill.m_loops) {
      std::vector<OdGePoint3d> points;
      for (const OdGePoint2d& p : chainPoints(loop)) {
        // The offset is added in plane coordinates, before the turn to world, because it is a
        // vector in the plane.
        const OdGePoint3d q(p.x + impl->m_originOffset.x, p.y + impl->m_originOffset.y,
                            fill.m_elevation);
        points.push_back(flat ? q : toWorld * q);
      }
      if (points.size() >= 2)
        worldDraw->worldGeometry().drawPolyline(OdInt32(points.size()), points.data());
    }
  }
  return true;
}

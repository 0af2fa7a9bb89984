// Primitive solids from SAT templates: each builder fills a version 700 text with its numbers
// and reads it as the model. The template fixes the topology, the record order (breadth first
// from the body, each record where a listed record's pointer first mentions it) and so the
// numbers of faces, edges and vertices.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {
namespace {

// Placeholders are written with 17 significant digits, as "%.17g" does.
std::string tplNumber(double value) {
  // The longest result, such as -1.7976931348623157e+308, takes 24 characters, so 40 hold any
  // double with its terminator.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string tplTriple(double x, double y, double z) {
  return tplNumber(x) + " " + tplNumber(y) + " " + tplNumber(z);
}

struct TplVertex {
  double x, y, z;
};

// Positions index the vertex list given to primitiveTemplate. An edge that closes on itself has
// start equal to end.
struct TplEdge {
  int start, end;  // vertex positions
  double startParam, endParam;
  std::string curveType;  // empty: an edge without curve
  std::string curveFields;
};

// A reversed face points against its surface's normal. Loops may be empty, as for a whole sphere,
// but each loop present needs at least one edge use.
struct TplFace {
  bool reversed;
  std::string surfaceType;
  std::string surfaceFields;
  std::vector<std::vector<std::pair<int, bool>>> loops;  // (edge position, coedge reversed)
};

// Records of a template: a type, and fields that are text or references to other records.
class TplRecords {
 public:
  // The returned index is only a handle for text() and ref(). The number written in the text is
  // assigned later by emit(), so the order of add() calls does not affect it.
  int add(std::string type) {
    m_records.push_back({std::move(type), {}});
    return int(m_records.size()) - 1;
  }
  void text(int record, std::string value) {
    m_records[std::size_t(record)].fields.push_back({std::move(value), -2});
  }
  // A target of -1 is written as the null pointer $-1. Any other target must be an index that
  // add() returned.
  void ref(int record, int target) {
    m_records[std::size_t(record)].fields.push_back({std::string(), target});
  }

  // Numbers the records breadth first from record 0 and writes them.
  std::string emit(bool recordNumbers, bool endMarker) const {
    // Here -1 means not reached yet. A record that no chain of references from record 0 reaches is
    // neither counted nor written.
    std::vector<int> number(m_records.size(), -1);
    std::vector<int> order;
    std::deque<int> queue{0};
    number[0] = 0;
    order.push_back(0);
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      // Text (-2) and null references (-1) fail the first test. A target gets its number when it
      // is first mentioned, not when it leaves the queue, so a second mention cannot queue it
      // twice.
      for (const auto& field : m_records[std::size_t(at)].fields)
        if (field.second >= 0 && number[std::size_t(field.second)] < 0) {
          number[std::size_t(field.second)] = int(order.size());
          order.push_back(field.second);
          queue.push_back(field.second);
        }
    }
    std::string out = "700 " + std::to_string(order.size()) + " 1 0 \r\n";
    out +=
        "@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Wed Aug 24 08:53:14 2005 \r\n";
    out += "1 9.9999999999999995e-007 1e-010 \r\n";
    // Position k in the order is also the record's number, so the optional "-k" prefix agrees with
    // the "$k" pointers to it.
    for (std::size_t k = 0; k < order.size(); ++k) {
      const auto& record = m_records[std::size_t(order[k])];
      if (recordNumbers) out += "-" + std::to_string(k) + " ";
      out += record.type + " $-1 -1 ";
      if (record.type != "transform") out += "$-1 ";
      for (const auto& field : record.fields)
        out += (field.second == -2
                    ? field.first
                    : "$" + std::to_string(field.second >= 0 ? number[std::size_t(field.second)]
                                                             : -1)) +
               " ";
      out += "#\r\n";
    }
    if (endMarker) out += "End-of-ACIS-data \r\n";
    return out;
  }

 private:
  struct Record {
    std::string type;
    std::vector<std::pair<std::string, int>> fields;  // text (reference -2) or a reference
  };
  std::vector<Record> m_records;
};

// Turns position lists into linked records. All coedges are created before any is linked, because
// a coedge's partner may belong to a later face. The order of the ref() calls matters twice: it is
// the field order of each record, and it steers the breadth-first numbering in emit().
std::string primitiveTemplate(const std::vector<TplFace>& faces, const std::vector<TplEdge>& edges,
                              const std::vector<TplVertex>& vertices, bool recordNumbers,
                              bool endMarker) {
  TplRecords t;
  const int body = t.add("body");
  const int lump = t.add("lump");
  const int shell = t.add("shell");
  std::vector<int> faceIds, edgeIds, vertexIds, pointIds;
  for (std::size_t i = 0; i < faces.size(); ++i) faceIds.push_back(t.add("face"));
  for (std::size_t i = 0; i < edges.size(); ++i) edgeIds.push_back(t.add("edge"));
  for (const TplVertex& v : vertices) {
    vertexIds.push_back(t.add("vertex"));
    pointIds.push_back(t.add("point"));
    t.text(pointIds.back(), tplTriple(v.x, v.y, v.z));
  }
  // With two or more faces that have loops, these references and the first face's give body 0,
  // lump 1, shell 2, first face 3, second face 4, first loop 5 and first surface 6. Swapping two
  // calls would change both the fields and these numbers.
  t.ref(body, lump);
  t.ref(body, -1);
  t.ref(body, -1);
  t.ref(lump, -1);
  t.ref(lump, shell);
  t.ref(lump, body);
  t.ref(shell, -1);
  t.ref(shell, -1);
  t.ref(shell, faceIds.empty() ? -1 : faceIds[0]);
  t.ref(shell, -1);
  t.ref(shell, lump);

  // Coedges per edge, in the order the loops use the edge.
  std::vector<std::vector<int>> edgeCoedges(edges.size());
  // coedges and uses run in parallel: coedges[c] is the record made for uses[c].
  struct LoopBuild {
    int loop;
    std::vector<int> coedges;
    std::vector<std::pair<int, bool>> uses;
  };
  std::vector<std::vector<LoopBuild>> faceLoops(faces.size());
  for (std::size_t f = 0; f < faces.size(); ++f)
    for (const auto& uses : faces[f].loops) {
      LoopBuild build{t.add("loop"), {}, uses};
      for (const auto& use : uses) {
        const int coedge = t.add("coedge");
        build.coedges.push_back(coedge);
        edgeCoedges[std::size_t(use.first)].push_back(coedge);
      }
      faceLoops[f].push_back(std::move(build));
    }
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const int face = faceIds[f];
    const int surface = t.add(faces[f].surfaceType);
    t.text(surface, faces[f].surfaceFields);
    // Faces form a chain in list order, since the shell points only at the first; the last one
    // ends it with a null pointer. The loops of a face are chained the same way below.
    t.ref(face, f + 1 < faces.size() ? faceIds[f + 1] : -1);
    t.ref(face, faceLoops[f].empty() ? -1 : faceLoops[f][0].loop);
    t.ref(face, shell);
    t.ref(face, -1);
    t.ref(face, surface);
    t.text(face, faces[f].reversed ? "reversed single" : "forward single");
    for (std::size_t l = 0; l < faceLoops[f].size(); ++l) {
      const LoopBuild& build = faceLoops[f][l];
      t.ref(build.loop, l + 1 < faceLoops[f].size() ? faceLoops[f][l + 1].loop : -1);
      t.ref(build.loop, build.coedges.front());
      t.ref(build.loop, face);
      const std::size_t n = build.coedges.size();
      for (std::size_t c = 0; c < n; ++c) {
        const int coedge = build.coedges[c];
        const int edge = build.uses[c].first;
        // The partner is the next coedge on the same edge, going round. Two coedges therefore name
        // each other, while an edge used once leaves the partner null.
        const auto& ring = edgeCoedges[std::size_t(edge)];
        int partner = -1;
        for (std::size_t k = 0; k < ring.size(); ++k)
          if (ring[k] == coedge && ring.size() > 1) partner = ring[(k + 1) % ring.size()];
        // Next and previous wrap round the loop. Adding n before subtracting 1 keeps the unsigned
        // index from going below zero: for c = 0 and n = 4 the previous is (0 + 4 - 1) % 4 = 3. In
        // a loop of one coedge both are the coedge itself.
        t.ref(coedge, build.coedges[(c + 1) % n]);
        t.ref(coedge, build.coedges[(c + n - 1) % n]);
        t.ref(coedge, partner);
        t.ref(coedge, edgeIds[std::size_t(edge)]);
        t.text(coedge, build.uses[c].second ? "reversed" : "forward");
        t.ref(coedge, build.loop);
        t.ref(coedge, -1);
      }
    }
  }
  // Each vertex points back at the first edge in the list that touches it. In the box, vertex 0
  // gets edge 0, although edges 3 and 9 end there too.
  std::vector<int> vertexEdge(vertices.size(), -1);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const TplEdge& edge = edges[e];
    for (int v : {edge.start, edge.end})
      if (vertexEdge[std::size_t(v)] < 0) vertexEdge[std::size_t(v)] = edgeIds[e];
    // Stays -1 for an edge without curve type, which then has a null curve pointer but still
    // writes its two parameters.
    int curve = -1;
    if (!edge.curveType.empty()) {
      curve = t.add(edge.curveType);
      t.text(curve, edge.curveFields);
    }
    const int id = edgeIds[e];
    t.ref(id, vertexIds[std::size_t(edge.start)]);
    t.text(id, tplNumber(edge.startParam));
    t.ref(id, vertexIds[std::size_t(edge.end)]);
    t.text(id, tplNumber(edge.endParam));
    t.ref(id, edgeCoedges[e].empty() ? -1 : edgeCoedges[e].front());
    t.ref(id, curve);
    t.text(id, "forward @7 unknown");
  }
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    t.ref(vertexIds[v], vertexEdge[v]);
    t.ref(vertexIds[v], pointIds[v]);
  }
  return t.emit(recordNumbers, endMarker);
}

// Takes a point on the plane, the normal and the u direction. Callers pass unit vectors at right
// angles to each other.
std::string planeFields(double rx, double ry, double rz, double nx, double ny, double nz, double ux,
                        double uy, double uz) {
  return tplTriple(rx, ry, rz) + " " + tplTriple(nx, ny, nz) + " " + tplTriple(ux, uy, uz) +
         " forward_v I I I I";
}

// The direction must have unit length, because the edges' parameters are distances along it from
// the point (rx, ry, rz).
std::string straightFields(double rx, double ry, double rz, double dx, double dy, double dz) {
  return tplTriple(rx, ry, rz) + " " + tplTriple(dx, dy, dz) + " I I";
}

// The centre lies on the z axis and the major axis runs along x, so parameter 0 falls at (major,
// 0, cz), where the edge using the ellipse has its vertex. The ratio is minor to major radius.
std::string ellipseFields(double cz, double nz, double major, double ratio) {
  return tplTriple(0, 0, cz) + " " + tplTriple(0, 0, nz) + " " + tplTriple(major, 0, 0) + " " +
         tplNumber(ratio) + " I I";
}

}  // namespace

// The whole sphere is a single face without loops, edges or vertices, so the text holds five
// records: body, lump, shell, face and surface.
void File::buildSphere(double r) {
  const std::vector<TplFace> faces = {
      {false,
       "sphere-surface",
       tplTriple(0, 0, 0) + " " + tplNumber(r) + " 1 0 0 0 0 1 forward_v I I I I",
       {}}};
  readTemplate(primitiveTemplate(faces, {}, {}, false, false));
}

// The box is centred on the origin. Vertices 0 to 3 ring the top and 4 to 7 the bottom; edges
// follow the same split, with 8 to 11 as the uprights. The face loops refer to these positions, so
// reordering a list means rewriting its users.
void File::buildBox(double a, double b, double c) {
  const double A = a / 2, B = b / 2, C = c / 2;
  const std::vector<TplVertex> v = {{A, -B, C}, {A, B, C},   {-A, B, C},   {-A, -B, C},
                                    {A, B, -C}, {A, -B, -C}, {-A, -B, -C}, {-A, B, -C}};
  // Each line starts from the edge's midpoint, so parameters run from minus to plus half the
  // length. For a box of 2, 4, 6, edge 0 passes through (1, 0, 3) along +y from -2 to 2, which
  // gives vertices (1, -2, 3) and (1, 2, 3).
  const std::vector<TplEdge> e = {
      {0, 1, -B, B, "straight-curve", straightFields(A, 0, C, 0, 1, 0)},
      {1, 2, -A, A, "straight-curve", straightFields(0, B, C, -1, 0, 0)},
      {2, 3, -B, B, "straight-curve", straightFields(-A, 0, C, 0, -1, 0)},
      {3, 0, -A, A, "straight-curve", straightFields(0, -B, C, 1, 0, 0)},
      {4, 5, -B, B, "straight-curve", straightFields(A, 0, -C, 0, -1, 0)},
      {5, 6, -A, A, "straight-curve", straightFields(0, -B, -C, -1, 0, 0)},
      {6, 7, -B, B, "straight-curve", straightFields(-A, 0, -C, 0, 1, 0)},
      {7, 4, -A, A, "straight-curve", straightFields(0, B, -C, 1, 0, 0)},
      {3, 6, -C, C, "straight-curve", straightFields(-A, -B, 0, 0, 0, -1)},
      {0, 5, -C, C, "straight-curve", straightFields(A, -B, 0, 0, 0, -1)},
      {2, 7, -C, C, "straight-curve", straightFields(-A, B, 0, 0, 0, -1)},
      {1, 4, -C, C, "straight-curve", straightFields(A, B, 0, 0, 0, -1)},
  };
  // Every edge is used twice, once forward and once reversed, so neighbouring faces run along it
  // in opposite directions. The reversed faces have planes whose normals point into the box; the
  // flag turns them outward.
  const std::vector<TplFace> f = {
      {false,
       "plane-surface",
       planeFields(0, 0, C, 0, 0, 1, 1, 0, 0),
       {{{0, false}, {1, false}, {2, false}, {3, false}}}},
      {true,
       "plane-surface",
       planeFields(0, 0, -C, 0, 0, 1, 1, 0, 0),
       {{{4, false}, {5, false}, {6, false}, {7, false}}}},
      {true,
       "plane-surface",
       planeFields(0, -B, 0, 0, 1, 0, 0, 0, 1),
       {{{8, false}, {5, true}, {9, true}, {3, true}}}},
      {true,
       "plane-surface",
       planeFields(-A, 0, 0, 1, 0, 0, 0, 0, -1),
       {{{10, false}, {6, true}, {8, true}, {2, true}}}},
      {true,
       "plane-surface",
       planeFields(0, B, 0, 0, -1, 0, 0, 0, -1),
       {{{11, false}, {7, true}, {10, true}, {1, true}}}},
      {true,
       "plane-surface",
       planeFields(A, 0, 0, -1, 0, 0, 0, 0, 1),
       {{{9, false}, {4, true}, {11, true}, {0, true}}}},
  };
  readTemplate(primitiveTemplate(f, e, v, false, false));
}

// Half of a box, cut by a slope from the bottom edge at x = A up to the top edge at x = -A. Unlike
// the box, edges are measured from their start vertex, so their parameters begin at 0.
void File::buildWedge(double a, double b, double c) {
  const double A = a / 2, B = b / 2, C = c / 2;
  const double length = std::sqrt(C * C + A * A);
  // (nx, 0, nz) is the slope's outward normal and (-nz, 0, nx) the direction up it. For a = 6 and
  // c = 8, A = 3, C = 4 and length = 5, so the normal is (0.8, 0, 0.6) and the full slope L is 10.
  const double nx = C / length, nz = A / length;
  const double L = std::sqrt(A * A + C * C) + std::sqrt(A * A + C * C);
  const std::vector<TplVertex> v = {{A, B, -C},  {-A, B, C},  {-A, -B, C},
                                    {A, -B, -C}, {-A, B, -C}, {-A, -B, -C}};
  const std::vector<TplEdge> e = {
      {0, 1, 0, L, "straight-curve", straightFields(A, B, -C, -nz, 0, nx)},
      {2, 1, 0, 2 * B, "straight-curve", straightFields(-A, -B, C, 0, 1, 0)},
      {3, 2, 0, L, "straight-curve", straightFields(A, -B, -C, -nz, 0, nx)},
      {3, 0, 0, 2 * B, "straight-curve", straightFields(A, -B, -C, 0, 1, 0)},
      {1, 4, 0, 2 * C, "straight-curve", straightFields(-A, B, C, 0, 0, -1)},
      {5, 4, 0, 2 * B, "straight-curve", straightFields(-A, -B, -C, 0, 1, 0)},
      {2, 5, 0, 2 * C, "straight-curve", straightFields(-A, -B, C, 0, 0, -1)},
      {4, 0, 0, 2 * A, "straight-curve", straightFields(-A, B, -C, 1, 0, 0)},
      {5, 3, 0, 2 * A, "straight-curve", straightFields(-A, -B, -C, 1, 0, 0)},
  };
  // The slope, back and bottom are four-sided, the two ends triangles. Both ends use the normal
  // -y, so only the one at y = B has to be reversed.
  const std::vector<TplFace> f = {
      {false,
       "plane-surface",
       planeFields(A, -B, -C, nx, 0, nz, nz, 0, -nx),
       {{{0, false}, {1, true}, {2, true}, {3, false}}}},
      {false,
       "plane-surface",
       planeFields(-A, -B, C, -1, 0, 0, 0, 0, 1),
       {{{4, false}, {5, true}, {6, true}, {1, false}}}},
      {false,
       "plane-surface",
       planeFields(-A, -B, -C, 0, 0, -1, -1, 0, 0),
       {{{7, false}, {3, true}, {8, true}, {5, false}}}},
      {true,
       "plane-surface",
       planeFields(0, B, 0, 0, -1, 0, 0, 0, -1),
       {{{0, true}, {7, true}, {4, true}}}},
      {false,
       "plane-surface",
       planeFields(0, -B, 0, 0, -1, 0, 0, 0, -1),
       {{{8, false}, {2, false}, {6, false}}}},
  };
  readTemplate(primitiveTemplate(f, e, v, false, false));
}

void File::buildFrustum(double h, double r1, double r2, double r3) {
  // Nearly equal radii are made exactly equal, giving a ratio of exactly 1 and, for a straight
  // side, a sine of exactly 0. The second test has to follow the first because it compares r3 with
  // the averaged r1.
  if (std::fabs(r1 - r2) < 1e-6) r1 = r2 = (r1 + r2) / 2;
  if (std::fabs(r1 - r3) < 1e-6) r3 = r1;
  const double H = h / 2;
  // The cone is described by its section at z = 0, halfway up, where the x radius is the mean of
  // r1 and r3. The ratio k holds at every height, so the top's y radius is r3 * k.
  const double rm = (r1 + r3) / 2;
  const double k = r2 / r1;
  // The side's angle from the axis, negative when it narrows upwards. For h = 2, r1 = 3 and r3 = 1
  // it is atan2(-2, 2), or -45 degrees; with rm = 2, the radius at z = -1 comes back to 3.
  const double t = std::atan2(r3 - r1, h);
  const std::string cone = tplTriple(0, 0, 0) + " " + tplTriple(0, 0, 1) + " " +
                           tplTriple(rm, 0, 0) + " " + tplNumber(k) + " I I " +
                           tplNumber(std::sin(t)) + " " + tplNumber(std::cos(t)) + " " +
                           tplNumber(rm) + " forward I I I I";
  const double twoPi = 6.2831853071795862;
  std::vector<TplVertex> v = {{r1, 0, -H}};
  std::vector<TplEdge> e = {{0, 0, 0, twoPi, "ellipse-curve", ellipseFields(-H, -1, r1, k)}};
  std::vector<TplFace> f = {
      {false, "cone-surface", cone, {{{0, true}}}},
      {false, "plane-surface", planeFields(0, 0, -H, 0, 0, -1, -1, 0, 0), {{{0, false}}}}};
  // Either branch gives the cone face a second loop at the top. A real top adds a third face that
  // shares its edge with the cone; a point adds no face.
  if (std::fabs(r3) > 1e-6) {
    v.push_back({r3, 0, H});
    e.push_back({1, 1, 0, twoPi, "ellipse-curve", ellipseFields(H, 1, r3, k)});
    f[0].loops.push_back({{1, true}});
    f.push_back({false, "plane-surface", planeFields(0, 0, H, 0, 0, 1, 1, 0, 0), {{{1, false}}}});
  } else {
    // The apex: an edge without curve at one vertex, used by one coedge.
    v.push_back({0, 0, H});
    e.push_back({1, 1, 1, 0, std::string(), std::string()});
    f[0].loops.push_back({{1, false}});
  }
  readTemplate(primitiveTemplate(f, e, v, false, false));
}

void File::buildTorus(double R, double r) {
  // Past this test r is not negative, and a negative R is smaller in size than r. Radii rejected
  // here or below return before any text is read.
  if ((R < 0 && std::fabs(R) >= r) || r < 0) return;
  const double tol = 1e-10;
  // The cases are tried in order and exclude each other: with r = 2, R = 1 is an apple, R = -1 a
  // lemon, R = 2 a vortex and R = 3 a doughnut. R = 0 with r above the tolerance fits none.
  const bool apple = R > 0 && R < std::fabs(r);
  const bool lemon = !apple && R < 0 && std::fabs(r) + tol > std::fabs(R);
  const bool vortex = !apple && !lemon && std::fabs(std::fabs(R) - std::fabs(r)) <= tol;
  const bool doughnut = !apple && !lemon && !vortex && std::fabs(r) + tol < std::fabs(R);
  if (!apple && !lemon && !vortex && !doughnut) return;
  // A vortex may have radii that differ by up to the tolerance; writing R for both makes them
  // exactly equal.
  const double minor = vortex ? R : r;
  const std::string surface = tplTriple(0, 0, 0) + " " + tplTriple(0, 0, 1) + " " + tplNumber(R) +
                              " " + tplNumber(minor) + " 1 0 0 forward_v I I I I";
  std::vector<TplFace> f = {{false, "torus-surface", surface, {}}};
  std::vector<TplEdge> e;
  std::vector<TplVertex> v;
  if (!doughnut) {
    // An apple or lemon meets the z axis at plus and minus sqrt(r * r - R * R), about 1.732 for r
    // = 2 and R = 1. For a vortex that difference can be zero or slightly negative, so a small
    // fixed height keeps the two vertices apart.
    const double z = vortex ? 0.000001 : std::sqrt(r * r - R * R);
    v = {{0, 0, z}, {0, 0, -z}};
    e = {{0, 0, 1, 0, std::string(), std::string()}, {1, 1, 1, 0, std::string(), std::string()}};
    // Each axis point is a loop of one coedge on an edge without curve. A doughnut never meets the
    // axis and keeps its face without loops.
    f[0].loops = {{{0, true}}, {{1, true}}};
  }
  // Only the torus asks for record numbers, and only its forms with axis points for the end
  // marker.
  readTemplate(primitiveTemplate(f, e, v, true, !doughnut));
}

}  // namespace ACIS

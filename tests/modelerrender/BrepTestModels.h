// The models the renderer tests draw: SAT texts written here (a box) or shared with the solid
// model tests (a square region, a cone with its curveless apex edge), read into model files.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include "modeler/model/topology/AcisFile.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace rendertest {

inline std::unique_ptr<ACIS::File> readSat(const std::string& records) {
  return acistest::readModel(acistest::satHeader() + records);
}

inline std::string satNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

inline std::string satRef(int record) { return "$" + std::to_string(record); }

// A box a x b x c from the origin: six plane faces of one loop each, 24 coedges, 12 straight
// edges from the lower-numbered corner to the higher, 8 vertices. Corner i lies at
// (a·bit0, b·bit1, c·bit2).
inline std::string boxRecords(double a, double b, double c) {
  // Each face's corners, counter-clockwise seen from outside, with its outward normal.
  const std::array<std::array<int, 4>, 6> faces = {
      {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
  const std::array<std::array<double, 3>, 6> normals = {
      {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}};
  auto corner = [&](int i) {
    return std::array<double, 3>{a * (i & 1), b * ((i >> 1) & 1), c * ((i >> 2) & 1)};
  };
  const int firstFace = 3, firstLoop = 9, firstPlane = 15, firstCoedge = 21, firstEdge = 45,
            firstCurve = 57, firstVertex = 69, firstPoint = 77;
  // Edges by their corner pair, numbered as first met; the coedges on each.
  std::map<std::pair<int, int>, int> edgeOf;
  std::array<std::array<int, 2>, 12> coedgesOf{};
  std::array<std::pair<int, int>, 12> cornersOf{};
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      const int from = faces[f][k], to = faces[f][(k + 1) % 4];
      const auto key = std::minmax(from, to);
      auto [at, added] = edgeOf.emplace(key, int(edgeOf.size()));
      coedgesOf[at->second][added ? 0 : 1] = firstCoedge + 4 * f + k;
      cornersOf[at->second] = key;
    }
  std::string out =
      "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
      "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
      "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n";
  for (int f = 0; f < 6; ++f)
    out += "face $-1 -1 $-1 " + (f < 5 ? satRef(firstFace + f + 1) : "$-1") + " " +
           satRef(firstLoop + f) + " $2 $-1 " + satRef(firstPlane + f) + " forward single #\r\n";
  for (int f = 0; f < 6; ++f)
    out += "loop $-1 -1 $-1 $-1 " + satRef(firstCoedge + 4 * f) + " " + satRef(firstFace + f) +
           " #\r\n";
  for (int f = 0; f < 6; ++f) {
    const auto p = corner(faces[f][0]);
    const auto& n = normals[f];
    const std::array<double, 3> u = {n[1] != 0 ? 0.0 : (n[0] != 0 ? 0.0 : 1.0),
                                     n[0] != 0 ? 1.0 : 0.0, n[1] != 0 ? 1.0 : 0.0};
    out += "plane-surface $-1 -1 $-1 " + satNumber(p[0]) + " " + satNumber(p[1]) + " " +
           satNumber(p[2]) + " " + satNumber(n[0]) + " " + satNumber(n[1]) + " " + satNumber(n[2]) +
           " " + satNumber(u[0]) + " " + satNumber(u[1]) + " " + satNumber(u[2]) +
           " forward_v I I I I #\r\n";
  }
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      const int from = faces[f][k], to = faces[f][(k + 1) % 4];
      const int edge = edgeOf.at(std::minmax(from, to));
      const int self = firstCoedge + 4 * f + k;
      const int partner = coedgesOf[edge][0] == self ? coedgesOf[edge][1] : coedgesOf[edge][0];
      out += "coedge $-1 -1 $-1 " + satRef(firstCoedge + 4 * f + (k + 1) % 4) + " " +
             satRef(firstCoedge + 4 * f + (k + 3) % 4) + " " + satRef(partner) + " " +
             satRef(firstEdge + edge) + (from < to ? " forward " : " reversed ") +
             satRef(firstLoop + f) + " $-1 #\r\n";
    }
  for (int e = 0; e < 12; ++e) {
    const auto [from, to] = cornersOf[e];
    const double length = (to - from) == 1 ? a : (to - from) == 2 ? b : c;
    out += "edge $-1 -1 $-1 " + satRef(firstVertex + from) + " 0 " + satRef(firstVertex + to) +
           " " + satNumber(length) + " " + satRef(coedgesOf[e][0]) + " " + satRef(firstCurve + e) +
           " forward @7 unknown #\r\n";
  }
  for (int e = 0; e < 12; ++e) {
    const auto [from, to] = cornersOf[e];
    const auto p = corner(from);
    const int axis = (to - from) == 1 ? 0 : (to - from) == 2 ? 1 : 2;
    out += "straight-curve $-1 -1 $-1 " + satNumber(p[0]) + " " + satNumber(p[1]) + " " +
           satNumber(p[2]) +
           (axis == 0   ? " 1 0 0"
            : axis == 1 ? " 0 1 0"
                        : " 0 0 1") +
           " I I #\r\n";
  }
  for (int v = 0; v < 8; ++v) {
    int edge = 0;
    while (cornersOf[edge].first != v && cornersOf[edge].second != v) ++edge;
    out +=
        "vertex $-1 -1 $-1 " + satRef(firstEdge + edge) + " " + satRef(firstPoint + v) + " #\r\n";
  }
  for (int v = 0; v < 8; ++v) {
    const auto p = corner(v);
    out += "point $-1 -1 $-1 " + satNumber(p[0]) + " " + satNumber(p[1]) + " " + satNumber(p[2]) +
           " #\r\n";
  }
  return out + "End-of-ACIS-data \r\n";
}

// The records with the body placed by a transform record (12 matrix numbers, rotation rows
// first then the translation, and a scale) appended after the last record.
inline std::string placedBody(std::string records, int recordCount, const std::string& matrix) {
  records.replace(records.find("body $-1 -1 $-1 $1 $-1 $-1"), 26,
                  "body $-1 -1 $-1 $1 $-1 " + satRef(recordCount));
  records.insert(records.find("End-of-ACIS-data"),
                 "transform $-1 -1 " + matrix + " no_rotate no_reflect no_shear #\r\n");
  return records;
}

// The square region and, before its faces, a body wire of one straight edge from (0, 0, 5) to
// (1, 0, 5): the model's first edge, which bounds no face.
inline std::string regionWithWireEdge() {
  std::string records = acistest::kRegionRecords;
  records.replace(records.find("body $-1 -1 $-1 $1 $-1 $-1"), 26, "body $-1 -1 $-1 $1 $26 $-1");
  records.insert(records.find("End-of-ACIS-data"),
                 "wire $-1 -1 $-1 $-1 $27 $0 $-1 out #\r\n"
                 "coedge $-1 -1 $-1 $27 $27 $-1 $28 forward $26 $-1 #\r\n"
                 "edge $-1 -1 $-1 $29 0 $30 1 $27 $31 forward @7 unknown #\r\n"
                 "vertex $-1 -1 $-1 $28 $32 #\r\n"
                 "vertex $-1 -1 $-1 $28 $33 #\r\n"
                 "straight-curve $-1 -1 $-1 0 0 5 1 0 0 I I #\r\n"
                 "point $-1 -1 $-1 0 0 5 #\r\n"
                 "point $-1 -1 $-1 1 0 5 #\r\n");
  return records;
}

// A region bounded by an arc of the unit circle about the origin in the xy plane, running
// counter-clockwise from `from` to `to` (the circle's angles `fromAngle` to `toAngle`), and the
// straight edge back from `to` to `from`. With `reversedUse` the loop runs the arc backwards.
inline std::string arcRegionRecords(const OdGePoint3d& from, const OdGePoint3d& to,
                                    double fromAngle, double toAngle, bool reversedUse = false) {
  const OdGeVector3d back = (from - to).normal();
  auto xyz = [](double x, double y, double z) {
    return satNumber(x) + " " + satNumber(y) + " " + satNumber(z);
  };
  return std::string("body $-1 -1 $-1 $1 $-1 $-1 #\r\n") +
         "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
         "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #\r\n"
         "loop $-1 -1 $-1 $-1 $6 $3 #\r\n"
         "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\r\n"
         "coedge $-1 -1 $-1 $7 $7 $-1 $8 " +
         (reversedUse ? "reversed" : "forward") +
         " $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $6 $6 $-1 $9 forward $4 $-1 #\r\n"
         "edge $-1 -1 $-1 $10 " +
         satNumber(fromAngle) + " $11 " + satNumber(toAngle) +
         " $6 $12 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $11 0 $10 " +
         satNumber(from.distanceTo(to)) +
         " $7 $13 forward @7 unknown #\r\n"
         "vertex $-1 -1 $-1 $8 $14 #\r\n"
         "vertex $-1 -1 $-1 $8 $15 #\r\n"
         "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #\r\n"
         "straight-curve $-1 -1 $-1 " +
         xyz(to.x, to.y, to.z) + " " + xyz(back.x, back.y, back.z) +
         " I I #\r\n"
         "point $-1 -1 $-1 " +
         xyz(from.x, from.y, from.z) +
         " #\r\n"
         "point $-1 -1 $-1 " +
         xyz(to.x, to.y, to.z) +
         " #\r\n"
         "End-of-ACIS-data \r\n";
}

// The square region with its second edge on an intersection curve, a kind not readable yet.
inline std::string regionWithIntcurveEdge() {
  std::string records = acistest::kRegionRecords;
  const std::string second = "straight-curve $-1 -1 $-1 10 0 0 0 1 0 I I #";
  records.replace(records.find(second), second.size(),
                  "intcurve-curve $-1 -1 $-1 forward { unbuilt_int_cur full 0 } I I #");
  return records;
}

}  // namespace rendertest

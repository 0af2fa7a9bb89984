// A spline a file defines by fit points without end tangents: its stored knots and control
// points are dropped on reading and the curve is interpolated anew. The rebuilt curve must be the
// one the authoring program stored: with the end tangents it estimated from the points, not ends
// left free to bulge. Checked on a drawing written here and on every corpus spline that carries
// both data sets (DXF files; for the DWG files, which keep the fit data only, on the start of
// the control data the authoring program's property dump lists).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbSpline.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"

using namespace dxfread;

namespace spline_fit {

// What a file stores for a fit spline besides its fit points: the control data.
struct StoredControlData {
  int degree = 3;
  std::vector<double> knots;
  OdGePoint3dArray controlPoints;
  OdGePoint3dArray fitPoints;
};

double distanceToSegment(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeVector3d ab = b - a;
  const double length2 = ab.lengthSqrd();
  const double t = length2 > 0.0 ? std::clamp((p - a).dotProduct(ab) / length2, 0.0, 1.0) : 0.0;
  return p.distanceTo(a + ab * t);
}

std::vector<OdGePoint3d> samplesOf(const OdGeNurbCurve3d& curve, int count) {
  std::vector<OdGePoint3d> points;
  const double t0 = curve.startParam(), t1 = curve.endParam();
  for (int i = 0; i <= count; ++i) points.push_back(curve.evalPoint(t0 + (t1 - t0) * i / count));
  return points;
}

// The larger of the two one-sided distances between the curves: from every sample of one to the
// dense polyline of the other.
double curveDistance(const OdGeNurbCurve3d& a, const OdGeNurbCurve3d& b) {
  const std::vector<OdGePoint3d> pa = samplesOf(a, 400), pb = samplesOf(b, 2000);
  const std::vector<OdGePoint3d> qa = samplesOf(a, 2000), qb = samplesOf(b, 400);
  auto oneSided = [](const std::vector<OdGePoint3d>& from, const std::vector<OdGePoint3d>& line) {
    double worst = 0.0;
    for (const OdGePoint3d& p : from) {
      double nearest = 1e300;
      for (std::size_t i = 1; i < line.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, line[i - 1], line[i]));
      worst = std::max(worst, nearest);
    }
    return worst;
  };
  return std::max(oneSided(pa, pb), oneSided(qb, qa));
}

double diagonalOf(const OdGePoint3dArray& points) {
  OdGePoint3d low = points.first(), high = low;
  for (const OdGePoint3d& p : points) {
    low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  return low.distanceTo(high);
}

OdGeNurbCurve3d curveOf(const OdDbSpline& spline) {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray points;
  OdGeDoubleArray knots, weights;
  double tolerance = 0.0;
  spline.getNurbsDefinition(degree, rational, closed, periodic, points, knots, weights, tolerance);
  return OdGeNurbCurve3d(degree, OdGeKnotVector(knots), points, weights, false);
}

// The spline the database made of the record with the handle, against the control data the file
// stored for it: within 1e-3 of the control points' diagonal.
void expectStoredCurve(OdDbDatabase* db, OdUInt64 handle, const StoredControlData& stored) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead);
  const OdDbSpline* spline = OdDbSpline::cast(object).get();
  ASSERT_NE(spline, nullptr);
  ASSERT_EQ(spline->numFitPoints(), static_cast<int>(stored.fitPoints.size()));
  const OdGeNurbCurve3d storedCurve(
      stored.degree, OdGeKnotVector(OdGeDoubleArray(stored.knots.begin(), stored.knots.end())),
      stored.controlPoints, OdGeDoubleArray(), false);
  const double diagonal = diagonalOf(stored.controlPoints);
  EXPECT_LE(curveDistance(curveOf(*spline), storedCurve), 1e-3 * diagonal);
}

std::string numberText(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

Groups pointGroups(int code, const OdGePoint3d& p) {
  return {{code, numberText(p.x)}, {code + 10, numberText(p.y)}, {code + 20, numberText(p.z)}};
}

class SplineFitReadTest : public DxfReadTest {};

TEST_F(SplineFitReadTest, AFitSplineWithoutTangentsIsRebuiltAsTheStoredCurve) {
  // Six fit points in space, and the control data stored beside them: the cubic whose inner
  // knots are the chord-length parameters of the points and whose ends have no curvature (the
  // natural cubic spline, here worked out independently of this program).
  StoredControlData stored;
  stored.fitPoints = {{0, 0, 0}, {4, 6, 0}, {9, 5, 1}, {12, 11, 1}, {18, 9, 2}, {21, 14, 2}};
  stored.knots = {0.0,
                  0.0,
                  0.0,
                  0.0,
                  7.211102550927978,
                  12.407254973634611,
                  19.11545890613398,
                  25.51858314356683,
                  31.349535038412128,
                  31.349535038412128,
                  31.349535038412128,
                  31.349535038412128};
  stored.controlPoints = {{0.0, 0.0, 0.0},
                          {0.9158137227472757, 3.013619546450645, -0.18423128475016837},
                          {2.4915414684325348, 8.198783096999588, -0.5012153392511637},
                          {10.632096185422116, 2.3181368159136033, 1.5312368893457446},
                          {10.452243665277274, 14.578815162171646, 0.4874353792270804},
                          {18.824881986340493, 6.385241469723647, 2.3323237225853823},
                          {20.297924781283633, 11.54214105761482, 2.107266019017621},
                          {21.0, 14.0, 2.0}};
  Groups spline = {{0, "SPLINE"}, {5, "40"},           {330, "1F"},  {100, "AcDbEntity"},
                   {8, "0"},      {100, "AcDbSpline"}, {70, "1056"}, {71, "3"},
                   {72, "12"},    {73, "8"},           {74, "6"},    {42, "1e-10"},
                   {43, "1e-10"}, {44, "1e-10"}};
  for (double knot : stored.knots) spline.push_back({40, numberText(knot)});
  for (const OdGePoint3d& p : stored.controlPoints) {
    const Groups g = pointGroups(10, p);
    spline.insert(spline.end(), g.begin(), g.end());
  }
  for (const OdGePoint3d& p : stored.fitPoints) {
    const Groups g = pointGroups(11, p);
    spline.insert(spline.end(), g.begin(), g.end());
  }
  Groups groups = smallDrawing();
  const auto section =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  groups.insert(std::find(section, groups.end(), std::make_pair(0, std::string("ENDSEC"))),
                spline.begin(), spline.end());
  kxdump::ReadResult read = this->read(dxfText(groups));
  ASSERT_FALSE(read.db.isNull()) << read.normalError;
  expectStoredCurve(read.db.get(), 0x40, stored);
}

// The SPLINE records of a DXF text that carry both fit points and control points, by handle.
std::vector<std::pair<OdUInt64, StoredControlData>> storedFitSplines(const std::string& text) {
  std::vector<std::pair<int, std::string>> groups;
  std::istringstream in(text);
  std::string code, value;
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(" \t\r"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      groups.emplace_back(std::stoi(trim(code)), trim(value));
    } catch (const std::exception&) {
      return {};  // not an ASCII DXF file
    }
  }
  std::vector<std::pair<OdUInt64, StoredControlData>> splines;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].first != 0 || groups[i].second != "SPLINE") continue;
    OdUInt64 handle = 0;
    StoredControlData data;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j) {
      const auto& [c, v] = groups[j];
      const auto coordinate = [&](std::size_t k) {
        return k < groups.size() ? std::stod(groups[k].second) : 0.0;
      };
      if (c == 5) handle = std::stoull(v, nullptr, 16);
      if (c == 71) data.degree = std::stoi(v);
      if (c == 40) data.knots.push_back(std::stod(v));
      if (c == 10) data.controlPoints.append({std::stod(v), coordinate(j + 1), coordinate(j + 2)});
      if (c == 11) data.fitPoints.append({std::stod(v), coordinate(j + 1), coordinate(j + 2)});
    }
    if (!data.fitPoints.isEmpty() && !data.controlPoints.isEmpty())
      splines.push_back({handle, data});
  }
  return splines;
}

TEST_F(SplineFitReadTest, CorpusFitSplinesAreRebuiltAsTheirFilesStoreThem) {
  KX_SKIP_WITHOUT_CORPUS();
  int checked = 0;
  for (const std::string& relative : corpusDxfFiles()) {
    const auto splines = storedFitSplines(fileBytes(corpusPath(relative)));
    if (splines.empty()) continue;
    SCOPED_TRACE(relative);
    kxdump::ReadResult read = kxdump::readFile(kernel(), corpusPath(relative));
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
    for (const auto& [handle, stored] : splines) {
      SCOPED_TRACE(testing::Message() << "spline " << std::hex << handle);
      expectStoredCurve(read.db.get(), handle, stored);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "the corpus has fit splines with control points (TS1.dxf)";
}

// The numbers of a list property of the authoring program's dump ("Knots = (0.0 0.0 ... )").
std::vector<double> dumpedNumbers(const std::string& dump, const std::string& property) {
  std::smatch match;
  std::vector<double> numbers;
  if (!std::regex_search(dump, match, std::regex(";\\s*" + property + " = \\(([^)]*)\\)")))
    return numbers;
  std::istringstream in(match[1].str());
  std::string word;
  while (in >> word && word != "...") numbers.push_back(std::stod(word));
  return numbers;
}

TEST_F(SplineFitReadTest, CorpusDwgFitSplinesStartAsTheAuthoringProgramListsThem) {
  KX_SKIP_WITHOUT_CORPUS();
  // The DWG files keep the three fit points alone; the dump beside each lists the start of the
  // control data the authoring program made of them: a cubic of five control points.
  int compared = 0;
  for (const char* version : {"2000", "2004", "2007", "2010", "2013", "2018"}) {
    const std::string drawing = corpusPath(std::string(version) + "/Spline.dwg");
    const std::string dump = fileBytes(corpusPath(std::string(version) + "/Spline.txt"));
    const std::vector<double> listed = dumpedNumbers(dump, "ControlPoints");
    const std::vector<double> knots = dumpedNumbers(dump, "Knots");
    if (listed.size() < 6 || knots.size() < 5) continue;
    SCOPED_TRACE(drawing);
    kxdump::ReadResult read = kxdump::readFile(kernel(), drawing);
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
    std::smatch handle;
    ASSERT_TRUE(
        std::regex_search(dump, handle, std::regex("Handle \\(RO\\) = \"([0-9A-Fa-f]+)\"")));
    OdDbObjectPtr object = read.db->getOdDbObjectId(std::stoull(handle[1].str(), nullptr, 16))
                               .openObject(OdDb::kForRead);
    const OdDbSpline* spline = OdDbSpline::cast(object).get();
    ASSERT_NE(spline, nullptr);
    const OdGeNurbCurve3d curve = curveOf(*spline);
    ASSERT_EQ(curve.numControlPoints(), 5);
    const double diagonal = diagonalOf(curve.controlPoints());
    for (int i = 0; i < 2; ++i) {
      const OdGePoint3d expected(listed[3 * i], listed[3 * i + 1], listed[3 * i + 2]);
      EXPECT_LE(curve.controlPointAt(i).distanceTo(expected), 1e-3 * diagonal) << "point " << i;
    }
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(curve.knotAt(i), knots[i], 1e-3 * diagonal) << "knot " << i;
    ++compared;
  }
  EXPECT_EQ(compared, 6) << "every release's Spline drawing has its dump";
}

}  // namespace spline_fit

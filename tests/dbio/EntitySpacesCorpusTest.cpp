// Every ASCII DXF drawing of the corpus, and every DWG drawing beside one: model space and paper
// space hold, class by class, as many entities as a count made from the DXF file's group codes
// alone (ENTITIES records by their group 67, and the records of the "*Model_Space" and
// "*Paper_Space" blocks). For every drawing, DXF and DWG, the model-space extents, gathered from
// each entity's own extents, contain the defining points of the curve, polyline, mesh and planar
// entities. The last test runs the geometry of every entity of every drawing.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include "DxfReadTestSupport.h"
#include "StandInTextServices.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbTrace.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDxfR1Text.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/dbio/OldPolylineRule.h"
#include "tests/support/EntityGeometryWalk.h"

using namespace dxfread;

namespace {
using Counts = std::map<std::string, std::size_t>;

struct SpaceCounts {
  Counts model;
  Counts paper;
};

std::string trimmed(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// Records owned by another entity, not by a space.
bool isSubEntity(const std::string& name) {
  return name == "VERTEX" || name == "SEQEND" || name == "ATTRIB";
}

// The count from an exchange file of the first releases (no group codes): its item lines
// "NAME,layer", outside the blocks; the repeat markers and the shape file load are no entities.
SpaceCounts countFromItems(const std::string& bytes) {
  SpaceCounts counts;
  std::istringstream in(bytes);
  std::string line;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (!odDxfIsR1TextItemLine(line)) continue;
    const std::string kind = line.substr(0, line.find(','));
    if (kind == "BLOCK") inBlock = true;
    if (kind == "ENDBLK") inBlock = false;
    const bool entity = kind == "LINE" || kind == "POINT" || kind == "CIRCLE" || kind == "ARC" ||
                        kind == "TEXT" || kind == "TRACE" || kind == "SOLID" || kind == "SHAPE" ||
                        kind == "INSERT";
    if (entity && !inBlock) counts.model[kind]++;
  }
  return counts;
}

// The count from the file's groups: (code, value) line pairs, sections by their names.
bool builtKind(const std::string& name);

SpaceCounts countFromGroups(const std::string& bytes) {
  SpaceCounts counts;
  std::istringstream in(bytes);
  std::string codeLine, value;
  std::string section, block, record;
  bool awaitingSectionName = false, awaitingBlockName = false;
  bool paperFlag = false;
  int polylineFlags = 0;
  // The names of the file's classes, in order: a proxy of one this program builds is read as it.
  std::vector<std::string> classNames;
  int proxiedClass = -1;
  const bool oldPolylines = kxtest::dxfConvertsOldPolylines(bytes);
  auto finishRecord = [&] {
    if (record.empty() || isSubEntity(record)) return;
    const int classIndex = proxiedClass - 500;
    if (record == "ACAD_PROXY_ENTITY" && classIndex >= 0 && classIndex < int(classNames.size()) &&
        builtKind(classNames[std::size_t(classIndex)]))
      record = classNames[std::size_t(classIndex)];
    if (record == "POLYLINE" && oldPolylines && kxtest::becomesLightweight(polylineFlags))
      record = "LWPOLYLINE";
    if (record == "3DLINE") record = "LINE";  // releases before R10: a line with heights
    if (section == "ENTITIES") {
      (paperFlag ? counts.paper : counts.model)[record]++;
    } else if (section == "BLOCKS") {
      if (block == "*MODEL_SPACE")
        counts.model[record]++;
      else if (block == "*PAPER_SPACE")
        counts.paper[record]++;
    }
  };
  while (std::getline(in, codeLine) && std::getline(in, value)) {
    const int code = std::atoi(trimmed(codeLine).c_str());
    value = trimmed(value);
    if (code == 0) {
      finishRecord();
      record.clear();
      paperFlag = false;
      polylineFlags = 0;
      proxiedClass = -1;
      if (section == "CLASSES" && value == "CLASS") classNames.emplace_back();
      if (value == "SECTION") {
        awaitingSectionName = true;
      } else if (value == "ENDSEC") {
        section.clear();
      } else if (section == "BLOCKS" && value == "BLOCK") {
        awaitingBlockName = true;
      } else if (section == "BLOCKS" && value == "ENDBLK") {
        block.clear();
      } else if (section == "ENTITIES" || (section == "BLOCKS" && !block.empty())) {
        record = value;
      }
      continue;
    }
    if (code == 2 && awaitingSectionName) {
      section = value;
      awaitingSectionName = false;
    } else if (code == 2 && awaitingBlockName) {
      block = upperCased(value);
      awaitingBlockName = false;
    } else if (code == 67 && !record.empty()) {
      paperFlag = std::atoi(value.c_str()) == 1;
    } else if (code == 70 && record == "POLYLINE") {
      polylineFlags = std::atoi(value.c_str());
    } else if (code == 1 && section == "CLASSES" && !classNames.empty()) {
      classNames.back() = value;
    } else if (code == 91 && record == "ACAD_PROXY_ENTITY") {
      proxiedClass = std::atoi(value.c_str());
    }
  }
  return counts;
}

Counts countInBlock(const OdDbObjectId& blockId) {
  Counts counts;
  OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object.get());
  if (block.isNull()) return counts;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity();
    if (entity.isNull()) continue;
    counts[kxdump::recordNameOf(entity.get())]++;
  }
  return counts;
}

// Records of kinds no class is built for are read as proxies standing for their class (the
// proxy tests look at those); only the built kinds are compared.
bool builtKind(const std::string& name) {
  static std::map<std::string, bool> known;
  auto found = known.find(name);
  if (found != known.end()) return found->second;
  bool built = false;
  const OdString dxfName = OdString::fromUtf8(name.c_str());
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done() && !built;
       it->next()) {
    OdRxClassPtr cls = OdRxClassPtr(it->object());
    built = !cls.isNull() && cls->constructor() && cls->dxfName() == dxfName;
  }
  return known.emplace(name, built).first->second;
}

std::string text(const Counts& counts, bool builtOnly = false) {
  std::string out;
  for (const auto& [name, count] : counts)
    if (!builtOnly || builtKind(name)) out += name + "=" + std::to_string(count) + " ";
  return out;
}

// The count of a DWG twin as its DXF shows it: an old release's DXF writer puts an entity of a
// class newer than the file as a proxy (ACAD_PROXY_ENTITY), while the DWG keeps the entity's
// own data, which is read as its class (or as a proxy standing for it). Up to as many entities
// of kinds the DXF lacks count as those proxies.
Counts asDxfTwinShowsIt(Counts dwg, const Counts& dxf) {
  const auto proxies = dxf.find("ACAD_PROXY_ENTITY");
  std::size_t left = proxies == dxf.end() ? 0 : proxies->second, folded = 0;
  for (auto it = dwg.begin(); it != dwg.end() && left > 0;) {
    if (dxf.count(it->first) || it->second > left) {
      ++it;
      continue;
    }
    left -= it->second;
    folded += it->second;
    it = dwg.erase(it);
  }
  if (folded) dwg["ACAD_PROXY_ENTITY"] += folded;
  return dwg;
}

// The points an entity of a class with geometry is defined by (none for the others).
OdGePoint3dArray definingPoints(const OdDbEntity* entity) {
  OdGePoint3dArray points;
  auto add = [&](const OdGePoint3d& p) { points.append(p); };
  if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
    add(line->startPointValue());
    add(line->endPointValue());
  } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
    OdGePoint3d p;
    if (arc->startPointOf(p) == eOk) add(p);
    if (arc->endPointOf(p) == eOk) add(p);
  } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    add(circle->centerPoint());
  } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    OdGePoint3d p;
    if (ellipse->startPointOf(p) == eOk) add(p);
    if (ellipse->endPointOf(p) == eOk) add(p);
  } else if (const OdDbSpline* spline = OdDbSpline::cast(entity).get()) {
    OdGePoint3d p;
    if (spline->startPointOf(p) == eOk) add(p);
    if (spline->endPointOf(p) == eOk) add(p);
  } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
    add(point->position());
  } else if (const OdDbSolid* solid = OdDbSolid::cast(entity).get()) {
    for (unsigned i = 0; i < 4; ++i) add(solid->cornerPoint(i));
  } else if (const OdDbTrace* trace = OdDbTrace::cast(entity).get()) {
    for (unsigned i = 0; i < 4; ++i) add(trace->cornerPoint(i));
  } else if (const OdDbFace* face = OdDbFace::cast(entity).get()) {
    for (int i = 0; i < 4; ++i) add(face->vertexAt(i));
  } else if (const OdDbPolyline* lightweight = OdDbPolyline::cast(entity).get()) {
    for (unsigned i = 0; i < lightweight->numVerts(); ++i) add(lightweight->point3dAt(i));
  } else if (const OdDb2dPolyline* planar = OdDb2dPolyline::cast(entity).get()) {
    // The vertices it is drawn through, at its elevation in its plane.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(planar->normal());
    for (const OdDb2dPolylineCurveVertex& vertex : odDb2dPolylineCurveVertices(planar))
      add(toWorld * OdGePoint3d(vertex.point.x, vertex.point.y, planar->elevation()));
  } else if (OdDb3dPolyline::cast(entity).get() || OdDbPolygonMesh::cast(entity).get() ||
             OdDbPolyFaceMesh::cast(entity).get()) {
    // Every vertex with a point, but a fitted 3D polyline's control frame (drawn only with
    // SPLFRAME on); face records have none.
    for (const OdDbObjectPtr& owned : odDbPolylineLiveEntities(entity)) {
      const OdDb3dPolylineVertexImpl* vertex = odDb3dVertexRecord(owned.get());
      if (!vertex) continue;
      if (OdDb3dPolyline::cast(entity).get() && (vertex->m_flags & kOdDb3dVertexControl)) continue;
      add(vertex->m_position);
    }
  }
  return points;
}

bool contains(const OdGeExtents3d& box, const OdGePoint3d& p) {
  const OdGeVector3d size = box.maxPoint() - box.minPoint();
  const double tol = 1e-6 * (1.0 + size.length() + (p - OdGePoint3d::kOrigin).length());
  return p.x >= box.minPoint().x - tol && p.y >= box.minPoint().y - tol &&
         p.z >= box.minPoint().z - tol && p.x <= box.maxPoint().x + tol &&
         p.y <= box.maxPoint().y + tol && p.z <= box.maxPoint().z + tol;
}

// The model-space extents of the drawing, each entity's own added up, hold every entity's
// defining points. Answers how many points were checked.
int expectExtentsHoldDefiningPoints(OdDbDatabase* db) {
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(object.get());
  EXPECT_FALSE(model.isNull());
  if (model.isNull()) return 0;
  OdGeExtents3d extents;
  std::vector<std::pair<OdDbObjectId, OdGePoint3dArray>> defined;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
    if (entity.isNull()) continue;
    OdGeExtents3d own;
    try {
      if (entity->geometricExtents(own) == eOk && own.isValidExtents()) extents.addExt(own);
    } catch (const OdError& error) {
      // Text is measured by the font services, which stand above the libraries this test
      // links: without them it has no extents (and defines no points below).
      if (error.code() != eNotInitializedYet) throw;
      continue;
    }
    const OdGePoint3dArray points = definingPoints(entity.get());
    if (!points.isEmpty()) defined.emplace_back(it->objectId(), points);
  }
  int checked = 0;
  for (const auto& [id, points] : defined)
    for (const OdGePoint3d& p : points) {
      EXPECT_TRUE(contains(extents, p))
          << "entity " << OdUInt64(id.handle()) << " point " << p.x << "," << p.y << "," << p.z;
      ++checked;
    }
  return checked;
}

}  // namespace

TEST_F(DxfReadTest, SpacesHoldTheEntitiesOfTheFileAndExtentsHoldTheirPoints) {
  kxtest::StandInTextServicesScope textServices;
  const std::vector<std::string> files = corpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << kxtest::noCorpusMessage();
  int compared = 0, twins = 0;
  for (const std::string& relative : files) {
    SCOPED_TRACE(relative);
    const std::string bytes = fileBytes(corpusPath(relative));
    if (bytes.rfind("AutoCAD Binary DXF", 0) == 0) continue;
    const SpaceCounts expected = odDxfIsR1TextItemLine(bytes.substr(0, bytes.find('\n')))
                                     ? countFromItems(bytes)
                                     : countFromGroups(bytes);
    kxdump::ReadResult result = read(bytes);
    ASSERT_FALSE(result.db.isNull()) << result.normalError << " / " << result.recoverError;
    OdDbDatabase* db = result.db.get();
    EXPECT_EQ(text(countInBlock(db->idOfModelSpaceBlock()), true), text(expected.model, true))
        << "model space";
    EXPECT_EQ(text(countInBlock(db->idOfPaperSpaceBlock()), true), text(expected.paper, true))
        << "paper space";
    ++compared;
    expectExtentsHoldDefiningPoints(db);

    // The DWG drawing beside it, when there is one, holds the same entities.
    const std::filesystem::path twin =
        std::filesystem::path(corpusPath(relative)).replace_extension(".dwg");
    if (!std::filesystem::exists(twin)) continue;
    SCOPED_TRACE(twin.filename().string());
    kxdump::ReadResult dwg = kxdump::readFile(kernel(), twin.string());
    // DWG files before R13 are not read (the read tests say so).
    if (dwg.db.isNull() && dwg.normalError.find("unsupported DWG version") != std::string::npos)
      continue;
    ASSERT_FALSE(dwg.db.isNull()) << dwg.normalError << " / " << dwg.recoverError;
    EXPECT_EQ(
        text(asDxfTwinShowsIt(countInBlock(dwg.db->idOfModelSpaceBlock()), expected.model), true),
        text(expected.model, true))
        << "model space of the DWG";
    EXPECT_EQ(
        text(asDxfTwinShowsIt(countInBlock(dwg.db->idOfPaperSpaceBlock()), expected.paper), true),
        text(expected.paper, true))
        << "paper space of the DWG";
    ++twins;
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(twins, 0);
}

// The geometry of every model-space entity of every corpus drawing (DWG and DXF) runs without
// an error escaping: extents, curve queries and a stretched copy. The DWG drawings' extents hold
// their entities' defining points.
TEST_F(DxfReadTest, GeometryOfEveryCorpusEntityRuns) {
  std::vector<std::string> files = corpusDxfFiles();
  if (files.empty()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kxtest::corpusDrawingsDir())) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (entry.is_regular_file() && ext == ".dwg")
      files.push_back(
          std::filesystem::relative(entry.path(), kxtest::corpusDrawingsDir()).string());
  }
  kxtest::StandInTextServicesScope textServices;
  int walked = 0;
  for (const std::string& relative : files) {
    SCOPED_TRACE(relative);
    kxdump::ReadResult result = kxdump::readFile(kernel(), corpusPath(relative));
    if (result.db.isNull()) continue;
    EXPECT_NO_THROW(kxsupport::walkEntityGeometry(result.db.get()));
    // The DXF drawings had theirs checked above.
    if (relative.size() > 4 && upperCased(relative.substr(relative.size() - 4)) == ".DWG")
      expectExtentsHoldDefiningPoints(result.db.get());
    ++walked;
  }
  EXPECT_GT(walked, 0);
}

// The rebuild check: for every dimension of the corpus that stores its block, the block the
// recompute builds is compared with the stored one (the same entity kinds, points within 1e-6 of
// the drawing's extents diagonal, the same texts; the single-line text of older blocks stands for
// the multiline text of a rebuild). The table of every drawing and the reasons of
// the mismatches are printed; the share that matches must not fall.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>
#include "BlockShapes.h"
#include "DbDump.h"
#include "db/annotation/OdDbDimension.h"
#include "db/annotation/OdDbMText.h"
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbBlockTable.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// The share of the corpus's dimensions whose rebuilt block matches, as reached so far.
constexpr double kRebuildCheckFloor = 0.81;

struct DrawingTally {
  int dimensions = 0;
  int matched = 0;
};

double extentsDiagonal(OdDbDatabase* db) {
  const OdGePoint3d low = db->getEXTMIN(), high = db->getEXTMAX();
  if (low.x > high.x || low.y > high.y) return 0.0;
  const double diagonal = low.distanceTo(high);
  return std::isfinite(diagonal) ? diagonal : 0.0;
}

std::vector<OdDbObjectId> dimensionsOf(OdDbDatabase* db) {
  std::vector<OdDbObjectId> ids;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return ids;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step())
      if (OdDbDimension::cast(entities->entity(OdDb::kForRead, false).get()))
        ids.push_back(entities->objectId());
  }
  return ids;
}

// Why the rebuilt block differs from the stored one; empty when they match. `label` names the
// drawing and the dimension's handle in the detail.
std::string checkDimension(const OdDbDimension* dimension, double tolerance,
                           const std::string& label) {
  OdDbObjectPtr blockObject = dimension->findDimBlock();
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  if (!block) return "no stored block";
  std::vector<BlockShape> stored, rebuilt;
  const OdGeMatrix3d storedToWorld = dimension->blockTransform();
  // The stored text's extents as the program that built the block measured them: the fonts
  // it measured with (TrueType fonts, txt.shx) are not all at hand here.
  OdGeVector2d storedTextExtents;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity(OdDb::kForRead, false);
    if (const OdDbEntity* entity = OdDbEntity::cast(object.get()).get())
      stored.push_back(blockShapeOf(entity, storedToWorld));
    if (const OdDbMText* text = OdDbMText::cast(object.get()).get();
        text && storedTextExtents.x == 0.0)
      storedTextExtents.set(text->actualWidth(), text->actualHeight());
  }
  OdDimEntityList entities;
  try {
    entities = odDimComposeBlockEntities(dimension, nullptr, &storedTextExtents);
  } catch (const OdError& error) {
    return "rebuild failed: " + error.description().toUtf8();
  }
  // A rebuilt block is drawn at the dimension's elevation in its plane.
  const OdGeMatrix3d rebuiltToWorld =
      OdGeMatrix3d::planeToWorld(OdDbDimensionImpl::getImpl(dimension)->m_normal) *
      OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, dimension->textPosition().z));
  for (const OdDbEntityPtr& entity : entities)
    rebuilt.push_back(blockShapeOf(entity.get(), rebuiltToWorld));
  const std::string reason = compareBlockShapes(stored, rebuilt, tolerance);
  // KX_REBUILD_DETAIL=1 prints both blocks of each mismatch, for looking into one.
  if (!reason.empty() && std::getenv("KX_REBUILD_DETAIL")) {
    const auto print = [](const char* title, const std::vector<BlockShape>& shapes) {
      std::cout << "    " << title << "\n";
      for (const BlockShape& shape : shapes) {
        std::cout << "      " << shape.kind << " '" << shape.text << "'";
        for (const OdGePoint3d& p : shape.points)
          std::cout << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        for (const OdGePoint3d& p : shape.baselineStart)
          std::cout << " baseline from (" << p.x << ", " << p.y << ", " << p.z << ")";
        std::cout << "\n";
      }
    };
    const OdDimensionInfo vars = dimension->effectiveDimensionVariables();
    std::cout << "  " << label << " " << OdString(dimension->isA()->name()).toUtf8() << ": "
              << reason << " (DIMSCALE " << vars.dimscale << ", DIMASZ " << vars.dimasz
              << ", text '" << dimension->dimensionText().toUtf8() << "', annotative "
              << OdDbDimensionImpl::getImpl(dimension)->isAnnotative(dimension) << ")\n";
    print("stored", stored);
    print("rebuilt", rebuilt);
  }
  return reason;
}

// The reason without the particulars (texts, counts), to count like reasons together.
std::string reasonKind(const std::string& reason) {
  const std::size_t colon = reason.find(':');
  if (reason.rfind("entities", 0) == 0) return reason;
  return colon == std::string::npos ? reason : reason.substr(0, colon);
}

TEST(RebuildCheckCorpus, RebuiltBlocksMatchTheStoredOnes) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  std::vector<fs::path> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(kxtest::corpusDrawingsDir())) {
    if (!entry.is_regular_file()) continue;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == ".dwg" || extension == ".dxf") drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  std::map<std::string, DrawingTally> table;
  std::map<std::string, int> reasons;
  int dimensions = 0, matched = 0;
  for (const fs::path& path : drawings) {
    const std::string name = fs::relative(path, kxtest::corpusDrawingsDir()).generic_string();
    // Its blocks were made by a release that drew dimensions otherwise.
    if (name == "r2.6/dim.dxf") continue;
    kxdump::ReadResult read = kxdump::readFile(kernel, path.string());
    if (!read.db) continue;
    const double tolerance = 1e-6 * extentsDiagonal(read.db.get());
    for (const OdDbObjectId& id : dimensionsOf(read.db.get())) {
      OdDbObjectPtr object = id.openObject();
      const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
      if (!dimension || dimension->findDimBlock().isNull()) continue;
      const std::string reason = checkDimension(dimension, std::max(tolerance, 1e-9),
                                                name + " " + odDbHandleText(id).toUtf8());
      DrawingTally& tally = table[name];
      ++tally.dimensions;
      ++dimensions;
      if (reason.empty()) {
        ++tally.matched;
        ++matched;
      } else {
        ++reasons[OdString(dimension->isA()->name()).toUtf8() + ": " + reasonKind(reason)];
      }
    }
  }
  std::cout << "Rebuild check, dimensions matching their stored block, by drawing:\n";
  for (const auto& [name, tally] : table)
    std::cout << "  " << name << ": " << tally.matched << " of " << tally.dimensions << "\n";
  std::cout << "Mismatches by kind and reason:\n";
  for (const auto& [reason, count] : reasons) std::cout << "  " << count << "  " << reason << "\n";
  std::cout << "Total: " << matched << " of " << dimensions << "\n";
  ASSERT_GT(dimensions, 0);
  // The share reached so far (46 of 175); the goal is 95 %. Most mismatches are not geometry:
  // DIMSCALE 0 (80 dimensions, whose stored blocks were built with the viewport's scale, while a
  // rebuild counts 0 as 1), texts measured with substitute fonts (the break around the text
  // moves) and blocks of converted files that lost their text.
  EXPECT_GE(double(matched) / dimensions, kRebuildCheckFloor);
}

}  // namespace

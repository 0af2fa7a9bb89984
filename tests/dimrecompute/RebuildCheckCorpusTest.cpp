// The rebuild check: for every dimension of the corpus that stores its block, the block the
// recompute builds is compared with the stored one (the same entity kinds, points within 1e-6 of
// the drawing's extents diagonal, the same texts; the single-line text of older blocks stands for
// the multiline text of a rebuild). The rebuild measures the text as the stored block's program
// did, by the extents its text keeps. The table of every drawing and the cause of each mismatch
// are printed; the share that matches must not fall, and a mismatch without a named cause fails.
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
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// The share of the corpus's dimensions whose rebuilt block matches, as reached so far (144 of
// 170).
constexpr double kRebuildCheckFloor = 0.847;

// The mismatches whose cause lies outside the rebuild, each with its reason: the check names
// them apart from the ones it does not expect.
constexpr const char* kBlankTextLostInDxf =
    "the DXF file writes group 1 with an empty value where the DWG of the same drawing holds "
    "the blank text \" \" (its block shows no text); read as written, the rebuild shows the "
    "measurement";
constexpr const char* kOldBreakAroundBlank =
    "a release before R11 broke the dimension line around a blank text \" \"";
constexpr const char* kTextWidthUnknown =
    "text measured with txt.shx, which is not at hand, and the stored text keeps no extents "
    "(the break around the text or the text's place moves)";
constexpr const char* kR11TextOutside =
    "R11 put text beside an extension line by its own fit rule, without a line to the text; "
    "the rules the rebuild follows give none by file version";
constexpr const char* kBeforeSuppressedLines =
    "drawn by a release before DIMSD1 and DIMSD2: both are on in the dimension's overrides, "
    "which the rebuild honours (no dimension line, no arrowheads)";

struct KnownMismatch {
  const char* drawing;
  const char* handle;
  const char* reason;
};

const KnownMismatch kKnownMismatches[] = {
    {"2000/entities-2d.dxf", "45", kBlankTextLostInDxf},
    {"2000/entities-3d.dxf", "45", kBlankTextLostInDxf},
    {"r11/entities-2d.dxf", "38", kBlankTextLostInDxf},
    {"r11/entities-3d.dxf", "38", kBlankTextLostInDxf},
    {"r10/entities.dxf", "3B", kBlankTextLostInDxf},
    {"r2.6/entities.dxf", "33", kBlankTextLostInDxf},
    {"r9/entities.dxf", "38", kBlankTextLostInDxf},
    {"r10/entities.dwg", "3B", kOldBreakAroundBlank},
    {"r2.6/entities.dwg", "33", kOldBreakAroundBlank},
    {"r9/entities.dwg", "38", kOldBreakAroundBlank},
    {"2000/TS1.dxf", "182", kTextWidthUnknown},
    {"2000/TS1.dxf", "18C", kTextWidthUnknown},
    {"2000/TS1.dxf", "1EA", kTextWidthUnknown},
    {"2000/TS1.dxf", "1FC", kTextWidthUnknown},
    {"2018/TS1.dxf", "182", kTextWidthUnknown},
    {"2018/TS1.dxf", "18C", kTextWidthUnknown},
    {"2018/TS1.dxf", "1EA", kTextWidthUnknown},
    {"2018/TS1.dxf", "1FC", kTextWidthUnknown},
    {"2018/LiveSection1.dxf", "244", kTextWidthUnknown},
    {"r11/ACEB10.dwg", "6D7", kTextWidthUnknown},
    {"r11/ACEB10.dwg", "6D8", kTextWidthUnknown},
    {"r11/ACEB10.dwg", "6DC", kTextWidthUnknown},
    {"r11/ACEB10.dwg", "6D9", kR11TextOutside},
    {"r11/ACEB10.dwg", "6DD", kR11TextOutside},
    {"r11/ACEB10.dwg", "6DE", kR11TextOutside},
    {"r11/ACEB10.dwg", "5B3", kBeforeSuppressedLines},
};

const char* knownMismatchReason(const std::string& drawing, const std::string& handle) {
  for (const KnownMismatch& known : kKnownMismatches)
    if (drawing == known.drawing && handle == known.handle) return known.reason;
  return nullptr;
}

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
      OdGeMatrix3d::planeToWorld(OdDbDimensionImpl::getImpl(dimension)->normal()) *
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
  std::map<std::string, DrawingTally> table, kinds;
  std::map<std::string, int> reasons;
  std::map<std::string, std::vector<std::string>> named;
  std::vector<std::string> unexpected;
  int dimensions = 0, matched = 0;
  for (const fs::path& path : drawings) {
    const std::string name = fs::relative(path, kxtest::corpusDrawingsDir()).generic_string();
    // Its blocks were made by a release that drew dimensions otherwise; the DWG is the same
    // drawing (both written by r2.6/dim.scr) from the same release, so both stay out.
    if (name == "r2.6/dim.dxf" || name == "r2.6/dim.dwg") continue;
    kxdump::ReadResult read = kxdump::readFile(kernel, path.string());
    if (!read.db) continue;
    const double tolerance = 1e-6 * extentsDiagonal(read.db.get());
    for (const OdDbObjectId& id : dimensionsOf(read.db.get())) {
      OdDbObjectPtr object = id.openObject();
      const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
      if (!dimension || dimension->findDimBlock().isNull()) continue;
      const std::string handle = odDbHandleText(id).toUtf8();
      const std::string reason =
          checkDimension(dimension, std::max(tolerance, 1e-9), name + " " + handle);
      DrawingTally& tally = table[name];
      DrawingTally& kindTally = kinds[OdString(dimension->isA()->name()).toUtf8()];
      ++tally.dimensions;
      ++kindTally.dimensions;
      ++dimensions;
      if (reason.empty()) {
        ++tally.matched;
        ++kindTally.matched;
        ++matched;
      } else {
        ++reasons[OdString(dimension->isA()->name()).toUtf8() + ": " + reasonKind(reason)];
        if (const char* known = knownMismatchReason(name, handle))
          named[known].push_back(name + " " + handle);
        else
          unexpected.push_back(name + " " + handle + " " +
                               OdString(dimension->isA()->name()).toUtf8() + ": " + reason);
      }
    }
  }
  std::cout << "Rebuild check, dimensions matching their stored block, by drawing:\n";
  for (const auto& [name, tally] : table)
    std::cout << "  " << name << ": " << tally.matched << " of " << tally.dimensions << "\n";
  std::cout << "By kind:\n";
  for (const auto& [kind, tally] : kinds)
    std::cout << "  " << kind << ": " << tally.matched << " of " << tally.dimensions << "\n";
  std::cout << "Mismatches by kind and reason:\n";
  for (const auto& [reason, count] : reasons) std::cout << "  " << count << "  " << reason << "\n";
  std::cout << "Mismatches by cause:\n";
  for (const auto& [reason, which] : named) {
    std::cout << "  " << which.size() << "  " << reason << ":";
    for (const std::string& dimension : which) std::cout << " " << dimension << ";";
    std::cout << "\n";
  }
  for (const std::string& dimension : unexpected) std::cout << "  unexplained: " << dimension << "\n";
  std::cout << "Total: " << matched << " of " << dimensions << "\n";
  ASSERT_GT(dimensions, 0);
  // The goal is 95 %. Every mismatch left has its cause named above: text widths of a font that
  // is not at hand, blocks of older releases drawn by their own rules, and DXF files that lost
  // a blank text.
  EXPECT_GE(double(matched) / dimensions, kRebuildCheckFloor);
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " mismatches without a named cause";
}

}  // namespace

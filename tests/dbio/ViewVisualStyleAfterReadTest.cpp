// A view that a file leaves without a visual style takes one after the read, by the one rule of
// the file's version: VPORT records and viewport entities alike. Drawings up to AC1018 knew only
// the render mode, which picks the style (unless the file kept the view's style in its round-trip
// data); later ones had styles of their own, so a view without one is "2dWireframe" and its
// render mode 0.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "DbDump.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewInfoVisualStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

namespace {

namespace fs = std::filesystem;

// The key of `style` in the drawing's visual style dictionary; "" for the null id.
std::string styleName(OdDbDatabase* db, const OdDbObjectId& style) {
  if (style.isNull()) return "";
  OdDbObjectPtr object = db->idOfVisualStyleDictionary(false).openObject();
  const OdDbDictionary* styles = OdDbDictionary::cast(object.get()).get();
  return styles ? styles->nameAt(style).toUtf8() : "(no dictionary)";
}

// The lines the dump gives the object of `handle`: its heading and its groups.
std::string objectDump(const std::string& dump, OdUInt64 handle) {
  char heading[32];
  std::snprintf(heading, sizeof heading, "%llX ", static_cast<unsigned long long>(handle));
  std::istringstream lines(dump);
  std::string line, object;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.rfind("  ", 0) != 0) inside = line.rfind(heading, 0) == 0;
    if (inside) object += line + "\n";
  }
  return object;
}

// Render mode and style name of each "*Active" record, in table order.
std::vector<std::pair<int, std::string>> activeViews(OdDbDatabase* db);

// The "*Active" records of the drawing's viewport table, any letter case.
std::vector<OdDbObjectId> activeRecords(OdDbDatabase* db) {
  std::vector<OdDbObjectId> active;
  OdDbObjectPtr object = db->idOfViewportTable().openObject();
  const OdDbViewportTable* table = OdDbViewportTable::cast(object.get()).get();
  if (!table) return active;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr record = id.openObject();
    OdString name = OdDbSymbolTableRecordPtr(record)->getName();
    if (name.makeUpper() == u"*ACTIVE") active.push_back(id);
  }
  return active;
}

std::vector<std::pair<int, std::string>> activeViews(OdDbDatabase* db) {
  std::vector<std::pair<int, std::string>> views;
  for (const OdDbObjectId& id : activeRecords(db)) {
    OdDbViewportTableRecordPtr record(id.openObject());
    views.emplace_back(record->renderMode(), styleName(db, record->visualStyle()));
  }
  return views;
}

class ViewVisualStyleAfterRead : public dxfread::DxfReadTest {};

TEST_F(ViewVisualStyleAfterRead, ActiveRecordsOf2000To2004DrawingsKeepTheStyleOfTheirRenderMode) {
  KX_SKIP_WITHOUT_CORPUS();
  int drawings = 0;
  for (const char* folder : {"2000", "2004"}) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(kxtest::corpusDrawing(folder)))
      if (entry.path().extension() == ".dwg" || entry.path().extension() == ".dxf")
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      SCOPED_TRACE(path.string());
      kxdump::ReadResult read = kxdump::readFile(kernel(), path.string());
      ASSERT_TRUE(read.db) << read.recoverError;
      OdDbDatabase* db = read.db.get();
      const std::vector<OdDbObjectId> active = activeRecords(db);
      ASSERT_FALSE(active.empty());
      const std::string dump = kxdump::dump(db);
      for (const OdDbObjectId& id : active) {
        OdDbViewportTableRecordPtr record(id.openObject());
        const std::string name = styleName(db, record->visualStyle());
        // A view whose style the file kept in the viewport table's round-trip data has that
        // style back; the others take the style of their render mode.
        const bool keptStyle = std::string(folder) == "2004" && path.filename() == "material.dwg";
        EXPECT_EQ(name,
                  keptStyle
                      ? std::string("Realistic")
                      : OdString(odVisualStyleNameOfRenderMode(record->renderMode())).toUtf8());
        const std::string lines = objectDump(dump, id.handle());
        EXPECT_NE(lines.find("\n  348 #"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("\n  348 #0\n"), std::string::npos) << lines;
      }
      // What the read gave them is what a DXF of them holds: the next read keeps it.
      kxdump::ReadResult again = kxdump::readBytes(kernel(), kxdump::writeDxf(db));
      ASSERT_TRUE(again.db) << again.recoverError;
      EXPECT_EQ(activeViews(again.db.get()), activeViews(db));
      ++drawings;
    }
  }
  EXPECT_GT(drawings, 0);
}

// The same hidden-line settings on the "*Active" record and on a floating viewport: after the
// read both have the same render mode and the same style, the one of the file's version.
TEST_F(ViewVisualStyleAfterRead, ActiveRecordAndFloatingViewportOfTheSameSettingsResolveAlike) {
  struct Case {
    const char* file;
    int renderMode;
    const char* style;
  };
  for (const Case& c : {Case{"hidden_line_views_r2010.dxf", 0, "2dWireframe"},
                        Case{"hidden_line_views_r2004.dxf", 2, "Hidden"}}) {
    SCOPED_TRACE(c.file);
    kxdump::ReadResult read =
        kxdump::readFile(kernel(), (fs::path(KX_TEST_DATA_DIR) / c.file).string());
    ASSERT_TRUE(read.db) << read.recoverError;
    ASSERT_FALSE(read.recovered) << read.normalError;
    OdDbDatabase* db = read.db.get();
    OdDbViewportTableRecordPtr record(db->getOdDbObjectId(0x23).openObject());
    OdDbViewportPtr viewport(db->getOdDbObjectId(0x36).openObject());
    ASSERT_FALSE(record.isNull());
    ASSERT_FALSE(viewport.isNull());
    EXPECT_EQ(record->renderMode(), c.renderMode);
    EXPECT_EQ(viewport->renderMode(), c.renderMode);
    EXPECT_EQ(styleName(db, record->visualStyle()), c.style);
    EXPECT_EQ(styleName(db, viewport->visualStyleId()), c.style);
  }
}

}  // namespace

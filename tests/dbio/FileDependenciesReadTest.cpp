// The outside files a drawing read from a file names are in its file dependency list once each:
// font files of text styles, an external reference's path, a page setup's plot configuration
// and plot style table, an image definition's file. Renames move the entry, an erase takes it
// out and an un-erase puts it back.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdFileDependencyManager.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"

using namespace dxfread;

namespace {

Groups insertAfter(Groups groups, const std::pair<int, std::string>& where, const Groups& extra) {
  auto at = std::find(groups.begin(), groups.end(), where);
  groups.insert(at + 1, extra.begin(), extra.end());
  return groups;
}

// The small drawing with two text styles (a shape file named without extension and a big font),
// an external reference "Site" (block record 40), two page setups (80: a configuration file and
// a style table; 81: a device name whose suffix is written in capitals) and an image definition
// (90).
Groups drawingNamingFiles() {
  // A style record: its handle, name, font file and big-font file (group 4 only when given).
  const auto style = [](const char* handle, const char* name, const char* font,
                        const char* bigFont) {
    Groups record = {{0, "STYLE"},
                     {5, handle},
                     {330, "3"},
                     {100, "AcDbSymbolTableRecord"},
                     {100, "AcDbTextStyleTableRecord"},
                     {2, name},
                     {70, "0"},
                     {40, "0.0"},
                     {41, "1.0"},
                     {3, font}};
    if (*bigFont) record.push_back({4, bigFont});
    return record;
  };
  Groups styles = {{0, "TABLE"}, {2, "STYLE"}, {5, "3"}, {330, "0"}, {100, "AcDbSymbolTable"},
                   {70, "2"}};
  for (const Groups& record :
       {style("50", "Standard", "romans", "bigfont.shx"), style("51", "Labels", "romans.shx", "")})
    styles.insert(styles.end(), record.begin(), record.end());
  styles.push_back({0, "ENDTAB"});
  const Groups xrefRecord = {
      {0, "BLOCK_RECORD"},           {5, "40"},  {330, "1"}, {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"}, {2, "Site"}};
  const Groups xrefBlock = {{0, "BLOCK"},
                            {5, "41"},
                            {330, "40"},
                            {100, "AcDbEntity"},
                            {8, "0"},
                            {100, "AcDbBlockBegin"},
                            {2, "Site"},
                            {70, "4"},
                            {10, "0.0"},
                            {20, "0.0"},
                            {30, "0.0"},
                            {3, "Site"},
                            {1, "..\\xref\\site.dwg"},
                            {0, "ENDBLK"},
                            {5, "42"},
                            {330, "40"},
                            {100, "AcDbEntity"},
                            {8, "0"},
                            {100, "AcDbBlockEnd"}};
  const Groups rootEntries = {
      {3, "ACAD_PLOTSETTINGS"}, {350, "E"}, {3, "ACAD_IMAGE_DICT"}, {350, "F"}};
  const Groups objects = {{0, "DICTIONARY"},
                          {5, "E"},
                          {330, "C"},
                          {100, "AcDbDictionary"},
                          {281, "1"},
                          {3, "Setup"},
                          {350, "80"},
                          {3, "Pens"},
                          {350, "81"},
                          {0, "PLOTSETTINGS"},
                          {5, "80"},
                          {330, "E"},
                          {100, "AcDbPlotSettings"},
                          {1, "Setup"},
                          {2, "plotter.pc3"},
                          {7, "monochrome.ctb"},
                          {0, "PLOTSETTINGS"},
                          {5, "81"},
                          {330, "E"},
                          {100, "AcDbPlotSettings"},
                          {1, "Pens"},
                          {2, "pens.PC3"},
                          {0, "DICTIONARY"},
                          {5, "F"},
                          {330, "C"},
                          {100, "AcDbDictionary"},
                          {281, "1"},
                          {3, "site"},
                          {350, "90"},
                          {0, "IMAGEDEF"},
                          {5, "90"},
                          {330, "F"},
                          {100, "AcDbRasterImageDef"},
                          {90, "0"},
                          {1, "photos\\site.png"},
                          {10, "64.0"},
                          {20, "48.0"},
                          {11, "1.0"},
                          {21, "1.0"},
                          {280, "1"},
                          {281, "0"}};
  Groups groups = insertAfter(smallDrawing(), {2, "TABLES"}, styles);
  groups = insertAfter(groups, {2, "*Paper_Space"}, xrefRecord);
  groups = insertAfter(groups, {2, "BLOCKS"}, xrefBlock);
  groups = insertAfter(groups, {350, "D"}, rootEntries);
  auto end = std::find(groups.rbegin(), groups.rend(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end.base() - 1, objects.begin(), objects.end());
  return groups;
}

class FileDependenciesRead : public DxfReadTest {
 protected:
  int count(const char16_t* feature, const char16_t* file) {
    return m_db->fileDependencyManager().referenceCount(feature, file);
  }
  void setErased(OdUInt64 handle, bool erased) {
    OdDbObjectPtr object = m_db->getOdDbObjectId(handle).openObject(OdDb::kForWrite, true);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->setErasedState(erased), eOk);
  }
  OdDbDatabase* m_db = nullptr;
};

}  // namespace

TEST_F(FileDependenciesRead, EveryNamedFileIsListedOnceAndFollowsItsObject) {
  kxdump::ReadResult r = read(dxfText(drawingNamingFiles()));
  ASSERT_TRUE(r.db) << r.normalError;
  ASSERT_FALSE(r.recovered) << r.normalError;
  m_db = r.db.get();
  const struct {
    const char16_t* feature;
    const char16_t* file;
    int references;
  } listed[] = {
      {u"Acad:Text", u"romans.shx", 2},  // "romans" is a shape file: listed with its extension
      {u"Acad:Text", u"romans", 0},
      {u"Acad:Text", u"bigfont.shx", 1},
      {u"Acad:XRef", u"../xref/site.dwg", 1},
      {u"Acad:PlotConfig", u"plotter.pc3", 1},
      {u"Acad:PlotConfig", u"pens.PC3", 0},  // not a configuration file
      {u"Acad:PlotStyle", u"monochrome.ctb", 1},
      {u"Acad:Image", u"photos/site.png", 1},
  };
  for (const auto& entry : listed)
    EXPECT_EQ(count(entry.feature, entry.file), entry.references) << OdString(entry.file).toUtf8();

  // Erase and un-erase take out and give back exactly one reference (erased page setups leave
  // the drawing for good: nothing can bring them back without undo).
  setErased(0x40, true);
  setErased(0x80, true);
  EXPECT_EQ(count(u"Acad:XRef", u"../xref/site.dwg"), 0);
  EXPECT_EQ(count(u"Acad:PlotConfig", u"plotter.pc3"), 0);
  EXPECT_EQ(count(u"Acad:PlotStyle", u"monochrome.ctb"), 0);
  setErased(0x40, false);
  EXPECT_EQ(count(u"Acad:XRef", u"../xref/site.dwg"), 1);

  // A new path moves the reference; closing again adds nothing.
  {
    OdDbObjectPtr object = m_db->getOdDbObjectId(0x40).openObject(OdDb::kForWrite);
    OdDbBlockTableRecord::cast(object.get())->setPathName(u"site2.dwg");
  }
  EXPECT_EQ(count(u"Acad:XRef", u"../xref/site.dwg"), 0);
  EXPECT_EQ(count(u"Acad:XRef", u"site2.dwg"), 1);
}

// A layout's name rules, its entry in the layout dictionary, the walk over its viewports and
// the default paper a new paper layout takes.
#include <cmath>
#include <string>
#include "TablesTestSupport.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"

namespace {

class LayoutNamingTest : public PaperViewportsTest {
 protected:
  OdDbLayoutPtr openLayout(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLayoutPtr(id.openObject(mode));
  }
  OdDbDictionaryPtr layouts() {
    return OdDbDictionaryPtr(db->idOfLayoutDictionary().openObject(OdDb::kForRead));
  }
  // A new layout over a new block, entered in the dictionary under `name`.
  OdDbObjectId addLayout(const OdString& name) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"SheetBlock") + OdString(std::to_string(++m_blocks).c_str()));
    OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForWrite);
    const OdDbObjectId blockId = dynamic_cast<OdDbSymbolTable*>(table.get())->add(block.get());
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(name);
    layout->addToLayoutDictionary(db.get(), blockId);
    return layout->selfId();
  }
  int m_blocks = 0;
};

TEST_F(LayoutNamingTest, TakenNamesGiveWayToNumberedOnesOnTheLastTab) {
  ASSERT_EQ(layouts()->numEntries(), 3u);  // "Model", "Layout1" and "Layout2"
  const OdDbObjectId first = addLayout(u"Sheet");
  EXPECT_EQ(openLayout(first)->tabOrderValue(), 3);
  const OdDbObjectId second = addLayout(u"Sheet");  // 4 entries: Layout4
  EXPECT_EQ(openLayout(second)->getLayoutName(), OdString(u"Layout4"));
  EXPECT_EQ(openLayout(second)->tabOrderValue(), 4);
  const OdDbObjectId third = addLayout(u"Layout4");  // 5 entries, Layout5 free
  EXPECT_EQ(openLayout(third)->getLayoutName(), OdString(u"Layout5"));
  const OdDbObjectId fourth = addLayout(u"Layout1");  // 6 entries: Layout6
  EXPECT_EQ(openLayout(fourth)->getLayoutName(), OdString(u"Layout6"));
  const OdDbObjectId block = openLayout(third)->blockRecordId();
  EXPECT_EQ(OdDbBlockTableRecordPtr(block.openObject())->getLayoutId(), third);
  EXPECT_EQ(layouts()->getAt(u"Layout5"), third);
}

TEST_F(LayoutNamingTest, RenamingFollowsTheRulesAndTheDictionary) {
  const OdDbObjectId sheet = addLayout(u"Sheet");
  addLayout(u"Other");
  OdDbLayoutPtr layout = openLayout(sheet, OdDb::kForWrite);
  EXPECT_EQ(codeOf([&] { layout->setLayoutName(u"A:B"); }), eInvalidLayoutName);
  EXPECT_EQ(codeOf([&] { layout->setLayoutName(u"other"); }), eLayoutAlreadyExists);
  EXPECT_EQ(layout->getLayoutName(), OdString(u"Sheet"));
  layout->setLayoutName(u"Plan");
  EXPECT_EQ(layout->getLayoutName(), OdString(u"Plan"));
  layout.release();
  EXPECT_EQ(layouts()->getAt(u"Plan"), sheet);
  EXPECT_TRUE(layouts()->getAt(u"Sheet").isNull());

  OdDbLayoutPtr model =
      openLayout(OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject())->getLayoutId(),
                 OdDb::kForWrite);
  EXPECT_EQ(codeOf([&] { model->setLayoutName(u"Anything"); }), eCannotRenameModelSpaceLayout);

  OdDbLayoutPtr loose = OdDbLayout::createObject();
  loose->setLayoutName(u"any<name>");
  EXPECT_EQ(loose->getLayoutName(), OdString(u"any<name>")) << "outside a database any name goes";
  for (const char16_t* bad :
       {u"a/b", u"a\\b", u"a\"b", u"a;b", u"a?b", u"a*b", u"a|b", u"a,b", u"a=b", u"a`b", u"a>b"})
    EXPECT_FALSE(OdDbLayout::isValidLayoutName(bad));
  EXPECT_TRUE(OdDbLayout::isValidLayoutName(u""));
  EXPECT_TRUE(OdDbLayout::isValidLayoutName(u"Plan 1-A"));
}

TEST_F(LayoutNamingTest, ViewportWalkSkipsNullAndErasedIdsBothWays) {
  const OdDbObjectId a = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId b = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  LayoutVpIter it({OdDbObjectId(), a, OdDbObjectId(), b, OdDbObjectId()});
  std::vector<OdDbObjectId> forward;
  for (it.start(); !it.done(); it.step()) forward.push_back(it.objectId());
  EXPECT_EQ(forward, (std::vector<OdDbObjectId>{a, b}));
  std::vector<OdDbObjectId> backward;
  for (it.start(false); !it.done(); it.step(false)) backward.push_back(it.objectId());
  EXPECT_EQ(backward, (std::vector<OdDbObjectId>{b, a}));
  EXPECT_EQ(codeOf([&] { it.objectId(); }), eInvalidIndex);
  ASSERT_TRUE(it.seek(a));
  EXPECT_EQ(it.entity()->selfId(), a);
  it.step(false, true);
  EXPECT_TRUE(it.done()) << "stepping back from the first viewport ends the walk";
  EXPECT_FALSE(it.seek(db->idOfLayerZero()));
}

TEST_F(LayoutNamingTest, NewPaperLayoutTakesTheDefaultPaperOfItsMeasurement) {
  struct Case {
    int measurement;
    double width, height;
    const char16_t* media;
    OdGePoint2d min, max;
  } cases[] = {{1, 210.0, 297.0, u"ISO_A4_(210.00_x_297.00_MM)", {-20, -7.5}, {277, 202.5}},
               {0, 215.9, 279.4, u"Letter_(8.50_x_11.00_Inches)", {-0.25, -0.25}, {10.75, 8.25}}};
  for (const Case& c : cases) {
    OdDbDatabasePtr drawing = newDatabase(c.measurement);
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    ASSERT_TRUE(odInitPaperLayoutPlotSettings(layout.get(), drawing.get()));
    auto* s = static_cast<OdDbPlotSettingsImpl*>(layout->impl());
    EXPECT_EQ(s->m_paperWidth, c.width);
    EXPECT_EQ(s->m_paperHeight, c.height);
    EXPECT_EQ(s->m_mediaName, OdString(c.media));
    EXPECT_EQ(s->m_plotDeviceName, OdString(u"none_device"));
    EXPECT_EQ(s->m_plotRotation, 1);
    EXPECT_EQ(drawing->getPLIMMIN(), c.min);
    EXPECT_EQ(drawing->getPLIMMAX(), c.max);
    s->m_mediaName = u"Kept";
    EXPECT_FALSE(odInitPaperLayoutPlotSettings(layout.get(), drawing.get()));
    EXPECT_EQ(s->m_mediaName, OdString(u"Kept")) << "a layout with a paper size keeps it";
  }
  // Letter's margins are not all equal.
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  odInitPaperLayoutPlotSettings(layout.get(), db.get());
  auto* s = static_cast<OdDbPlotSettingsImpl*>(layout->impl());
  EXPECT_EQ(s->m_topMargin, 6.35001);
  EXPECT_EQ(s->m_leftMargin, 6.35);
}

}  // namespace

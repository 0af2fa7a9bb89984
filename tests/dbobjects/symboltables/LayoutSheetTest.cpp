// The sheet a paper layout draws behind its entities: the paper filled in the drawing context's
// paper colour, the border and the printable area in colour 7, and the cases that draw none.
// Also the protocol extension that may draw each piece its own way.
#include "TablesTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutPaperPE.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The log lines the sheet's drawing is made of.
const std::vector<std::string> kSheetLines = {"assignLineWeight", "assignFillType",
                                              "assignTrueColor",  "assignColorIndex",
                                              "assignLineType",   "drawPolygon"};

std::string paperColourLine() {
  return "assignTrueColor " + KxDrawLog::hex(OdCmEntityColor(0x11, 0x22, 0x33).color());
}

class LayoutSheetTest : public PaperViewportsTest {
 protected:
  void SetUp() override {
    PaperViewportsTest::SetUp();
    layoutId = odDbPaperSpaceLayoutId(db.get());
    // A sheet of 100 by 50 mm at 1:1 with margins of 10 at the sides and 5 at the top and bottom.
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject(OdDb::kForWrite));
    OdDbPlotSettingsImpl* settings = odDbPlotSettingsForWrite(layout.get());
    settings->m_paperWidth = 100.0;
    settings->m_paperHeight = 50.0;
    settings->m_leftMargin = settings->m_rightMargin = 10.0;
    settings->m_bottomMargin = settings->m_topMargin = 5.0;
    settings->m_plotRotation = 0;
    settings->m_plotPaperUnits = 1;
    settings->m_plotOrigin = OdGePoint2d();
    settings->m_paperImageOrigin = OdGePoint2d();
    settings->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, true);
    settings->m_standardScaleFactor = 1.0;
    context.bindDatabase(db.get(), false);
    context.setPaletteBackground(0x00332211);
    draw.setContext(&context);
  }
  void TearDown() override {
    context.bindDatabase(nullptr, false);
    PaperViewportsTest::TearDown();
  }
  // What drawing the layout logs of its sheet.
  std::vector<std::string> drawSheet() {
    log.lines.clear();
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject());
    EXPECT_TRUE(layout->drawInWorld(&draw));
    return log.only(kSheetLines);
  }

  OdDbObjectId layoutId;
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  KxDrawLog log;
  KxRecordingWorldDraw draw{log};
};

const std::string kPaper = "drawPolygon 4 (-10,-5,0) (-10,45,0) (90,45,0) (90,-5,0)";
const std::string kPrintable = "drawPolygon 4 (0,0,0) (0,40,0) (80,40,0) (80,0,0)";

TEST_F(LayoutSheetTest, PaperInThePaperColourThenBorderAndMarginsInColourSeven) {
  EXPECT_EQ(drawSheet(),
            (std::vector<std::string>{"assignLineWeight 0", "assignFillType 1", paperColourLine(),
                                      "assignLineType null", kPaper, "assignFillType 2",
                                      "assignColorIndex 7", kPaper, kPrintable}));
  // Without a plot style, and filled whatever the fill mode says.
  EXPECT_EQ(log.only({"assignDrawFlags"}), (std::vector<std::string>{"assignDrawFlags 0x2000080"}));
  OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject());
  EXPECT_EQ(layout->applyTraits(&draw.entityTraits()) & OdGiDrawable::kDrawableIsAnEntity,
            OdGiDrawable::kDrawableIsAnEntity);
}

TEST_F(LayoutSheetTest, NoSheetForExtentsPlotGenerationOtherPlotTypesOrOtherContexts) {
  draw.setRegenType(kOdGiForExtents);
  EXPECT_TRUE(drawSheet().empty());
  draw.setRegenType(kOdGiStandardDisplay);

  context.setFlag0x01(true);
  EXPECT_TRUE(drawSheet().empty());
  context.setFlag0x01(false);

  {
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject(OdDb::kForWrite));
    odDbPlotSettingsForWrite(layout.get())->m_plotType = 6;
  }
  EXPECT_TRUE(drawSheet().empty());
  {
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openObject(OdDb::kForWrite));
    odDbPlotSettingsForWrite(layout.get())->m_plotType = 4;  // a window plot still shows it
  }
  EXPECT_FALSE(drawSheet().empty());

  draw.setContext(nullptr);  // not a drawing database's context
  EXPECT_TRUE(drawSheet().empty());
}

// Draws the paper and the margins itself, and leaves the border to the layout.
class PaperDrawnElsewhere : public OdStaticRxObject<OdDbLayoutPaperPE> {
 public:
  explicit PaperDrawnElsewhere(KxDrawLog& log) : m_log(log) {}
  bool drawPaper(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d* corners) override {
    m_log.add("paperDrawn " + KxDrawLog::point(corners[0]));
    return true;
  }
  bool drawBorder(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d*) override { return false; }
  bool drawMargins(const OdDbLayout*, OdGiWorldDraw*, const OdGePoint3d* corners) override {
    m_log.add("marginsDrawn " + KxDrawLog::point(corners[2]));
    return true;
  }

 private:
  KxDrawLog& m_log;
};

TEST_F(LayoutSheetTest, AnAttachedPaperExtensionDrawsWhatItAnswersFor) {
  PaperDrawnElsewhere extension(log);
  OdDbLayout::desc()->addX(OdDbLayoutPaperPE::desc(), &extension);
  drawSheet();
  OdDbLayout::desc()->delX(OdDbLayoutPaperPE::desc());
  EXPECT_EQ(log.only({"paperDrawn", "marginsDrawn", "drawPolygon"}),
            (std::vector<std::string>{"paperDrawn (-10,-5,0)", kPaper, "marginsDrawn (80,40,0)"}));
}

TEST_F(LayoutSheetTest, TheExtensionClassIsRegisteredOnce) {
  ASSERT_NE(OdDbLayoutPaperPE::desc(), nullptr);
  EXPECT_EQ(codeOf([] { odDbLayoutPaperPEInitClass(); }), eExtendedError);
  odDbLayoutPaperPEUninitClass();
  EXPECT_EQ(codeOf([] { odDbLayoutPaperPEUninitClass(); }), eNotInitializedYet);
  // Without the class nothing is asked and the plain sheet is drawn.
  EXPECT_EQ(drawSheet().size(), 9u);
  odDbLayoutPaperPEInitClass();
  EXPECT_NE(OdDbLayoutPaperPE::desc(), nullptr);
}

}  // namespace

namespace {

// The header variables of the spaces shown are mirrored into their layouts.
TEST_F(LayoutSheetTest, HeaderChangesReachTheLayoutsOfTheSpacesShown) {
  const OdDbObjectId modelLayoutId = odDbLayoutIdOfBlock(db->idOfModelSpaceBlock());
  db->setPLIMMIN(OdGePoint2d(-3, -4));
  db->setPLIMMAX(OdGePoint2d(30, 40));
  db->setPINSBASE(OdGePoint3d(1, 2, 0));
  db->setPSLTSCALE(false);
  db->setPLIMCHECK(true);
  db->setLIMMAX(OdGePoint2d(120, 90));
  db->setLIMMIN(OdGePoint2d(-1, -1));
  db->setPEXTMIN(OdGePoint3d(-2, -2, 0));
  OdDbLayoutPtr paper = OdDbLayoutPtr(layoutId.openObject());
  EXPECT_EQ(paper->getLimMin(), OdGePoint2d(-3, -4));
  EXPECT_EQ(paper->getLimMax(), OdGePoint2d(30, 40));
  EXPECT_EQ(OdDbLayoutImpl::getImpl(paper.get())->m_insertionBase, OdGePoint3d(1, 2, 0));
  EXPECT_FALSE(paper->psLtScaleFlag());
  EXPECT_EQ(OdDbLayoutImpl::getImpl(paper.get())->m_layoutFlags & OdDbLayoutImpl::kLimCheck,
            OdDbLayoutImpl::kLimCheck);
  OdDbLayoutPtr model = OdDbLayoutPtr(modelLayoutId.openObject());
  EXPECT_EQ(model->getLimMax(), OdGePoint2d(120, 90));
  EXPECT_EQ(model->getLimMin(), OdGePoint2d(-1, -1));
  EXPECT_EQ(paper->storedExtMin(), OdGePoint3d(-2, -2, 0));
  // The paper layout that is not shown keeps its own.
  EXPECT_NE(paper->getLimMax(), model->getLimMax());
  db->setPSLTSCALE(true);
  EXPECT_TRUE(OdDbLayoutPtr(layoutId.openObject())->psLtScaleFlag());
}

}  // namespace

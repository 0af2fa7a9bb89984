// Plot data through one interface for viewports and page setups: the two scale numberings,
// hidden-line plotting of model-type setups, transparency kept in extended data, and copying
// between the two kinds (a page setup takes neither scale nor style sheet).
#include "TablesTestSupport.h"
#include "db/symboltables/OdDbAbstractPlotData.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/layouts/OdDbSetPlotSettingsPE.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {

TEST(PlotScaleNumberingTest, ViewportAndPageSetupScalesMapBothWays) {
  // viewport index -> page setup type
  const std::pair<int, OdInt16> toPlot[] = {{0, 0},   {1, 16},  {2, 16},  {3, 17},  {18, 32},
                                            {19, 1},  {30, 12}, {31, 34}, {32, 13}, {33, 14},
                                            {34, 15}, {35, 16}, {-4, 16}};
  for (const auto& [viewport, plot] : toPlot)
    EXPECT_EQ(odDbPlotScaleTypeOfViewportScale(viewport), plot) << viewport;
  // page setup type -> viewport index (33, 1000:1, has none: 1:1 after a custom scale)
  const std::pair<OdInt16, int> toViewport[] = {{0, 0},   {1, 19},  {12, 30}, {13, 32},
                                                {14, 33}, {15, 34}, {16, 2},  {17, 3},
                                                {32, 18}, {33, 2},  {34, 31}, {99, 2}};
  for (const auto& [plot, viewport] : toViewport)
    EXPECT_EQ(odDbViewportScaleOfPlotScaleType(plot), viewport) << plot;
}

class PlotDataTest : public PaperViewportsTest {
 protected:
  const OdDbAbstractPlotData& dataOf(const OdRxObject* object) {
    held = OdRxObjectPtr(object->queryX(OdDbAbstractPlotData::desc()), kOdRxObjAttach);
    EXPECT_FALSE(held.isNull());
    return dynamic_cast<const OdDbAbstractPlotData&>(*held);
  }
  OdRxObjectPtr held;
};

TEST_F(PlotDataTest, ViewportScalesReadAndSetInPageSetupNumbers) {
  OdDbViewportPtr viewport = addViewport(OdGePoint3d(5, 5, 0), 10, 10).openObject(OdDb::kForWrite);
  const OdDbAbstractPlotData& data = dataOf(viewport.get());
  viewport->setViewHeight(10);  // 1:1
  EXPECT_EQ(data.standardScaleType(viewport.get()), 16);
  EXPECT_TRUE(data.isStandardScale(viewport.get()));
  viewport->setViewHeight(7);  // no standard ratio
  EXPECT_EQ(data.standardScaleType(viewport.get()), 16);
  EXPECT_FALSE(data.isStandardScale(viewport.get()));

  struct Case {
    OdInt16 type;
    double viewHeight;
  };
  // 34 is 1.5 inches to the foot (1:8); 33 (1000:1) ends at 1:1.
  for (const Case& c : {Case{34, 80}, Case{16, 10}, Case{33, 10}, Case{17, 20}, Case{1, 15360}}) {
    data.setStandardScaleType(viewport.get(), c.type);
    EXPECT_DOUBLE_EQ(viewport->viewHeight(), c.viewHeight) << c.type;
  }
}

TEST_F(PlotDataTest, PageSetupHiddenPlottingAndTransparency) {
  OdDbLayoutPtr layout = odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite);
  const OdDbAbstractPlotData& data = dataOf(layout.get());
  data.setPlotHidden(layout.get(), true);
  EXPECT_TRUE(data.plotHidden(layout.get()));
  data.setModelType(layout.get(), true);
  EXPECT_TRUE(layout->plotHidden());            // the flag stays
  EXPECT_FALSE(data.plotHidden(layout.get()));  // but a model-type setup never plots hidden
  data.setModelType(layout.get(), false);

  EXPECT_FALSE(layout->plotTransparency());
  data.setPlotTransparency(layout.get(), true);
  EXPECT_TRUE(layout->plotTransparency());
  EXPECT_FALSE(db->addRegisteredApplication(u"PLOTTRANSPARENCY"));  // registered on the way
  data.setPlotTransparency(layout.get(), false);
  EXPECT_FALSE(layout->plotTransparency());
  // A refused shade plot mode is raised.
  EXPECT_THROW(data.setShadePlotMode(layout.get(), OdDbPlotSettings::kRenderPreset), OdError);
}

TEST_F(PlotDataTest, CopyingBetweenViewportsAndPageSetups) {
  const OdDbObjectId viewportId = addViewport(OdGePoint3d(5, 5, 0), 10, 10);
  const OdDbObjectId layoutId = odDbPaperSpaceLayoutId(db.get());
  OdDbPlotSettingsPtr setup = OdDbPlotSettings::createObject();
  const OdDbAbstractPlotData& setupData = dataOf(setup.get());
  {
    OdDbViewportPtr viewport = viewportId.openObject(OdDb::kForWrite);
    viewport->setViewHeight(20);  // 1:2
    viewport->setPlotStyleSheet(u"viewport.ctb");
    viewport->setShadePlot(OdDbPlotSettings::kHidden);
    const OdDbAbstractPlotData& viewportData = dataOf(viewport.get());
    viewportData.setPlotHidden(viewport.get(), true);
    viewportData.setPlotTransparency(viewport.get(), true);  // the owning layout's setting
    EXPECT_TRUE(OdDbLayoutPtr(layoutId.openObject())->plotTransparency());

    const OdInt16 scaleBefore = setup->stdScaleType();
    setupData.copyPlotData(setup.get(), viewport.get());
    EXPECT_EQ(setup->stdScaleType(), scaleBefore);
    EXPECT_TRUE(setup->getCurrentStyleSheet().isEmpty());
    EXPECT_EQ(setup->shadePlot(), OdDbPlotSettings::kHidden);
    EXPECT_TRUE(setup->plotHidden());
    EXPECT_TRUE(setup->plotTransparency());
  }
  // The other way the viewport takes the setup's standard scale (1:1).
  OdDbViewportPtr viewport = viewportId.openObject(OdDb::kForWrite);
  const OdDbAbstractPlotData& viewportData = dataOf(viewport.get());
  setupData.setPlotHidden(setup.get(), false);
  viewportData.copyPlotData(viewport.get(), setup.get());
  EXPECT_EQ(viewport->standardScaleIndex(), 2);
  EXPECT_FALSE(viewportData.plotHidden(viewport.get()));
  // Something without plot data is refused.
  EXPECT_THROW(viewportData.copyPlotData(viewport.get(), db.get()), OdError);
}

// The raw setters store what they are given, out of range or not, and refuse no object but none.
TEST_F(PlotDataTest, RawPageSetupSettersStoreWithoutChecks) {
  OdDbLayoutPtr layout =
      OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite));
  OdRxObjectPtr extension(layout->queryX(OdDbSetPlotSettingsPE::desc()), kOdRxObjAttach);
  const auto* raw = dynamic_cast<const OdDbSetPlotSettingsPE*>(extension.get());
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->setPlotPaperSize(nullptr, 1, 1), eNullPtr);
  EXPECT_EQ(raw->setPlotPaperSize(layout.get(), -5.0, 0.0), eOk);
  EXPECT_EQ(raw->setPlotRotation(layout.get(), 7), eOk);
  EXPECT_EQ(raw->setPlotPaperMargins(layout.get(), 1, 2, 3, 4), eOk);
  EXPECT_EQ(raw->setCustomPrintScale(layout.get(), 1, 0), eOk);
  EXPECT_EQ(raw->setCanonicalMediaName(layout.get(), u"no such paper"), eOk);
  EXPECT_EQ(raw->setPlotCfgName(layout.get(), u"plotter.pc3"), eOk);
  double width = 0, height = 0, left = 0, bottom = 0, right = 0, top = 0, numerator = 0,
         denominator = 0;
  layout->paperSizeValues(width, height);
  layout->getPlotPaperMargins(left, bottom, right, top);
  layout->getCustomPrintScale(numerator, denominator);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(-5.0, 0.0));
  EXPECT_EQ(std::vector<double>({left, bottom, right, top}), std::vector<double>({1, 2, 3, 4}));
  EXPECT_EQ(std::make_pair(numerator, denominator), std::make_pair(1.0, 0.0));
  EXPECT_EQ(layout->plotRotation(), 7);
  EXPECT_EQ(layout->getCanonicalMediaName(), OdString(u"no such paper"));
  EXPECT_EQ(layout->getPlotCfgName(), OdString(u"plotter.pc3"));
  layout->downgradeToRead();
  EXPECT_NE(codeOf([&] { raw->setPlotType(layout.get(), 1); }), eOk);  // not open for write
}

}  // namespace

// Layouts read from a drawing file: their names, blocks and plot settings reach the graphics
// extensions, and the active layout gets its views.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include "db/io/OdDbIoModule.h"
#include "tests/support/DbGraphicsTestSupport.h"
#include "tests/support/RecordingLayoutDevice.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "tests/support/Corpus.h"

namespace {

class LayoutReadTest : public DbGraphicsTestWith<&odDbCreateDatabaseModule> {};

TEST_F(LayoutReadTest, SampleDrawingLayouts) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db = newDatabase(false);
  OdStreamBufPtr file = odrxSystemServices()->createFile(
      OdString::fromUtf8(kxtest::corpusDrawing("sample_2018.dxf").string().c_str()));
  db->readFromStream(file.get());
  auto pe = OdDbBaseDatabasePEPtr(db->isA()->getX(OdDbBaseDatabasePE::desc()));

  struct Case {
    const char16_t* name;
    bool model;
  } cases[] = {{u"Model", true}, {u"Layout1", false}, {u"Layout2", false}};
  for (const Case& c : cases) {
    OdRxObjectPtr object = pe->openLayoutByName(db.get(), c.name);
    ASSERT_FALSE(object.isNull()) << OdString(c.name).toUtf8();
    auto layoutPE = OdSmartPtr<OdDbBaseLayoutPE>(object->isA()->getX(OdDbBaseLayoutPE::desc()));
    EXPECT_EQ(layoutPE->layoutName(object.get()), OdString(c.name));
    EXPECT_EQ(layoutPE->isModelLayout(object.get()), c.model);
    // Each layout names the block it shows, and that block names the layout back.
    OdDbObjectPtr block = OdDbObjectId(layoutPE->blockRecordId(object.get())).openObject();
    EXPECT_EQ(OdDbBlockTableRecordPtr(block)->getLayoutId().stub(),
              pe->layoutIdByName(db.get(), c.name));
  }
  OdDbLayoutPtr layout1 =
      OdDbLayoutPtr(OdDbObjectId(pe->layoutIdByName(db.get(), u"Layout1")).openObject());
  EXPECT_EQ(layout1->getLimMax(), OdGePoint2d(12.0, 9.0));
  EXPECT_EQ(layout1->stdScaleType(), 16);  // group 75 of the file
  EXPECT_EQ(layout1->shadePlotCustomDPI(), 300);

  // The active viewport record keeps the file's view, and the model view shows it.
  const OdDbObjectId active =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecordPtr(active.openObject());
  EXPECT_NEAR(record->centerPoint().x, 84.69406211131033, 1e-9);
  EXPECT_NEAR(record->height(), 434.0388777361952, 1e-9);
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> helper = pe->setupActiveLayoutDevice(&device, &context);
  ASSERT_GE(device.numViews(), 1);
  EXPECT_NEAR(device.recordingView(0)->target().x, 84.69406211131033, 1e-9);
  EXPECT_NEAR(device.recordingView(0)->fieldHeight(), 434.0388777361952, 1e-9);
  context.bindDatabase(nullptr, false);
}

}  // namespace

namespace {

struct LayoutFacts {
  OdString blockName;
  int tabOrder = 0;
  OdGePoint2d limMax;
  double paperWidth = 0, paperHeight = 0;
  OdString device;
  OdUInt16 flags = 0;
  OdInt16 plotType = 0, stdScaleType = 0;
  bool blockNamesLayoutBack = false;
  // Per viewport of the layout, in order: centre x, y, width, height, view height, target x.
  std::vector<std::array<double, 6>> viewports;
  OdDbObjectId currentViewport;
};

std::map<std::string, LayoutFacts> layoutFacts(OdDbDatabase* db) {
  std::map<std::string, LayoutFacts> facts;
  auto pe = OdDbBaseDatabasePEPtr(db->isA()->getX(OdDbBaseDatabasePE::desc()));
  for (OdRxIteratorPtr it = pe->makeLayoutIterator(db); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayoutPtr(OdDbObject::cast(it->object().get()));
    LayoutFacts& f = facts[layout->getLayoutName().toUtf8()];
    OdDbObjectPtr block;
    if (layout->getBlockTableRecordId().tryOpenReferenced(block) == eOk) {
      f.blockName = OdDbBlockTableRecordPtr(block)->getName();
      f.blockNamesLayoutBack = OdDbBlockTableRecordPtr(block)->getLayoutId() == layout->selfId();
    }
    f.tabOrder = layout->getTabOrder();
    f.limMax = layout->getLimMax();
    layout->paperSizeValues(f.paperWidth, f.paperHeight);
    f.device = layout->getPlotCfgName();
    f.flags = layout->plotLayoutFlags();
    f.plotType = layout->plotType();
    f.stdScaleType = layout->stdScaleType();
    for (const OdDbObjectId& id : layout->collectViewportIds()) {
      OdDbViewportPtr viewport = OdDbViewportPtr(id.openObject());
      f.viewports.push_back({viewport->centerPoint().x, viewport->centerPoint().y,
                             viewport->width(), viewport->height(), viewport->viewHeight(),
                             viewport->viewTargetPoint().x});
    }
  }
  return facts;
}

}  // namespace

TEST_F(LayoutReadTest, DwgAndDxfTwinsReadTheSameLayouts) {
  KX_SKIP_WITHOUT_CORPUS();
  namespace fs = std::filesystem;
  std::vector<fs::path> twins;
  for (const auto& entry : fs::recursive_directory_iterator(kxtest::corpusDrawingsDir()))
    if (entry.path().extension() == ".dwg" &&
        fs::exists(fs::path(entry.path()).replace_extension(".dxf")))
      twins.push_back(entry.path());
  ASSERT_FALSE(twins.empty());
  int compared = 0;
  size_t viewports = 0;
  for (const fs::path& dwg : twins) {
    if (dwg.filename() == "sample_2000.dwg") continue;  // its DXF is another drawing
    // Files before R2000 store no layouts: the readers make them, each its own way.
    if (dwg.parent_path().filename().string().starts_with("r")) continue;
    SCOPED_TRACE(dwg.string());
    std::map<std::string, LayoutFacts> sides[2];
    int side = 0;
    for (const fs::path& path : {dwg, fs::path(dwg).replace_extension(".dxf")}) {
      OdDbDatabasePtr db = newDatabase(false);
      try {
        OdStreamBufPtr file =
            odrxSystemServices()->createFile(OdString::fromUtf8(path.string().c_str()));
        db->readFromStream(file.get());
      } catch (const OdError&) {
        break;  // drawings this program cannot read yet are compared elsewhere
      }
      sides[side++] = layoutFacts(db.get());
    }
    if (side < 2) continue;
    ASSERT_EQ(sides[0].size(), sides[1].size());
    for (const auto& [name, dwgFacts] : sides[0]) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(sides[1].count(name));
      const LayoutFacts& dxfFacts = sides[1].at(name);
      EXPECT_EQ(dwgFacts.blockName, dxfFacts.blockName);
      EXPECT_TRUE(dwgFacts.blockNamesLayoutBack);
      EXPECT_EQ(dwgFacts.tabOrder, dxfFacts.tabOrder);
      EXPECT_EQ(dwgFacts.limMax, dxfFacts.limMax);
      EXPECT_DOUBLE_EQ(dwgFacts.paperWidth, dxfFacts.paperWidth);
      EXPECT_DOUBLE_EQ(dwgFacts.paperHeight, dxfFacts.paperHeight);
      EXPECT_EQ(dwgFacts.device, dxfFacts.device);
      EXPECT_EQ(dwgFacts.flags, dxfFacts.flags);
      EXPECT_EQ(dwgFacts.plotType, dxfFacts.plotType);
      EXPECT_EQ(dwgFacts.stdScaleType, dxfFacts.stdScaleType);
      // R2000 files keep no viewport list in the layout: its viewports are found in the
      // layout's block, whose entities come from the chain the entities carry.
      ASSERT_EQ(dwgFacts.viewports.size(), dxfFacts.viewports.size());
      // The DXF twins of the R2000 drawings keep six decimals only.
      const double dxfTolerance = dwg.parent_path().filename() == "2000" ? 1e-6 : 1e-9;
      for (size_t i = 0; i < dwgFacts.viewports.size(); ++i)
        for (size_t k = 0; k < 6; ++k)
          EXPECT_NEAR(dwgFacts.viewports[i][k], dxfFacts.viewports[i][k], dxfTolerance)
              << i << "/" << k;
      viewports += dwgFacts.viewports.size();
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(viewports, 0u);  // some twins have paper layouts with viewports
}

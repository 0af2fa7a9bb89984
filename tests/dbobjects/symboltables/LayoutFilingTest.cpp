// Layouts, plot settings, viewport entities and viewport table records written and read back:
// DWG fields for each group of file versions and through copies, DXF groups, the version rules
// of each, the corner check of viewport records and the measurement defaults of a new drawing.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/DxfGroupsText.h"

namespace {

// One version of each group whose fields differ: R14, R2000, R2004, R2007, R2010, R2018.
const int kLayoutVersions[] = {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18,
                               OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};

template <class T>
T* layoutImplOf(const OdDbObject* object) {
  return static_cast<T*>(object->impl());
}

// The DXF groups an object writes for a version, as text.
std::string dxfText(const OdDbObject* object, int version, OdDbDatabase* db) {
  return kxsupport::dxfGroupsText(object, version, db);
}

std::vector<int> codesOf(const OdDbObject* object, int version, OdDbDatabase* db) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
  object->writeDxfFields(filer.get());
  std::vector<int> codes;
  for (const OdDbDxfGroup& g : filer->groups()) codes.push_back(g.code);
  return codes;
}

int countOf(const std::vector<int>& codes, int code) {
  return int(std::count(codes.begin(), codes.end(), code));
}

class KeepingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString& value, const OdString& rule,
                  const OdString& fix) override {
    lines.push_back(value.toUtf8() + " | " + rule.toUtf8() + " | " + fix.toUtf8());
  }
  std::vector<std::string> lines;
};

class LayoutFilingAuditController : public OdDbFilerController {
 public:
  explicit LayoutFilingAuditController(OdDbAuditInfo* audit) : m_audit(audit) {}
  OdDbAuditInfo* auditInfo() const override { return m_audit; }

 private:
  OdDbAuditInfo* m_audit;
};

class LayoutFiling : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    TablesDbTest::TearDown();
  }

  // Writes `source`, reads into `target` and checks that the reader took exactly what the
  // writer gave.
  void dwgRoundTrip(const OdDbObject* source, OdDbObject* target, int version,
                    OdDb::FilerType type) {
    OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(type, version, m_db.get());
    source->writeDwgFields(dwg.get());
    dwg->rewind();
    ASSERT_EQ(target->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(dwg->log().position(), dwg->log().size()) << "version " << version;
  }

  void dxfRoundTrip(const OdDbObject* source, OdDbObject* target, int version) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    source->writeDxfFields(dxf.get());
    dxf->rewind();
    ASSERT_EQ(target->readDxfFields(dxf.get()), eOk);
  }

  OdDbObjectId someLayer() { return m_db->idOfLayerZero(); }

  // Objects with a value off its default in every field they file.
  OdDbObjectPtr filledPlotSettings(OdDbPlotSettings* s) {
    auto* p = layoutImplOf<OdDbPlotSettingsImpl>(s);
    p->m_plotSettingsName = u"Setup A";
    p->m_plotDeviceName = u"plotter.pc3";
    p->m_mediaName = u"ISO_A3";
    p->m_mediaDisplayName = u"ISO A3";
    p->m_currentStyleSheet = u"mono.ctb";
    p->m_flags = 0x6B4;
    p->m_leftMargin = 1.5;
    p->m_bottomMargin = 2.5;
    p->m_rightMargin = 3.5;
    p->m_topMargin = 4.5;
    p->m_paperWidth = 420.0;
    p->m_paperHeight = 297.0;
    p->m_plotOrigin = OdGePoint2d(11.0, 12.0);
    p->m_plotWindowLowerLeft = OdGePoint2d(-1.0, -2.0);
    p->m_plotWindowUpperRight = OdGePoint2d(100.0, 200.0);
    p->m_customScaleNumerator = 3.0;
    p->m_customScaleDenominator = 7.0;
    p->m_standardScaleType = 4;
    p->m_standardScaleFactor = 0.25;
    p->m_paperImageOrigin = OdGePoint2d(5.0, 6.0);
    p->m_plotPaperUnits = 1;
    p->m_plotRotation = 2;
    p->m_plotType = 4;
    p->m_shadePlotMode = 3;
    p->m_shadePlotResolutionLevel = 5;
    p->m_shadePlotCustomDpi = 600;
    return OdDbObjectPtr(s);
  }

  OdDbLayoutPtr filledLayout() {
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    filledPlotSettings(layout.get());
    auto* l = layoutImplOf<OdDbLayoutImpl>(layout.get());
    l->m_layoutName = u"Sheet 7";
    l->m_tabOrder = 7;
    l->m_layoutFlags = 3;
    l->m_limMin = OdGePoint2d(-5.0, -6.0);
    l->m_limMax = OdGePoint2d(420.0, 297.0);
    l->m_insertionBase = OdGePoint3d(1.0, 2.0, 3.0);
    l->m_extMin = OdGePoint3d(-1.0, -1.0, 0.0);
    l->m_extMax = OdGePoint3d(9.0, 8.0, 0.5);
    l->m_ucsOrigin = OdGePoint3d(4.0, 5.0, 6.0);
    l->m_ucsXAxis = OdGeVector3d(0.0, 1.0, 0.0);
    l->m_ucsYAxis = OdGeVector3d(-1.0, 0.0, 0.0);
    l->m_elevation = 2.75;
    l->m_orthographicUcsType = 2;
    l->m_baseUcsId = someLayer();  // any resident id: only the reference is filed
    l->m_namedUcsId = someLayer();
    return layout;
  }

  OdDbViewportPtr filledViewport() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    auto* v = layoutImplOf<OdDbViewportImpl>(viewport.get());
    v->m_centerPoint = OdGePoint3d(10.0, 20.0, 0.0);
    v->m_width = 30.0;
    v->m_height = 15.0;
    v->m_viewTarget = OdGePoint3d(1.0, 2.0, 3.0);
    v->m_viewDirection = OdGeVector3d(1.0, 1.0, 1.0);
    v->m_twistAngle = 0.3;
    v->m_viewHeight = 44.0;
    v->m_lensLength = 35.0;
    v->m_frontClip = 1.25;
    v->m_backClip = -2.5;
    v->m_snapAngle = 0.1;
    v->m_viewCenter = OdGePoint2d(7.0, 8.0);
    v->m_snapBase = OdGePoint2d(0.5, 0.25);
    v->m_snapSpacing = OdGeVector2d(2.0, 3.0);
    v->m_gridSpacing = OdGeVector2d(4.0, 5.0);
    v->m_circleSides = 1000;
    v->m_gridMajor = 10;
    v->m_frozenLayers.push_back(someLayer());
    v->m_status = 0x28060;
    v->m_plotStyleSheet = u"grey.ctb";
    v->m_renderMode = 3;
    v->m_ucsIconAtOrigin = true;
    v->m_ucsPerViewport = true;
    v->m_ucsOrigin = OdGePoint3d(1.0, 1.0, 1.0);
    v->m_ucsXAxis = OdGeVector3d(0.0, 0.0, 1.0);
    v->m_ucsYAxis = OdGeVector3d(0.0, 1.0, 0.0);
    v->m_elevation = 3.5;
    v->m_orthographicUcsType = 4;
    v->m_shadePlotMode = 2;
    v->m_defaultLightingOn = false;
    v->m_defaultLightingType = 2;
    v->m_brightness = 0.4;
    v->m_contrast = 0.6;
    v->m_ambientColor.setColorIndex(5);
    v->m_visualStyleId = someLayer();
    return viewport;
  }

  OdDbViewportTableRecordPtr filledRecord() {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setRecordName(u"*Active");  // the system name the public setter refuses
    auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(record.get());
    r->m_viewHeight = 12.0;
    r->m_viewWidth = 30.0;
    r->m_centerX = 3.0;
    r->m_centerY = 4.0;
    r->m_viewTarget = OdGePoint3d(1.0, 2.0, 3.0);
    r->m_viewDirection = OdGeVector3d(0.0, -1.0, 1.0);
    r->m_viewTwist = 0.5;
    r->m_lensLength = 42.0;
    r->m_frontClip = 1.0;
    r->m_backClip = -1.0;
    r->m_viewMode = 8 | 2 | 16;
    r->m_renderMode = 5;
    r->m_defaultLightingOn = false;
    r->m_defaultLightingType = 0;
    r->m_brightness = 0.2;
    r->m_contrast = 0.3;
    r->m_ambientColor.setColorIndex(3);
    r->m_lowerLeft = OdGePoint2d(0.25, 0.0);
    r->m_upperRight = OdGePoint2d(0.75, 0.5);
    r->m_circleZoomPercent = 250;
    r->m_fastZoom = false;
    r->m_ucsIconOn = false;
    r->m_ucsIconAtOrigin = true;
    r->m_ucsIconBit2 = true;
    r->m_gridOn = true;
    r->m_gridSpacing = OdGeVector2d(2.0, 4.0);
    r->m_snapOn = true;
    r->m_isometricSnap = true;
    r->m_snapIsoPair = 2;
    r->m_snapAngle = 0.25;
    r->m_snapBase = OdGePoint2d(1.0, -1.0);
    r->m_snapSpacing = OdGeVector2d(0.125, 0.25);
    r->m_ucsPerViewport = false;
    r->m_ucsOrigin = OdGePoint3d(9.0, 8.0, 7.0);
    r->m_ucsXAxis = OdGeVector3d(0.0, 1.0, 0.0);
    r->m_ucsYAxis = OdGeVector3d(0.0, 0.0, 1.0);
    r->m_elevation = -4.0;
    r->m_orthographicUcsType = 3;
    r->m_namedUcsId = someLayer();
    r->m_baseUcsId = someLayer();
    r->m_gridDisplayFlags = 6;
    r->m_gridMajor = 8;
    return record;
  }

  struct Kind {
    const char* name;
    std::function<OdDbObjectPtr()> filled;
    std::function<OdDbObjectPtr()> empty;
  };
  std::vector<Kind> kinds() {
    return {
        {"layout", [this] { return OdDbObjectPtr(filledLayout()); },
         [] { return OdDbObjectPtr(OdDbLayout::createObject()); }},
        {"viewport", [this] { return OdDbObjectPtr(filledViewport()); },
         [] { return OdDbObjectPtr(OdDbViewport::createObject()); }},
        {"viewport record", [this] { return OdDbObjectPtr(filledRecord()); },
         [] { return OdDbObjectPtr(OdDbViewportTableRecord::createObject()); }},
    };
  }

  OdDbDatabasePtr m_db;
};

// Each class read back from its own DWG fields shows the same DXF groups, version by version
// (both forms leave out the same fields of the older versions), and through a copy.
TEST_F(LayoutFiling, DwgFieldsReadBackEqualInEveryVersionAndCopy) {
  for (const Kind& kind : kinds()) {
    for (int version : kLayoutVersions) {
      SCOPED_TRACE(std::string(kind.name) + " version " + std::to_string(version));
      OdDbObjectPtr source = kind.filled();
      // The third icon bit goes to DXF in every version but to DWG only from R2000 on.
      if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(source.get());
          record && version <= OdDb::vAC14)
        layoutImplOf<OdDbViewportTableRecordImpl>(record)->m_ucsIconBit2 = false;
      OdDbObjectPtr target = kind.empty();
      dwgRoundTrip(source.get(), target.get(), version, OdDb::kFileFiler);
      EXPECT_EQ(dxfText(target.get(), version, m_db.get()),
                dxfText(source.get(), version, m_db.get()));
    }
    SCOPED_TRACE(std::string(kind.name) + " copy");
    OdDbObjectPtr source = kind.filled();
    OdDbObjectPtr target = kind.empty();
    dwgRoundTrip(source.get(), target.get(), OdDb::kDHL_CURRENT, OdDb::kCopyFiler);
    EXPECT_EQ(dxfText(target.get(), OdDb::kDHL_CURRENT, m_db.get()),
              dxfText(source.get(), OdDb::kDHL_CURRENT, m_db.get()));
  }
}

TEST_F(LayoutFiling, DxfGroupsReadBackEqual) {
  for (const Kind& kind : kinds()) {
    for (int version : {int(OdDb::vAC15), int(OdDb::vAC32)}) {
      SCOPED_TRACE(std::string(kind.name) + " version " + std::to_string(version));
      OdDbObjectPtr source = kind.filled();
      OdDbObjectPtr target = kind.empty();
      dxfRoundTrip(source.get(), target.get(), version);
      EXPECT_EQ(dxfText(target.get(), version, m_db.get()),
                dxfText(source.get(), version, m_db.get()));
    }
  }
}

// What each version's DWG form leaves out comes back as the reader's default.
TEST_F(LayoutFiling, OlderVersionsKeepFewerFields) {
  // Plot settings: no shade plot before R2004 (read as 0, 2 and 300).
  OdDbLayoutPtr layout = filledLayout();
  OdDbLayoutPtr layoutBack = OdDbLayout::createObject();
  dwgRoundTrip(layout.get(), layoutBack.get(), OdDb::vAC15, OdDb::kFileFiler);
  const auto* l = layoutImplOf<OdDbLayoutImpl>(layoutBack.get());
  EXPECT_EQ(l->m_shadePlotMode, 0);
  EXPECT_EQ(l->m_shadePlotResolutionLevel, 2);
  EXPECT_EQ(l->m_shadePlotCustomDpi, 300);
  EXPECT_EQ(l->m_plotDeviceName, OdString(u"plotter.pc3"));
  EXPECT_TRUE(l->m_mediaDisplayName.isEmpty());  // files do not keep it; copies do
  EXPECT_EQ(l->m_tabOrder, 7);

  // Viewport of R14: the sheet rectangle only.
  OdDbViewportPtr viewport = filledViewport();
  OdDbViewportPtr viewportBack = OdDbViewport::createObject();
  dwgRoundTrip(viewport.get(), viewportBack.get(), OdDb::vAC14, OdDb::kFileFiler);
  const auto* v = layoutImplOf<OdDbViewportImpl>(viewportBack.get());
  EXPECT_EQ(v->m_width, 30.0);
  EXPECT_EQ(v->m_viewHeight, -1.0);
  EXPECT_TRUE(v->m_frozenLayers.empty());

  // Viewport record of R14: no UCS; of R2004: no grid display settings.
  for (int version : {int(OdDb::vAC14), int(OdDb::vAC18)}) {
    OdDbViewportTableRecordPtr record = filledRecord();
    OdDbViewportTableRecordPtr back = OdDbViewportTableRecord::createObject();
    dwgRoundTrip(record.get(), back.get(), version, OdDb::kFileFiler);
    const auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(back.get());
    EXPECT_EQ(r->m_snapSpacing, OdGeVector2d(0.125, 0.25));
    EXPECT_EQ(r->m_gridDisplayFlags, 3);
    EXPECT_EQ(r->m_gridMajor, 5);
    EXPECT_EQ(r->m_ucsOrigin, version == OdDb::vAC14 ? OdGePoint3d() : OdGePoint3d(9.0, 8.0, 7.0));
    EXPECT_EQ(r->m_viewMode, 8 | 2 | 16);
  }
}

// A frozen layer that no longer exists is left out of a file, and the count with it; a copy
// keeps the list as it is.
TEST_F(LayoutFiling, ErasedFrozenLayersAreNotFiled) {
  OdDbViewportPtr viewport = filledViewport();
  OdDbObjectId erased =
      OdDbObjectId(m_db->getOdDbObjectId(0xFFFFFF));  // no object: reads as erased
  layoutImplOf<OdDbViewportImpl>(viewport.get())->m_frozenLayers.push_back(erased);
  OdDbViewportPtr fromFile = OdDbViewport::createObject();
  dwgRoundTrip(viewport.get(), fromFile.get(), OdDb::vAC32, OdDb::kFileFiler);
  EXPECT_EQ(layoutImplOf<OdDbViewportImpl>(fromFile.get())->m_frozenLayers.size(), 1u);
  EXPECT_EQ(countOf(codesOf(viewport.get(), OdDb::vAC32, m_db.get()), 331), 1);
}

TEST_F(LayoutFiling, DxfOutputVersionRulesAndLeftOutIds) {
  // A layout names its block even when there is none, and leaves out the null UCS ids and an
  // absent current viewport.
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  std::vector<int> codes = codesOf(layout.get(), OdDb::vAC32, m_db.get());
  EXPECT_EQ(countOf(codes, 330), 1);
  EXPECT_EQ(countOf(codes, 331) + countOf(codes, 345) + countOf(codes, 346), 0);
  // Without a shade plot object there is no 333, in any version; R2000 has no 76 to 78.
  EXPECT_EQ(countOf(codes, 333), 0);
  EXPECT_EQ(countOf(codes, 76), 2);  // plot settings' shade mode and the layout's UCS type
  EXPECT_EQ(countOf(codesOf(layout.get(), OdDb::vAC15, m_db.get()), 77), 0);

  // A viewport of AC1012 carries its status twice, before the centre and after the height.
  OdDbViewportPtr viewport = filledViewport();
  codes = codesOf(viewport.get(), OdDb::vAC12, m_db.get());
  ASSERT_EQ(countOf(codes, 68), 2);
  EXPECT_LT(std::find(codes.begin(), codes.end(), 68), std::find(codes.begin(), codes.end(), 10));
  EXPECT_EQ(countOf(codes, 12), 0);                              // no view before AC1500
  EXPECT_TRUE(codesOf(viewport.get(), 13, m_db.get()).empty());  // nothing before AC1007
  codes = codesOf(viewport.get(), OdDb::vAC32, m_db.get());
  EXPECT_EQ(countOf(codes, 68), 1);
  EXPECT_EQ(countOf(codes, 63), 1);
  EXPECT_EQ(countOf(codes, 340) + countOf(codes, 361), 0);  // null ids left out

  // A viewport record of height 0 writes its aspect ratio as 0; 74 carries all three icon bits.
  OdDbViewportTableRecordPtr record = filledRecord();
  layoutImplOf<OdDbViewportTableRecordImpl>(record.get())->m_viewHeight = 0.0;
  const std::string text = dxfText(record.get(), OdDb::vAC32, m_db.get());
  EXPECT_NE(text.find("\n41 0.000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n74 6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n71 10\n"), std::string::npos) << text;  // view mode with 16 inverted
  EXPECT_EQ(countOf(codesOf(record.get(), OdDb::vAC14, m_db.get()), 110), 0);
}

// DXF input: 74 sets the three icon bits, 41 before 40 takes the height already held, render
// modes above 6 become 0.
TEST_F(LayoutFiling, ViewportRecordDxfInput) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->wrString(100, u"AcDbSymbolTableRecord");
  dxf->wrString(100, u"AcDbViewportTableRecord");
  dxf->wrString(2, u"*Active");
  dxf->wrDouble(41, 2.0);
  dxf->wrDouble(40, 5.0);
  dxf->wrInt16(74, 7);
  dxf->wrInt8(281, 7);
  dxf->wrInt16(71, 0);
  dxf->rewind();
  ASSERT_EQ(record->readDxfFields(dxf.get()), eOk);
  const auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(record.get());
  EXPECT_DOUBLE_EQ(r->m_viewWidth, 18.0);  // 2 x the imperial default height 9
  EXPECT_DOUBLE_EQ(r->m_viewHeight, 5.0);
  EXPECT_TRUE(r->m_ucsIconOn && r->m_ucsIconAtOrigin && r->m_ucsIconBit2);
  EXPECT_EQ(r->m_renderMode, 0);
  EXPECT_EQ(r->m_viewMode, 16);
}

// Corners outside the unit square or out of order are reset to the whole window after a read,
// with one fixed error when the read carries an audit report.
TEST_F(LayoutFiling, ViewportRecordCornersAreCheckedAfterEveryRead) {
  struct Case {
    OdGePoint2d lowerLeft, upperRight;
    bool reset;
  };
  const Case cases[] = {
      {{0.2, 0.5}, {0.2, 1.0}, true},   // no width
      {{0.0, 0.0}, {1.5, 1.0}, true},   // beyond the window
      {{0.5, 0.5}, {0.25, 1.0}, true},  // out of order
      {{0.0, 0.5}, {1.0, 1.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.upperRight.x));
    OdDbViewportTableRecordPtr record = filledRecord();
    layoutImplOf<OdDbViewportTableRecordImpl>(record.get())->m_lowerLeft = c.lowerLeft;
    layoutImplOf<OdDbViewportTableRecordImpl>(record.get())->m_upperRight = c.upperRight;
    KeepingAudit audit;
    LayoutFilingAuditController controller(&audit);
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    dxf->setController(&controller);
    record->writeDxfFields(dxf.get());
    dxf->rewind();
    OdDbViewportTableRecordPtr fromDxf = OdDbViewportTableRecord::createObject();
    ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    OdDbViewportTableRecordPtr fromDwg = OdDbViewportTableRecord::createObject();
    dwgRoundTrip(record.get(), fromDwg.get(), OdDb::vAC32, OdDb::kFileFiler);
    for (const OdDbViewportTableRecord* back : {fromDxf.get(), fromDwg.get()}) {
      const auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(back);
      EXPECT_EQ(r->m_lowerLeft, c.reset ? OdGePoint2d(0.0, 0.0) : c.lowerLeft);
      EXPECT_EQ(r->m_upperRight, c.reset ? OdGePoint2d(1.0, 1.0) : c.upperRight);
    }
    ASSERT_EQ(audit.lines.size(), c.reset ? 1u : 0u);
    EXPECT_EQ(audit.numErrors(), c.reset ? 1 : 0);
    if (c.reset) {
      EXPECT_EQ(audit.lines[0].substr(0, 26), "Tilemode Viewport corners ");
    }
  }
}

// The "*Active" record of a new drawing follows its measurement.
TEST_F(LayoutFiling, ActiveViewportDefaultsFollowTheMeasurement) {
  struct Case {
    int measurement;
    double height, spacing, centerX;
  };
  for (const Case& c :
       {Case{0, 9.0, 0.5, 10.42990654205607}, Case{1, 297.0, 10.0, 344.1869158878504}}) {
    SCOPED_TRACE(c.measurement);
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(record.get());
    r->m_snapSpacing = OdGeVector2d(3.0, 3.0);
    r->m_gridOn = true;
    r->m_ambientColor.setColorIndex(1);
    odSetUpActiveViewportDefaults(record.get(), c.measurement);
    EXPECT_EQ(record->height(), c.height);
    EXPECT_EQ(r->m_gridSpacing, OdGeVector2d(c.spacing, c.spacing));
    EXPECT_EQ(r->m_snapSpacing, OdGeVector2d(c.spacing, c.spacing));
    EXPECT_EQ(record->centerPoint().x, c.centerX);
    EXPECT_DOUBLE_EQ(record->width(), c.height / 0.5068493151);
    EXPECT_FALSE(r->m_gridOn);
    EXPECT_EQ(r->m_ambientColor.colorIndex(), 250);
  }
}

}  // namespace

namespace {

// The R12 forms: the viewport record loses the third icon bit and its UCS keeps to the view;
// the viewport keeps its rectangle.
TEST_F(LayoutFiling, R12FormsReadBackWhatTheyWrite) {
  OdDbViewportTableRecordPtr record = filledRecord();
  layoutImplOf<OdDbViewportTableRecordImpl>(record.get())->m_ucsPerViewport = true;
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  record->writeDxfR12Fields(dxf.get());
  dxf->rewind();
  OdDbViewportTableRecordPtr back = OdDbViewportTableRecord::createObject();
  ASSERT_EQ(back->readDxfR12Fields(dxf.get()), eOk);
  const auto* r = layoutImplOf<OdDbViewportTableRecordImpl>(back.get());
  EXPECT_EQ(back->getName(), OdString(u"*Active"));
  EXPECT_DOUBLE_EQ(r->m_viewWidth, 30.0);
  EXPECT_EQ(r->m_upperRight, OdGePoint2d(0.75, 0.5));
  EXPECT_EQ(r->m_snapSpacing, OdGeVector2d(0.125, 0.25));
  EXPECT_TRUE(r->m_ucsIconAtOrigin);
  EXPECT_FALSE(r->m_ucsIconBit2);
  EXPECT_FALSE(r->m_ucsPerViewport);
  EXPECT_EQ(r->m_viewMode, 8 | 2 | 16);

  OdDbViewportPtr viewport = filledViewport();
  dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  viewport->writeDxfR12Fields(dxf.get());
  dxf->rewind();
  OdDbViewportPtr viewportBack = OdDbViewport::createObject();
  ASSERT_EQ(viewportBack->readDxfR12Fields(dxf.get()), eOk);
  EXPECT_EQ(viewportBack->centerPoint(), OdGePoint3d(10.0, 20.0, 0.0));
  EXPECT_EQ(viewportBack->width(), 30.0);
  EXPECT_EQ(viewportBack->height(), 15.0);
}

}  // namespace

// A viewport's sun through a save in an older version and the read back: versions and formats
// without suns lose it, AC1010 to AC1018 mark it in its "ACAD" extended data, and the read takes
// the mark away again. The rule that gives a viewport the file left without a visual style the
// standard one of its render mode, by the file's version, is tested here too.
#include <algorithm>
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/views/OdDbViewportLinkedObjects.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewInfoVisualStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "tests/support/ErrorCode.h"

namespace {

constexpr const OdChar* kMark = u"AcDbSavedByObjectVersion";

class ViewportSunVersionsTest : public PaperViewportsTest {
 protected:
  struct Pair {
    OdDbObjectId viewport, sun;
  };
  void SetUp() override {
    PaperViewportsTest::SetUp();
    addViewport(OdGePoint3d(5, 4, 0), 10, 8);  // the sheet's own
  }
  Pair addViewportWithSun() {
    Pair pair;
    pair.viewport = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
    OdDbViewportPtr viewport = pair.viewport.openObject(OdDb::kForWrite);
    OdDbSunPtr sun = OdDbSun::createObject();
    pair.sun = viewport->attachSun(sun.get());
    return pair;
  }
  static OdDbViewportImpl* implOf(const OdDbObject* viewport) {
    return static_cast<OdDbViewportImpl*>(viewport->impl());
  }
  static void save(const OdDbObjectId& id, int format, int version) {
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    implOf(viewport.get())->convertForSaveVersion(viewport.get(), format, version);
  }
  static void load(const OdDbObjectId& id, int format, int version) {
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    implOf(viewport.get())->restoreAfterRead(viewport.get(), format, version);
  }
  // The visual style a read gives a viewport the file left without one.
  static void takeDefaultVisualStyle(const OdDbObjectId& id, int version) {
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    OdDbViewportImpl& s = *implOf(viewport.get());
    odViInfoDefaultVisualStyleFromRenderMode(viewport.get(), version, s.m_renderMode,
                                             s.m_visualStyleId);
  }
  // The sun's "ACAD" items after the application item, as "code text".
  static std::vector<std::string> acadItems(const OdDbObjectId& sunId) {
    std::vector<std::string> items;
    OdDbObjectPtr sun = sunId.openObject();
    if (sun.isNull()) {
      ADD_FAILURE() << "the sun does not open";
      return items;
    }
    OdResBufPtr chain = sun->xdataForApplication(u"ACAD");
    for (const OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next())
      items.push_back(std::to_string(item->restype()) + " " +
                      (item->restype() == 1070 ? std::to_string(item->getInt16())
                                               : item->getString().toUtf8()));
    return items;
  }
  static void setAcadItems(const OdDbObjectId& sunId, const std::vector<OdResBufPtr>& items) {
    std::vector<OdResBufPtr> chain{OdResBuf::newRb(1001, OdString(u"ACAD"))};
    chain.insert(chain.end(), items.begin(), items.end());
    OdDbObjectPtr(sunId.openObject(OdDb::kForWrite))->setXData(OdDbRoundTrip::fromList(chain).get());
  }
  static std::vector<std::string> roundTripMarkers(const OdDbObjectId& viewportId) {
    std::vector<std::string> names;
    OdDbObjectPtr viewport = viewportId.openObject();
    OdResBufPtr chain = OdDbRoundTrip::readItems(viewport.get());
    for (const OdResBuf* item = chain.get(); item; item = item->next())
      if (item->restype() == 102) names.push_back(item->getString().toUtf8());
    return names;
  }
  static bool hasSunGroup(const OdDbObjectId& viewportId) {
    const auto names = roundTripMarkers(viewportId);
    return std::find(names.begin(), names.end(), "SUNID") != names.end();
  }
  OdDbObjectId visualStyle(const OdChar* name) {
    OdDbDictionaryPtr styles = db->idOfVisualStyleDictionary().openObject();
    return styles->getAt(OdString(name));
  }
  // The standard styles a render mode can stand for.
  void addStandardVisualStyles() {
    OdDbDictionaryPtr styles = db->idOfVisualStyleDictionary().openObject(OdDb::kForWrite);
    for (const OdChar* name : {u"2dWireframe", u"Wireframe", u"Hidden", u"Flat", u"Gouraud",
                               u"FlatWithEdges", u"GouraudWithEdges"})
      styles->setAt(OdString(name), OdDbVisualStyle::createObject().get());
  }
  // A viewport as an older file gives it: a render mode and no visual style.
  OdDbObjectId addViewportWithoutVisualStyle(OdUInt8 renderMode) {
    const OdDbObjectId id = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    viewport->setRenderMode(renderMode);
    implOf(viewport.get())->m_visualStyleId = OdDbObjectId();
    return id;
  }
};

TEST_F(ViewportSunVersionsTest, SaveErasesOrMarksTheSunByVersionAndFormat) {
  const std::vector<std::string> marked = {"1000 AcDbSavedByObjectVersion", "1070 0"};
  struct Case {
    int format, version;
    bool erased;
    std::vector<std::string> items;
  } cases[] = {
      {OdDbRoundTrip::kDwg, 16, true, {}},  // no suns before AC1010
      {OdDbRoundTrip::kDxf, 25, true, {}},  // nor in DXF up to AC1018
      {OdDbRoundTrip::kDwg, 17, false, marked},
      {OdDbRoundTrip::kDwg, 25, false, marked},
      {OdDbRoundTrip::kDxf, 27, false, {}},  // versions with suns need no mark
      {OdDbRoundTrip::kDwg, 27, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + "/" + std::to_string(c.version));
    const Pair pair = addViewportWithSun();
    save(pair.viewport, c.format, c.version);
    EXPECT_EQ(pair.sun.isErased(), c.erased);
    if (!c.erased) {
      EXPECT_EQ(acadItems(pair.sun), c.items);
    }
    // An erased sun has no place in the round-trip groups; a kept one of an older DWG has.
    EXPECT_EQ(hasSunGroup(pair.viewport),
              !c.erased && c.format == OdDbRoundTrip::kDwg && c.version <= 25);
  }
}

TEST_F(ViewportSunVersionsTest, MarkFollowsTheStoredItemsAndLeavesAgainOnRead) {
  const Pair pair = addViewportWithSun();
  setAcadItems(pair.sun, {OdResBuf::newRb(1000, OdString(u"kept"))});
  save(pair.viewport, OdDbRoundTrip::kDwg, 23);
  EXPECT_EQ(acadItems(pair.sun),
            (std::vector<std::string>{"1000 kept", "1000 AcDbSavedByObjectVersion", "1070 0"}));
  EXPECT_EQ(OdDbObjectPtr(pair.sun.openObject())->owningObjectId(),
            OdDbRoundTrip::xrecordId(OdDbObjectPtr(pair.viewport.openObject()).get()));

  load(pair.viewport, OdDbRoundTrip::kDwg, 23);
  EXPECT_EQ(acadItems(pair.sun), (std::vector<std::string>{"1000 kept"}));
  EXPECT_EQ(OdDbObjectPtr(pair.sun.openObject())->owningObjectId(), pair.viewport);

  // A sun with nothing else in its "ACAD" data loses the application altogether.
  const Pair bare = addViewportWithSun();
  save(bare.viewport, OdDbRoundTrip::kDwg, 25);
  load(bare.viewport, OdDbRoundTrip::kDwg, 25);
  EXPECT_TRUE(OdDbObjectPtr(bare.sun.openObject())->xdataForApplication(u"ACAD").isNull());
}

TEST_F(ViewportSunVersionsTest, ReadTakesTheMarkOnlyFromOlderVersions) {
  auto text = [](const OdChar* value) { return OdResBuf::newRb(1000, OdString(value)); };
  auto zero = [] { return OdResBuf::newRb(1070, OdInt64(0)); };
  struct Case {
    const char* name;
    int version;
    std::vector<OdResBufPtr> stored;
    std::vector<std::string> left;
  } cases[] = {
      {"any letter case", 25,
       {text(u"before"), text(u"acdbsavedbyobjectversion"), zero(), text(u"after")},
       {"1000 before", "1000 after"}},
      {"no value behind the mark", 21, {text(kMark), text(u"after")}, {"1000 after"}},
      {"only the first mark", 17, {text(kMark), zero(), text(kMark), zero()},
       {"1000 AcDbSavedByObjectVersion", "1070 0"}},
      {"a version that has suns", 27, {text(kMark), zero()},
       {"1000 AcDbSavedByObjectVersion", "1070 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pair pair = addViewportWithSun();
    setAcadItems(pair.sun, c.stored);
    load(pair.viewport, OdDbRoundTrip::kDwg, c.version);
    EXPECT_EQ(acadItems(pair.sun), c.left);
  }
}

TEST_F(ViewportSunVersionsTest, SaveWithoutTheSunsLibraryFailsLoudly) {
  const Pair pair = addViewportWithSun();
  odDbDetachViewportLinkedObjects();
  EXPECT_EQ(codeOf([&] { save(pair.viewport, OdDbRoundTrip::kDwg, 23); }), eNotThatKindOfClass);
  odDbAttachViewportLinkedObjects();
  EXPECT_TRUE(acadItems(pair.sun).empty());
}

TEST_F(ViewportSunVersionsTest, ViewportWithoutVisualStyleTakesTheOneOfItsRenderMode) {
  struct Case {
    int renderMode, version;
    const OdChar* style;
    int renderModeAfter;
  } cases[] = {
      {4, 25, u"Gouraud", 4},
      {6, 21, u"GouraudWithEdges", 6},
      {0, 25, u"2dWireframe", 0},
      {4, 27, u"2dWireframe", 0},  // later files keep their render mode in the style
  };
  // Without the standard styles the viewport stays without one.
  {
    OdDbDictionaryPtr styles = db->idOfVisualStyleDictionary().openObject(OdDb::kForWrite);
    for (const auto& entry : styles->entries()) styles->remove(entry.first);
  }
  const OdDbObjectId bare = addViewportWithoutVisualStyle(4);
  takeDefaultVisualStyle(bare, 25);
  EXPECT_TRUE(OdDbViewportPtr(bare.openObject())->visualStyleId().isNull());

  addStandardVisualStyles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const OdDbObjectId id = addViewportWithoutVisualStyle(OdUInt8(c.renderMode));
    takeDefaultVisualStyle(id, c.version);
    OdDbViewportPtr viewport = id.openObject();
    EXPECT_EQ(viewport->visualStyleId(), visualStyle(c.style));
    EXPECT_FALSE(viewport->visualStyleId().isNull());
    EXPECT_EQ(viewport->renderMode(), c.renderModeAfter);
  }
  // A viewport that has a visual style keeps it and its render mode.
  const OdDbObjectId id = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
  {
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    viewport->setVisualStyleId(visualStyle(u"Hidden"));
    viewport->setRenderMode(4);
  }
  takeDefaultVisualStyle(id, 27);
  OdDbViewportPtr viewport = id.openObject();
  EXPECT_EQ(viewport->visualStyleId(), visualStyle(u"Hidden"));
  EXPECT_EQ(viewport->renderMode(), 4);
}

}  // namespace

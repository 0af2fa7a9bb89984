// A viewport converted for an older version keeps what that version cannot hold in its "MVIEW"
// extended data and its round-trip xrecord; reading it back gives the original fields.
#include <variant>
#include "TablesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdError.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {

// Runs the save conversion and the read restore straight on a viewport's implementation object,
// with no file written in between. The helpers look at the two places the conversion can fill: the
// "MVIEW" group in the "ACAD" extended data and the groups of the round-trip xrecord.
class ViewportSaveConversionTest : public PaperViewportsTest {
 protected:
  // The sheet's own viewport comes first: it is kept a plain top view.
  void SetUp() override {
    PaperViewportsTest::SetUp();
    // Has to run before a test adds its own viewport: a rich viewport added first would be the one
    // kept a plain top view, and its direction (1, 1, 1) could not be compared.
    addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  }
  // A viewport with a non-default value in every field the conversion carries.
  OdDbObjectId addRichViewport() {
    const OdDbObjectId id = addViewport(OdGePoint3d(5, 4, 0), 4, 2);
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    viewport->setViewTargetPoint(OdGePoint3d(1, 2, 3));
    viewport->setViewDirection(OdGeVector3d(1, 1, 1));
    viewport->setViewHeight(12.5);
    viewport->setViewCenter(OdGePoint2d(7, 8));
    viewport->setLensLength(35);
    viewport->setTwistAngle(0.25);
    viewport->setSnapIncrement(OdGeVector2d(0.25, 0.5));
    viewport->setGridIncrement(OdGeVector2d(2, 3));
    viewport->setSnapOn(true);
    viewport->setLocked(true);
    viewport->setGridAdaptive(false);
    viewport->setGridFollow(true);
    viewport->setGridMajor(7);
    viewport->setBrightness(0.3);
    viewport->setContrast(0.4);
    viewport->setDefaultLightingOn(false);
    viewport->setRenderMode(4);
    viewport->setShadePlot(2);
    // The axes are perpendicular unit vectors, a UCS turned 90 degrees about Z, so both differ
    // from those of a new viewport.
    viewport->setUcs(OdGePoint3d(1, 1, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    viewport->freezeLayersInViewport({db->idOfLayerZero()});
    return id;
  }
  // Gives writable fields even for a const object, past the setters and their checks. The cast is
  // unchecked, so pass viewports only.
  static OdDbViewportImpl* implOf(const OdDbObject* viewport) {
    return static_cast<OdDbViewportImpl*>(viewport->impl());
  }
  // The round-trip group markers in the order written.
  static std::vector<std::string> markers(const OdDbObject* object) {
    std::vector<std::string> names;
    // An object without round-trip items gives a null chain, which skips the loop and returns an
    // empty list. The smart pointer holds the chain while the raw pointer walks it.
    OdResBufPtr chain = OdDbRoundTrip::readItems(object);
    for (const OdResBuf* item = chain.get(); item; item = item->next())
      if (item->restype() == 102) names.push_back(item->getString().toUtf8());
    return names;
  }
  static bool hasMviewGroup(const OdDbObject* object) {
    // The qualified call runs the entity's chain builder even where the viewport class overrides
    // it, so the answer comes from the entity level alone.
    OdResBufPtr chain = implOf(object)->OdDbEntityImpl::buildXdataChain(u"ACAD");
    for (const OdResBuf* item = chain.get(); item; item = item->next())
      if (item->restype() == 1000 && item->getString() == u"MVIEW") return true;
    return false;
  }
};

TEST_F(ViewportSaveConversionTest, ConvertThenRestoreGivesBackTheFields) {
  const OdDbObjectId id = addRichViewport();
  OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
  OdDbViewportImpl* impl = implOf(viewport.get());
  // The same viewport again, left alone, to compare with.
  OdDbViewportPtr reference = addRichViewport().openObject();
  // The reference pointer must stay open to the end of the test, because this is a reference into
  // its implementation object.
  const OdDbViewportImpl& original = *implOf(reference.get());

  // Version 21 as DWG gets both the "MVIEW" group and the "UCS" and "VIEW" groups, which version
  // 23 does without, so this one pass covers both stores.
  impl->convertForSaveVersion(viewport.get(), OdDbRoundTrip::kDwg, 21);
  EXPECT_TRUE(hasMviewGroup(viewport.get()));
  EXPECT_EQ(markers(viewport.get()),
            (std::vector<std::string>{"UCS", "VIEW", "NEWVIEWCONTROL", "SHADEPLOT", "VISUALSTYLE",
                                      "GRIDDISPLAY", "GRIDMAJOR", "DEFAULTLIGHTING",
                                      "DEFAULTLIGHTINGTYPE", "BRIGHTNESS", "CONTRAST"}));

  // What the older file gives back: fields as their defaults, the data as converted.
  OdDbViewportPtr freshViewport = OdDbViewport::createObject();
  const OdDbViewportImpl& fresh = *implOf(freshViewport.get());
  // Each field compared below is first set to something other than its rich value, such as height
  // 1.0 against 12.5 or grid major 5 against 7. A field left out here would pass its comparison
  // even if the restore never touched it.
  impl->m_viewTarget = fresh.m_viewTarget;
  impl->m_viewDirection = fresh.m_viewDirection;
  impl->m_viewHeight = 1.0;
  impl->m_viewCenter = fresh.m_viewCenter;
  impl->m_lensLength = fresh.m_lensLength;
  impl->m_twistAngle = 0;
  impl->m_snapSpacing = fresh.m_snapSpacing;
  impl->m_gridSpacing = fresh.m_gridSpacing;
  impl->m_status = fresh.m_status;
  impl->m_gridMajor = 5;
  impl->m_brightness = impl->m_contrast = 0;
  impl->m_defaultLightingOn = true;
  impl->m_renderMode = 0;
  impl->m_shadePlotMode = 0;
  impl->m_ucsXAxis = fresh.m_ucsXAxis;
  impl->m_ucsYAxis = fresh.m_ucsYAxis;
  impl->m_frozenLayers.clear();

  // Takes the same format and version as the conversion, as a read of that very file would.
  impl->restoreAfterRead(viewport.get(), OdDbRoundTrip::kDwg, 21);
  EXPECT_EQ(impl->m_viewTarget, original.m_viewTarget);
  EXPECT_EQ(impl->m_viewDirection, original.m_viewDirection);
  EXPECT_EQ(impl->m_viewHeight, original.m_viewHeight);
  EXPECT_EQ(impl->m_viewCenter, original.m_viewCenter);
  EXPECT_EQ(impl->m_lensLength, original.m_lensLength);
  // EXPECT_EQ has no tolerance for doubles: the twist must come back as exactly 0.25, not as a
  // value recomputed close to it.
  EXPECT_EQ(impl->m_twistAngle, original.m_twistAngle);
  EXPECT_EQ(impl->m_snapSpacing, original.m_snapSpacing);
  EXPECT_EQ(impl->m_gridSpacing, original.m_gridSpacing);
  // The status is a word of bit flags, so comparing it whole also catches a bit the restore sets
  // without need.
  EXPECT_EQ(impl->m_status, original.m_status);
  EXPECT_EQ(impl->m_gridMajor, original.m_gridMajor);
  EXPECT_EQ(impl->m_brightness, original.m_brightness);
  EXPECT_EQ(impl->m_contrast, original.m_contrast);
  EXPECT_EQ(impl->m_defaultLightingOn, original.m_defaultLightingOn);
  EXPECT_EQ(impl->m_renderMode, original.m_renderMode);
  EXPECT_EQ(impl->m_shadePlotMode, original.m_shadePlotMode);
  EXPECT_EQ(impl->m_ucsXAxis, original.m_ucsXAxis);
  EXPECT_EQ(impl->m_ucsYAxis, original.m_ucsYAxis);
  EXPECT_EQ(impl->m_frozenLayers, original.m_frozenLayers);
  // Nothing of the conversion is left behind.
  EXPECT_FALSE(hasMviewGroup(viewport.get()));
  EXPECT_TRUE(OdDbRoundTrip::readItems(viewport.get()).isNull());
}

TEST_F(ViewportSaveConversionTest, WhatEachVersionAndFormatGets) {
  struct Case {
    int format, version;
    bool mview;
    std::vector<std::string> markers;
  } cases[] = {
      // DXF up to AC1014: the "MVIEW" group only.
      {OdDbRoundTrip::kDxf, 21, true, {}},
      // AC1009 as DWG: "VIEW" leads, no "UCS" group.
      {OdDbRoundTrip::kDwg,
       16,
       true,
       {"VIEW", "NEWVIEWCONTROL", "SHADEPLOT", "VISUALSTYLE", "GRIDDISPLAY", "GRIDMAJOR",
        "DEFAULTLIGHTING", "DEFAULTLIGHTINGTYPE", "BRIGHTNESS", "CONTRAST"}},
      // AC1015: no "MVIEW"; "SHADEPLOT" and the grid and lighting groups.
      {OdDbRoundTrip::kDwg,
       23,
       false,
       {"SHADEPLOT", "VISUALSTYLE", "GRIDDISPLAY", "GRIDMAJOR", "DEFAULTLIGHTING",
        "DEFAULTLIGHTINGTYPE", "BRIGHTNESS", "CONTRAST"}},
      // AC1021 holds everything.
      {OdDbRoundTrip::kDwg, 27, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Conversion changes the viewport itself, so each case starts from a new one; groups left by
    // an earlier case would spoil the lists.
    const OdDbObjectId id = addRichViewport();
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    implOf(viewport.get())->convertForSaveVersion(viewport.get(), c.format, c.version);
    EXPECT_EQ(hasMviewGroup(viewport.get()), c.mview);
    // Comparing whole vectors checks the order as well as the names, and an empty list demands
    // that no group was written.
    EXPECT_EQ(markers(viewport.get()), c.markers);
  }
  // Without SAVEROUNDTRIP only the "MVIEW" group.
  const OdDbObjectId id = addRichViewport();
  OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
  // The last argument switches the round-trip groups off. The same format and version without it
  // wrote eleven groups in the first test, so the default leaves them on.
  implOf(viewport.get())->convertForSaveVersion(viewport.get(), OdDbRoundTrip::kDwg, 21, false);
  EXPECT_TRUE(hasMviewGroup(viewport.get()));
  EXPECT_TRUE(markers(viewport.get()).empty());
}

TEST_F(ViewportSaveConversionTest, VersionsBeforeLayoutsDropModelSpaceViewports) {
  OdDbViewportPtr inModel = OdDbViewport::createObject();
  const OdDbObjectId modelId =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
          ->appendOdDbEntity(inModel.get());
  // Drops the creating pointer, so that the loop opens this viewport through its id just as it
  // does the paper one.
  inModel.release();
  const OdDbObjectId paperId = addViewport(OdGePoint3d(1, 1, 0), 2, 2);
  // Both viewports go through the same call with the same version; only the block that owns them
  // differs, and that decides which one is erased.
  for (const OdDbObjectId& id : {modelId, paperId}) {
    OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
    implOf(viewport.get())->convertForSaveVersion(viewport.get(), OdDbRoundTrip::kDwg, 13);
  }
  // Asked of the ids, since the loop's pointers are gone by now and an erased object need not be
  // opened for this.
  EXPECT_TRUE(modelId.isErased());
  EXPECT_FALSE(paperId.isErased());
}

}  // namespace

namespace {

TEST_F(ViewportSaveConversionTest, SunIsOwnedByTheViewportAndTravelsWithTheRoundTrip) {
  OdDbViewportPtr outside = OdDbViewport::createObject();
  OdDbXrecordPtr stray = OdDbXrecord::createObject();
  // This viewport was never added to a block, and attaching an owned object to it must throw.
  EXPECT_THROW(outside->attachSun(stray.get()), OdError);

  const OdDbObjectId id = addViewport(OdGePoint3d(1, 1, 0), 2, 2);
  OdDbViewportPtr viewport = id.openObject(OdDb::kForWrite);
  OdDbXrecordPtr sun = OdDbXrecord::createObject();  // any object stands in for the sun
  const OdDbObjectId sunId = viewport->attachSun(sun.get());
  sun.release();
  EXPECT_EQ(viewport->sunId(), sunId);
  // The temporary pointer lets go of the sun at the end of the statement, so it is not held open
  // when the conversion changes its owner.
  EXPECT_EQ(OdDbObjectPtr(sunId.openObject())->owningObjectId(), id);

  // Ownership moves with the data: from the viewport to the round-trip xrecord here, and back to
  // the viewport in the restore. The id stays the same throughout.
  implOf(viewport.get())->convertForSaveVersion(viewport.get(), OdDbRoundTrip::kDwg, 25);
  EXPECT_EQ(OdDbObjectPtr(sunId.openObject())->owningObjectId(),
            OdDbRoundTrip::xrecordId(viewport.get()));
  implOf(viewport.get())->restoreAfterRead(viewport.get(), OdDbRoundTrip::kDwg, 25);
  EXPECT_EQ(viewport->sunId(), sunId);
  EXPECT_EQ(OdDbObjectPtr(sunId.openObject())->owningObjectId(), id);
}

}  // namespace

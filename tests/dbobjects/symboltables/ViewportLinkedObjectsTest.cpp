// Viewport accessors that reach linked objects: the UCS of a named record or of an orthographic
// UCS of the drawing's base, the wireframe answer of the shade plot, the annotation scale kept in
// the extension dictionary, and the tone operator handed to the renderer.
#include <variant>
#include "TablesTestSupport.h"
#include "db/annotation/OdDbScale.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gi/traits/OdGiVisualStyle.h"
#include "tests/support/ErrorCode.h"

namespace {

// Fixture for viewports that refer to other objects. Its helpers put those objects into the
// database and hand back ids, since the viewport setters under test take ids or look the object up
// in the drawing.
class ViewportLinkedObjectsTest : public PaperViewportsTest {
 protected:
  static OdDbViewportPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbViewportPtr(id.openObject(mode));
  }
  // Writes origin and axes straight into the record's fields, so a test can store axes that are
  // not of unit length, such as (0, 2, 0).
  OdDbObjectId addUcs(const OdString& name, const OdGePoint3d& origin, const OdGeVector3d& x,
                      const OdGeVector3d& y) {
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setName(name);
    auto* fields = static_cast<OdDbUCSTableRecordImpl*>(OdDbObjectImpl::getImpl(record.get()));
    fields->m_origin = origin;
    fields->m_xAxis = x;
    fields->m_yAxis = y;
    return OdDbSymbolTablePtr(db->idOfUCSTable().openObject(OdDb::kForWrite))->add(record.get());
  }
  // Stores the style in the named objects dictionary under the given name. Names have to differ
  // between calls, or a later style would take the entry of an earlier one.
  OdDbObjectId addVisualStyle(const OdString& name, OdInt32 type, OdInt32 lighting,
                              OdInt32 edgeModel) {
    OdDbVisualStylePtr style = OdDbVisualStyle::createObject();
    auto* fields = static_cast<OdDbVisualStyleImpl*>(OdDbObjectImpl::getImpl(style.get()));
    fields->m_style.storeType(type);
    fields->m_style.setTraitInt(OdGiVisualStyleProperties::kFaceLightingMode, lighting);
    fields->m_style.setTraitInt(OdGiVisualStyleProperties::kEdgeModel, edgeModel);
    OdDbDictionaryPtr root(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    return root->setAt(name, style.get());
  }
  // A floating viewport: the second of the layout's list after the overall one.
  OdDbObjectId addFloatingViewport() {
    // The first viewport appended takes the part of the overall one, so it has to come before the
    // viewport whose id is returned. The layout's lists are reset afterwards so that they take in
    // both.
    addViewport(OdGePoint3d(5, 4, 0), 10, 8);
    const OdDbObjectId id = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
    OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite))
        ->resetViewportLists();
    return id;
  }
};

TEST_F(ViewportLinkedObjectsTest, UcsFromRecordBecomesTheNamedUcs) {
  const OdDbObjectId ucs =
      addUcs(u"Tilted", OdGePoint3d(1, 2, 3), OdGeVector3d(0, 2, 0), OdGeVector3d(0, 0, 1));
  OdDbViewportPtr viewport = open(addFloatingViewport(), OdDb::kForWrite);
  // Set first so that there is something to clear: the null base and the type 0 checked below show
  // that taking a named UCS drops the orthographic one.
  viewport->setUcsOrthographic(3);
  viewport->setUcsFromRecord(ucs);
  OdGePoint3d origin;
  OdGeVector3d x, y;
  viewport->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(x, OdGeVector3d(0, 1, 0));  // normalised on the way
  EXPECT_EQ(y, OdGeVector3d(0, 0, 1));
  EXPECT_EQ(viewport->namedUcsId(), ucs);
  EXPECT_TRUE(viewport->baseUcsId().isNull());
  EXPECT_EQ(viewport->orthographicUcsType(), 0);

  // Something that is no UCS record changes nothing.
  EXPECT_EQ(codeOf([&] { viewport->setUcsFromRecord(db->idOfLayerTable()); }), eNotThatKindOfClass);
  EXPECT_EQ(viewport->namedUcsId(), ucs);
}

TEST_F(ViewportLinkedObjectsTest, OrthographicUcsFollowsTheBaseOfItsSpace) {
  struct Case {
    OdInt16 type;
    OdGeVector3d x, y;
  };
  // World base: the six orthographic UCS.
  const Case cases[] = {
      {1, {1, 0, 0}, {0, 1, 0}},  {2, {1, 0, 0}, {0, -1, 0}}, {3, {1, 0, 0}, {0, 0, 1}},
      {4, {-1, 0, 0}, {0, 0, 1}}, {5, {0, -1, 0}, {0, 0, 1}}, {6, {0, 1, 0}, {0, 0, 1}},
  };
  const OdDbObjectId id = addFloatingViewport();
  // The viewport is opened and closed again within each pass, so every type is set on the same
  // viewport, over the type the pass before left. Type 3, for example, gives X (1, 0, 0) and Y (0,
  // 0, 1).
  for (const Case& c : cases) {
    OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
    viewport->setUcsOrthographic(c.type);
    OdGePoint3d origin;
    OdGeVector3d x, y;
    viewport->getUcs(origin, x, y);
    EXPECT_TRUE(x.isEqualTo(c.x) && y.isEqualTo(c.y)) << c.type;
    OdInt16 type = 0;
    EXPECT_TRUE(viewport->isUcsOrthographic(type)) << c.type;
    EXPECT_EQ(type, c.type);
  }

  // A model-space base turned a quarter about Z: front looks along the turned frame. Changing
  // the base afterwards makes the stored type stale.
  const OdDbObjectId base =
      addUcs(u"Base", OdGePoint3d(10, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  // Goes straight into the header, past any setter. The frame has X (0, 1, 0) and Y (-1, 0, 0), so
  // its Z is still (0, 0, 1). Type 3 takes the frame's X as its X and the frame's Z as its Y, and
  // the origin moves to (10, 0, 0).
  OdDbDatabaseImpl::getImpl(db.get())->m_header.ucsbase = base;
  OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
  viewport->setUcsOrthographic(3);
  OdGePoint3d origin;
  OdGeVector3d x, y;
  viewport->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(10, 0, 0));
  EXPECT_TRUE(x.isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE(y.isEqualTo(OdGeVector3d(0, 0, 1)));
  // The viewport remembers which base its type was set against. The later answers of
  // isUcsOrthographic() rest on comparing this id with the base now in force.
  EXPECT_EQ(viewport->baseUcsId(), base);
  OdInt16 type = 0;
  EXPECT_TRUE(viewport->isUcsOrthographic(type));
  // Switched off, the viewport answers against the paper-space base.
  viewport->setOff();
  // The stored type still comes back through the argument although the answer is false, so a
  // caller has to test the return value before using the type.
  EXPECT_FALSE(viewport->isUcsOrthographic(type));
  EXPECT_EQ(type, 3);
  viewport->setOn();
  // With the header's base cleared, the viewport is on again but its remembered base no longer
  // matches, and the same type 3 stops counting as orthographic.
  OdDbDatabaseImpl::getImpl(db.get())->m_header.ucsbase = OdDbObjectId();
  EXPECT_FALSE(viewport->isUcsOrthographic(type));

  // The types run from 1 to 6, so 7 is refused as input. A viewport outside a database fails
  // differently, having no drawing whose base it could use.
  EXPECT_EQ(codeOf([&] { viewport->setUcsOrthographic(7); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { OdDbViewport::createObject()->setUcsOrthographic(1); }), eNoDatabase);
}

// The render mode decides while no shade plot object is set; once there is a visual style, the
// style decides. That is why "lit isolines" is not wireframe even though its render mode is 0.
TEST_F(ViewportLinkedObjectsTest, WireframeShadePlotByRenderModeOrVisualStyle) {
  struct Case {
    const char* what;
    OdUInt8 renderMode;
    OdInt32 styleType;  // -1: no shade plot object
    OdInt32 lighting, edgeModel;
    bool wireframe;
  };
  // Style types 4 and 5 count as wireframe whatever their lighting and edge model. Type 10 has to
  // have both lighting 0 and edge model 1: changing the lighting to 1, or the edge model to 2,
  // makes the answer false.
  const Case cases[] = {
      {"2D wireframe mode", 0, -1, 0, 0, true},     {"wireframe mode", 1, -1, 0, 0, true},
      {"hidden mode", 2, -1, 0, 0, false},          {"wireframe style type 4", 3, 4, 2, 2, true},
      {"wireframe style type 5", 3, 5, 2, 2, true}, {"unlit isolines", 3, 10, 0, 1, true},
      {"lit isolines", 0, 10, 1, 1, false},         {"unlit facets", 0, 10, 0, 2, false},
  };
  const OdDbObjectId id = addFloatingViewport();
  int n = 0;
  for (const Case& c : cases) {
    // A case with styleType -1 passes a null id, which also clears the style the pass before may
    // have left. The counter n keeps the names apart in the dictionary: Style0, Style1 and so on.
    const OdDbObjectId style =
        c.styleType < 0
            ? OdDbObjectId()
            : addVisualStyle(OdString(u"Style") + OdString::fromUtf8(std::to_string(n++)),
                             c.styleType, c.lighting, c.edgeModel);
    OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
    viewport->setRenderMode(c.renderMode);
    // The plot type stays 0 throughout, so the render mode and the style are what the cases vary.
    viewport->setShadePlot(0, style);
    EXPECT_EQ(viewport->isWireframeShadePlot(), c.wireframe) << c.what;
    EXPECT_EQ(viewport->isShadedPlot(), !c.wireframe) << c.what;
  }
}

TEST_F(ViewportLinkedObjectsTest, AnnotationScaleIsKeptAsScaleListRecord) {
  const OdDbObjectId id = addFloatingViewport();
  OdDbViewportPtr viewport = open(id, OdDb::kForWrite);
  // A viewport that has never been given a scale answers null and not some default, so callers
  // have to check before asking for a name.
  EXPECT_TRUE(viewport->annotationScale().isNull());

  const OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db.get());
  ASSERT_FALSE(scales.isNull());
  // Fetched from the drawing's own collection, because setAnnotationScale() accepts scales that
  // the drawing's list holds.
  const OdDbAnnotationScalePtr half = scales->getScale(u"1:2");
  ASSERT_FALSE(half.isNull());
  EXPECT_EQ(viewport->setAnnotationScale(half.get()), eOk);
  ASSERT_FALSE(viewport->annotationScale().isNull());
  EXPECT_EQ(viewport->annotationScale()->name(), OdString(u"1:2"));

  // A scale the list does not hold leaves the stored one.
  OdDbAnnotationScalePtr stranger = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
  // Well formed but never added to the drawing's list. The refusal has to come before anything is
  // stored, as the name checked afterwards is still 1:2.
  stranger->set(u"7:3", 7, 3, false);
  EXPECT_EQ(viewport->setAnnotationScale(stranger.get()), eInvalidInput);
  EXPECT_EQ(viewport->annotationScale()->name(), OdString(u"1:2"));

  // Outside a database there is none.
  EXPECT_TRUE(OdDbViewport::createObject()->annotationScale().isNull());
}

TEST_F(ViewportLinkedObjectsTest, ToneOperatorIsStoredAndReadBack) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  OdStaticRxObject<OdGiToneOperatorParameters> read;
  // A value unlike the default goes in first: if toneOperatorParameters() left its argument
  // untouched, the comparison with a default object would fail.
  read.setBrightness(10.0);
  viewport->toneOperatorParameters(read);
  EXPECT_TRUE(read == OdStaticRxObject<OdGiToneOperatorParameters>());

  OdStaticRxObject<OdGiToneOperatorParameters> set;
  // Two settings of different kinds are changed, a number and a switch, so the comparison covers
  // more than one stored field. The viewport is in no database here, so storing them needs none.
  set.setBrightness(30.0);
  set.setSecondSwitch(true);
  viewport->setToneOperatorParameters(set);
  viewport->toneOperatorParameters(read);
  EXPECT_TRUE(read == set);
}

TEST_F(ViewportLinkedObjectsTest, OlderSavesFreezeTheLayersOfOtherAnnotationScales) {
  // Finds a scale by the name in its record and not by its dictionary key. A name that is not in
  // the list gives a null id.
  const auto scaleRecord = [&](const OdString& name) {
    OdDbDictionaryPtr list(db->idOfScaleListDictionary(true).openObject());
    for (const auto& [key, id] : list->entries())
      if (OdDbScalePtr(id.openObject())->scaleName() == name) return id;
    return OdDbObjectId();
  };
  // A per-scale layer: 340 its scale record, 340 the layer it was made from.
  const auto addLayer = [&](const OdString& name, const OdString& scale) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    const OdDbObjectId id =
        OdDbSymbolTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
    // An empty scale name makes an ordinary layer without the xrecord, which the conversion has no
    // reason to freeze.
    if (!scale.isEmpty()) {
      OdDbXrecordPtr info;
      layer->xdictEntryForWrite(info, u"ASDK_XREC_ANNO_SCALE_INFO");
      OdResBufPtr chain = OdResBuf::newRb(70, OdInt64(1));
      // setNext() answers the item just linked, so the calls build one chain front to back while
      // the variable keeps its head: 70, 340, 340, 70.
      chain->setNext(OdResBuf::newRb(340, scaleRecord(scale)).get())
          ->setNext(OdResBuf::newRb(340, db->idOfLayerZero()).get())
          ->setNext(OdResBuf::newRb(70, OdInt64(-1)).get());
      info->setFromRbChain(chain.get());
    }
    return id;
  };
  // The three layers play different parts. The viewport is set to 1:2, so the first stays thawed;
  // the second has another scale and is to be frozen; the third is frozen beforehand and must not
  // be listed twice.
  const OdDbObjectId half = addLayer(u"Notes @ 2", u"1:2");
  const OdDbObjectId quarter = addLayer(u"Notes @ 4", u"1:4");
  const OdDbObjectId eighth = addLayer(u"Notes @ 8", u"1:8");
  addLayer(u"Plain", OdString());
  const OdDbObjectId floating = addFloatingViewport();
  // The front of the layout's list is the overall viewport, which addFloatingViewport() appended
  // first.
  const OdDbObjectId overall =
      OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject())->collectViewportIds().front();

  struct Case {
    const char* what;
    bool overallViewport;
    int format, version, fidelity;
    bool freezes;
  };
  // Format 0 is DWG and 1 is DXF. Freezing needs an older version, fidelity 1 and a floating
  // viewport; version 21 freezes for DWG but not for DXF, while 23 does so for DXF.
  const Case cases[] = {
      {"AC1021 DWG", false, 0, 27, 1, true},       {"AC1015 DXF", false, 1, 23, 1, true},
      {"AC1014 DWG", false, 0, 21, 1, true},       {"AC1014 DXF", false, 1, 21, 1, false},
      {"AC1024", false, 0, 29, 1, false},          {"fidelity off", false, 0, 27, 0, false},
      {"overall viewport", true, 0, 27, 1, false},
  };
  for (const Case& c : cases) {
    m_host.setSAVEFIDELITY(OdInt16(c.fidelity));
    OdDbViewportPtr viewport = open(c.overallViewport ? overall : floating, OdDb::kForWrite);
    // The same viewport serves several cases, so layers frozen by the pass before are thawed
    // first. Otherwise a case that expects no freezing would still find the 1:4 layer in the list.
    viewport->thawAllLayersInViewport();
    viewport->freezeLayersInViewport(OdDbObjectIdArray{eighth});
    ASSERT_EQ(viewport->setAnnotationScale(odDbAnnotationScales(db.get())->getScale(u"1:2").get()),
              eOk);
    OdDbViewportImpl::of(viewport.get())
        ->convertForSaveVersion(viewport.get(), c.format, c.version);
    OdDbObjectIdArray frozen;
    viewport->getFrozenLayerList(frozen);
    // The order counts in the comparison: the layer frozen beforehand stays in front and the one
    // the conversion freezes is added behind it.
    const OdDbObjectIdArray expected =
        c.freezes ? OdDbObjectIdArray{eighth, quarter} : OdDbObjectIdArray{eighth};
    EXPECT_EQ(frozen, expected) << c.what;
    EXPECT_FALSE(viewport->isLayerFrozenInViewport(half)) << c.what;
  }
  m_host.setSAVEFIDELITY(1);
}

}  // namespace

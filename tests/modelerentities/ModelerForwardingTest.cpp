// The operations modeler entities pass on to their model: answers on a box model, the open
// checks and undo marks, the errors of an entity without a model, the drawing modes the host
// chooses for explode and proxy graphics, the viewport part that follows a solid's world drawing
// and the log's word for an entity without its model.
#include <gtest/gtest.h>
#include "ModelerTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiModule.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class ModelerForwardingTest : public ModelerTest {
 protected:
  // A box centred on the origin, made by the modeler module.
  static OdModelerGeometryPtr boxModel(double x, double y, double z) {
    OdRxClassPtr cls = odModelerCreatorClass();
    EXPECT_FALSE(cls.isNull());
    OdRxObjectPtr made = cls->create();
    auto* creator = dynamic_cast<OdModelerGeometryCreator*>(made.get());
    EXPECT_NE(creator, nullptr);
    OdModelerGeometryPtr model = creator->createModelerObject();
    model->buildBoxSolid(x, y, z);
    return model;
  }
  static OdDbRegionPtr boxRegion() {
    OdDbRegionPtr region = OdDbRegion::createObject();
    region->setModelerObject(boxModel(10, 20, 30));
    return region;
  }
};

TEST_F(ModelerForwardingTest, RegionPlaneNormalAndPerimeterComeFromTheModel) {
  OdDbRegionPtr region = boxRegion();
  EXPECT_TRUE(region->isPlanar());
  OdGePlane plane;
  OdGe::Planarity planarity = OdGe::kNonPlanar;
  ASSERT_EQ(region->planeOf(plane, planarity), eOk);
  EXPECT_EQ(planarity, OdGe::kPlanar);
  // The first face of the box: its normal is an axis, and the plane passes through a corner.
  const OdGeVector3d n = plane.normal();
  const double half[3] = {5, 10, 15};
  int axis = -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(std::fabs(n[i]) - 1.0) < 1e-12) axis = i;
  ASSERT_GE(axis, 0);
  const OdGePoint3d corner = plane.pointOnPlane();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::fabs(corner[i]), half[i], 1e-9) << i;
  // The face's outward normal points away from the box centre.
  EXPECT_GT(n[axis] * corner[axis], 0.0);
  OdGeVector3d normal;
  ASSERT_EQ(region->getNormal(normal), eOk);
  EXPECT_TRUE(normal.isEqualTo(n));
  // A plane surface answers the same way.
  OdDbPlaneSurfacePtr surface = OdDbPlaneSurface::createObject();
  surface->setModelerObject(boxModel(10, 20, 30));
  OdGePlane surfacePlane;
  ASSERT_EQ(surface->planeOf(surfacePlane), eOk);
  EXPECT_TRUE(surfacePlane.normal().isEqualTo(n));

  double perimeter = 0.0;
  ASSERT_EQ(region->getPerimeter(perimeter), eOk);
  EXPECT_NEAR(perimeter, 4 * (10 + 20 + 30), 1e-9);

  // Moving the region moves its plane (the body's placement), not its edge lengths.
  ASSERT_EQ(region->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))), eOk);
  ASSERT_EQ(region->planeOf(plane), eOk);
  EXPECT_TRUE(plane.pointOnPlane().isEqualTo(corner + OdGeVector3d(1, 2, 3)));
  ASSERT_EQ(region->getPerimeter(perimeter), eOk);
  EXPECT_NEAR(perimeter, 240.0, 1e-9);
}

TEST_F(ModelerForwardingTest, EntitiesWithoutAModelAnswerTheirErrors) {
  OdDbRegionPtr region = OdDbRegion::createObject();
  OdGePlane plane(OdGePoint3d(1, 1, 1), OdGeVector3d::kXAxis);
  EXPECT_EQ(region->planeOf(plane), eGeneralModelingFailure);
  EXPECT_TRUE(plane.normal().isEqualTo(OdGeVector3d::kZAxis));
  OdGeVector3d normal(1, 0, 0);
  EXPECT_EQ(region->getNormal(normal), eGeneralModelingFailure);
  EXPECT_TRUE(normal.isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(region->booleanOper(0, nullptr), eInvalidInput);
  EXPECT_EQ(OdDbPlaneSurface::createObject()->planeOf(plane), eGeneralModelingFailure);

  OdRxObjectPtrArray pieces;
  EXPECT_EQ(region->explode(pieces), eNotApplicable);
  EXPECT_EQ(OdDb3dSolid::createObject()->explode(pieces), eNotApplicable);
  EXPECT_EQ(OdDbSurface::createObject()->explode(pieces), eNotApplicable);
  EXPECT_TRUE(pieces.empty());
  OdGeExtents3d extents;
  EXPECT_EQ(region->geometricExtents(extents), eNullExtents);
}

TEST_F(ModelerForwardingTest, ExplodeAndMarkersComeFromTheModel) {
  OdDbRegionPtr region = boxRegion();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setModelerObject(boxModel(1, 1, 1));
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(region->explode(pieces), eOk);
  EXPECT_EQ(solid->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 12u);  // six faces each

  OdDbFullSubentPathArray paths;
  EXPECT_EQ(solid->getSubentPathsAtGsMarker(OdDb::kFaceSubentType, 5, OdGePoint3d(), OdGeMatrix3d(),
                                            paths),
            eOk);
  EXPECT_EQ(paths.size(), 1u);
}

TEST_F(ModelerForwardingTest, OperationsTheModelerLacksAnswerNotImplemented) {
  OdDbRegionPtr region = boxRegion();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setModelerObject(boxModel(1, 1, 1));
  OdGePoint3dArray points;
  EXPECT_EQ(region->intersectWithB(solid.get(), OdDb::kOnBothOperands, points), eNotImplementedYet);
  EXPECT_EQ(region->intersectWithB(boxRegion().get(), OdDb::kOnBothOperands, points),
            eNotImplementedYet);

  // A boolean of two bodies changes neither region while the modeler cannot combine them.
  OdDbRegionPtr other = boxRegion();
  const OdUInt32 changes = region->modelerChangeCount();
  EXPECT_EQ(region->booleanOper(0, other.get()), eNotImplementedYet);
  EXPECT_EQ(region->modelerChangeCount(), changes);
  OdGePlane plane;
  EXPECT_EQ(other->planeOf(plane), eOk);
  EXPECT_EQ(region->booleanOper(3, other.get()), eInvalidInput);
}

TEST_F(ModelerForwardingTest, BooleansWithAnEmptyRegionNeedNoModeler) {
  OdGePlane plane;
  OdDbRegionPtr box = boxRegion();
  OdDbRegionPtr empty = OdDbRegion::createObject();
  // The union of nothing with a box is the box, which its region gives up.
  ASSERT_EQ(empty->booleanOper(0, box.get()), eOk);
  EXPECT_EQ(empty->planeOf(plane), eOk);
  EXPECT_EQ(box->planeOf(plane), eGeneralModelingFailure);
  // Intersecting with nothing leaves nothing; subtracting nothing keeps the body.
  ASSERT_EQ(empty->booleanOper(2, box.get()), eOk);
  EXPECT_EQ(empty->planeOf(plane), eOk);
  ASSERT_EQ(empty->booleanOper(1, box.get()), eOk);
  EXPECT_EQ(empty->planeOf(plane), eGeneralModelingFailure);
}

TEST_F(ModelerForwardingTest, TransformIsWriteCheckedAndMovesTheExtendedData) {
  OdDbRegionPtr region = boxRegion();
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"APP"));
  head->setNext(OdResBuf::newRb(1011, OdGePoint3d(1, 1, 1)).get());
  region->setXData(head.get());
  const auto xdataPoint = [&] {
    return region->xdataForApplication(OdString(u"APP"))->next()->getPoint3d();
  };
  // A matrix the model cannot follow changes nothing.
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(1, 2, 1));
  EXPECT_EQ(region->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_EQ(xdataPoint(), OdGePoint3d(1, 1, 1));
  ASSERT_EQ(region->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0))), eOk);
  EXPECT_EQ(xdataPoint(), OdGePoint3d(11, 1, 1));

  // In a drawing: refused while open for read, marked modified once open for write.
  OdDbDatabasePtr db = m_host.newDatabase(true);
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    id = space->appendOdDbEntity(boxRegion().get());
  }
  {
    OdDbRegionPtr read = OdDbRegion::cast(id.openObject(OdDb::kForRead).get());
    try {
      read->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
      ADD_FAILURE() << "a region open for read was moved";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), eNotOpenForWrite);
    }
  }
  OdDbRegionPtr write = OdDbRegion::cast(id.openObject(OdDb::kForWrite).get());
  const OdUInt32 changes = write->modelerChangeCount();
  ASSERT_EQ(write->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))), eOk);
  EXPECT_TRUE(write->isModified());
  EXPECT_EQ(write->modelerChangeCount(), changes + 1);
}

// Traits that note whether the geometry was marked sectionable.
class SectionTraits : public KxRecordingTraits {
 public:
  using KxRecordingTraits::KxRecordingTraits;
  void assignSectionable(bool on) override { sectionable = on; }
  bool sectionable = false;
};

TEST_F(ModelerForwardingTest, TraitsMarkTheGeometrySectionableAndKindDependent) {
  const OdDbEntityPtr entities[] = {OdDbRegion::createObject(), OdDbBody::createObject(),
                                    OdDb3dSolid::createObject(), OdDbSurface::createObject()};
  for (const OdDbEntityPtr& entity : entities) {
    KxDrawLog log;
    SectionTraits traits(log);
    const OdUInt32 flags = entity->applyTraits(&traits);
    EXPECT_TRUE(traits.sectionable) << entity->isA()->name().toUtf8();
    EXPECT_TRUE(flags & OdGiDrawable::kDrawableRegenTypeDependantGeometry);
    EXPECT_TRUE(flags & OdGiDrawable::kDrawableIsAnEntity);
  }
}

// A modeler object that notes the flags it is asked to draw by (isolines are drawn as a line).
class FlagNotingModeler : public OdModelerGeometry {
 public:
  OdResult readFromStream(OdStreamBuf*, OdUInt32*, int) override { return eOk; }
  OdResult writeToStream(OdStreamBuf*, OdUInt32, int) override { return eOk; }
  bool drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags, const OdModelerIsolines*) override {
    asked.push_back(flags);
    const OdGePoint3d line[2] = {{0, 0, 0}, {0, 0, 1}};
    draw->worldGeometry().drawPolyline(2, line, nullptr, -1);
    return true;
  }
  std::vector<OdUInt32> asked;
};

// A drawing context of a database, with the hidden-line options it answers.
class DatabaseContext : public OdStaticRxObject<OdGiContext> {
 public:
  OdRxObject* database() const override { return db; }
  OdUInt32 hiddenLineOptions() const override { return options; }
  OdDbDatabase* db = nullptr;
  OdUInt32 options = 0;
};

TEST_F(ModelerForwardingTest, HostModesChooseShadedFacesOrEdgesForExplodeAndProxies) {
  OdDbDatabasePtr db = m_host.newDatabase(true);
  DatabaseContext context;
  context.db = db.get();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  auto modeler = OdRxObjectImpl<FlagNotingModeler>::createObject();
  solid->setModelerObject(modeler);
  auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(solid.get()));

  // version 0: the world drawing of the kind; otherwise drawing for that file version.
  struct Case {
    OdGiRegenType kind;
    int version;
    OdInt16 saveAsMode;
    OdUInt8 proxyMode;
    std::vector<OdUInt32> asked;
  } cases[] = {
      {kOdGiForExplode, 0, 0, 1, {4}},
      {kOdGiForExplode, 0, 1, 1, {1, 8}},
      {kOdGiSaveWorldDrawForProxy, 0, 0, 1, {1, 8}},
      {kOdGiSaveWorldDrawForProxy, 0, 1, 0, {4}},
      {kOdGiSaveWorldDrawForProxy, 27, 0, 1, {4}},
      {kOdGiSaveWorldDrawForProxy, 27, 1, 1, {1, 8}},
      {kOdGiForExplode, 16, 1, 1, {8}},  // R12 keeps no isolines
  };
  for (const Case& c : cases) {
    m_host.setAcisSaveAsMode(c.saveAsMode);
    m_host.setAcisProxyMode(c.proxyMode);
    impl->invalidateDrawCaches();
    modeler->asked.clear();
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&context);
    draw.setRegenType(c.kind);
    if (c.version)
      solid->drawForProxy(&draw, c.version);
    else
      odDbDrawModelerInWorld(solid.get(), impl, &draw);
    EXPECT_EQ(modeler->asked, c.asked) << c.kind << " " << c.version << " " << c.saveAsMode;
  }
  m_host.setAcisSaveAsMode(0);
  m_host.setAcisProxyMode(1);
}

TEST_F(ModelerForwardingTest, HiddenLineViewsWithTheirOwnSilhouettesDrawNoneOfOurs) {
  DatabaseContext context;
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setModelerObject(OdRxObjectImpl<FlagNotingModeler>::createObject());
  auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(solid.get()));
  struct Case {
    OdGiRegenType kind;
    OdUInt32 options;
    bool reached;
  } cases[] = {
      {kOdGiStandardDisplay, 3, true},
      {kOdGiHideOrShadeCommand, 2, true},
      {kOdGiHideOrShadeCommand, 3, false},
      {kOdGiHideOrShadeCommand, 0, false},  // no silhouettes asked for
  };
  for (const Case& c : cases) {
    context.options = c.options;
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw draw(log, traits);
    draw.setContext(&context);
    draw.setRegenType(c.kind);
    odDbDrawModelerInViewport(solid.get(), impl, &draw);
    // The entity's colour goes to the traits only when the silhouettes are drawn.
    EXPECT_EQ(!log.only({"assignTrueColor"}).empty(), c.reached) << c.kind << " " << c.options;
  }
}

// Counts the viewport drawings it is asked for.
class ViewNotingModeler : public FlagNotingModeler {
 public:
  bool drawInViewport(OdGiViewportDraw*) override {
    ++viewportDrawings;
    return true;
  }
  int viewportDrawings = 0;
};

// A plain vectorizer that draws for a viewport of the drawing, as a layout's view does.
class ViewportVectorizer : public OdGiBaseVectorizer {
 public:
  ViewportVectorizer() { setModeFlags(kNoViewportDraw, false); }
  OdDbStub* viewportEntityId() const override { return viewport; }
  OdDbStub* viewport = nullptr;
};

// Silhouettes depend on the view, so a solid's or body's world drawing must leave the viewport
// part to follow; a region's or surface's has none.
TEST_F(ModelerForwardingTest, SolidsAndBodiesGoOnToTheirSilhouettesWhenTheDrawingShowsThem) {
  odLoadGiModule();
  struct GiModuleRelease {
    ~GiModuleRelease() { odReleaseGiModule(); }
  } release;
  OdDbDatabasePtr db = m_host.newDatabase(true);
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  struct Case {
    const char* kind;
    bool dispsilh;
    int viewportDrawings;
  } cases[] = {
      {"3DSOLID", true, 1}, {"BODY", true, 1},     {"REGION", true, 0},
      {"SURFACE", true, 0}, {"3DSOLID", false, 0}, {"BODY", false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kxSetHeaderVariable(db.get(), u"$DISPSILH", 70, OdInt64(c.dispsilh)), eOk);
    auto modeler = OdRxObjectImpl<ViewNotingModeler>::createObject();
    OdDbEntityPtr entity;
    const std::string kind = c.kind;
    if (kind == "3DSOLID") {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      solid->setModelerObject(modeler);
      entity = solid;
    } else if (kind == "BODY") {
      OdDbBodyPtr body = OdDbBody::createObject();
      body->setModelerObject(modeler);
      entity = body;
    } else if (kind == "REGION") {
      OdDbRegionPtr region = OdDbRegion::createObject();
      region->setModelerObject(modeler);
      entity = region;
    } else {
      OdDbPlaneSurfacePtr surface = OdDbPlaneSurface::createObject();
      surface->setModelerObject(modeler);
      entity = surface;
    }
    KxDrawLog log;
    KxLoggingGeometrySink sink(log);
    ViewportVectorizer vectorizer;
    vectorizer.viewport = db->activeViewportId().stub();
    vectorizer.attachContext(&context);
    vectorizer.finalOutput().attachDestination(sink);
    vectorizer.beginViewVectorization();
    vectorizer.drawNested(entity.get());
    vectorizer.endViewVectorization();
    EXPECT_FALSE(modeler->asked.empty()) << c.kind;
    EXPECT_EQ(modeler->viewportDrawings, c.viewportDrawings) << c.kind << " " << c.dispsilh;
  }
  context.bindDatabase(nullptr, false);
}

TEST_F(ModelerForwardingTest, AnEntityWithoutItsModelIsToldAsNotDrawnInThePicture) {
  struct Case {
    const char* what;
    bool withModel;
    bool region;
    OdGiRegenType kind;
    int notDrawn;
  } cases[] = {
      {"solid without a model", false, false, kOdGiStandardDisplay, 1},
      {"region without a model", false, true, kOdGiStandardDisplay, 1},
      {"hidden-line view", false, false, kOdGiHideOrShadeCommand, 1},
      {"extents", false, false, kOdGiForExtents, 0},
      {"solid with its model", true, false, kOdGiStandardDisplay, 0},
  };
  for (const Case& c : cases) {
    OdDbEntityPtr entity;
    if (c.region) {
      OdDbRegionPtr region = OdDbRegion::createObject();
      if (c.withModel) region->setModelerObject(OdRxObjectImpl<FlagNotingModeler>::createObject());
      entity = region;
    } else {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      if (c.withModel) solid->setModelerObject(OdRxObjectImpl<FlagNotingModeler>::createObject());
      entity = solid;
    }
    OmissionCountingContext context;
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&context);
    draw.setRegenType(c.kind);
    entity->drawInWorld(&draw);
    EXPECT_EQ(context.notDrawn, c.notDrawn) << c.what;
  }
}

}  // namespace

// What a view shows of a cached list when its camera sees only part of it: the entities whose
// extents meet the view, in drawing order; entities without known extents always.
#include <gtest/gtest.h>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// A unit square at (x, 0) in its own colour; `known` tells whether it reports its extents.
class PlacedEntity : public KxLinkedDrawable<KxTestEntity> {
 public:
  double x = 0.0;
  bool known = true;
  int drawn = 0;
  PlacedEntity() {
    draw = [this](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{x, 0, 0}, {x + 1, 1, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    if (!known) return eInvalidExtents;
    extents.set(OdGePoint3d(x, 0, 0), OdGePoint3d(x + 1, 1, 0));
    return eOk;
  }
};

class CacheCullingTest : public GsVectorizerEnvironment {
 protected:
  OdGsViewImpl& setUpDevice(OdUInt32 deviceFlags = 0) {
    OdGsViewImpl& view =
        makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    if (deviceFlags) m_device->setDeviceFlag(deviceFlags, true);
    view.add(&m_list, m_model.get());
    return view;
  }
  PlacedEntity& entity(OdInt16 colorIndex, double x, bool known = true) {
    auto& made = m_entities.emplace_back(std::make_unique<OdStaticRxObject<PlacedEntity>>());
    made->color.setColorIndex(colorIndex);
    made->x = x;
    made->known = known;
    m_list.children.push_back(made.get());
    return *made;
  }
  // The colour indexes that reached the device, in order; the log is emptied.
  std::vector<int> shown() { return takeShownColors(m_log); }
  void update() {
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
  }

  OdStaticRxObject<KxTestEntityList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<PlacedEntity>>> m_entities;
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

// The view looks at a 10 by 10 field round the origin.
class CacheCullingVolumeTest : public CacheCullingTest,
                               public ::testing::WithParamInterface<bool> {};

// With the device's culling volumes or without.
TEST_P(CacheCullingVolumeTest, OnlyEntitiesMeetingTheViewAreShownInDrawingOrder) {
  {
    OdGsViewImpl& view =
        setUpDevice(GetParam() ? OdUInt32(OdGsBaseVectorizeDevice::kCullingVolumes) : 0u);
    entity(5, 3.0);
    entity(1, 100.0);
    entity(2, -4.5);  // crosses the left edge
    entity(6, 0.0, false);
    entity(3, -40.0);
    entity(4, 0.0);
    update();
    EXPECT_EQ(shown(), (std::vector<int>{5, 2, 6, 4}));

    // Moved over to the far entity: the ones left behind go, the far one comes, order holds.
    view.setView(OdGePoint3d(100, 0, 10), OdGePoint3d(100, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    update();
    EXPECT_EQ(shown(), (std::vector<int>{1, 6}));

    // A view taking in everything shows the whole list.
    view.setView(OdGePoint3d(30, 0, 10), OdGePoint3d(30, 0, 0), OdGeVector3d(0, 1, 0), 300, 300);
    update();
    EXPECT_EQ(shown(), (std::vector<int>{5, 1, 2, 6, 3, 4}));
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutVolumes, CacheCullingVolumeTest, ::testing::Bool());

TEST_F(CacheCullingTest, AnEntityMovedIntoViewIsShownAfterItsChangeNotice) {
  setUpDevice();
  entity(1, 0.0);
  PlacedEntity& moving = entity(2, 50.0);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1}));
  moving.x = 2.0;
  m_model->onModified(&moving, &m_list);
  update();
  EXPECT_EQ(shown(), (std::vector<int>{1, 2})) << "the index must follow the new extents";
}

}  // namespace

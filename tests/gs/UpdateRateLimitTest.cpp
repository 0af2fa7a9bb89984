// A view's update-rate limit on a device that limits regeneration time: a regeneration that has
// spent the time one over the rate allows stops before the next entity, shows what it recorded
// and leaves the view out of date; the next update goes on where it stopped, and the picture it
// ends with is the one an unlimited update draws.
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

using RateView = LoggingView<OdGsMetafileViewVectorizer>;
using RateDevice = LoggingDevice<OdGsMetafileViewVectorizer>;

class UpdateRateLimitTest : public GsVectorizerEnvironment {
 protected:
  static constexpr int kEntities = 4;

  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    for (int i = 0; i < kEntities; ++i) {
      auto& entity = *m_entities.emplace_back(
          std::make_unique<OdStaticRxObject<KxLinkedDrawable<KxTestEntity>>>());
      entity.draw = [this, i](OdGiWorldDraw& wd) {
        // Each entity takes longer than the whole budget of the limited views.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_drawMs));
        const OdGePoint3d line[2] = {{0.5 * i, 0, 0}, {0.5 * i + 1, 1, 0}};
        wd.worldGeometry().drawPolyline(2, line);
      };
      m_list.children.push_back(&entity);
    }
  }
  void TearDown() override {
    m_device.release();
    m_model.release();
    GsVectorizerEnvironment::TearDown();
  }

  RateView& setUp(bool limitTime) {
    m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    m_model->setCountRecordings(true);
    m_device = OdRxObjectImpl<RateDevice>::createObject();
    m_device->setUserGiContext(&m_drawing.context);
    m_device->setDeviceFlag(OdGsBaseVectorizeDevice::kLimitRegenTime, limitTime);
    OdGsViewPtr made = m_device->createView();
    auto& view = static_cast<RateView&>(*made);
    m_device->addView(&view);
    OdGsDCRect rect;
    rect.right = 800;
    rect.bottom = 400;
    m_device->onSize(rect);
    view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
    view.connect(m_sink);
    view.add(&m_list, m_model.get());
    return view;
  }
  std::vector<int> recordCounts() const { return kxRecordCounts(m_entities); }
  std::vector<std::string> shown() {
    std::vector<std::string> lines;
    lines.swap(m_log.lines);
    return lines;
  }
  // The polylines of a pass, without the rest of what the device was told.
  static std::vector<std::string> polylines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (line.rfind("drawPolyline", 0) == 0) kept.push_back(line);
    return kept;
  }

  int m_drawMs = 3;
  OdStaticRxObject<KxTestEntityList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<KxLinkedDrawable<KxTestEntity>>>> m_entities;
  KxLoggingGeometrySink m_sink{m_log};
  OdGsBaseModelPtr m_model;
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
};

TEST_F(UpdateRateLimitTest, ALimitedRegenerationStopsEarlyAndTheNextUpdatesFinishIt) {
  RateView& unlimited = setUp(false);
  unlimited.setUpdateRateLimit(1000.0);  // no effect: the device does not limit the time
  m_device->update();
  EXPECT_TRUE(unlimited.isValid());
  EXPECT_EQ(recordCounts(), std::vector<int>(kEntities, 1));
  const std::vector<std::string> whole = polylines(shown());
  ASSERT_EQ(whole.size(), static_cast<std::size_t>(kEntities));
  m_device.release();
  m_model.release();

  // A budget of a nanosecond, spent before the pass reaches its first entity still to record
  // (as 1 ms can be on a loaded machine): every update still records one more.
  RateView& limited = setUp(true);
  limited.setUpdateRateLimit(1e9);
  for (int pass = 1; pass <= kEntities; ++pass) {
    SCOPED_TRACE(pass);
    m_device->update();
    std::vector<int> expected(kEntities, 0);
    for (int i = 0; i < pass; ++i) expected[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(recordCounts(), expected) << "stopped after the entity that spent the time";
    EXPECT_EQ(polylines(shown()), std::vector<std::string>(whole.begin(), whole.begin() + pass))
        << "what was recorded in time is shown";
    EXPECT_EQ(limited.isValid(), pass == kEntities) << "out of date until the list is done";
    EXPECT_EQ(m_device->lastUpdateError(), "") << "stopping for time is no failure";
  }
  // Up to date: a further update draws nothing again and shows the whole picture.
  m_device->invalidate();
  m_device->update();
  EXPECT_EQ(recordCounts(), std::vector<int>(kEntities, 1));
  EXPECT_EQ(polylines(shown()), whole);

  // A limit the regeneration stays within, and a limit cleared, do the whole list at once.
  for (bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "limit cleared" : "limit of 1 s");
    m_device.release();
    m_model.release();
    RateView& view = setUp(true);
    view.setUpdateRateLimit(1.0);
    if (cleared) view.clearUpdateRateLimit();
    m_device->update();
    EXPECT_TRUE(view.isValid());
    EXPECT_EQ(recordCounts(), std::vector<int>(kEntities, 1));
    EXPECT_EQ(polylines(shown()), whole);
  }
}

}  // namespace

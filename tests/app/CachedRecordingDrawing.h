// A drawing's layouts drawn through a recording device over a graphics cache model, as the
// corpus tests of the cache see them: each update's primitives logged in device coordinates,
// on one thread or on the threads of the test pool, with the blocks cache on or off.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/GsTestThreadPool.h"
#include "tests/support/LentVectorizers.h"
#include "tests/support/LoggingGeometrySink.h"

namespace kxtest {

// Records in the device coordinates of the view it draws for: the view itself and the
// vectorizers it lends to the threads of a parallel regeneration alike.
class CacheRecordingLentVectorizer : public OdGsMetafileViewVectorizer {
 public:
  void beginViewVectorization() override {
    OdGsMetafileViewVectorizer::beginViewVectorization();
    OdGsViewImpl& view = *boundView();
    setOutputTransform(view.screenMatrix() * view.projectionMatrix());
    ++m_passes;
  }
  void beginRootMetafile(OdGiGeometryMetafile* metafile) override {
    if (drawsInRestoredState()) ++m_handedOver;
    OdGsMetafileViewVectorizer::beginRootMetafile(metafile);
  }
  int passes() const { return m_passes; }
  // Recordings made inside an insert's drawing that another thread began.
  int handedOver() const { return m_handedOver; }

 private:
  int m_passes = 0;
  int m_handedOver = 0;
};

// A view that, with `threads` above 1, allows as many regeneration threads and lends as many
// vectorizers (itself the first).
class CacheRecordingView : public OdGsMetafileViewVectorizer {
 public:
  void beginViewVectorization() override {
    OdGsMetafileViewVectorizer::beginViewVectorization();
    setOutputTransform(screenMatrix() * projectionMatrix());
  }
  int maxRegenThreads() const override { return threads; }
  int vectorizerCapacity() const override { return threads; }
  OdGsBaseVectorizer* acquireVectorizer(bool) override { return m_lent.acquire(this, threads); }
  void releaseVectorizer(OdGsBaseVectorizer* vectorizer) override {
    m_lent.release(vectorizer, this);
  }
  // Passes the lent vectorizers drew: none when the view was regenerated on one thread.
  int lentPasses() const {
    int passes = 0;
    m_lent.forEach([&](const CacheRecordingLentVectorizer& lent) { passes += lent.passes(); });
    return passes;
  }
  void beginRootMetafile(OdGiGeometryMetafile* metafile) override {
    if (drawsInRestoredState()) ++m_handedOver;
    OdGsMetafileViewVectorizer::beginRootMetafile(metafile);
  }
  // Entities of inserts' contents recorded by a thread other than the one the insert drew on.
  int handedOver() const {
    int recorded = m_handedOver;
    m_lent.forEach(
        [&](const CacheRecordingLentVectorizer& lent) { recorded += lent.handedOver(); });
    return recorded;
  }
  int threads = 1;

 private:
  LentVectorizers<CacheRecordingLentVectorizer> m_lent;
  int m_handedOver = 0;
};

class CacheRecordingDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<CacheRecordingView>::createObject().get());
  }
};

// The drawing's layouts through a recording device over a graphics cache model; each update's
// primitives logged apart.
class CachedRecordingDrawing {
 public:
  // With `threads`, through a composite device asking for parallel regeneration, whose views
  // allow that many threads (of the test pool, when it is on).
  explicit CachedRecordingDrawing(OdDbDatabase* db, bool blocksCache = false, int threads = 0) {
    m_context.bindDatabase(db, false);
    m_context.setFlag0x02(true);  // the views draw through a graphics cache model
    m_device = OdRxObjectImpl<CacheRecordingDevice>::createObject();
    m_device->setUserGiContext(&m_context);
    if (threads > 0) {
      m_device->setCompositeClient(true);
      m_device->setUpdateModeFlag(OdGsBaseVectorizeDevice::kParallelRegen, true);
    }
    m_helper = odSetupLayoutViews(m_device.get(), &m_context);
    if (m_helper.isNull()) return;
    m_device->setBlocksCache(blocksCache);
    for (int i = 0; i < m_device->numViews(); ++i) {
      CacheRecordingView& view = viewAt(i);
      view.threads = std::max(threads, 1);
      m_sinks.push_back(std::make_unique<KxLoggingGeometrySink>(m_log, &view));
      view.finalOutput().attachDestination(*m_sinks.back());
    }
    OdGsDCRect rect;
    rect.right = 400;
    rect.bottom = 300;
    m_helper->onSize(rect);
  }
  ~CachedRecordingDrawing() {
    m_helper.release();
    m_device.release();
    m_context.bindDatabase(nullptr, false);
  }
  CachedRecordingDrawing(const CachedRecordingDrawing&) = delete;
  CachedRecordingDrawing& operator=(const CachedRecordingDrawing&) = delete;

  // False when the drawing gave no layout views to draw.
  bool hasViews() const { return !m_helper.isNull(); }
  OdGsBaseModel* model() const {
    return m_helper.isNull() ? nullptr : dynamic_cast<OdGsBaseModel*>(m_helper->gsModel());
  }
  OdGsBaseVectorizeDevice& device() { return *m_device; }
  // One update's primitives, and the update's error (empty when it drew).
  std::vector<std::string> update(std::string& error) {
    m_log.lines.clear();
    m_helper->update();
    error = m_device->lastUpdateError();
    return m_log.lines;
  }
  int lentPasses() const {
    int passes = 0;
    for (int i = 0; i < m_device->numViews(); ++i) passes += viewAt(i).lentPasses();
    return passes;
  }
  int handedOver() const {
    int recorded = 0;
    for (int i = 0; i < m_device->numViews(); ++i) recorded += viewAt(i).handedOver();
    return recorded;
  }
  int viewportId() const { return viewAt(0).localViewIdIn(model()); }

 private:
  CacheRecordingView& viewAt(int i) const {
    return static_cast<CacheRecordingView&>(*m_device->viewAt(i));
  }

  OdStaticRxObject<OdGiContextForDbDatabase> m_context;
  OdSmartPtr<CacheRecordingDevice> m_device;
  OdGsLayoutHelperPtr m_helper;
  KxDrawLog m_log;
  std::vector<std::unique_ptr<KxLoggingGeometrySink>> m_sinks;
};

// The graphics classes come with the picture device's module, as in a conversion; the test
// pool is off again after each test.
class CacheCorpusFixture : public ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    odrxInitStaticModuleMap(gs_test_pool::kPoolModules);
    m_module = OdRxDynamicLinker::loadModule(u"WinGDIIMG", true);
    ASSERT_FALSE(m_module.isNull());
  }
  void TearDown() override {
    usePool(false);
    m_module.release();
    ConverterFixture::TearDown();
  }
  // The test pool, found by the graphics system's next look for one.
  static void usePool(bool on) {
    gs_test_pool::g_poolOn = on;
    stopThreading();
    if (on) startThreading();
  }
  OdRxModulePtr m_module;
};

}  // namespace kxtest

#include "gi/OdGiModule.h"
#include <vector>
#include "gi/OdGiClassEntry.h"
#include "gi/OdGiConveyorEmbranchment.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/plot/OdGiPlotGenerator.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiSharedTables.h"
#include "gi/OdGiVariant.h"
#include "gi/OdGiXform.h"
#include "gi/clipping/OdGiModelSection.h"
#include "gi/clipping/OdGiOrthoClipperEx.h"
#include "gi/clipping/OdGiSectionGeometryClipConnector.h"
#include "gi/hlr/OdGiHLRemover.h"
#include "gi/linetypers/OdGiDgLinetyper.h"
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "gi/materials/OdGiMapperItem.h"
#include "gi/materials/OdGiMaterialTextureManager.h"
#include "gi/materials/OdGiNoiseGenerator.h"
#include "gi/materials/OdGiProceduralGenerator.h"
#include "gi/nodes/OdGiProjectors.h"
#include "gi/nodes/OdGiRectIntersDetector.h"
#include "gi/nodes/OdGiSelector.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "gi/selection/OdGiSelectProc.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

using ClassOperation = void (*)();

// Registration order: parents before children, and the order other libraries that derive from
// these classes rely on. Classes of nodes still to come take their places here when they exist.
const std::vector<OdGiClassEntry>& registrations() {
  static const std::vector<OdGiClassEntry> list = {
      odGiClassEntry<OdGiConveyorNode>(),
      odGiClassEntry<OdGiConveyorEmbranchment>(),
      odGiClassEntry<OdGiExtAccum>(),
      odGiClassEntry<OdGiModelToViewProc>(),
      odGiClassEntry<OdGiXform>(),
      odGiClassEntry<OdGiMetafiler>(),
      odGiClassEntry<OdGiGeometryMetafile>(),
      odGiClassEntry<OdGiPolyline>(),
      odGiClassEntry<OdGiXformOptimizer>(),
      odGiClassEntry<OdGiTranslationXform>(),
      odGiClassEntry<OdGiGeometryRecorderPlayer>(),
      odGiClassEntry<OdGiVariant>(),
      odGiClassEntry<OdGiLinetypeApplier>(),
      odGiClassEntry<OdGiLinetyper>(),
      odGiClassEntry<OdGiLinetypeRedir>(),
      odGiClassEntry<OdGiDgLinetyper>(),
      odGiClassEntry<OdGiPlotGenerator>(),
      odGiClassEntry<OdGiXYProjector>(),
      odGiClassEntry<OdGiPlaneProjector>(),
      odGiClassEntry<OdGiSelector>(),
      odGiClassEntry<OdGiRectIntersDetector>(),
      odGiClassEntry<OdGiModelSection>(),
      odGiClassEntry<OdGiPerspectivePreprocessor>(),
      odGiClassEntry<OdGiHLRemover>(),
      odGiClassEntry<OdGiSelectProc>(),
      odGiClassEntry<OdGiOrthoClipperEx>(),
      odGiClassEntry<OdGiSectionGeometryClipConnector>(),
      // What a device that renders materials uses; the picture devices make none of them.
      odGiClassEntry<OdGiMaterialTextureManager>(),
      odGiClassEntry<OdGiMaterialTextureLoaderExt>(),
      odGiClassEntry<OdGiRasterImageLoader>(),
      odGiClassEntry<OdGiMaterialTextureData>(),
      odGiClassEntry<OdGiMaterialTextureLoadPE>(),
      odGiClassEntry<OdGiMaterialTextureEntry>(),
      odGiClassEntry<OdGiDefaultMaterialTextureDataImpl>(),
      odGiClassEntry<OdGiProceduralGenerator>(),
      odGiClassEntry<OdGiProceduralGeneratorPE>(),
      odGiClassEntry<OdGiNoiseGenerator>(),
      odGiClassEntry<OdGiMaterialItem>(),
      odGiClassEntry<OdGiMaterialRenderItem>(),
      odGiClassEntry<OdGiMapperItemEntry>(),
      odGiClassEntry<OdGiMapperItem>(),
      odGiClassEntry<OdGiMapperRenderItem>(),
  };
  return list;
}

// Unregistration has an order of its own (not the reverse of the above): the node base goes
// before the metafiler and the polyline. Class objects are reference counted, so a child that
// outlives its parent's registration still holds its parent.
const std::vector<ClassOperation>& unregistrations() {
  static const std::vector<ClassOperation> list = {
      &OdGiMapperRenderItem::rxUninitClass,
      &OdGiMapperItem::rxUninitClass,
      &OdGiMapperItemEntry::rxUninitClass,
      &OdGiMaterialRenderItem::rxUninitClass,
      &OdGiMaterialItem::rxUninitClass,
      &OdGiNoiseGenerator::rxUninitClass,
      &OdGiProceduralGeneratorPE::rxUninitClass,
      &OdGiProceduralGenerator::rxUninitClass,
      &OdGiDefaultMaterialTextureDataImpl::rxUninitClass,
      &OdGiMaterialTextureEntry::rxUninitClass,
      &OdGiMaterialTextureLoadPE::rxUninitClass,
      &OdGiMaterialTextureData::rxUninitClass,
      &OdGiRasterImageLoader::rxUninitClass,
      &OdGiMaterialTextureLoaderExt::rxUninitClass,
      &OdGiMaterialTextureManager::rxUninitClass,
      &OdGiSectionGeometryClipConnector::rxUninitClass,
      &OdGiOrthoClipperEx::rxUninitClass,
      &OdGiSelectProc::rxUninitClass,
      &OdGiHLRemover::rxUninitClass,
      &OdGiPerspectivePreprocessor::rxUninitClass,
      &OdGiModelSection::rxUninitClass,
      &OdGiRectIntersDetector::rxUninitClass,
      &OdGiSelector::rxUninitClass,
      &OdGiPlaneProjector::rxUninitClass,
      &OdGiXYProjector::rxUninitClass,
      &OdGiPlotGenerator::rxUninitClass,
      &OdGiDgLinetyper::rxUninitClass,
      &OdGiLinetypeRedir::rxUninitClass,
      &OdGiLinetyper::rxUninitClass,
      &OdGiLinetypeApplier::rxUninitClass,
      &OdGiVariant::rxUninitClass,
      &OdGiGeometryRecorderPlayer::rxUninitClass,
      &OdGiTranslationXform::rxUninitClass,
      &OdGiXformOptimizer::rxUninitClass,
      &OdGiConveyorEmbranchment::rxUninitClass,
      &OdGiExtAccum::rxUninitClass,
      &OdGiModelToViewProc::rxUninitClass,
      &OdGiXform::rxUninitClass,
      &OdGiConveyorNode::rxUninitClass,
      &OdGiMetafiler::rxUninitClass,
      &OdGiGeometryMetafile::rxUninitClass,
      &OdGiPolyline::rxUninitClass,
  };
  return list;
}

int g_loads = 0;

// Gives drawing threads private text caches while their group runs. Groups marked 0x2 or 0x4
// draw; other groups use the shared cache.
class OdGiThreadCounterReactor : public ThreadsCounterReactor {
 public:
  static constexpr unsigned kDrawingThreads = 0x2 | 0x4;
  void increase(unsigned count, const unsigned* threadIds, unsigned attributes) override {
    if (attributes & kDrawingThreads) odRegisterTextCacheThreads(count, threadIds);
  }
  void decrease(unsigned count, const unsigned* threadIds, unsigned attributes) override {
    if (attributes & kDrawingThreads) odUnregisterTextCacheThreads(count, threadIds);
  }
};

OdGiThreadCounterReactor g_threadReactor;

void startModule() {
  const auto& list = registrations();
  size_t done = 0;
  try {
    for (; done < list.size(); ++done) list[done].init();
  } catch (...) {
    // Take back what was registered, so that the module is either loaded or not at all.
    while (done-- > 0) list[done].uninit();
    throw;
  }
  odGiSharedTables().build(0);  // the tables' parts are built by their first consumer
  odCreateTextExtentsCaches();
  if (!odThreadsCounter().hasReactor(&g_threadReactor))
    odThreadsCounter().addReactor(&g_threadReactor);
}

void endModule() {
  odThreadsCounter().removeReactor(&g_threadReactor);
  odReleaseTextExtentsCaches();
  odGiSharedTables().release(OdGiSharedTables::kAllParts);
  for (ClassOperation uninit : unregistrations()) uninit();
}

}  // namespace

void odLoadGiModule() {
  if (g_loads > 0) {
    ++g_loads;
    return;
  }
  startModule();  // a failed start leaves the module unloaded, so the next load starts again
  g_loads = 1;
}

void odReleaseGiModule() {
  if (g_loads == 0) throw OdError(eNotInitializedYet);
  if (--g_loads > 0) return;
  endModule();
}

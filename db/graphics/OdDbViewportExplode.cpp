/*
 * Explodes a viewport by exploding a temporary block reference to model space under the viewport's
 * model-to-sheet transform. The outline is read first and made into a clipper; the reference is
 * then drawn into a sink that collects entities, and each collected entity must pass the layer
 * test before the clipper sees it. The sheet's overall viewport, a viewport without a database and
 * an OdError raised on the way all end in eCannotExplodeEntity. One static object serves every
 * viewport and holds no state between calls.
 */
#include "db/graphics/OdDbViewportExplode.h"
#include <cmath>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/graphics/ClippingBoundaryBuilder.h"
#include "db/graphics/ExplodedPieceClipper.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportExplodePE.h"
#include "platform/kernel/OdError.h"

namespace {

class ViewportExplode : public OdDbViewportExplodePE {
 public:
  // The single instance has static storage, so counting references does nothing and must never
  // delete it.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  OdResult explodeGeometry(const OdDbViewport* viewport,
                           OdRxObjectPtrArray& pieces) const override {
    OdDbDatabase* db = viewport->hostDatabase();
    if (!db || viewport->isOverallViewport()) return eCannotExplodeEntity;
    try {
      const OdGeMatrix3d modelToSheet = odDbViewportModelToSheet(viewport);

      std::vector<int> counts;
      std::vector<OdGePoint3d> points;
      odGetViewportClipLoops(viewport, counts, points);
      std::vector<ExplodedPieceClipper::Loop> loops;
      std::size_t next = 0;
      for (int count : counts) {
        // A negative count, or one that runs past the points, ends the reading and keeps the loops
        // built so far. With counts 4 and 3 and only 5 points, the first loop takes points 0 to 3
        // and the second is refused because 4 + 3 > 5.
        if (count < 0 || next + std::size_t(count) > points.size()) break;
        ExplodedPieceClipper::Loop loop;
        for (int i = 0; i < count; ++i, ++next) loop.emplace_back(points[next].x, points[next].y);
        loops.push_back(std::move(loop));
      }
      const ExplodedPieceClipper clipper(std::move(loops));

      OdDbBlockReferencePtr model = OdDbBlockReference::createObject();
      model->applyDatabaseCurrentProperties(db);
      model->setBlockTableRecord(db->idOfModelSpaceBlock());

      OdRxObjectPtrArray drawn;
      OdGiDrawObjectForExplode sink;
      sink.beginModelTransform(modelToSheet);
      const OdResult result = sink.explodeEntity(model.get(), drawn);
      sink.endModelTransform();
      if (result != eOk) return eCannotExplodeEntity;

      // The clipped pieces are gathered here first, so an error while clipping leaves the caller's
      // array as it was.
      OdRxObjectPtrArray kept;
      for (const OdRxObjectPtr& object : drawn) {
        const OdDbEntity* piece = OdDbEntity::cast(object.get()).get();
        // Layers frozen in this viewport are not part of what it shows.
        if (!piece || viewport->isLayerFrozenInViewport(piece->layerId())) continue;
        clipper.clip(piece, kept);
      }
      for (const OdRxObjectPtr& piece : kept) pieces.append(piece);
      return eOk;
    } catch (const OdError&) {
      return eCannotExplodeEntity;
    }
  }
};

ViewportExplode g_viewportExplode;

}  // namespace

OdRxObject* odDbViewportExplodeExtension() { return &g_viewportExplode; }

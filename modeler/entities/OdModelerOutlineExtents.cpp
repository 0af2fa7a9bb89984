#include "modeler/entities/OdModelerOutlineExtents.h"
#include <vector>
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

// The real modeler object over its model, made from the held bytes when the entity still has
// its on-demand holder; null when there is none.
ACIS::File* readModelOf(OdDbModelerGeometryImpl& impl, OdModelerGeometryPtr& holder) {
  holder = impl.modeler();
  if (auto* onDemand = dynamic_cast<OdModelerGeometryOnDemand*>(holder.get()))
    holder = onDemand->realObject();
  auto* real = dynamic_cast<OdModelerGeometryNRImpl*>(holder.get());
  return real ? real->file() : nullptr;
}

}  // namespace

bool odDrawStraightOutlineForExtents(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw) {
  // Surfaces draw their own isoline counts, which planes do draw; stored wires are replayed.
  if (impl.isolineDrawFlags() != 1 || impl.isolineCounts() || !impl.cachedIsolines().wires.empty())
    return false;
  std::vector<OdGePoint3d> ends;
  OdGeMatrix3d placement;
  bool placed = false;
  try {
    OdModelerGeometryPtr holder;
    ACIS::File* model = readModelOf(impl, holder);
    if (!model || !model->straightEdgeOutline(ends)) return false;
    // The placement the edge drawing pushes: the first body's transform, unless it is the
    // identity within the drawing's tolerance.
    OdIBrBrep* current = nullptr;
    OdIBrBrep* body = model->nextBrep(nullptr, current);
    placed = body && body->getTransform(placement) &&
             !placement.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-10, 1e-10));
  } catch (const OdError&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
  OdGiGeometry& geometry = draw.plainGeometry();
  if (placed) geometry.beginModelTransform(placement);
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
    geometry.drawPolyline(2, &ends[i], nullptr, -1);
  if (placed) geometry.endModelTransform();
  return true;
}

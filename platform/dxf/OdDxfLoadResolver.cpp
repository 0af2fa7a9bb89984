/*
 * Puts a resolver in the queue of the DXF loader that controls the filer, or runs it on the spot
 * without one; null is ignored.
 */
#include "platform/dxf/OdDxfLoadResolver.h"

ODRX_NO_CONS_DEFINE_MEMBERS(DxfLoadResolver, OdRxObject)

void OdDxfLoaderController::queue(DxfLoadResolver* resolver) {
  if (resolver) m_queue.emplace_back(resolver);
}

void odRegisterDxfLoadResolver(DxfLoadResolver* resolver, OdDbDxfFiler* filer) {
  if (!resolver) return;
  auto* loader = filer ? dynamic_cast<OdDxfLoaderController*>(filer->controller()) : nullptr;
  if (loader) {
    loader->queue(resolver);
    return;
  }
  DxfLoadResolverPtr keep(resolver);
  keep->resolve(filer);
}

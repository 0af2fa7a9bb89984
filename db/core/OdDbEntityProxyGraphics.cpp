// The entry to an entity's proxy graphics. The writer belongs to the database-to-graphics
// adapters above the core, which install it when their library starts.
#include <atomic>

#include "db/core/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"

namespace {
std::atomic<OdDbProxyGraphicsSaver> g_saver{nullptr};
}  // namespace

void odDbSetProxyGraphicsSaver(OdDbProxyGraphicsSaver saver) { g_saver.store(saver); }

void OdDbEntityImpl::saveProxyGraphics(const OdDbEntity* entity, std::vector<OdUInt8>& bytes, int version) {
  bytes.clear();
  if (OdDbProxyGraphicsSaver saver = g_saver.load()) saver(entity, bytes, version);
}

void OdDbEntity::drawForProxy(OdGiWorldDraw* worldDraw, int) const { drawInWorld(worldDraw); }

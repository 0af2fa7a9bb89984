/*
 * Wraps one platform surface, borrowed from the caller or held as an owned copy, with assignment
 * and cloning both going through set so that ownership carries over from the source adapter.
 */
#include "modeler/model/geometry/SurfaceAdapter.h"
#include <cstdio>

namespace ACIS {

ABSurface_ExternalImpl::~ABSurface_ExternalImpl() = default;

bool ABSurface_ExternalImpl::copySurface(std::unique_ptr<OdGeSurface>& surface) const {
  // With nothing held the result is null, and the call still returns true.
  surface = m_surface ? m_surface->copySurface() : nullptr;
  return true;
}

void ABSurface_ExternalImpl::set(OdGeSurface* surface, int, bool makeCopy) {
  // The copy is made before m_owned lets go of its surface, so with makeCopy the argument may be
  // the very surface held now.
  std::unique_ptr<OdGeSurface> copy = makeCopy && surface ? surface->copySurface() : nullptr;
  m_owned = std::move(copy);
  m_surface = m_owned ? m_owned.get() : surface;
}

void ABSurface_ExternalImpl::makeOwnedCopy() {
  if (!m_owned) set(m_surface, 0, true);
}

OdIGeExternalSurface& ABSurface_ExternalImpl::assign(const OdIGeExternalSurface& other) {
  const auto* adapter = dynamic_cast<const ABSurface_ExternalImpl*>(&other);
  if (!adapter) {
    try {
      odgeNotImplemented(eNotImplementedYet);
    } catch (const OdError& e) {
      if (e.code() != eNotImplementedYet) throw;
      char message[256];
      std::snprintf(message, sizeof message, "%s method %s for Ge type %s", "Not implemented",
                    "ACIS::ABSurface_ExternalImpl::operator =", odgeEntityKindName(adapterKind()));
      throw OdError_GeNotImplemted(OdString(message));
    }
  }
  if (adapter != this) set(adapter->m_surface, 0, adapter->m_owned != nullptr);
  return *this;
}

std::unique_ptr<OdIGeExternalSurface> ABSurface_ExternalImpl::clone() const {
  auto copy = std::make_unique<ABSurface_ExternalImpl>();
  // The clone of a borrowing adapter borrows the same surface, which must then outlive both.
  copy->set(m_surface, 0, m_owned != nullptr);
  return copy;
}

}  // namespace ACIS

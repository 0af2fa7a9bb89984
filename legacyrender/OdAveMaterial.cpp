#include "legacyrender/OdAveMaterial.h"
#include <algorithm>
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdAveMaterial, OdRxObject, OdAveMaterial)

void OdAveMaterialImpl::copyFrom(const OdAveMaterialImpl& other) {
  // The base part alone, as a plain copy of its fields would give it: the procedural
  // parameters of a derived record are not the base's to copy.
  static_cast<OdAveMaterialImpl&>(*this) = other;
}

OdAveMaterial::OdAveMaterial() : m_impl(std::make_unique<OdAveMaterialImpl>()) {}
OdAveMaterial::OdAveMaterial(std::unique_ptr<OdAveMaterialImpl> impl) : m_impl(std::move(impl)) {}
OdAveMaterial::~OdAveMaterial() = default;

OdAveBitmapImpl& OdAveMaterial::specularMap() {
  m_impl->flags |= 0x100;
  return m_impl->specularMap;
}

OdAveBitmapImpl& OdAveMaterial::reflectionMap() {
  m_impl->flags |= 0x40;
  return m_impl->reflectionMap;
}

OdUInt32 OdAveMaterial::packColor(const OdAveColor& color) {
  OdUInt32 packed = 0;
  for (int i = 0; i < 3; ++i)
    packed |= (OdUInt32(OdInt64(color[i] * 255.0 + 0.5)) & 0xFF) << (8 * i);
  return packed;
}

bool OdAveMaterial::isUnset(const OdAveColor& color) {
  return std::any_of(color.begin(), color.end(), [](double c) { return c < 0.0; });
}

/*
 * Fetches a trait, with its operation, from the wrapped style and then blanks the colour for one
 * property alone; objects are built as the file-local `MorpherObject`, since the base class's
 * constructor is protected.
 */
#include "db/objects/styles/OdDbVisualStyleMorpher.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
class MorpherObject : public OdDbVisualStyleMorpher {
 public:
  explicit MorpherObject(OdGiVisualStyle* style) : OdDbVisualStyleMorpher(style) {}
};
}  // namespace

OdSmartPtr<OdDbVisualStyleMorpher> OdDbVisualStyleMorpher::createObject(OdGiVisualStyle* style) {
  return OdRxObjectImpl<MorpherObject, OdDbVisualStyleMorpher>::createObject(style);
}

OdGiVariantPtr OdDbVisualStyleMorpher::trait(Property p, Operation* op) const {
  OdGiVariantPtr value = m_style->trait(p, op);
  if (p == OdGiVisualStyleProperties::kEdgeSilhouetteColor)
    value->assignColor(OdCmEntityColor(OdCmEntityColor::kNone));
  return value;
}

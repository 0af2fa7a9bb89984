/*
 * Gives the material textures their run-time classes, their equality and their copying. Both
 * operations first require the other object to be of exactly the same class: a comparison then
 * answers false, while a copy throws eNotApplicable before the target is changed. Wood and marble
 * leave their common colours and parameters to the base they share. A raster image is shared
 * between copies, but a variant is copied by value.
 */
#include "gi/materials/OdGiMaterialTextures.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The first three classes keep pure virtual methods, so they are registered without a constructor.
// Wood and marble name OdGiProceduralTexture as their parent because the two-colour class between
// them declares no run-time class of its own.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMaterialTexture, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiImageTexture, OdGiMaterialTexture)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiProceduralTexture, OdGiMaterialTexture)
ODRX_CONS_DEFINE_MEMBERS(OdGiImageFileTexture, OdGiImageTexture, OdGiImageFileTexture)
ODRX_CONS_DEFINE_MEMBERS(OdGiRasterImageTexture, OdGiImageTexture, OdGiRasterImageTexture)
ODRX_CONS_DEFINE_MEMBERS(OdGiWoodTexture, OdGiProceduralTexture, OdGiWoodTexture)
ODRX_CONS_DEFINE_MEMBERS(OdGiMarbleTexture, OdGiProceduralTexture, OdGiMarbleTexture)
ODRX_CONS_DEFINE_MEMBERS(OdGiGenericTexture, OdGiProceduralTexture, OdGiGenericTexture)

namespace {
// The other texture as this one's exact class, or null: a derived class is never equal to its
// base.
template <class T>
const T* sameClass(const T& self, const OdRxObject* other) {
  // A null other gives null. The static cast holds because equal run-time classes were established
  // first.
  return other && other->isA() == self.isA() ? static_cast<const T*>(other) : nullptr;
}
template <class T>
const T& sourceOfSameClass(const T& self, const OdRxObject* source) {
  // Turns the null answer into an exception, so callers can use the reference without a test.
  const T* found = sameClass(self, source);
  if (!found) throw OdError(eNotApplicable);
  return *found;
}
}  // namespace

bool OdGiImageFileTexture::isEqualTo(const OdGiMaterialTexture* other) const {
  const auto* that = sameClass(*this, other);
  // The stored names are compared; no file is opened or resolved.
  return that && that->m_fileName.compare(m_fileName) == 0;
}
void OdGiImageFileTexture::copyFrom(const OdRxObject* source) {
  setSourceFileName(sourceOfSameClass(*this, source).sourceFileName());
}

bool OdGiRasterImageTexture::isEqualTo(const OdGiMaterialTexture* other) const {
  const auto* that = sameClass(*this, other);
  // Two textures that both hold no image are equal as well.
  return that && that->m_image.get() == m_image.get();
}
void OdGiRasterImageTexture::copyFrom(const OdRxObject* source) {
  // The pointer is shared, not the pixels copied, so the copy compares equal to its source.
  setRasterImage(sourceOfSameClass(*this, source).rasterImage());
}

bool OdGiWoodTexture::isEqualTo(const OdGiMaterialTexture* other) const {
  const auto* that = sameClass(*this, other);
  // The third parameter belongs to wood alone, hence the extra test. Parameters are compared
  // exactly, without a tolerance.
  return that && sameValues(*that) && that->m_p3 == m_p3;
}
void OdGiWoodTexture::copyFrom(const OdRxObject* source) {
  const auto& that = sourceOfSameClass(*this, source);
  // Covers both colours and the first two parameters; the third has to follow separately.
  copyValues(that);
  setParameter3(that.parameter3());
}

bool OdGiMarbleTexture::isEqualTo(const OdGiMaterialTexture* other) const {
  const auto* that = sameClass(*this, other);
  return that && sameValues(*that);
}
void OdGiMarbleTexture::copyFrom(const OdRxObject* source) {
  copyValues(sourceOfSameClass(*this, source));
}

void OdGiGenericTexture::setVariantData(const OdGiVariant* variant) {
  if (!variant)
    m_variant = nullptr;
  else if (m_variant.get())
    m_variant->assignFrom(*variant);
  else
    m_variant = OdGiVariant::createObject(*variant);
}
OdGiVariantPtr OdGiGenericTexture::variantData() const {
  // The caller gets its own object, so changing it leaves this texture alone, unlike the pointer
  // from variantDataReference.
  return m_variant.get() ? OdGiVariant::createObject(*m_variant) : OdGiVariant::createObject();
}
bool OdGiGenericTexture::isEqualTo(const OdGiMaterialTexture* other) const {
  const auto* that = sameClass(*this, other);
  if (!that) return false;
  // With a variant missing on either side, the two are equal only if both are missing. This also
  // guards the dereference below.
  if (!m_variant.get() || !that->m_variant.get()) return !m_variant.get() && !that->m_variant.get();
  return m_variant->isEqualTo(*that->m_variant);
}
void OdGiGenericTexture::copyFrom(const OdRxObject* source) {
  // Passing the source's own variant avoids a temporary copy, as setVariantData copies the value
  // itself. A source without a variant clears this one.
  setVariantData(sourceOfSameClass(*this, source).variantDataReference().get());
}

/*
 * Each OdDbVisualStyle method here checks that the object is open for reading or writing, then
 * works on the graphics style inside the Impl; a trait change that style refuses becomes
 * eInvalidInput. Colours take a second path as well: the graphics style gives back a colour word,
 * while the colour and book names are kept beside it under the same property number. Drawing
 * reaches that same graphics style through a morpher, made on first use and handed to the visual
 * style traits.
 */
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/styles/OdDbVisualStyleMorpher.h"
#include "gs/OdGiRenderTraits.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVisualStyle, OdDbObject, OdDbVisualStyleImpl, u"AcDbVisualStyle")

using namespace OdGiVisualStyleProperties;

// Both are defined here, where the morpher's header is included, because the class header only
// forward-declares the type m_morpher points to.
OdDbVisualStyleImpl::OdDbVisualStyleImpl() = default;
OdDbVisualStyleImpl::~OdDbVisualStyleImpl() = default;

OdCmColor OdDbVisualStyleImpl::fileColor(int property) const {
  OdCmColor color;
  const OdUInt32 word = m_style.trait(Property(property))->asColor().color();
  color.setColor(word);
  // A change made straight on m_style does not clear the names. Comparing the words makes outdated
  // ones drop out here, and they return if the colour is set back to the word they came with.
  const NamedColor& named = m_names[std::size_t(property)];
  if (named.word == word && (!named.colorName.isEmpty() || !named.bookName.isEmpty()))
    color.setNames(named.colorName, named.bookName);
  return color;
}

void OdDbVisualStyleImpl::storeFileColor(int property, const OdCmColor& color) {
  const Property p = Property(property);
  // The current operation is passed back in, so only the value changes. When the style refuses the
  // colour, the names held for the property stay untouched.
  if (!m_style.setTraitColor(p, color.entityColor(), m_style.traitOperation(p))) return;
  NamedColor& named = m_names[std::size_t(property)];
  named.word = color.color();
  named.colorName = color.colorName();
  named.bookName = color.bookName();
}

namespace {
OdDbVisualStyleImpl* visualStyleFields(const OdDbObject* object) {
  return OdDbVisualStyleImpl::getImpl(object);
}

void requireStored(bool stored) {
  if (!stored) throw OdError(eInvalidInput);
}
}  // namespace

OdString OdDbVisualStyle::description() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_description;
}

void OdDbVisualStyle::setDescription(const OdString& description) {
  assertWriteEnabled();
  visualStyleFields(this)->m_description = description;
}

OdInt32 OdDbVisualStyle::styleType() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style.type();
}

void OdDbVisualStyle::setStyleType(OdInt32 type) {
  assertWriteEnabled();
  OdGiVisualStyleImpl& style = visualStyleFields(this)->m_style;
  // A type whose values cannot be applied is still the style's type.
  if (!style.configureForType(type)) style.storeType(type);
}

bool OdDbVisualStyle::isInternalUseOnly() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_internalUseOnly;
}

void OdDbVisualStyle::setInternalUseOnly(bool internalUseOnly) {
  assertWriteEnabled();
  visualStyleFields(this)->m_internalUseOnly = internalUseOnly;
}

const OdGiFaceStyle& OdDbVisualStyle::faceStyle() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style.faceStyle();
}

void OdDbVisualStyle::setFaceStyle(const OdGiFaceStyle& style) {
  assertWriteEnabled();
  visualStyleFields(this)->m_style.setFaceStyle(style);
}

const OdGiEdgeStyle& OdDbVisualStyle::edgeStyle() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style.edgeStyle();
}

void OdDbVisualStyle::setEdgeStyle(const OdGiEdgeStyle& style) {
  assertWriteEnabled();
  visualStyleFields(this)->m_style.setEdgeStyle(style);
}

const OdGiDisplayStyle& OdDbVisualStyle::displayStyle() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style.displayStyle();
}

void OdDbVisualStyle::setDisplayStyle(const OdGiDisplayStyle& style) {
  assertWriteEnabled();
  visualStyleFields(this)->m_style.setDisplayStyle(style);
}

void OdDbVisualStyle::setTraitInt(Property property, OdInt32 value, Operation op) {
  assertWriteEnabled();
  requireStored(visualStyleFields(this)->m_style.setTraitInt(property, value, op));
}

void OdDbVisualStyle::setTraitDouble(Property property, double value, Operation op) {
  assertWriteEnabled();
  requireStored(visualStyleFields(this)->m_style.setTraitDouble(property, value, op));
}

void OdDbVisualStyle::setTraitColor(Property property, const OdCmColor* color, Operation op) {
  assertWriteEnabled();
  // The pointer is tested before it is dereferenced, so an absent colour ends in the same error as
  // a refused one.
  requireStored(color != nullptr);
  OdDbVisualStyleImpl* s = visualStyleFields(this);
  // This first store brings in the new operation and reports a refusal. storeFileColor then
  // repeats the value under the operation just set and records the names, which the graphics style
  // is not given.
  requireStored(s->m_style.setTraitColor(property, color->entityColor(), op));
  s->storeFileColor(property, *color);
}

void OdDbVisualStyle::setTraitFlag(Property property, OdUInt32 mask, bool enable) {
  assertWriteEnabled();
  if (!validIndex(property)) throw OdError(eInvalidInput);
  requireStored(visualStyleFields(this)->m_style.setTraitFlag(property, mask, enable));
}

OdGiVariantPtr OdDbVisualStyle::trait(Property property, Operation* op) const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style.trait(property, op);
}

const OdGiVisualStyle& OdDbVisualStyle::giVisualStyle() const {
  assertReadEnabled();
  return visualStyleFields(this)->m_style;
}

OdUInt32 OdDbVisualStyle::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  const OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  // Traits of another kind get the base class's flags and nothing more.
  auto* styleTraits = dynamic_cast<OdGiVisualStyleTraits*>(traits);
  if (!styleTraits) return flags;
  OdDbVisualStyleImpl* s = visualStyleFields(this);
  // The morpher is given the address of m_style and both live in the same Impl, so one morpher
  // serves every later call. The member is mutable because this method is const.
  if (s->m_morpher.isNull()) s->m_morpher = OdDbVisualStyleMorpher::createObject(&s->m_style);
  styleTraits->setOdGiVisualStyle(s->m_morpher.get());
  return flags;
}

/*
 * Turns drawables into primitives on a conveyor, resolving their traits and keeping a pass within
 * its limits. Between beginViewVectorization and endViewVectorization, drawNested takes one
 * drawable at a time: its traits are applied, its visibility is asked, and it draws itself back
 * into this object, often calling drawNested again for its children. The assign methods store raw
 * traits and mark change bits; effectiveTraits resolves ByBlock, ByLayer and layer state from them
 * when next asked. Primitives pass prologue, which drops hidden ones and charges the step budget,
 * and then enter the conveyor, whose routes meet at the output connector.
 */
#include "gi/OdGiBaseVectorizer.h"
#include <cmath>
#include <numbers>
#include <utility>
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiDummyViewport.h"
#include "gi/OdGiLineRunBatch.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiUnsetSlots.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdTimeBudget.h"

namespace {

// ByBlock has two spellings, the colour method and ACI index 0. Both must be caught, or a colour
// given as index 0 would pass affectTraits unresolved.
bool isByBlockColor(const OdCmEntityColor& color) {
  return color.isByBlock() || (color.isByACI() && color.colorIndex() == 0);
}
// Index 256 is the ACI spelling of ByLayer, so an entity with either form takes the layer's
// colour.
bool isByLayerColor(const OdCmEntityColor& color) {
  return color.isByLayer() || (color.isByACI() && color.colorIndex() == 256);
}
// The method sits in the top byte: 0x01000000 gives 1, which affectTraits reads as ByBlock, and a
// word below 0x01000000 gives 0, read as ByLayer. Any other value stays the entity's own unless
// the layer overrides it.
OdUInt32 transparencyMethod(OdUInt32 word) { return word >> 24; }

// Stores a trait's new value; false when it holds that value already, so nothing changed.
template <class T, class U>
bool replaced(T& trait, const U& value) {
  if (trait == value) return false;
  trait = value;
  return true;
}

// Bits whose change needs a full resolution; the others are copied as they are.
constexpr OdUInt32 kResolvedBits = 0xFFF | 0x1E0000;
// The draw flags that may pass from one drawable to the next. applyDrawableTraits clears the
// others before a drawable applies its traits, and drawNestedLineRun refuses a run while any of
// the others is set.
constexpr OdUInt32 kInheritedDrawFlags = 0x2F00A5;

// Spells out the way to the traits base through OdGiSubEntityTraits, so that a drawable's
// applyTraits writes into the vectorizer's own trait setters.
template <class T>
OdGiDrawableTraits* asTraits(T* self) {
  return static_cast<OdGiSubEntityTraits*>(self);
}

}  // namespace

// Lays the fixed wiring. Model and eye geometry enter the model-to-view node by their own
// connectors, while the entry point leads straight into the output transform. The nodes are made
// through their class descriptors, so an object of another kind is refused with
// eNotThatKindOfClass before anything is attached to it.
OdGiBaseVectorizer::OdGiBaseVectorizer() : m_context(odGiDefaultContextObject()) {
  OdRxObjectPtr made = OdRxMembers::create(OdGiModelToViewProc::desc());
  m_modelToView = OdGiModelToViewProc::cast(made.get());
  if (m_modelToView.isNull()) throw OdError(eNotThatKindOfClass);
  m_modelToView->modelEntry().attachSource(m_modelConnector);
  m_modelToView->eyeEntry().attachSource(m_eyeConnector);
  OdRxObjectPtr xform = OdRxMembers::create(OdGiXform::desc());
  m_outputXform = OdGiXform::cast(xform.get());
  if (m_outputXform.isNull()) throw OdError(eNotThatKindOfClass);
  m_outputXform->inputSide().attachSource(m_entryPoint);
  // The output connector has two sources. When a clip hides everything, pushClip detaches only the
  // model-to-view one, so the route through the output transform stays connected.
  m_outputConnector.attachSource(m_modelToView->outputSide());
  m_outputConnector.attachSource(m_outputXform->outputSide());
}

OdGiBaseVectorizer::~OdGiBaseVectorizer() = default;

// Works only while the chain is empty, when inserting and appending come to the same thing. Once a
// stage has been added, m_modelStagesEnd no longer points at the connector and the call throws.
void OdGiBaseVectorizer::insertModelStage(OdGiConveyorNode& node) {
  if (m_modelStagesEnd != &m_modelConnector) {
    // The first stage's input takes the connector over: the new node goes in front of it.
    throw OdError(eNotApplicable, OdString(u"model stages after the first are appended"));
  }
  appendModelStage(node);
}

// Splices the node between the present end of the chain and the model entry. m_modelStagesEnd must
// follow, because pushClip and endClipBoundary detach and attach the model entry by it. It points
// into the node, so the node has to live as long as it is part of the chain.
void OdGiBaseVectorizer::appendModelStage(OdGiConveyorNode& node) {
  m_modelToView->modelEntry().detachSource(*m_modelStagesEnd);
  node.inputSide().attachSource(*m_modelStagesEnd);
  m_modelToView->modelEntry().attachSource(node.outputSide());
  m_modelStagesEnd = &node.outputSide();
}

OdRxClass* OdGiBaseVectorizer::isA() const { return OdGiWorldDraw::desc(); }

// The object wears five draw and traits interfaces. They are asked in this order and the first to
// know the class answers, so the order decides which one is handed out when several could.
OdRxObject* OdGiBaseVectorizer::queryX(const OdRxClass* cls) const {
  if (OdRxObject* found = OdGiSubEntityTraits::queryX(cls)) return found;
  if (OdRxObject* found = OdGiWorldDraw::queryX(cls)) return found;
  if (OdRxObject* found = OdGiViewportDraw::queryX(cls)) return found;
  if (OdRxObject* found = OdGiWorldGeometry::queryX(cls)) return found;
  return OdGiViewportGeometry::queryX(cls);
}

// ---- context, layers and resolution ----------------------------------------------------------

OdGiContext* OdGiBaseVectorizer::attachContext(OdGiContext* context) {
  // Null puts the default context back, so m_context is never null and the rest of the code uses
  // it without asking.
  m_context = context ? context : odGiDefaultContextObject();
  return m_context;
}

// Lets the layer write its own traits into m_layerTaker. A null id, or a layer that cannot be
// opened, leaves the taker at its defaults and returns null, which applyLayerFlags takes as not
// loaded.
OdDbStub* OdGiBaseVectorizer::refreshLayerTraits(OdDbStub* layerId) {
  OdGiDrawablePtr layer = layerId ? m_context->openDrawable(layerId) : OdGiDrawablePtr();
  if (layer.isNull()) {
    m_layerTaker.reset();
    return nullptr;
  }
  // Reset before the layer applies its traits, so one it does not set falls back to the default
  // and not to the layer read before.
  m_layerTaker.reset();
  m_layerTaker.data().flags = layer->applyTraits(&m_layerTaker);
  return layer->objectIdOf();
}

// Every layer counts as visible here. affectTraits turns a false answer into the frozen flag.
bool OdGiBaseVectorizer::isLayerVisible(OdDbStub*) const { return true; }

void OdGiBaseVectorizer::setTraitsChanged(OdUInt32 bits, bool on) {
  m_changed = on ? m_changed | bits : m_changed & ~bits;
}

// Brings m_layerTaker to the layer of the given traits and derives their frozen and off flags from
// it. affectTraits reads the layer's colour, lineweight and the rest from the taker, so this must
// run first and again whenever the layer is replaced.
void OdGiBaseVectorizer::applyLayerFlags(OdGiSubEntityTraitsData& traits) {
  // The same layer as last time is not loaded again, unless that load failed: a non-null id
  // without a loaded layer is tried at each resolution.
  if (traits.layer != m_lastLayer || (!m_loadedLayer && traits.layer)) {
    m_lastLayer = traits.layer;
    if (const OdGiLayerTraitsCache::Entry* kept = m_layerCache.find(traits.layer)) {
      m_layerTaker.data() = kept->data;
      m_loadedLayer = kept->loaded;
    } else {
      m_loadedLayer = refreshLayerTraits(traits.layer);
      // Only a layer that was really opened is kept. A failed load stays out of the cache, so the
      // defaults standing in for it are not taken for the layer's data later in the pass.
      if (m_loadedLayer) m_layerCache.keep(traits.layer, m_loadedLayer, m_layerTaker.data());
    }
  }
  const OdGiLayerTraitsData& layer = m_layerTaker.data();
  // A layer that does not plot counts as frozen, but only while the context is producing plot
  // output; on screen it is drawn.
  const bool hidden = layer.isFrozen() || (!layer.isPlottable() && m_context->plotOutputActive());
  // The flags are overwritten as a whole, so nothing of the former layer's state lingers. A layer
  // both frozen and off ends up with both bits.
  traits.flags = hidden ? OdGiSubEntityTraitsData::kLayerFrozen : 0;
  if (layer.isOff()) traits.flags |= OdGiSubEntityTraitsData::kLayerOff;
}

// Replaces inherited values in r by real ones. ByBlock goes before ByLayer, since a value taken
// from the block may itself ask for the layer. Without an enclosing block each ByBlock trait gets
// a plain default, except the material, which is left as it is.
void OdGiBaseVectorizer::affectTraits(const OdGiSubEntityTraitsData* byBlock,
                                      OdGiSubEntityTraitsData& r) {
  applyLayerFlags(r);
  m_materials.classify(r.material, *m_context);
  if (byBlock && m_layerTaker.data().takesBlockLayer()) {
    r.layer = byBlock->layer;  // layer "0" inside a block takes the block reference's layer
    // The flags are worked out again for the block's layer, which also loads it into the taker:
    // the ByLayer values below must come from that layer and not from the one the entity named.
    applyLayerFlags(r);
  }
  if (isByBlockColor(r.color))
    r.color = byBlock ? byBlock->color : OdGiSubEntityTraitsData::defaultColor();
  // Lineweight passes through three marks: -2 is ByBlock, -1 ByLayer and -3 the default. An entity
  // at -2 outside any block becomes -3 here, skips the layer step and ends as the context's
  // default lineweight. A block at -1 would still be resolved by its layer.
  if (r.lineWeight == -2) r.lineWeight = byBlock ? byBlock->lineWeight : -3;
  if (r.plotStyleNameType == kOdGiPsByBlock) {
    r.plotStyleNameType = byBlock ? byBlock->plotStyleNameType : kOdGiPsIsDictDefault;
    r.plotStyleNameId = byBlock ? byBlock->plotStyleNameId : nullptr;
  }
  if (m_materials.isByBlock() && byBlock) {
    r.material = byBlock->material;
    // The material taken from the block is classified anew, because the ByLayer question further
    // down is answered from the last id classified.
    m_materials.classify(r.material, *m_context);
  }
  if (transparencyMethod(r.transparency) == 1)
    r.transparency = byBlock ? byBlock->transparency : OdGiTransparency::kOpaque;
  // With layer overrides on, the layer's colour, lineweight, plot style and transparency replace
  // even values the entity set for itself. The material is not forced: it follows the layer only
  // when it asks to.
  const bool force = (m_mode & kLayerOverrides) != 0;
  const OdGiLayerTraitsData& layer = m_layerTaker.data();
  if (isByLayerColor(r.color) || force) r.color = layer.color;
  if (r.lineWeight == -1 || force) r.lineWeight = layer.lineweight == -1 ? -3 : layer.lineweight;
  // Comes after the layer step, because a layer whose own lineweight is -1 also yields -3.
  if (r.lineWeight == -3) r.lineWeight = OdInt32(m_context->defaultLineWeight());
  if (r.plotStyleNameType == kOdGiPsByLayer || force) {
    r.plotStyleNameType = layer.plotStyleNameType;
    r.plotStyleNameId = layer.plotStyleNameId;
  }
  // Asked with the id of the layer really loaded, after any change to the block's layer, and only
  // if the layer is not frozen already.
  if (!(r.flags & OdGiSubEntityTraitsData::kLayerFrozen) && !isLayerVisible(m_loadedLayer))
    r.flags |= OdGiSubEntityTraitsData::kLayerFrozen;
  if (m_materials.isByLayer()) r.material = layer.materialId;
  if (transparencyMethod(r.transparency) == 0 || force) r.transparency = layer.transparency;
}

// Resolution is put off until someone reads the traits, so a drawable that sets ten of them pays
// once. It rests on every change being marked: a trait stored without its bit stays stale in
// m_effective until another change is marked.
void OdGiBaseVectorizer::refreshEffectiveTraits() const {
  if (m_changed == 0) return;
  if (m_changed & kResolvedBits) {
    m_effective = m_traits;
    const_cast<OdGiBaseVectorizer*>(this)->affectTraits(m_byBlock, m_effective);
  } else {
    // None of these three depends on a block or a layer, so they are copied and the layer lookup
    // is spared.
    m_effective.drawFlags = m_traits.drawFlags;
    m_effective.selectionWord = m_traits.selectionWord;
    m_effective.shadowFlags = m_traits.shadowFlags;
  }
  m_changed = 0;
}

const OdGiSubEntityTraitsData& OdGiBaseVectorizer::effectiveTraits() const {
  refreshEffectiveTraits();
  return m_effective;
}

// Feeds a whole set of traits through the single setters, so only those that differ are marked as
// changed. The values go in as raw traits and are resolved once more: a ByLayer colour in t comes
// back as the layer's colour.
const OdGiSubEntityTraitsData& OdGiBaseVectorizer::setEffectiveTraits(
    const OdGiSubEntityTraitsData& t, const OdGeVector3d* fillNormal) {
  assignTrueColor(t.color);
  assignFillType(t.fillType);
  assignLayer(t.layer);
  assignLineType(t.lineType);
  assignLineTypeScale(t.lineTypeScale);
  assignLineWeight(t.lineWeight);
  assignPlotStyleName(t.plotStyleNameType, t.plotStyleNameId);
  assignMaterial(t.material);
  assignThickness(t.thickness);
  assignMapper(t.mapperPtr());
  assignVisualStyle(t.visualStyle);
  assignTransparency(t.transparency);
  assignDrawFlags(t.drawFlags);
  assignSelectionGeom(t.selectionGeom());
  assignShadowFlags(t.shadowFlags);
  assignSectionable(t.sectionable());
  assignSelectionFlags(t.selectionFlags());
  assignFillPlane(fillNormal);
  assignSecondaryTrueColor(t.secondaryColor);
  assignLineStyleModifiers(t.lineStyleModifiersPtr());
  assignFill(t.fill.get());
  return effectiveTraits();
}

// Off and frozen layers have a mode bit each that lets their contents be drawn all the same; one
// bit does not excuse the other state.
bool OdGiBaseVectorizer::effectivelyVisible() const {
  const OdGiSubEntityTraitsData& t = effectiveTraits();
  if ((t.flags & OdGiSubEntityTraitsData::kLayerOff) && !(m_mode & kDrawLayerOff)) return false;
  if ((t.flags & OdGiSubEntityTraitsData::kLayerFrozen) && !(m_mode & kDrawLayerFrozen))
    return false;
  return true;
}

// ---- traits sink ----------------------------------------------------------------------------

void OdGiBaseVectorizer::assignColorIndex(OdUInt16 colorIndex) {
  OdCmEntityColor color;
  color.setColorIndex(OdInt16(colorIndex));  // rejects indices above 257 before anything is stored
  // A true colour is replaced even if its colorIndex() happens to equal the new index, since the
  // two are different colours.
  if (!m_traits.color.isByColor() && m_traits.color.colorIndex() == OdInt16(colorIndex)) return;
  m_traits.color = color;
  traitChanged(kColorChanged);
}
void OdGiBaseVectorizer::assignTrueColor(const OdCmEntityColor& color) {
  if (m_traits.color.color() == color.color()) return;
  m_traits.color = color;
  traitChanged(kColorChanged);
}
void OdGiBaseVectorizer::assignLayer(OdDbStub* layerId) {
  if (replaced(m_traits.layer, layerId)) traitChanged(kLayerChanged);
}
void OdGiBaseVectorizer::assignLineType(OdDbStub* linetypeId) {
  if (replaced(m_traits.lineType, linetypeId)) traitChanged(kLineTypeChanged);
}
// Inside an attributes segment the marker belongs to drawNested, which numbers the children
// itself, so markers set by drawables are ignored there.
void OdGiBaseVectorizer::assignSelectionMarker(OdInt32 marker) {
  if (m_mode & kAttributesSegment) return;
  if (marker == m_marker)
    m_previousMarker = marker;
  else
    switchSelectionMarker(marker);
}
OdInt32 OdGiBaseVectorizer::switchSelectionMarker(OdInt32 marker) {
  const OdInt32 old = m_marker;
  m_previousMarker = m_marker;
  m_marker = marker;
  return old;
}
void OdGiBaseVectorizer::assignFillType(OdGiFillType fillType) {
  if (replaced(m_traits.fillType, fillType)) traitChanged(kFillTypeChanged);
}
void OdGiBaseVectorizer::assignLineWeight(OdInt32 lineweight) {
  if (replaced(m_traits.lineWeight, lineweight)) traitChanged(kLineWeightChanged);
}
void OdGiBaseVectorizer::assignLineTypeScale(double scale) {
  if (replaced(m_traits.lineTypeScale, scale)) traitChanged(kLineTypeScaleChanged);
}
void OdGiBaseVectorizer::assignThickness(double thickness) {
  if (replaced(m_traits.thickness, thickness)) traitChanged(kThicknessChanged);
}
void OdGiBaseVectorizer::assignPlotStyleName(int kind, OdDbStub* plotStyleId) {
  if (m_traits.plotStyleNameType == kind && m_traits.plotStyleNameId == plotStyleId) return;
  m_traits.plotStyleNameType = kind;
  m_traits.plotStyleNameId = plotStyleId;
  traitChanged(kPlotStyleChanged);
}
void OdGiBaseVectorizer::assignMaterial(OdDbStub* materialId) {
  if (replaced(m_traits.material, materialId)) traitChanged(kMaterialChanged);
}
// Mappers are compared by content, not by address: two nulls or two equal mappers change nothing,
// and the material is not announced again.
void OdGiBaseVectorizer::assignMapper(const OdGiMapper* mapper) {
  const OdGiMapper* current = m_traits.mapperPtr();
  if (!mapper && !current) return;
  if (mapper && current && !odMapperDiffers(*mapper, *current)) return;
  if (mapper)
    m_traits.mapper = *mapper;
  else
    m_traits.mapper.reset();
  traitChanged(kMapperChanged);
}
void OdGiBaseVectorizer::assignVisualStyle(OdDbStub* visualStyleId) {
  if (replaced(m_traits.visualStyle, visualStyleId)) traitChanged(kVisualStyleChanged);
}
void OdGiBaseVectorizer::assignTransparency(OdUInt32 transparency) {
  if (replaced(m_traits.transparency, transparency)) traitChanged(kTransparencyChanged);
}
void OdGiBaseVectorizer::assignDrawFlags(OdUInt32 drawFlags) {
  const OdUInt32 old = m_traits.drawFlags;
  m_traits.drawFlags = drawFlags;
  // Bits 0x10000 and 0x80000 are stored but do not count as a change. Going from 0x80000 to 0
  // leaves the effective draw flags as they were until some other change is marked.
  if ((old ^ drawFlags) & ~0x90000u) traitChanged(kDrawFlagsChanged);
}
void OdGiBaseVectorizer::assignSelectionGeom(bool selectionGeom) {
  if (m_traits.selectionGeom() == selectionGeom) return;
  m_traits.selectionWord ^= OdGiSubEntityTraitsData::kSelectionGeom;
  traitChanged(kSelectionGeomChanged);
}
void OdGiBaseVectorizer::assignShadowFlags(OdUInt32 shadowFlags) {
  if (replaced(m_traits.shadowFlags, shadowFlags)) traitChanged(kShadowFlagsChanged);
}
void OdGiBaseVectorizer::assignSectionable(bool sectionable) {
  if (m_traits.sectionable() == sectionable) return;
  m_traits.selectionWord ^= OdGiSubEntityTraitsData::kSectionable;
  traitChanged(kSectionableChanged);
}
void OdGiBaseVectorizer::assignSelectionFlags(OdUInt8 selectionFlags) {
  if (m_traits.selectionFlags() == selectionFlags) return;
  // Only the low byte is replaced and the high byte is kept: 0x0302 given 5 becomes 0x0305.
  m_traits.selectionWord = OdUInt16((m_traits.selectionWord & 0xFF00) | selectionFlags);
  traitChanged(kSelectionFlagsChanged);
}
void OdGiBaseVectorizer::assignSecondaryTrueColor(const OdCmEntityColor& color) {
  if (m_traits.secondaryColor.color() == color.color()) return;
  m_traits.secondaryColor = color;
  traitChanged(kSecColorChanged);
}
void OdGiBaseVectorizer::assignLineStyleModifiers(const OdGiLineStyleModifiers* modifiers) {
  const OdGiLineStyleModifiers* current = m_traits.lineStyleModifiersPtr();
  if (!modifiers && !current) return;
  if (modifiers && current && *modifiers == *current) return;
  if (modifiers)
    m_traits.lineStyleModifiers = *modifiers;
  else
    m_traits.lineStyleModifiers.reset();
  traitChanged(kLSModifiersChanged);
}
void OdGiBaseVectorizer::assignFill(const OdGiFill* fill) {
  // Compared by address alone, so the same fill object with new contents is not seen as a change.
  if (m_traits.fill.get() == fill) return;
  m_traits.fill = OdGiFillPtr(fill);
  traitChanged(kFillChanged);
}
OdUInt16 OdGiBaseVectorizer::currentColorIndex() const {
  // Read from the traits as assigned, before ByLayer or ByBlock is resolved.
  return OdUInt16(m_traits.color.colorIndex());
}

// ---- drawing drawables ----------------------------------------------------------------------

OdUInt32 OdGiBaseVectorizer::applyDrawableTraits(const OdGiDrawable* drawable) {
  // A pending reset gives the drawable fresh traits. Otherwise only what must not leak from the
  // drawable before is undone, and the rest, such as colour and layer, carries over until the
  // drawable sets it. Each field is tested first, so that nothing is marked as changed without
  // cause.
  if (m_resetTraitsPending) {
    m_resetTraitsPending = false;
    m_traits = OdGiSubEntityTraitsData();
    markAllTraitsChanged();
  } else {
    if (m_traits.selectionWord) {
      m_traits.selectionWord = 0;
      // None of these bits is in kResolvedBits, so clearing the selection word costs a copy of
      // three fields and no new resolution.
      traitChanged(0x1A000);
    }
    if (m_traits.drawFlags & ~kInheritedDrawFlags) {
      m_traits.drawFlags &= kInheritedDrawFlags;
      traitChanged(kDrawFlagsChanged);
    }
    if (m_traits.fillType != kOdGiFillNever) {
      m_traits.fillType = kOdGiFillNever;
      traitChanged(kFillTypeChanged);
    }
    if (m_traits.lineStyleModifiers) {
      m_traits.lineStyleModifiers.reset();
      traitChanged(kLSModifiersChanged);
    }
    if (m_traits.plotStyleNameId) {
      m_traits.plotStyleNameId = nullptr;
      traitChanged(kPlotStyleChanged);
    }
  }
  return drawable->applyTraits(asTraits(this));
}

// Decides whether a drawable draws at all. The invisible flag and a frozen layer stop it outright,
// each unless its mode bit is set. A layer that is off is milder: a drawable with nested contents
// or a compound object still goes ahead, because its children are tested on their own when their
// turn comes.
bool OdGiBaseVectorizer::isDrawableVisible(OdUInt32 flags) {
  if ((flags & OdGiDrawable::kDrawableIsInvisible) && !(m_mode & kDrawInvisible)) return false;
  const OdGiSubEntityTraitsData& t = effectiveTraits();
  if (!(m_mode & kDrawLayerFrozen) && (t.flags & OdGiSubEntityTraitsData::kLayerFrozen))
    return false;
  if (m_mode & kDrawLayerOff) return true;
  if (flags & OdGiDrawable::kDrawableUsesNesting) return true;
  // In strict mode a compound object with all three bits of 0x85 set loses this exemption and is
  // hidden by its own layer being off.
  if ((flags & OdGiDrawable::kDrawableIsCompoundObject) &&
      !((m_mode & kStrictLayerOff) && (flags & 0x85) == 0x85))
    return true;
  return !(t.flags & OdGiSubEntityTraitsData::kLayerOff);
}

bool OdGiBaseVectorizer::drawDrawable(OdUInt32, const OdGiDrawable* drawable) {
  // The line is taken out of m_lineLike before it is drawn, so it stands in for the model just
  // once; should the same model come up again, it is drawn as itself.
  if (m_lineLike && drawable == m_lineLikeModel) {
    // What the model's own world drawing does, with the line's ends: its one polyline, done.
    const OdGiNestedLine& line = *std::exchange(m_lineLike, nullptr);
    OdGiWorldGeometry& geometry = static_cast<OdGiWorldDraw*>(this)->worldGeometry();
    geometry.drawPolyline(2, line.ends, &line.normal, -1);
    return true;
  }
  // The world drawing is tried first. Only a drawable that reports it is not finished is asked to
  // draw for the viewport, and the result returned is always that of the world drawing.
  const bool done = drawable->drawInWorld(static_cast<OdGiWorldDraw*>(this));
  if (!done && !(m_mode & kNoViewportDraw))
    drawable->drawInViewport(static_cast<OdGiViewportDraw*>(this));
  return done;
}

// Draws one child. The refusals come first and leave no trace but the step count; then the child's
// description joins the path, the depth grows and drawNestedBody does the rest. Restore undoes
// marker, depth and segment mode when the scope is left, also by an exception.
void OdGiBaseVectorizer::drawNested(const OdGiDrawable* drawable) {
  // Forgotten at once, so that an early return, or an exception from the body, leaves nothing for
  // a line run to follow on from.
  m_lastNested.drawable = nullptr;
  if (!drawable || regenAborted() || m_modelToView->isEverythingClipped()) return;
  ++m_sent;  // drawables count too: a tree of empty blocks can be exponential
  if (passSpent()) return;
  if (m_depth >= m_nestingLimit) {
    ++m_reports.nestingCuts;  // a block inserting itself, or nesting deeper than any real drawing
    return;
  }
  OdGiLocalDrawableDesc desc(m_descHead);
  desc.persistId =
      m_lineLike && drawable == m_lineLikeModel ? m_lineLike->id : drawable->objectIdOf();
  desc.pTransientDrawable = drawable;
  desc.nSelectionMarker = 0;
  // The parent's description keeps the marker under which this child was reached, while the
  // child's own starts at 0.
  if (desc.pParent) desc.pParent->nSelectionMarker = m_marker;
  const OdUInt32 savedSegmentMode = m_mode & kAttributesSegment;
  if (savedSegmentMode) {
    m_previousMarker = m_marker;
    // The raised marker is the one Restore puts back, so siblings are numbered in turn: from
    // marker 5 the first child gets 6, whatever it does inside, and the next one gets 7.
    ++m_marker;
  }
  struct Restore {
    OdGiBaseVectorizer& v;
    OdInt32 marker;
    OdUInt32 segmentMode;
    ~Restore() {
      --v.m_depth;
      v.m_marker = marker;
      v.m_mode = (v.m_mode & ~kAttributesSegment) | segmentMode;
    }
  } restore{*this, m_marker, savedSegmentMode};
  ++m_depth;
  drawNestedBody(drawable, desc);
}

// Draws lines that follow a drawable just drawn, without applying the traits they share with it.
// Returns how many were dealt with, counted from the first; 0 means no run is possible here. The
// run holds only if the drawable before is the last plain entity drawn, under the same parent and
// at the same depth.
OdUInt32 OdGiBaseVectorizer::drawNestedLineRun(const OdGiDrawable* previous,
                                               const OdGiNestedLine* lines, OdUInt32 count) {
  const LastNested last = m_lastNested;
  if (!previous || last.drawable != previous || last.parent != m_descHead ||
      last.depth != m_depth || !takesLineRuns())
    return 0;
  // The traits as the line before left them must leave nothing for the next drawable's reset to
  // undo: only then would the same traits applied again change none of them.
  if (m_resetTraitsPending || (m_mode & kAttributesSegment) || m_traits.selectionWord ||
      (m_traits.drawFlags & ~kInheritedDrawFlags) || m_traits.fillType != kOdGiFillNever ||
      m_traits.lineStyleModifiers || m_traits.plotStyleNameId)
    return 0;
  // What drawNested does for each, but for the traits: applied again they would change
  // nothing, so the output, told of them for the line before, is not told again.
  // Where the stages take runs and the lines have no thickness, their polylines go down
  // together: each line is still counted and described as it comes, and the stages see the same
  // polylines in the same order, one call for many rather than one each.
  OdGiConveyorGeometry& input = modelInput();
  const bool gathering = last.drawn && std::fabs(effectiveTraits().thickness) <= OdGeDefaultTol &&
                         input.takesPolylineRuns();
  OdGiLineRunBatch batch(input);
  // chargePrimitive(2) line by line, its questions answered once: the traits that make a line
  // visible are the run's, and whether the drawing was abandoned is asked just before each.
  const bool charged = last.drawn && effectivelyVisible();
  static_assert(2 / kElementsPerStep == 0, "a line's two points cost one step");
  // Nothing a line does pushes a clip or leaves the depth changed: those are asked once.
  if (m_modelToView->isEverythingClipped() || m_depth >= m_nestingLimit) return 0;
  // A line that is drawn costs two steps, one as a drawable and one as a primitive, just as
  // drawNested and chargePrimitive would count it: ten lines cost 20. A line on a hidden layer
  // costs one.
  OdUInt32 done = 0;
  for (; done < count; ++done) {
    if (regenAborted() || m_sent >= m_budget) break;  // drawNested takes it and reports it
    const OdGiNestedLine& line = lines[done];
    if (gathering && charged && !batch.handsOnBefore(line.normal)) {
      // A line that only joins the batch: its description and depth, pushed and popped around
      // it, are seen by nothing meanwhile; what they leave behind is left as they leave it.
      ++m_sent;
      if (m_descHead) m_descHead->nSelectionMarker = m_marker;
      m_drawableFlags = last.flags;
      ++m_sent;
      // passSpent, asked only when it could answer yes.
      if ((m_sent > m_budget || m_sent >= m_nextClockRead) && passSpent()) continue;
      batch.join(line.ends, line.normal);
      continue;
    }
    ++m_sent;
    OdGiLocalDrawableDesc desc(m_descHead);
    desc.persistId = line.id;
    desc.pTransientDrawable = line.drawable;
    desc.nSelectionMarker = 0;
    desc.nDrawableFlags = last.flags;
    if (desc.pParent) desc.pParent->nSelectionMarker = m_marker;
    struct Depth {
      int& depth;
      ~Depth() { --depth; }
    } depth{++m_depth};
    m_drawableFlags = last.flags;
    // A line that is not visible has been counted and described like the others, but sends no
    // polyline.
    if (!charged) continue;
    ++m_sent;
    // The line that finds the pass spent still counts as done, though nothing of it is sent.
    // passSpent has set its report by then, so regenAborted ends the loop at the next turn.
    if (passSpent()) continue;
    if (gathering)
      batch.add(line.ends, line.normal);
    else
      modelInput().drawPolyline(2, line.ends, &line.normal, extrusionFromNormal(line.normal), -1);
  }
  // The batch may still hold lines that were only joined; without this the tail of the run would
  // never reach the stages.
  batch.flush();
  if (done > 0) {
    // The last line takes the place of the drawable before the run, with the same flags, parent
    // and depth, so a further run can follow on from it.
    m_lastNested = last;
    m_lastNested.drawable = lines[done - 1].drawable;
  }
  return done;
}

// Draws the model with the id, ends and normal of another line. False means nothing was tried:
// there is no model, a line is already standing in, or the output does not take lines this way.
// True says the line was handled, even if it proved hidden or clipped.
bool OdGiBaseVectorizer::drawNestedLineLike(const OdGiDrawable* model, const OdGiNestedLine& line) {
  if (!model || m_lineLike || !takesLinesLike()) return false;
  struct Clear {
    OdGiBaseVectorizer& v;
    // drawDrawable clears m_lineLike when it uses it, but a hidden or clipped model never gets
    // that far and drawing may throw. Left set, the pointer would outlive the caller's line.
    ~Clear() {
      v.m_lineLike = nullptr;
      v.m_lineLikeModel = nullptr;
    }
  } clear{*this};
  m_lineLike = &line;
  m_lineLikeModel = model;
  // Through the view's own drawNested, as the line itself would go.
  drawNested(model);
  // The model is not the drawable last drawn: no run follows on from it.
  m_lastNested.drawable = nullptr;
  return true;
}

// Applies the drawable's traits, tests its visibility and draws it, in one of two ways. A child of
// a compound object gets a ByBlock scope made from its parent's traits; any other drawable works
// on the current traits directly.
void OdGiBaseVectorizer::drawNestedBody(const OdGiDrawable* drawable, OdGiDrawableDesc& desc) {
  OdGiDrawableDesc* parent = desc.pParent;
  OdUInt32 flags = 0;
  bool plainEntity = false, plainEntityDrawn = false;
  if (parent && (parent->nDrawableFlags & OdGiDrawable::kDrawableIsCompoundObject)) {
    // The block reference's traits become the ByBlock traits of its children; everything is
    // put back when the children are done, also when drawing throws.
    struct ByBlockState {
      OdGiBaseVectorizer& v;
      OdGiSubEntityTraitsData byBlock;
      OdGiSubEntityTraitsData savedTraits;
      OdGiSubEntityTraitsData savedEffective;
      const OdGiSubEntityTraitsData* savedByBlock;
      OdUInt32 savedMode;
      // The members are set in the order of their declaration, so the current traits are copied
      // before anything is altered. The ByBlock traits are then resolved against the enclosing
      // block's, which chains nested blocks: a ByBlock colour two blocks down ends up as the outer
      // block's colour.
      explicit ByBlockState(OdGiBaseVectorizer& owner)
          : v(owner),
            byBlock(owner.m_traits),
            savedTraits(owner.m_traits),
            savedEffective(owner.effectiveTraits()),
            savedByBlock(owner.m_byBlock),
            savedMode(owner.m_mode & kNestedOfCompound) {
        v.affectTraits(savedByBlock, byBlock);
        // Points into this local object, so the scope has to last until the children are drawn.
        v.m_byBlock = &byBlock;
      }
      ~ByBlockState() {
        // The children have cleared the change bits while resolving their own traits. Marking
        // everything makes the next reader resolve the restored traits again.
        v.markAllTraitsChanged();
        v.m_byBlock = savedByBlock;
        v.m_traits = savedTraits;
        v.m_effective = savedEffective;
        v.m_mode = (v.m_mode & ~kNestedOfCompound) | savedMode;
      }
    } state(*this);
    flags = applyDrawableTraits(drawable);
    desc.nDrawableFlags = flags;
    m_drawableFlags = flags;
    // Block contents smaller than a pixel show nothing a viewer can tell apart, yet a block
    // inserting others many times over can hold millions of them: they are left out whole.
    // Nothing is drawn in their place: a dot would take one colour for contents of many, and
    // show where every entity lies on a layer that is off.
    if ((flags & OdGiDrawable::kDrawableUsesNesting) && coversUnderOnePixel(drawable)) {
      ++m_reports.subPixelCuts;
    } else if (isDrawableVisible(flags)) {
      if ((parent->nDrawableFlags & 0x85) == 0x85) m_mode |= kNestedOfCompound;
      drawDrawable(flags, drawable);
    }
  } else {
    flags = applyDrawableTraits(drawable);
    desc.nDrawableFlags = flags;
    m_drawableFlags = flags;
    // Layer overrides for an external reference are switched by the context before its contents
    // are drawn, since the mode is read each time traits are resolved.
    if (flags & OdGiDrawable::kDrawableIsExternalReference)
      setModeFlags(kLayerOverrides, m_context->xrefOverride());
    const int type = drawable->drawableType();
    // These four drawable types are drawn whatever the visibility test says.
    const bool drawn =
        isDrawableVisible(flags) || type == 1 || type == 2 || type == 3 || type == 10;
    if (drawn) drawDrawable(flags, drawable);
    plainEntityDrawn = drawn;
    // Plain means no flag beyond entity and invisible. Only such a drawable can be followed by a
    // line run, as it has no contents that could have altered the state.
    plainEntity =
        !(flags & ~(OdGiDrawable::kDrawableIsAnEntity | OdGiDrawable::kDrawableIsInvisible));
  }
  // By now m_drawableFlags may belong to the last child drawn inside, whose own body wrote them.
  // If they name a compound object, the next drawable starts from fresh traits. The line after
  // puts this drawable's own flags back.
  if (m_drawableFlags & OdGiDrawable::kDrawableIsCompoundObject) m_resetTraitsPending = true;
  m_drawableFlags = flags;
  if ((flags & OdGiDrawable::kDrawableIsExternalReference) && (m_mode & kLayerOverrides)) {
    bool xrefAbove = false;
    for (OdGiDrawableDesc* up = parent; up; up = up->pParent)
      if (up->nDrawableFlags & OdGiDrawable::kDrawableIsExternalReference) xrefAbove = true;
    // The override ends with the outermost external reference. With B inside A, the end of B finds
    // A above and keeps the mode on for the rest of A; the end of A clears it.
    if (!xrefAbove) m_mode &= ~kLayerOverrides;
  }
  if ((flags & OdGiDrawable::kDrawableRegenDraw) && parent)
    parent->nDrawableFlags |= OdGiDrawable::kDrawableRegenDraw;
  // Written last, because children drawn inside have overwritten the record. The depth is that of
  // the parent, as drawNested has not stepped back yet: a child drawn from depth 3 runs at 4 and
  // is recorded with 3, which is what the caller's next run will compare.
  if (plainEntity) m_lastNested = {drawable, parent, m_depth - 1, flags, plainEntityDrawn};
}

// ---- passes ---------------------------------------------------------------------------------

void OdGiBaseVectorizer::beginViewVectorization() {
  // Everything kept from an earlier pass is dropped, the layer cache included, so each pass reads
  // the layers anew and starts its counters and reports from nothing.
  m_lastLayer = nullptr;
  m_loadedLayer = nullptr;
  m_layerTaker.reset();
  m_layerCache.clear();
  m_materials.reset();
  m_modelToView->attachConveyorContext(this);
  m_outputXform->setDrawContext(this);
  m_descHead = nullptr;
  m_byBlock = nullptr;
  m_drawContextFlags |= 0xF;
  m_resetTraitsPending = false;
  m_traits = OdGiSubEntityTraitsData();
  markAllTraitsChanged();
  m_effective = m_traits;
  m_sent = 0;
  // Zero makes the first call of passSpent read the clock, whatever the step count.
  m_nextClockRead = 0;
  m_reports = LimitReports();
  m_lastNested = LastNested();
}

void OdGiBaseVectorizer::endViewVectorization() {
  // The nodes let go of their pointers to this object, and the description path and block traits
  // are cleared. m_reports is left alone, so limitMessages can still tell what the pass left out;
  // the next pass resets it.
  m_lastNested = LastNested();
  m_modelToView->attachConveyorContext(nullptr);
  m_outputXform->setDrawContext(nullptr);
  m_descHead = nullptr;
  m_byBlock = nullptr;
}

// Measures the contents' box on the device. When the view has no mapping to pixels or the extents
// are unknown or invalid, the answer is false and the contents are drawn.
bool OdGiBaseVectorizer::coversUnderOnePixel(const OdGiDrawable* contents) const {
  OdGeMatrix3d toPixels;
  if (!modelToPixels(toPixels)) return false;
  OdGeExtents3d extents;
  if (contents->geometricExtents(extents) != eOk || !extents.isValidExtents()) return false;
  // The box's three edges on the device: their sums are the box's width and height there.
  const OdGeVector3d size = extents.maxPoint() - extents.minPoint();
  // Absolute parts are summed, so a rotated or mirrored box is measured in full. At 0.02 pixels a
  // unit a box of 10 by 20 covers 0.2 by 0.4 and is left out; at 0.1 it covers 1 by 2 and is
  // drawn.
  double width = 0.0, height = 0.0;
  for (OdGeVector3d edge :
       {OdGeVector3d(size.x, 0, 0), OdGeVector3d(0, size.y, 0), OdGeVector3d(0, 0, size.z)}) {
    edge.transformBy(toPixels);
    width += std::fabs(edge.x);
    height += std::fabs(edge.y);
  }
  // Both sides must be under a pixel: a long, thin box still shows as a line.
  return width < 1.0 && height < 1.0;
}

std::string OdGiBaseVectorizer::budgetMessage(OdUInt64 steps) {
  return "Drawing stopped: the drawing needs more than " + std::to_string(steps) + " drawing steps";
}

// One message for each limit that was met, and an empty list if none was. Nesting cuts skip single
// drawables and the pass goes on, while a spent budget or time ends it.
std::vector<std::string> OdGiBaseVectorizer::limitMessages() const {
  std::vector<std::string> messages;
  if (m_reports.nestingCuts)
    messages.push_back("Nesting deeper than " + std::to_string(m_nestingLimit) +
                       " levels was not drawn (" + std::to_string(m_reports.nestingCuts) +
                       " drawables)");
  if (m_reports.budgetExhausted) messages.push_back(budgetMessage(m_budget));
  if (m_reports.timeSpent) messages.push_back(odTimeBudgetMessage());
  return messages;
}

void OdGiBaseVectorizer::setOutputTransform(const OdGeMatrix3d& matrix) {
  // Both routes into the output connector get the same matrix; if only one had it, their geometry
  // would land in different coordinates.
  m_outputXform->assignTransform(matrix);
  m_modelToView->setEyeToOutputTransform(matrix);
}

// ---- draw interfaces ------------------------------------------------------------------------

bool OdGiBaseVectorizer::regenAborted() const {
  // A spent budget or time counts as an abort, so drawables that ask stop early by the same test
  // as for a cancelled drawing. It stays true until the next pass begins.
  return m_reports.budgetExhausted || m_reports.timeSpent || m_context->regenAborted();
}
OdGiSubEntityTraits& OdGiBaseVectorizer::entityTraits() const {
  return const_cast<OdGiBaseVectorizer&>(*this);
}
OdGiSubEntityTraits& OdGiBaseVectorizer::subEntityTraits() const {
  return const_cast<OdGiBaseVectorizer&>(*this);
}
OdGiGeometry& OdGiBaseVectorizer::plainGeometry() const {
  return static_cast<OdGiWorldGeometry&>(const_cast<OdGiBaseVectorizer&>(*this));
}
OdGiWorldGeometry& OdGiBaseVectorizer::worldGeometry() const {
  return const_cast<OdGiBaseVectorizer&>(*this);
}
OdGiViewportGeometry& OdGiBaseVectorizer::viewportGeometry() const {
  return const_cast<OdGiBaseVectorizer&>(*this);
}
OdGiViewport& OdGiBaseVectorizer::viewportInfo() const { return odGiDummyViewport(); }
OdGiViewport& OdGiBaseVectorizer::giViewport() const { return odGiDummyViewport(); }
OdUInt32 OdGiBaseVectorizer::isolineCount() const { return m_context->isolineCount(); }

const OdGiDrawableDesc* OdGiBaseVectorizer::currentDrawablePath() const {
  // The marker is written into the description only when the path is asked for, as the marker
  // setters change nothing but m_marker.
  if (m_descHead) m_descHead->nSelectionMarker = m_marker;
  return m_descHead;
}

OdGeMatrix3d OdGiBaseVectorizer::modelToWorldMatrix() const {
  return m_modelToView->modelToWorldTransform();
}
OdGeMatrix3d OdGiBaseVectorizer::worldToModelMatrix() const {
  return m_modelToView->worldToModelTransform();
}
void OdGiBaseVectorizer::beginModelTransform(const OdGeMatrix3d& xform) {
  m_modelToView->pushModelTransform(xform);
}
void OdGiBaseVectorizer::beginModelTransformByNormal(const OdGeVector3d& normal) {
  m_modelToView->pushModelTransform(OdGeMatrix3d::planeToWorld(normal));
}
void OdGiBaseVectorizer::endModelTransform() { m_modelToView->popModelTransform(); }

// The gate in front of the primitives; on false the caller must send nothing. The output hears of
// the traits only after the charge has passed, so hidden primitives cause no trait changes there.
bool OdGiBaseVectorizer::prologue(std::uint64_t elements) {
  if (!chargePrimitive(elements)) return false;
  onTraitsModified();
  return true;
}

// Hidden primitives cost nothing. A visible one costs one step, plus one for each full
// kElementsPerStep of its elements, so a huge mesh weighs more than a line.
bool OdGiBaseVectorizer::chargePrimitive(std::uint64_t elements) {
  if (!effectivelyVisible() || regenAborted()) return false;
  m_sent += 1 + elements / kElementsPerStep;
  return !passSpent();
}

// Tells whether the pass has used up its steps or its time, and records which. With a budget of
// 100 the hundredth step is still drawn and the one after it is not.
bool OdGiBaseVectorizer::passSpent() {
  if (m_sent > m_budget) {
    m_reports.budgetExhausted = true;
    return true;
  }
  // The clock is read only once every kStepsPerClockRead steps, as asking it for each primitive
  // would cost too much. The time limit can therefore be noticed that many steps late.
  if (m_sent < m_nextClockRead) return false;
  m_nextClockRead = m_sent + kStepsPerClockRead;
  if (!odTimeBudgetSpent()) return false;
  m_reports.timeSpent = true;
  return true;
}

// Gives the thickness as a vector along the normal: a normal of (0, 0, 2) with thickness 3 yields
// (0, 0, 3). Null means no extrusion. The pointer leads to m_extrusion, which the next call
// overwrites, so it has to be used before then.
const OdGeVector3d* OdGiBaseVectorizer::extrusionFromNormal(const OdGeVector3d& normal) {
  const double thickness = effectiveTraits().thickness;
  if (std::fabs(thickness) <= OdGeDefaultTol) return nullptr;
  const double length = normal.length();
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (!(length > 0.0) || !std::isfinite(length)) return nullptr;
  m_extrusion = normal / length * thickness;
  return &m_extrusion;
}

const OdGeVector3d* OdGiBaseVectorizer::extrusionFromPoints(const OdGePoint3d& p1,
                                                            const OdGePoint3d& p2,
                                                            const OdGePoint3d& p3) {
  const double thickness = effectiveTraits().thickness;
  if (std::fabs(thickness) <= OdGeDefaultTol) return nullptr;
  // The order of the points gives the side: (0,0,0), (1,0,0), (0,1,0) run counter-clockwise and
  // extrude along +Z for a positive thickness, and swapping the last two turns it to -Z.
  OdGeVector3d normal = (p2 - p1).crossProduct(p3 - p1);
  const double length = normal.length();
  if (!(length > 0.0) || !std::isfinite(length))
    return nullptr;  // no plane through collinear points
  m_extrusion = normal / length * thickness;
  return &m_extrusion;
}

void OdGiBaseVectorizer::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                       const OdGePoint3d& p3) {
  if (!prologue()) return;
  modelInput().drawCircle3pt(p1, p2, p3, extrusionFromPoints(p1, p2, p3));
}
void OdGiBaseVectorizer::drawCircle(const OdGePoint3d& center, double radius,
                                    const OdGeVector3d& normal) {
  if (!prologue()) return;
  modelInput().drawCircle(center, radius, normal, extrusionFromNormal(normal));
}
void OdGiBaseVectorizer::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                            const OdGePoint3d& end, OdGiArcType arcType) {
  if (!prologue()) return;
  modelInput().drawCircularArc3pt(start, point, end, arcType,
                                  extrusionFromPoints(start, point, end));
}
void OdGiBaseVectorizer::drawCircularArc(const OdGePoint3d& center, double radius,
                                         const OdGeVector3d& normal,
                                         const OdGeVector3d& startVector, double sweepAngle,
                                         OdGiArcType arcType) {
  if (!prologue()) return;
  modelInput().drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType,
                               extrusionFromNormal(normal));
}

void OdGiBaseVectorizer::drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                                      OdInt32 baseMarker) {
  // The count is tested before it is charged: cast to unsigned, a negative one would be counted as
  // a huge number of elements and end the pass.
  if (n <= 0 || !pts || !prologue(std::uint64_t(n))) return;
  const OdGeVector3d* extrusion = normal ? extrusionFromNormal(*normal) : nullptr;
  // Where segments are to be told apart, each is sent alone under its own marker: four points with
  // base marker 10 become three polylines marked 10, 11 and 12. The whole polyline has been
  // charged once, before the split.
  if (baseMarker > 0 && (m_drawContextFlags & 0x100)) {
    if (n < 2) {
      assignSelectionMarker(baseMarker);
      modelInput().drawPolyline(n, pts, normal, extrusion, -1);
      return;
    }
    for (OdInt32 i = 0; i + 1 < n; ++i) {
      assignSelectionMarker(baseMarker + i);
      modelInput().drawPolyline(2, pts + i, normal, extrusion, -1);
    }
    return;
  }
  modelInput().drawPolyline(n, pts, normal, extrusion, baseMarker);
}

void OdGiBaseVectorizer::drawPolygonWithNormal(OdInt32 n, const OdGePoint3d* pts,
                                               const OdGeVector3d* normal) {
  if (n <= 0 || !pts || !prologue(std::uint64_t(n))) return;
  modelInput().drawPolygon(n, pts, normal, nullptr);
}
void OdGiBaseVectorizer::drawPolygon(OdInt32 n, const OdGePoint3d* pts) {
  if (n <= 0 || !pts || !prologue(std::uint64_t(n))) return;
  modelInput().drawPolygon(n, pts, nullptr, nullptr);
}
void OdGiBaseVectorizer::drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex,
                                   OdUInt32 numSegs) {
  if (!prologue(polyline.numVerts())) return;
  modelInput().plineProc(polyline, nullptr, fromIndex, numSegs);
}
void OdGiBaseVectorizer::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                                  const OdGiEdgeData* e, const OdGiFaceData* f,
                                  const OdGiVertexData* v) {
  // The product is taken in 64 bits: 65536 rows by 65536 columns would wrap to 0 in 32 bits and
  // pass the test.
  if (rows <= 0 || cols <= 0 || OdInt64(rows) * cols > 0x7FFFFFFF || !pts ||
      !prologue(std::uint64_t(rows) * std::uint64_t(cols)))
    return;
  modelInput().drawMesh(rows, cols, pts, e, f, v);
}
void OdGiBaseVectorizer::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                   const OdInt32* faces, const OdGiEdgeData* e,
                                   const OdGiFaceData* f, const OdGiVertexData* v) {
  // Charged by the length of the face list, not by the number of points, as a few points can carry
  // a great many faces.
  if (n <= 0 || !pts || fs <= 0 || !faces || !prologue(std::uint64_t(fs))) return;
  modelInput().drawShell(n, pts, fs, faces, e, f, v);
}

namespace {
// OdGeVector3d::normalize() with the length already known to be above the tolerance.
void normalizeBy(OdGeVector3d& vector, double length) {
  // An infinite or NaN length gets past the caller's test for zero, so it is refused here before
  // it spreads into the axes.
  if (!std::isfinite(length)) odgeThrow(eInvalidInput);
  vector.x /= length;
  vector.y /= length;
  vector.z /= length;
}
}  // namespace

// Builds the axes of a text cell: u along the base line, v upwards. With normal Z, direction
// (2,0,0), height 3 and width factor 0.5, u is (1.5, 0, 0) and v is (0, 3, 0). False means the
// direction is zero or runs along the normal, so the text cannot be placed.
bool OdGiBaseVectorizer::textAxes(const OdGeVector3d& normal, const OdGeVector3d& direction,
                                  double h, double w, double a, bool backward, bool upsideDown,
                                  OdGeVector3d& u, OdGeVector3d& v) {
  // A zero height becomes a tiny one and a zero width factor becomes 1, so the axes do not vanish
  // and the division by w below is defined.
  if (std::fabs(h) <= OdGeDefaultTol) {
    h = 1.1e-10;
    w = 1.0;
  } else if (std::fabs(w) <= OdGeDefaultTol) {
    w = 1.0;
  }
  // Each length taken once: the zero-length tests and the normalising read the same number, and
  // every text string of a drawing passes here.
  const double zero = OdGeContext::gTol.equalVector();
  u = direction;
  const double uLength = u.length();
  if (uLength <= zero) return false;  // no baseline to write along
  normalizeBy(u, uLength);
  v = normal.crossProduct(direction);
  const double vLength = v.length();
  if (vLength <= zero) return false;
  // With a unit direction at right angles to a unit normal the length is 1 already and the
  // division is spared.
  if (std::fabs(vLength - 1.0) > OdGeDefaultTol) normalizeBy(v, vLength);
  v *= h;
  u *= h * w;
  if (backward) u = -u;
  if (upsideDown) v = -v;
  // Angles between 85 and 275 degrees are ignored, since the tangent runs away near 90. Dividing
  // by w takes the width factor back out of u, so the slant hangs on the height alone: height 3,
  // width factor 0.5 and 45 degrees shift v by (3, 0, 0).
  constexpr double kLimit = 1.4835298641951802;  // 85 degrees
  if (std::fabs(a) > OdGeDefaultTol && (a <= kLimit || a >= 2 * std::numbers::pi - kLimit || a < 0))
    v += u * (std::tan(a) / w);
  return true;
}

void OdGiBaseVectorizer::sendText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                  const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                                  bool raw, double h, double w, double a, bool backward,
                                  bool upsideDown, const OdGePoint3d* unitBox) {
  OdGeVector3d u, v;
  // Text that cannot be placed is dropped without a report. Its step has been charged by then.
  if (!textAxes(normal, direction, h, w, a, backward, upsideDown, u, v)) return;
  onTextProcessing(position, u, v);
  if (unitBox) {
    modelInput().drawTextWithExtents(position, u, v, msg, length, raw, &m_textStyle,
                                     extrusionFromNormal(normal), unitBox);
    return;
  }
  modelInput().drawText(position, u, v, msg, length, raw, &m_textStyle,
                        extrusionFromNormal(normal));
}

// Strips the style of size, width, slant and mirroring, because the u and v axes already carry
// them. Left in the style, they would be applied a second time.
void OdGiBaseVectorizer::takeUnitTextStyle(const OdGiTextStyle& style) {
  m_textStyle = style;
  m_textStyle.markBackward(false);
  m_textStyle.markUpsideDown(false);
  // Upright already (a positive zero) in most text: normalising 0 would only give it back.
  if (const double slant = m_textStyle.obliquingAngle(); slant != 0.0 || std::signbit(slant))
    m_textStyle.assignObliqueAngle(0.0);
  m_textStyle.setTextSize(1.0);
  m_textStyle.assignXScale(1.0);
}

void OdGiBaseVectorizer::drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                  const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                                  bool raw, const OdGiTextStyle* style) {
  if (!msg || !style || !prologue()) return;
  takeUnitTextStyle(*style);
  sendText(position, normal, direction, msg, length, raw, style->textSize(), style->xScale(),
           style->obliquingAngle(), style->isBackward(), style->isUpsideDown());
}

void OdGiBaseVectorizer::drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                          const OdGeVector3d& direction, const OdChar* msg,
                                          OdInt32 length, bool raw, const OdGiTextStyle* style,
                                          const OdGePoint3d box[2]) {
  // An SHX glyph box scales with the height alone while the text stands upright at its own
  // width: only then is the unit cell's box the measured one over the height. Obliquing shears
  // the glyphs and a width factor meets fixed pitch in vertical text; those are measured again.
  if (!box || !unitBoxApplies(style)) {
    drawText(position, normal, direction, msg, length, raw, style);
    return;
  }
  if (!msg || !prologue()) return;
  takeUnitTextStyle(*style);
  const double size = style->textSize();
  // Brings the measured box to a text of height 1: a corner at (12, 4) under size 4 becomes (3,
  // 1).
  const OdGePoint3d unitBox[2] = {OdGePoint3d(box[0].x / size, box[0].y / size, box[0].z / size),
                                  OdGePoint3d(box[1].x / size, box[1].y / size, box[1].z / size)};
  sendText(position, normal, direction, msg, length, raw, size, 1.0, 0.0, style->isBackward(),
           style->isUpsideDown(), unitBox);
}

// A null style gives size 0 and false, so drawMeasuredText falls back to drawText, which returns
// at once for it.
bool OdGiBaseVectorizer::unitBoxApplies(const OdGiTextStyle* style) {
  const double size = style ? style->textSize() : 0.0;
  return style && style->isShxFont() && style->obliquingAngle() == 0.0 && style->xScale() == 1.0 &&
         size > OdGeDefaultTol && std::isfinite(size);
}

// Nothing between the texts changes the style taken or the axes, which hang only on the style
// and the plane: each text is then drawn as drawMeasuredText would, each charged to the budget.
void OdGiBaseVectorizer::drawMeasuredTexts(const OdGeVector3d& normal,
                                           const OdGeVector3d& direction, bool raw,
                                           const OdGiTextStyle* style,
                                           const OdGiMeasuredText* texts, OdUInt32 count) {
  if (!unitBoxApplies(style)) {
    odGiDrawEachMeasuredText(*this, normal, direction, raw, style, texts, count);
    return;
  }
  const double size = style->textSize();
  bool taken = false, placed = false;
  // Nor do the traits change between the texts: once the output has taken them, each further
  // text is only charged to the budget. The texts go down the conveyor together.
  bool traitsTaken = false;
  OdGeVector3d u, v, thickness;
  const OdGeVector3d* extrusion = nullptr;
  constexpr OdUInt32 kTogether = 32;
  OdGiUnsetSlots<OdGiTextWithExtents, kTogether> pending;
  OdGiUnsetSlots<OdGePoint3d, 2 * kTogether> unitBoxes;
  OdUInt32 pendingCount = 0;
  // Hands the gathered texts on in one call and starts again from slot 0. The boxes they point to
  // sit in unitBoxes, so slots may be reused only after this call. Seventy texts go down as 32, 32
  // and 6.
  auto drawPending = [&] {
    modelInput().drawTextsWithExtents(u, v, raw, &m_textStyle, extrusion, pending.data(),
                                      pendingCount);
    pendingCount = 0;
  };
  for (OdUInt32 i = 0; i < count; ++i) {
    const OdGiMeasuredText& text = texts[i];
    // The first text passes prologue, which tells the output of the traits. If that text is
    // refused, the flag stays false and the next one tries prologue again.
    if (!text.msg || !(traitsTaken ? chargePrimitive() : prologue())) continue;
    traitsTaken = true;
    if (!taken) {
      takeUnitTextStyle(*style);
      placed = textAxes(normal, direction, size, 1.0, 0.0, style->isBackward(),
                        style->isUpsideDown(), u, v);
      if (const OdGeVector3d* thick = extrusionFromNormal(normal)) {
        // Copied out of m_extrusion, because the pointer is kept for the whole run and another
        // call could overwrite the member meanwhile.
        thickness = *thick;
        extrusion = &thickness;
      }
      taken = true;
    }
    // Without axes none of the texts can be drawn, but each has been charged as drawMeasuredText
    // would have done.
    if (!placed) continue;
    const OdGePoint3d* box = text.box;
    OdGePoint3d* unitBox =
        &unitBoxes.make(2 * pendingCount, box[0].x / size, box[0].y / size, box[0].z / size);
    // Each text owns two neighbouring slots, the lower corner of the pair at twice its index: text
    // 3 uses slots 6 and 7. unitBox points at the first and is read as an array of two.
    unitBoxes.make(2 * pendingCount + 1, box[1].x / size, box[1].y / size, box[1].z / size);
    onTextProcessing(text.position, u, v);
    pending.make(pendingCount++, text.position, text.msg, text.length, unitBox);
    if (pendingCount == kTogether) drawPending();
  }
  if (pendingCount > 0) drawPending();
}

// A shape is placed as one character of text: u along the base line one cell wide, v up.
void OdGiBaseVectorizer::drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                                   const OdGeVector3d& direction, int shapeNumber,
                                   const OdGiTextStyle* style) {
  if (!style || !prologue()) return;
  double h = style->textSize(), w = style->xScale();
  // Unlike in textAxes, a height taken as zero leaves the width factor as it stands.
  if (std::fabs(h) <= OdGeDefaultTol) h = 1.1e-10;
  if (std::fabs(w) <= OdGeDefaultTol) w = 1.0;
  OdGeVector3d u = direction;
  OdGeVector3d v = normal.crossProduct(direction);
  if (u.isZeroLength() || v.isZeroLength()) return;
  u.normalize();
  v.normalize();
  v *= h;
  u *= h * w;
  if (style->isBackward()) u = -u;
  if (style->isUpsideDown()) v = -v;
  const double a = style->obliquingAngle();
  constexpr double kLimit = 1.4835298641951802;  // 85 degrees
  if (std::fabs(a) > OdGeDefaultTol && (a <= kLimit || a >= 2 * std::numbers::pi - kLimit || a < 0))
    v += u * (std::tan(a) / w);
  // As with text, the axes already hold size, width, slant and mirroring, so the style handed on
  // has them neutral.
  m_textStyle = *style;
  m_textStyle.markBackward(false);
  m_textStyle.markUpsideDown(false);
  m_textStyle.assignObliqueAngle(0.0);
  m_textStyle.setTextSize(1.0);
  m_textStyle.assignXScale(1.0);
  modelInput().drawShape(position, u, v, shapeNumber, &m_textStyle, extrusionFromNormal(normal));
}

void OdGiBaseVectorizer::drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                        const OdGeVector3d& direction, double height, double width,
                                        double oblique, const OdString& msg) {
  if (!prologue()) return;
  // Started afresh, so nothing of the text drawn before remains where the context leaves a field
  // alone.
  m_textStyle = OdGiTextStyle();
  m_context->fillDefaultTextStyle(m_textStyle);
  const bool backward = m_textStyle.isBackward(), upsideDown = m_textStyle.isUpsideDown();
  m_textStyle.setTextSize(1.0);
  sendText(position, normal, direction, msg.c_str(), OdInt32(msg.getLength()), true, height, width,
           oblique, backward, upsideDown);
}

void OdGiBaseVectorizer::drawXline(const OdGePoint3d& first, const OdGePoint3d& second) {
  if (!prologue()) return;
  modelInput().drawXline(first, second - first);
}
void OdGiBaseVectorizer::drawRay(const OdGePoint3d& base, const OdGePoint3d& through) {
  if (!prologue()) return;
  modelInput().drawRay(base, through - base);
}
void OdGiBaseVectorizer::drawNurbs(const OdGeNurbCurve3d& curve) {
  if (!prologue()) return;
  modelInput().drawNurbs(curve);
}
void OdGiBaseVectorizer::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                      OdGiArcType arcType) {
  if (!prologue()) return;
  modelInput().drawEllipArc(arc, ends, arcType, nullptr);
}

void OdGiBaseVectorizer::drawWorldLine(const OdGePoint3d points[2]) {
  if (!prologue()) return;
  const OdGeMatrix3d toModel = worldToModelMatrix();
  // The conveyor will apply the model transform to whatever enters it. Taking the world points
  // back to model space first makes them arrive where they were given.
  const OdGePoint3d line[2] = {toModel * points[0], toModel * points[1]};
  modelInput().drawPolyline(2, line, nullptr, nullptr, -1);
}

// The caller's pixels are wrapped, not copied: the image lives only for this call.
void OdGiBaseVectorizer::drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin,
                                   const OdGeVector3d& uVec, const OdGeVector3d& vVec,
                                   int transparencyMode) {
  if (!prologue()) return;
  const OdGiRasterImagePtr image = odGiMakeBgra32Image(&img, transparencyMode);
  modelInput().drawRasterImage(origin, uVec, vVec, image.get(), nullptr, 0, transparencyMode != 0,
                               50.0, 50.0, 0.0);
}

void OdGiBaseVectorizer::drawEdge(const OdArray<OdGeCurve2d*>& edges) {
  if (edges.isEmpty() || !prologue(edges.size())) return;
  modelInput().edgeProc(edges, nullptr);
}

void OdGiBaseVectorizer::drawPolypoint(OdInt32 n, const OdGePoint3d* pts,
                                       const OdCmEntityColor* colors, const OdUInt32* transparency,
                                       const OdGeVector3d* normals, const OdInt32* markers,
                                       OdInt32 pointSize) {
  if (n <= 0 || !pts || !prologue(std::uint64_t(n))) return;
  const double thickness = effectiveTraits().thickness;
  std::vector<OdGeVector3d> extrusions;
  // Points get extrusions only if they have normals and there is a thickness. Each normal is
  // brought to length 1 before it is scaled, so its own length does not count.
  if (normals && std::fabs(thickness) > OdGeDefaultTol) {
    extrusions.resize(size_t(n));
    for (OdInt32 i = 0; i < n; ++i) extrusions[i] = normals[i].normal() * thickness;
  }
  modelInput().drawPolypoint(n, pts, colors, transparency, normals,
                             extrusions.empty() ? nullptr : extrusions.data(), markers, pointSize);
}

void OdGiBaseVectorizer::drawRowOfDots(OdInt32 n, const OdGePoint3d& start,
                                       const OdGeVector3d& step) {
  if (n <= 0 || !prologue(std::uint64_t(n))) return;
  modelInput().drawRowOfDots(n, start, step);
}

// The segment lasts until the drawable that opened it is done: Restore in drawNested puts the mode
// bit back to what it was before that drawable.
void OdGiBaseVectorizer::openAttributesSegment() {
  m_mode |= kAttributesSegment;
  if (m_marker == 0) m_previousMarker = 0;
}

void OdGiBaseVectorizer::drawPolylineEye(OdUInt32 n, const OdGePoint3d* pts) {
  // The count is narrowed to a signed 32-bit number further on, so anything above 0x7FFFFFFF is
  // refused, as it would turn negative.
  if (n == 0 || n > 0x7FFFFFFF || !pts || !prologue(n)) return;
  eyeInput().drawPolyline(OdInt32(n), pts, nullptr, nullptr, -1);
}
void OdGiBaseVectorizer::drawPolygonEye(OdUInt32 n, const OdGePoint3d* pts) {
  if (n == 0 || n > 0x7FFFFFFF || !pts || !prologue(n)) return;
  eyeInput().drawPolygon(OdInt32(n), pts, nullptr, nullptr);
}
void OdGiBaseVectorizer::drawPolylineDc(OdUInt32 n, const OdGePoint3d* pts) {
  if (n == 0 || n > 0x7FFFFFFF || !pts || !prologue(n)) return;
  deviceInput().drawPolyline(OdInt32(n), pts, nullptr, nullptr, -1);
}
void OdGiBaseVectorizer::drawPolygonDc(OdUInt32 n, const OdGePoint3d* pts) {
  if (n == 0 || n > 0x7FFFFFFF || !pts || !prologue(n)) return;
  deviceInput().drawPolygon(OdInt32(n), pts, nullptr, nullptr);
}
void OdGiBaseVectorizer::drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                           const OdGeVector3d& v, const OdGiRasterImage* image,
                                           const OdGePoint2d* boundary, OdUInt32 numBoundPts,
                                           bool transparency, double brightness, double contrast,
                                           double fade) {
  if (!prologue()) return;
  modelInput().drawRasterImage(origin, u, v, image, boundary, numBoundPts, transparency, brightness,
                               contrast, fade);
}
void OdGiBaseVectorizer::drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdGiMetafile* metafile,
                                        bool dcAligned, bool allowClipping) {
  if (!prologue()) return;
  modelInput().drawMetafile(origin, u, v, metafile, dcAligned, allowClipping);
}

// ---- clip boundaries ------------------------------------------------------------------------

void OdGiBaseVectorizer::drawClipOutline(const OdGiClipBoundary& boundary) {
  // The outline shows if the boundary asks for it or invisible things are being drawn, and draw
  // flag 0x40000 suppresses it in either case.
  if (!(boundary.m_bDrawBoundary || (m_mode & kDrawInvisible)) || (m_traits.drawFlags & 0x40000))
    return;
  const OdGePoint2dArray& pts = boundary.m_Points;
  std::vector<OdGePoint3d> outline;
  // Two points are opposite corners of a rectangle: (0,0) and (4,3) give (0,0), (0,3), (4,3),
  // (4,0) and back to (0,0). Three or more are a polygon, closed by repeating its first point.
  // Fewer than two have no outline.
  if (pts.size() == 2) {
    outline = {OdGePoint3d(pts[0].x, pts[0].y, 0), OdGePoint3d(pts[0].x, pts[1].y, 0),
               OdGePoint3d(pts[1].x, pts[1].y, 0), OdGePoint3d(pts[1].x, pts[0].y, 0),
               OdGePoint3d(pts[0].x, pts[0].y, 0)};
  } else if (pts.size() >= 3) {
    for (const OdGePoint2d& p : pts) outline.emplace_back(p.x, p.y, 0.0);
    outline.push_back(outline.front());
  } else {
    return;
  }
  // Read from right to left: a point goes from clip space back to block space, and then through
  // the inverse block transform into the space of the model being drawn.
  const OdGeMatrix3d toModel = boundary.m_xInverseBlockRefXForm * boundary.m_xToClipSpace.inverse();
  for (OdGePoint3d& p : outline) p = toModel * p;
  if (!prologue()) return;
  modelInput().drawPolyline(OdInt32(outline.size()), outline.data(), nullptr, nullptr, -1);
}

// Draws the outline and then pushes the boundary; in that order the outline is not cut by its own
// clip.
void OdGiBaseVectorizer::pushClip(OdGiClipBoundary* boundary, OdGiAbstractClipBoundary* absolute) {
  if (!boundary) return;
  drawClipOutline(*boundary);
  const bool before = m_modelToView->isEverythingClipped();
  m_modelToView->pushClipBoundary(boundary, absolute);
  // Acts only on the step from something visible to nothing. A further boundary pushed while all
  // is clipped finds the sources detached already and must not detach them again.
  if (!before && m_modelToView->isEverythingClipped()) {
    // With everything clipped, the model and eye inputs are unhooked from the node, so primitives
    // still sent do not run through the clipping only to be thrown away.
    m_modelToView->modelEntry().detachSource(*m_modelStagesEnd);
    m_modelToView->eyeEntry().detachSource(m_eyeConnector);
    m_outputConnector.detachSource(m_modelToView->outputSide());
    if (m_traits.drawFlags & 0x40000) m_traits.drawFlags |= 0x80000;
  }
}

void OdGiBaseVectorizer::beginClipBoundary(OdGiClipBoundary* boundary) {
  pushClip(boundary, nullptr);
}
void OdGiBaseVectorizer::beginClipBoundaryWithAbsolute(OdGiClipBoundary* boundary,
                                                       OdGiAbstractClipBoundary* absBoundary) {
  pushClip(boundary, absBoundary);
}

void OdGiBaseVectorizer::endClipBoundary() {
  // Mirrors pushClip and attaches again only when the last boundary hiding everything is gone.
  // With two such boundaries nested, the first pop leaves the conveyor detached and the second
  // restores it.
  const bool before = m_modelToView->isEverythingClipped();
  m_modelToView->popClipBoundary();
  if (before && !m_modelToView->isEverythingClipped()) {
    if (m_traits.drawFlags & 0x20000) m_traits.drawFlags &= ~0xC0000u;
    // Attached by the end of the stage chain and not by the model connector, so stages added
    // earlier stay in the path.
    m_modelToView->modelEntry().attachSource(*m_modelStagesEnd);
    m_modelToView->eyeEntry().attachSource(m_eyeConnector);
    m_outputConnector.attachSource(m_modelToView->outputSide());
  }
}

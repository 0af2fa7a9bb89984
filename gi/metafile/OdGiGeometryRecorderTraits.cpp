// The traits-recording recorder: trait setters become records, getters answer what was set.
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "platform/kernel/OdError.h"

namespace op = OdGiRecordOpcode;
using CF = OdGiSubEntityTraits::ChangedFlags;

// Clearing m_changed makes the getters forget what was set under the previous context: after
// assignLayer and then this call, currentLayer() asks the wrapped traits again. The values stay in
// m_set but are not read until their bit is raised anew. A null context leaves m_wrappedTraits as
// it was, so trait getters can still answer while context() throws.
void OdGiGeometryRecorderTraits::setConveyorContext(OdGiConveyorContext* context) {
  m_wrappedContext = context;
  if (context) m_wrappedTraits = &context->subEntityTraits();
  m_changed = 0;
}

// Guards the forwarding methods below: they go through here, so calling one before a context is
// set throws eNullObjectPointer instead of dereferencing null.
OdGiConveyorContext& OdGiGeometryRecorderTraits::context() const {
  if (!m_wrappedContext) throw OdError(eNullObjectPointer);
  return *m_wrappedContext;
}

// ---- setters ----

void OdGiGeometryRecorderTraits::assignColorIndex(OdUInt16 colorIndex) {
  // Both colour forms share one opcode, and the byte after it tells them apart: 0 is followed by
  // the index, 1 by the 32-bit colour. A reader has to test that byte before it knows how much to
  // read.
  put<OdInt32>(op::kColor);
  put<OdUInt8>(0);
  // The type written comes from the parameter, so changing the parameter's type would change the
  // record layout.
  put(colorIndex);
  m_set.color.setColorIndex(OdInt16(colorIndex));
  m_changed |= CF::kColorChanged;
}
void OdGiGeometryRecorderTraits::assignTrueColor(const OdCmEntityColor& color) {
  put<OdInt32>(op::kColor);
  put<OdUInt8>(1);
  put<OdUInt32>(color.color());
  // Index and true colour share m_set.color and one changed bit, so the later setter wins for both
  // currentColorIndex() and currentTrueColor().
  m_set.color = color;
  m_changed |= CF::kColorChanged;
}
// The kind and the id travel in one record and share kPlotStyleChanged, so both must be stored
// before either getter is asked.
void OdGiGeometryRecorderTraits::assignPlotStyleName(int kind, OdDbStub* plotStyleId) {
  put<OdInt32>(op::kPlotStyleName);
  put<OdUInt32>(static_cast<OdUInt32>(kind));
  // The id goes through putRef, unlike the plain values, which go through put.
  putRef(plotStyleId);
  m_set.plotStyleNameType = kind;
  m_set.plotStyleNameId = plotStyleId;
  m_changed |= CF::kPlotStyleChanged;
}

// Each table row becomes one setter: the opcode first, then the fields that Codec::write hands to
// the lambda one by one, in the codec's order. The keep expression is pasted into the body, so it
// can use value and m_set. The changed bit must match the one the trait's getter tests, or the
// getter would go on answering from the wrapped traits.
#define KX_GI_RECORD_TRAIT(Name, Param, Codec, changedBit, keep)    \
  void OdGiGeometryRecorderTraits::assign##Name(Param value) {      \
    put<OdInt32>(op::k##Name);                                      \
    Codec::write([this](const auto& field) { put(field); }, value); \
    keep;                                                           \
    m_changed |= changedBit;                                        \
  }
KX_GI_RECORDED_TRAITS(KX_GI_RECORD_TRAIT)
#undef KX_GI_RECORD_TRAIT

// ---- getters ----

#define KX_SET_OR_WRAPPED(bit, setValue, wrappedCall) \
  return isSet(bit) ? (setValue)                      \
                    : (m_wrappedTraits ? m_wrappedTraits->wrappedCall : decltype(setValue)())

OdUInt16 OdGiGeometryRecorderTraits::currentColorIndex() const {
  // The macro picks in three steps: the value in m_set if the bit is raised, else the wrapped
  // traits' answer, else a value-initialised result, which is 0 here.
  KX_SET_OR_WRAPPED(CF::kColorChanged, OdUInt16(m_set.color.colorIndex()), currentColorIndex());
}
OdCmEntityColor OdGiGeometryRecorderTraits::currentTrueColor() const {
  // Inside decltype the member stands without parentheses, which yields its declared type. With
  // parentheses it would be a reference type, which cannot be value-initialised.
  KX_SET_OR_WRAPPED(CF::kColorChanged, m_set.color, currentTrueColor());
}
OdDbStub* OdGiGeometryRecorderTraits::currentLayer() const {
  KX_SET_OR_WRAPPED(CF::kLayerChanged, m_set.layer, currentLayer());
}
OdDbStub* OdGiGeometryRecorderTraits::currentLineType() const {
  KX_SET_OR_WRAPPED(CF::kLineTypeChanged, m_set.lineType, currentLineType());
}
// Written out rather than through the macro so that the last fallback is kOdGiFillNever.
OdGiFillType OdGiGeometryRecorderTraits::currentFillType() const {
  return isSet(CF::kFillTypeChanged)
             ? m_set.fillType
             : (m_wrappedTraits ? m_wrappedTraits->currentFillType() : kOdGiFillNever);
}
// Answered by the wrapped traits alone. Without them the result is false and normal keeps the
// caller's value.
bool OdGiGeometryRecorderTraits::currentFillPlane(OdGeVector3d& normal) const {
  return m_wrappedTraits && m_wrappedTraits->currentFillPlane(normal);
}
OdInt32 OdGiGeometryRecorderTraits::currentLineWeight() const {
  KX_SET_OR_WRAPPED(CF::kLineWeightChanged, m_set.lineWeight, currentLineWeight());
}
// Falls back to 1.0, the neutral scale, where the macro would have given 0.0.
double OdGiGeometryRecorderTraits::currentLineTypeScale() const {
  return isSet(CF::kLineTypeScaleChanged)
             ? m_set.lineTypeScale
             : (m_wrappedTraits ? m_wrappedTraits->currentLineTypeScale() : 1.0);
}
double OdGiGeometryRecorderTraits::currentThickness() const {
  KX_SET_OR_WRAPPED(CF::kThicknessChanged, m_set.thickness, currentThickness());
}
int OdGiGeometryRecorderTraits::currentPlotStyleNameType() const {
  KX_SET_OR_WRAPPED(CF::kPlotStyleChanged, m_set.plotStyleNameType, currentPlotStyleNameType());
}
OdDbStub* OdGiGeometryRecorderTraits::currentPlotStyleNameId() const {
  KX_SET_OR_WRAPPED(CF::kPlotStyleChanged, m_set.plotStyleNameId, currentPlotStyleNameId());
}
OdDbStub* OdGiGeometryRecorderTraits::currentMaterial() const {
  KX_SET_OR_WRAPPED(CF::kMaterialChanged, m_set.material, currentMaterial());
}
// The changed bit decides, not the pointer: a null mapper that was set here is returned as null
// and hides the wrapped one.
const OdGiMapper* OdGiGeometryRecorderTraits::currentMapper() const {
  KX_SET_OR_WRAPPED(CF::kMapperChanged, m_set.mapperPtr(), currentMapper());
}
OdDbStub* OdGiGeometryRecorderTraits::currentVisualStyle() const {
  KX_SET_OR_WRAPPED(CF::kVisualStyleChanged, m_set.visualStyle, currentVisualStyle());
}
OdUInt32 OdGiGeometryRecorderTraits::currentTransparency() const {
  KX_SET_OR_WRAPPED(CF::kTransparencyChanged, m_set.transparency, currentTransparency());
}
OdUInt32 OdGiGeometryRecorderTraits::currentDrawFlags() const {
  KX_SET_OR_WRAPPED(CF::kDrawFlagsChanged, m_set.drawFlags, currentDrawFlags());
}
bool OdGiGeometryRecorderTraits::currentSelectionGeom() const {
  KX_SET_OR_WRAPPED(CF::kSelectionGeomChanged, m_set.selectionGeom(), currentSelectionGeom());
}
OdUInt32 OdGiGeometryRecorderTraits::currentShadowFlags() const {
  KX_SET_OR_WRAPPED(CF::kShadowFlagsChanged, m_set.shadowFlags, currentShadowFlags());
}
bool OdGiGeometryRecorderTraits::currentSectionable() const {
  KX_SET_OR_WRAPPED(CF::kSectionableChanged, m_set.sectionable(), currentSectionable());
}
OdUInt8 OdGiGeometryRecorderTraits::currentSelectionFlags() const {
  KX_SET_OR_WRAPPED(CF::kSelectionFlagsChanged, m_set.selectionFlags(), currentSelectionFlags());
}
OdCmEntityColor OdGiGeometryRecorderTraits::currentSecondaryTrueColor() const {
  KX_SET_OR_WRAPPED(CF::kSecColorChanged, m_set.secondaryColor, currentSecondaryTrueColor());
}
const OdGiLineStyleModifiers* OdGiGeometryRecorderTraits::currentLineStyleModifiers() const {
  KX_SET_OR_WRAPPED(CF::kLSModifiersChanged, m_set.lineStyleModifiersPtr(),
                    currentLineStyleModifiers());
}
// The pointer is borrowed from m_set.fill or from the wrapped traits; the caller does not take
// ownership.
const OdGiFill* OdGiGeometryRecorderTraits::currentFill() const {
  KX_SET_OR_WRAPPED(CF::kFillChanged, m_set.fill.get(), currentFill());
}

#undef KX_SET_OR_WRAPPED

// ---- the context ----

OdGiContext& OdGiGeometryRecorderTraits::giContext() const { return context().giContext(); }
// Returns the recorder itself, not the wrapped traits, so traits set through the context are
// recorded too. The cast is needed because the method is const but hands out a mutable object.
OdGiSubEntityTraits& OdGiGeometryRecorderTraits::subEntityTraits() const {
  return const_cast<OdGiGeometryRecorderTraits&>(*this);
}
// Comes from the wrapped context, not from m_set, and so does not consult the changed bits.
const OdGiSubEntityTraitsData& OdGiGeometryRecorderTraits::effectiveTraits() const {
  return context().effectiveTraits();
}
// Passed straight on: no record is written here, and neither m_set nor m_changed is touched.
const OdGiSubEntityTraitsData& OdGiGeometryRecorderTraits::setEffectiveTraits(
    const OdGiSubEntityTraitsData& traits, const OdGeVector3d* fillNormal) {
  return context().setEffectiveTraits(traits, fillNormal);
}
bool OdGiGeometryRecorderTraits::effectivelyVisible() const {
  return context().effectivelyVisible();
}
const OdGiDrawableDesc* OdGiGeometryRecorderTraits::currentDrawableDesc() const {
  return context().currentDrawableDesc();
}
const OdGiDrawable* OdGiGeometryRecorderTraits::currentDrawable() const {
  return context().currentDrawable();
}
OdGiViewport& OdGiGeometryRecorderTraits::giViewport() const { return context().giViewport(); }
const OdGsView* OdGiGeometryRecorderTraits::gsView() const { return context().gsView(); }
// An opcode with no data after it. It keeps the notice in its place among the trait records, and
// the wrapped context is not told.
void OdGiGeometryRecorderTraits::onTraitsModified() { put<OdInt32>(op::kTraitsModified); }
bool OdGiGeometryRecorderTraits::regenAborted() const { return context().regenAborted(); }
const OdGiDrawableDesc* OdGiGeometryRecorderTraits::currentDrawablePath() const {
  return context().currentDrawablePath();
}
const OdGiDeviation& OdGiGeometryRecorderTraits::worldDeviation() const {
  return context().worldDeviation();
}
const OdGiDeviation& OdGiGeometryRecorderTraits::modelDeviation() const {
  return context().modelDeviation();
}
const OdGiDeviation& OdGiGeometryRecorderTraits::eyeDeviation() const {
  return context().eyeDeviation();
}
OdGeMatrix3d OdGiGeometryRecorderTraits::modelToWorldMatrix() const {
  return context().modelToWorldMatrix();
}
OdGeMatrix3d OdGiGeometryRecorderTraits::worldToModelMatrix() const {
  return context().worldToModelMatrix();
}
// Tests the pointer itself instead of calling context(), so it can be asked without a context and
// then gives no flags.
OdUInt32 OdGiGeometryRecorderTraits::drawContextFlags() const {
  return m_wrappedContext ? m_wrappedContext->drawContextFlags() : 0;
}
// Also usable without a context; 1.0 leaves anything multiplied by the scale unchanged.
double OdGiGeometryRecorderTraits::contextScale() const {
  return m_wrappedContext ? m_wrappedContext->contextScale() : 1.0;
}

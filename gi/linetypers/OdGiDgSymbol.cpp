/*
 * Records a symbol's drawing once and plays it back into another conveyor on top of the entity's
 * traits. While recording, a small vectorizer sends geometry through a splitter, one branch
 * leading to the container and the other to an extents accumulator; trait calls go straight to the
 * container and set a bit in usedTraits. On replay those bits decide which of the entity's traits
 * are put back afterwards, and a sink filters what the symbol may change in between.
 * recordSymbolGeometry has to succeed before replaySymbol or geometricExtents has something to
 * give.
 */
#include "gi/linetypers/OdGiDgSymbol.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiConveyorEmbranchment.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Draws one symbol: every trait the symbol sets is recorded and remembered as used.
class OdGiDgSymRecorder : public OdGiBaseVectorizer {
 public:
  explicit OdGiDgSymRecorder(OdGiDgSymContainer& container) : m_container(container) {}

  // The container records the change, and the base class keeps the vectorizer's own traits in
  // step. Index and true colour share one bit because replaySymbol undoes either of them with the
  // saved true colour.
  void assignColorIndex(OdUInt16 index) override {
    m_container.assignColorIndex(index);
    m_container.usedTraits |= kDgSymColour;
    OdGiBaseVectorizer::assignColorIndex(index);
  }
  void assignTrueColor(const OdCmEntityColor& color) override {
    m_container.assignTrueColor(color);
    m_container.usedTraits |= kDgSymColour;
    OdGiBaseVectorizer::assignTrueColor(color);
  }
  void assignFillType(OdGiFillType type) override {
    m_container.assignFillType(type);
    m_container.usedTraits |= kDgSymFillType;
    OdGiBaseVectorizer::assignFillType(type);
  }
  void assignLineWeight(OdInt32 weight) override {
    m_container.assignLineWeight(weight);
    m_container.usedTraits |= kDgSymLineWeight;
    OdGiBaseVectorizer::assignLineWeight(weight);
  }
  void assignDrawFlags(OdUInt32 flags) override {
    m_container.assignDrawFlags(flags);
    m_container.usedTraits |= kDgSymDrawFlags;
    OdGiBaseVectorizer::assignDrawFlags(flags);
  }
  void assignSecondaryTrueColor(const OdCmEntityColor& color) override {
    m_container.assignSecondaryTrueColor(color);
    m_container.usedTraits |= kDgSymSecondaryColour;
    OdGiBaseVectorizer::assignSecondaryTrueColor(color);
  }
  void onTraitsModified() override {
    OdGiBaseVectorizer::onTraitsModified();
    m_container.onTraitsModified();
  }

 private:
  OdGiDgSymContainer& m_container;
};

// The traits sink of a replay: the symbol's colour and weight reach the entity only when it
// keeps its own; fill type and draw flags always do; everything else is dropped.
class OdGiDgSymReader : public OdStaticRxObject<OdGiTraitsRecordSink> {
 public:
  OdGiDgSymReader(OdGiConveyorContext& context, bool ownColour, bool ownWeight)
      : m_context(context), m_ownColour(ownColour), m_ownWeight(ownWeight) {}

  void assignColorIndex(OdUInt16 index) override {
    if (!m_ownColour) return;
    traits().assignColorIndex(index);
    m_context.onTraitsModified();
  }
  void assignTrueColor(const OdCmEntityColor& color) override {
    if (!m_ownColour) return;
    traits().assignTrueColor(color);
    m_context.onTraitsModified();
  }
  void assignFillType(OdGiFillType type) override { traits().assignFillType(type); }
  void assignLineWeight(OdInt32 weight) override {
    if (!m_ownWeight) return;
    traits().assignLineWeight(weight);
    m_context.onTraitsModified();
  }
  void assignDrawFlags(OdUInt32 flags) override {
    // Bit 0x8000 goes with the colour choice: flags 0x8001 reach the entity as 0x0001 when the
    // symbol does not keep its own colour.
    traits().assignDrawFlags(m_ownColour ? flags : flags & ~0x8000u);
    m_context.onTraitsModified();
  }
  void assignSecondaryTrueColor(const OdCmEntityColor& color) override {
    if (!m_ownColour) return;
    traits().assignSecondaryTrueColor(color);
    m_context.onTraitsModified();
  }

 private:
  OdGiSubEntityTraits& traits() const { return m_context.subEntityTraits(); }
  OdGiConveyorContext& m_context;
  bool m_ownColour;
  bool m_ownWeight;
};

// Makes a node through its class descriptor. It throws when T has no descriptor yet or when the
// created object is not a T, so callers need no null test.
template <class T>
OdSmartPtr<T> createNode() {
  if (!T::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = T::desc()->create();
  OdSmartPtr<T> node = T::cast(made.get());
  if (node.isNull()) throw OdError(eNotThatKindOfClass);
  return node;
}

}  // namespace

OdGiDgSymDrawablePtr OdGiDgSymDrawable::createObject() {
  return OdRxObjectImpl<OdGiDgSymDrawable>::createObject();
}

OdResult OdGiDgSymDrawable::geometricExtents(OdGeExtents3d& extents) const {
  // extents is left untouched on failure, so the caller has to test the result.
  if (!m_hasExtents) return eNotApplicable;
  extents = m_extents;
  return eOk;
}

bool OdGiDgSymDrawable::recordSymbolGeometry(const OdGiDrawable* symbol, OdGiContext* giContext) {
  if (!symbol) return false;
  OdGiDgSymRecorder recorder(m_container);
  recorder.attachContext(giContext);
  OdGiExtAccumPtr accumulator = OdGiExtAccum::createInstance();
  // Created outside the try block, so a failure here reaches the caller as an exception, while one
  // thrown during drawing is turned into false.
  OdGiConveyorEmbranchmentPtr splitter = createNode<OdGiConveyorEmbranchment>();
  accumulator->attachConveyorContext(&recorder);
  splitter->attachConveyorContext(&recorder);
  // The chain has to be complete before drawing starts, because geometry flows through it while
  // drawDrawable runs. A single pass then fills both the recording and the extents.
  splitter->inputSide().attachSource(recorder.finalOutput());
  splitter->outputSide().attachDestination(m_container);
  accumulator->inputSide().attachSource(splitter->secondOutput());
  try {
    recorder.beginViewVectorization();
    recorder.drawDrawable(0, symbol);
    recorder.endViewVectorization();
  } catch (...) {
    // m_length and m_hasExtents are not updated, so on a new object a half-finished recording
    // keeps length 0 and has no extents.
    return false;
  }
  m_length = m_container.recordedSize();
  m_hasExtents = accumulator->getExtents(m_extents);
  return m_hasExtents;
}

void OdGiDgSymDrawable::replaySymbol(OdGiConveyorGeometry* geometry, OdGiConveyorContext* context,
                                     bool ownColour, bool ownWeight) {
  if (!geometry || !context) return;
  OdGiSubEntityTraits& traits = context->subEntityTraits();
  // A trait needs restoring only if the symbol set it and the reader lets it through. A colour set
  // by a symbol played without ownColour never reaches the entity, so there is nothing to undo.
  const OdUInt32 used = m_container.usedTraits;
  const bool colour = (used & kDgSymColour) && ownColour;
  const bool fill = (used & kDgSymFillType) != 0;
  const bool weight = (used & kDgSymLineWeight) && ownWeight;
  const bool flags = (used & kDgSymDrawFlags) != 0;
  const bool secondary = (used & kDgSymSecondaryColour) && ownColour;
  const OdCmEntityColor savedColour = traits.currentTrueColor();
  const OdGiFillType savedFill = traits.currentFillType();
  const OdInt32 savedWeight = traits.currentLineWeight();
  const OdUInt32 savedFlags = traits.currentDrawFlags();
  const OdCmEntityColor savedSecondary = traits.currentSecondaryTrueColor();
  // Restoring from a destructor covers playback that throws as well as a normal return. The
  // context is notified once, after the last trait is back.
  struct Restore {
    // The members are initialised by position below, so their order must match that list; two
    // swapped bools would still compile.
    OdGiSubEntityTraits& traits;
    OdGiConveyorContext& context;
    bool colour, fill, weight, flags, secondary;
    OdCmEntityColor c;
    OdGiFillType f;
    OdInt32 w;
    OdUInt32 d;
    OdCmEntityColor s;
    ~Restore() {
      if (colour) traits.assignTrueColor(c);
      if (fill) traits.assignFillType(f);
      if (weight) traits.assignLineWeight(w);
      if (flags) traits.assignDrawFlags(d);
      if (secondary) traits.assignSecondaryTrueColor(s);
      if (colour || fill || weight || flags || secondary) context.onTraitsModified();
    }
  } restore{traits,    *context,    colour,    fill,        weight,     flags,
            secondary, savedColour, savedFill, savedWeight, savedFlags, savedSecondary};
  // Declared after the guard, so reader and player are destroyed before the entity's traits are
  // put back.
  OdGiDgSymReader reader(*context, ownColour, ownWeight);
  OdGiGeometryPlayerTraits player(m_container.stream(), *geometry, context, &reader);
  // Playback is bounded by the size noted when recording ended, which is 0 if no recording
  // succeeded.
  player.playWithTraits(m_length);
}

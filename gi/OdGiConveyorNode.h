// The conveyor's wiring. A node receives primitives on its geometry side and emits into its
// destination; it never holds a pointer to the next node. Every output side holds the geometry
// that receives what leaves it, every input side the list of outputs that feed it, and a node
// that switches itself in or out re-points its sources, so a bypassed node costs nothing per
// primitive. Nothing in a conveyor owns its neighbours: whoever builds a chain destroys it whole.
#pragma once

#include <vector>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/OdGiEmptyGeometry.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiConveyorOutput;

class OdGiConveyorInput {
 public:
  virtual ~OdGiConveyorInput() = default;
  virtual void attachSource(OdGiConveyorOutput& source) = 0;
  virtual void detachSource(OdGiConveyorOutput& source) = 0;
};

class OdGiConveyorOutput {
 public:
  virtual ~OdGiConveyorOutput() = default;
  virtual void attachDestination(OdGiConveyorGeometry& destination) = 0;
  virtual OdGiConveyorGeometry& destinationSink() const = 0;
};

class OdGiConveyorNode : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiConveyorNode);
  virtual OdGiConveyorInput& inputSide() = 0;
  virtual OdGiConveyorOutput& outputSide() = 0;
};
using OdGiConveyorNodePtr = OdSmartPtr<OdGiConveyorNode>;

// The first link of a chain: its owner calls destinationSink() to inject geometry.
class OdGiConveyorEntryPoint : public OdGiConveyorOutput {
 public:
  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_destination = &destination;
  }
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }
  // The geometry to call; the same as destinationSink(), named for the callers that inject.
  OdGiConveyorGeometry& geometry() const { return *m_destination; }

 private:
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
};

// A junction with no processing: its sources always call its destination, so re-pointing the
// connector's output re-points every source in one call (a patch cord).
class OdGiConveyorConnector : public OdGiConveyorInput, public OdGiConveyorOutput {
 public:
  void attachSource(OdGiConveyorOutput& source) override;
  // The removed output keeps the destination it had.
  void detachSource(OdGiConveyorOutput& source) override;
  void attachDestination(OdGiConveyorGeometry& destination) override;
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }
  // The geometry the sources call.
  OdGiConveyorGeometry& geometry() const { return *m_destination; }

 private:
  std::vector<OdGiConveyorOutput*> m_sources;
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
};

// What every node shares: the source list, the destination and the drawing context. `Impl` is
// the node's own class; it derives from this template and from OdGiConveyorGeometry (its
// geometry side). A switchable node overrides entryGeometry() and calls refreshEntry() when its
// state changes. A node counts its own references: made on the heap, it is a node of its own
// class, not of a counting wrapper over it with a second copy of its table of virtual functions.
template <class Impl, class Interface = OdGiConveyorNode>
class OdGiConveyorNodeImpl : public Interface, public OdGiConveyorInput, public OdGiConveyorOutput {
  ODRX_COUNTS_ITS_OWN_REFERENCES;

 public:
  OdGiConveyorInput& inputSide() override { return *this; }
  OdGiConveyorOutput& outputSide() override { return *this; }

  void attachSource(OdGiConveyorOutput& source) override {
    m_sources.push_back(&source);
    source.attachDestination(entryGeometry());
  }
  // Removes one entry (the first) and points that output at the empty geometry.
  void detachSource(OdGiConveyorOutput& source) override {
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
      if (*it == &source) {
        m_sources.erase(it);
        source.attachDestination(OdGiEmptyGeometry::kind());
        return;
      }
    }
  }
  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_destination = &destination;
    pointSourcesTo(entryGeometry());
  }
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }

  // Tells every source, in list order, to call `geometry`.
  void pointSourcesTo(OdGiConveyorGeometry& geometry) {
    for (OdGiConveyorOutput* source : m_sources) source->attachDestination(geometry);
  }
  // Only replaces the stored destination; the sources are not re-routed.
  virtual void replaceDestinationPointer(OdGiConveyorGeometry& destination) {
    m_destination = &destination;
  }
  virtual void attachConveyorContext(OdGiConveyorContext* context) { m_context = context; }
  OdGiConveyorContext* conveyorContext() const { return m_context; }

 protected:
  // The geometry the sources must call: the node's own geometry side unless it is switchable.
  virtual OdGiConveyorGeometry& entryGeometry() {
    return static_cast<OdGiConveyorGeometry&>(static_cast<Impl&>(*this));
  }
  // Re-points the sources after a change of state that may have changed the entry geometry.
  void refreshEntry() { pointSourcesTo(entryGeometry()); }
  OdGiConveyorGeometry& destination() const { return *m_destination; }
  const std::vector<OdGiConveyorOutput*>& sources() const { return m_sources; }

 private:
  std::vector<OdGiConveyorOutput*> m_sources;
  OdGiConveyorContext* m_context = nullptr;
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
};

// A conveyor context that answers by asking another; derived wrappers change single answers.
class OdGiConveyorContextWrapper : public OdGiConveyorContext {
 public:
  explicit OdGiConveyorContextWrapper(OdGiConveyorContext* wrapped = nullptr)
      : m_wrapped(wrapped) {}
  void setOriginalContext(OdGiConveyorContext* wrapped) { m_wrapped = wrapped; }
  OdGiConveyorContext* originalContext() const { return m_wrapped; }

  OdGiContext& giContext() const override { return m_wrapped->giContext(); }
  OdGiSubEntityTraits& subEntityTraits() const override { return m_wrapped->subEntityTraits(); }
  const OdGiSubEntityTraitsData& effectiveTraits() const override {
    return m_wrapped->effectiveTraits();
  }
  const OdGiSubEntityTraitsData& setEffectiveTraits(
      const OdGiSubEntityTraitsData& traits, const OdGeVector3d* fillNormal = nullptr) override {
    return m_wrapped->setEffectiveTraits(traits, fillNormal);
  }
  bool effectivelyVisible() const override { return m_wrapped->effectivelyVisible(); }
  const OdGiDrawableDesc* currentDrawableDesc() const override {
    return m_wrapped->currentDrawableDesc();
  }
  const OdGiDrawable* currentDrawable() const override { return m_wrapped->currentDrawable(); }
  OdGiViewport& giViewport() const override { return m_wrapped->giViewport(); }
  const OdGsView* gsView() const override { return m_wrapped->gsView(); }
  void onTraitsModified() override { m_wrapped->onTraitsModified(); }
  void onTextProcessing(const OdGePoint3d& position, const OdGeVector3d& u,
                        const OdGeVector3d& v) override {
    m_wrapped->onTextProcessing(position, u, v);
  }
  bool regenAborted() const override { return m_wrapped->regenAborted(); }
  const OdGiDrawableDesc* currentDrawablePath() const override {
    return m_wrapped->currentDrawablePath();
  }
  const OdGiDeviation& worldDeviation() const override { return m_wrapped->worldDeviation(); }
  const OdGiDeviation& modelDeviation() const override { return m_wrapped->modelDeviation(); }
  const OdGiDeviation& eyeDeviation() const override { return m_wrapped->eyeDeviation(); }
  OdGeMatrix3d modelToWorldMatrix() const override { return m_wrapped->modelToWorldMatrix(); }
  OdGeMatrix3d worldToModelMatrix() const override { return m_wrapped->worldToModelMatrix(); }
  OdRxObject* auxiliaryContextObject() const override {
    return m_wrapped->auxiliaryContextObject();
  }
  OdUInt32 drawContextFlags() const override { return m_wrapped->drawContextFlags(); }
  // Not forwarded: a wrapped context draws at scale 1.
  double contextScale() const override { return 1.0; }

 private:
  OdGiConveyorContext* m_wrapped;
};

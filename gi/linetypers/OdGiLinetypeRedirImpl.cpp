/*
 * Presents two linetypers as one conveyor stage and switches between them as linetypes change. The
 * standard linetyper exists from construction; the symbol one is built on first need and brought
 * level with it. Settings go to both, while queries go to the active one. Sources are registered
 * with both linetypers and remembered here too, so that after each switch or change of destination
 * they can be pointed at the active geometry, or at the destination when the active linetyper
 * offers none.
 */
#include <vector>
#include "gi/linetypers/OdGiDgLinetyper.h"
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdGiLinetyperPtr createLinetyper(OdRxClass* cls) {
  // A null descriptor means the class has not been registered yet, so creation fails here with a
  // clear error and not on the call below.
  if (!cls) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = cls->create();
  OdGiLinetyperPtr linetyper = OdGiLinetyper::cast(made.get());
  // Checks both the linetyper interface and the exact class asked for, since create returns a
  // general object.
  if (linetyper.isNull() || !made->isKindOf(cls)) throw OdError(eNotThatKindOfClass);
  return linetyper;
}

}  // namespace

// The stage is its own input and output side, so neighbours attach to this object and it decides
// where their geometry goes.
class OdGiLinetypeRedirImpl : public OdGiLinetypeRedir,
                              public OdGiConveyorInput,
                              public OdGiConveyorOutput {
 public:
  OdGiLinetypeRedirImpl() : m_standard(createLinetyper(OdGiLinetyper::desc())) {
    // m_active is a bare pointer to an object owned by m_standard or m_symbol, and never owns
    // anything itself.
    m_active = m_standard.get();
  }

  OdGiConveyorInput& inputSide() override { return *this; }
  OdGiConveyorOutput& outputSide() override { return *this; }

  // ---- settings reach every linetyper; questions go to the active one ----
  void attachConveyorContext(OdGiConveyorContext* context) override {
    // The context, like the deviation and fixed deviations below, is also kept here because a
    // linetyper has no getter for it, and a symbol linetyper made later must receive it.
    m_context = context;
    m_standard->attachConveyorContext(context);
    if (m_symbol) m_symbol->attachConveyorContext(context);
  }
  void setDeviation(const OdGiDeviation* deviation) override {
    m_deviation = deviation;
    m_standard->setDeviation(deviation);
    if (m_symbol) m_symbol->setDeviation(deviation);
  }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    m_fixedDeviations = deviations;
    m_standard->useFixedDeviations(deviations);
    if (m_symbol) m_symbol->useFixedDeviations(deviations);
  }
  // Each linetyper re-points the sources it holds; the active one answers last.
  OdUInt32 setLinetype(OdDbStub* id, double scale, double minimumLength) override {
    // The standard linetyper is asked first even while the symbol one is active, because its flags
    // tell which of the two has to draw this linetype.
    const OdUInt32 flags = m_standard->setLinetype(id, scale, minimumLength);
    if (flags & kSymbolLinetype) {
      if (m_kind != kSymbol) setActiveKind(kSymbol);
      // The symbol linetyper has not seen this linetype yet, so it gets the same call, and its
      // flags are the ones returned.
      return m_active->setLinetype(id, scale, minimumLength);
    }
    if (m_kind != kStandard) setActiveKind(kStandard);
    return flags;
  }
  OdGiLinetypeTraits& linetypeTraits() override { return m_active->linetypeTraits(); }
  void enable() override {
    both([](OdGiLinetyper& l) { l.enable(); });
  }
  bool isEnabled() const override { return m_active->isEnabled(); }
  void disable() override {
    both([](OdGiLinetyper& l) { l.disable(); });
  }
  void setArcsAsCurves(bool on) override {
    both([on](OdGiLinetyper& l) { l.setArcsAsCurves(on); });
  }
  bool arcsAsCurves() const override { return m_active->arcsAsCurves(); }
  void setCurvesAsCurves(bool on) override {
    both([on](OdGiLinetyper& l) { l.setCurvesAsCurves(on); });
  }
  bool curvesAsCurves() const override { return m_active->curvesAsCurves(); }
  OdGiConveyorGeometry* optionalGeometry() override { return m_active->optionalGeometry(); }
  void enableCaching() override {
    both([](OdGiLinetyper& l) { l.enableCaching(); });
  }
  void disableCaching() override {
    both([](OdGiLinetyper& l) { l.disableCaching(); });
  }
  bool isCaching() const override { return m_active->isCaching(); }
  void clearCache() override {
    both([](OdGiLinetyper& l) { l.clearCache(); });
  }
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    m_destination = &destination;
  }

  OdGiDrawableTraits& dgLinetypeTraits() override {
    if (!m_symbol) throw OdError(eNullObjectPointer);
    return m_symbol->dgLinetypeTraits();
  }
  // The symbol linetyper is made when the first symbol linetype arrives, level with the
  // standard one in every setting; a failure leaves the stage as it was.
  void setActiveKind(int kind) override {
    // Nothing is re-pointed when the kind stays the same.
    if (kind == m_kind) return;
    if (kind == kStandard) {
      m_active = m_standard.get();
    } else if (kind == kSymbol) {
      if (!m_symbol) {
        OdGiLinetyperPtr made = createLinetyper(OdGiDgLinetyper::desc());
        OdGiDgLinetyperPtr symbol = OdGiDgLinetyper::cast(made.get());
        if (symbol.isNull()) throw OdError(eNotThatKindOfClass);
        symbol->attachConveyorContext(m_context);
        symbol->useFixedDeviations(m_fixedDeviations);
        symbol->setDeviation(m_deviation);
        // The on/off settings are read from the standard linetyper, which received every earlier
        // one through both().
        if (m_standard->isEnabled())
          symbol->enable();
        else
          symbol->disable();
        symbol->setArcsAsCurves(m_standard->arcsAsCurves());
        symbol->setCurvesAsCurves(m_standard->curvesAsCurves());
        if (m_standard->isCaching())
          symbol->enableCaching();
        else
          symbol->disableCaching();
        symbol->outputSide().attachDestination(*m_destination);
        for (OdGiConveyorOutput* source : m_sources) symbol->inputSide().attachSource(*source);
        // Stored only once fully set up. If a step above throws, m_symbol stays null, m_active and
        // m_kind are unchanged, and the next symbol linetype starts afresh.
        m_symbol = symbol;
      }
      m_active = m_symbol.get();
    }
    m_kind = kind;
    // Has to come after m_active is changed, since entry() asks the active linetyper.
    repoint();
  }
  int activeKind() const override { return m_kind; }
  OdGiLinetyper* activeLinetyper() override { return m_active; }
  OdGiConveyorGeometry* sourcesGeometry() override { return m_active->optionalGeometry(); }

  // ---- input side ----
  void attachSource(OdGiConveyorOutput& source) override {
    m_standard->inputSide().attachSource(source);
    if (m_symbol) m_symbol->inputSide().attachSource(source);
    m_sources.push_back(&source);
    // Comes last so that this stage has the final word on the source's target, whatever the
    // linetypers set while attaching it.
    source.attachDestination(entry());
  }
  void detachSource(OdGiConveyorOutput& source) override {
    m_standard->inputSide().detachSource(source);
    if (m_symbol) m_symbol->inputSide().detachSource(source);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
      if (*it == &source) {
        m_sources.erase(it);
        // A detached source is given the empty geometry, so it no longer feeds a linetyper or
        // destination of this stage.
        source.attachDestination(OdGiEmptyGeometry::kind());
        // Erasing invalidates the iterator, so the loop ends here; one call removes one entry.
        return;
      }
    }
  }
  // ---- output side ----
  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_standard->outputSide().attachDestination(destination);
    if (m_symbol) m_symbol->outputSide().attachDestination(destination);
    // Must be set before repoint, because entry() falls back on it when the active linetyper
    // offers no geometry.
    m_destination = &destination;
    repoint();
  }
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }

 private:
  OdGiConveyorGeometry& entry() {
    // Null means the active linetyper wants to be bypassed, and the sources then draw straight
    // into the destination.
    OdGiConveyorGeometry* geometry = sourcesGeometry();
    return geometry ? *geometry : *m_destination;
  }
  template <class Operation>
  void both(Operation operation) {
    operation(*m_standard);
    // Before the symbol linetyper exists, the setting reaches only the standard one, from which it
    // is copied later.
    if (m_symbol) operation(*m_symbol);
  }
  void repoint() {
    OdGiConveyorGeometry& geometry = entry();
    for (OdGiConveyorOutput* source : m_sources) source->attachDestination(geometry);
  }

  // Borrowed pointers: a source has to be detached before it is destroyed, or repoint would call a
  // dead object.
  std::vector<OdGiConveyorOutput*> m_sources;
  // Never null: it starts as the empty geometry and is afterwards set only from references.
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  OdGiLinetyperPtr m_standard;
  OdGiDgLinetyperPtr m_symbol;
  OdGiLinetyper* m_active = nullptr;
  int m_kind = kStandard;
  OdGiConveyorContext* m_context = nullptr;
  OdArray<double> m_fixedDeviations;
  const OdGiDeviation* m_deviation = nullptr;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiLinetypeRedir, OdGiLinetyper, OdGiLinetypeRedirImpl)

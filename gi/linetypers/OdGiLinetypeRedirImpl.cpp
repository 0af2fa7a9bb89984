#include <vector>
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdGiLinetyperPtr createLinetyper(OdRxClass* cls) {
  if (!cls) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = cls->create();
  OdGiLinetyperPtr linetyper = OdGiLinetyper::cast(made.get());
  if (linetyper.isNull() || !made->isKindOf(cls)) throw OdError(eNotThatKindOfClass);
  return linetyper;
}

}  // namespace

class OdGiLinetypeRedirImpl : public OdGiLinetypeRedir,
                              public OdGiConveyorInput,
                              public OdGiConveyorOutput {
 public:
  OdGiLinetypeRedirImpl() : m_standard(createLinetyper(OdGiLinetyper::desc())) {
    m_active = m_standard.get();
  }

  OdGiConveyorInput& inputSide() override { return *this; }
  OdGiConveyorOutput& outputSide() override { return *this; }

  // ---- settings reach every linetyper; questions go to the active one ----
  void attachConveyorContext(OdGiConveyorContext* context) override {
    m_context = context;
    m_standard->attachConveyorContext(context);
  }
  void setDeviation(const OdGiDeviation* deviation) override {
    m_deviation = deviation;
    m_standard->setDeviation(deviation);
  }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    m_fixedDeviations = deviations;
    m_standard->useFixedDeviations(deviations);
  }
  OdUInt32 setLinetype(OdDbStub* id, double scale, double minimumLength) override {
    const OdUInt32 flags = m_standard->setLinetype(id, scale, minimumLength);
    if (flags & kSymbolLinetype) {
      if (m_kind != kSymbol) setActiveKind(kSymbol);
      return m_active->setLinetype(id, scale, minimumLength);
    }
    if (m_kind != kStandard) setActiveKind(kStandard);
    return flags;
  }
  OdGiLinetypeTraits& linetypeTraits() override { return m_active->linetypeTraits(); }
  void enable() override { m_standard->enable(); }
  bool isEnabled() const override { return m_active->isEnabled(); }
  void disable() override { m_standard->disable(); }
  void setArcsAsCurves(bool on) override { m_standard->setArcsAsCurves(on); }
  bool arcsAsCurves() const override { return m_active->arcsAsCurves(); }
  void setCurvesAsCurves(bool on) override { m_standard->setCurvesAsCurves(on); }
  bool curvesAsCurves() const override { return m_active->curvesAsCurves(); }
  OdGiConveyorGeometry* optionalGeometry() override { return m_active->optionalGeometry(); }
  void enableCaching() override { m_standard->enableCaching(); }
  void disableCaching() override { m_standard->disableCaching(); }
  bool isCaching() const override { return m_active->isCaching(); }
  void clearCache() override { m_standard->clearCache(); }
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    m_destination = &destination;
  }

  OdGiDrawableTraits& dgLinetypeTraits() override { throw OdError(eNullObjectPointer); }
  // Kind 1 needs the symbol linetyper, which no module supplies yet.
  void setActiveKind(int kind) override {
    if (kind == m_kind) return;
    if (kind == kSymbol) throw OdError(eNotInitializedYet);
    if (kind == kStandard) m_active = m_standard.get();
    m_kind = kind;
    repoint();
  }
  int activeKind() const override { return m_kind; }
  OdGiLinetyper* activeLinetyper() override { return m_active; }
  OdGiConveyorGeometry* sourcesGeometry() override { return m_active->optionalGeometry(); }

  // ---- input side ----
  void attachSource(OdGiConveyorOutput& source) override {
    m_standard->inputSide().attachSource(source);
    m_sources.push_back(&source);
    source.attachDestination(entry());
  }
  void detachSource(OdGiConveyorOutput& source) override {
    m_standard->inputSide().detachSource(source);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
      if (*it == &source) {
        m_sources.erase(it);
        source.attachDestination(OdGiEmptyGeometry::kind());
        return;
      }
    }
  }
  // ---- output side ----
  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_standard->outputSide().attachDestination(destination);
    m_destination = &destination;
    repoint();
  }
  OdGiConveyorGeometry& destinationSink() const override { return *m_destination; }

 private:
  OdGiConveyorGeometry& entry() {
    OdGiConveyorGeometry* geometry = sourcesGeometry();
    return geometry ? *geometry : *m_destination;
  }
  void repoint() {
    OdGiConveyorGeometry& geometry = entry();
    for (OdGiConveyorOutput* source : m_sources) source->attachDestination(geometry);
  }

  std::vector<OdGiConveyorOutput*> m_sources;
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  OdGiLinetyperPtr m_standard;
  OdGiLinetyper* m_active = nullptr;
  int m_kind = kStandard;
  OdGiConveyorContext* m_context = nullptr;
  OdArray<double> m_fixedDeviations;
  const OdGiDeviation* m_deviation = nullptr;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiLinetypeRedir, OdGiLinetyper, OdGiLinetypeRedirImpl)

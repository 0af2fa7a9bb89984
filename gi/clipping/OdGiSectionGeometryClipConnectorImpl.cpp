/*
 * Sends section primitives along one of three routes. The setters for the held output, the options
 * and the conveyor context all end in select(), which stores the route in m_strategy;
 * passDestination() then looks it up again for each primitive, so a change takes effect from the
 * next one. The held output keeps a plain pointer back to this connector, set when it is taken and
 * cleared when it is given up.
 */
#include "gi/OdGiPassingGeometry.h"
#include "gi/clipping/OdGiSectionGeometryClipConnector.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class OdGiSectionGeometryClipConnectorImpl
    : public OdGiConveyorNodeImpl<OdGiSectionGeometryClipConnectorImpl,
                                  OdGiSectionGeometryClipConnector>,
      public OdGiSectionGeometryOutput::SectionGeometryOutputInterface,
      public OdGiPassingGeometry<OdGiSectionGeometryClipConnectorImpl> {
 public:
  enum Option : OdUInt32 { kForwardToOutput = 1, kDiscardSections = 2 };
  // kPassToOutput means the connector's own destination; kPassToSection means the geometry of the
  // held section output.
  enum Strategy { kPassToNothing = 0, kPassToOutput = 1, kPassToSection = 2 };

  ~OdGiSectionGeometryClipConnectorImpl() override {
    // The output can outlive this connector, so its back pointer must not be left dangling. The
    // comparison spares an output that another connector has taken over since.
    if (!m_output.isNull() && m_output->connector() == this) m_output->setConnector(nullptr);
  }

  void setSectionGeometryOutput(OdGiSectionGeometryOutput* output) override {
    // The old output is detached while m_output still refers to it. Setting the same output again
    // skips this step.
    if (!m_output.isNull() && m_output.get() != output && m_output->connector() == this)
      m_output->setConnector(nullptr);
    m_output = output;
    if (output) output->setConnector(this);
    select();
  }
  OdGiSectionGeometryOutput* sectionGeometryOutput() const override { return m_output.get(); }
  bool hasSectionGeometryOutput() const override { return !m_output.isNull(); }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    // The base class has to take the context first, because select() reads it back.
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    select();
  }
  void setForwardToOutput(bool on) override { setOption(kForwardToOutput, on); }
  bool forwardToOutput() const override { return (m_options & kForwardToOutput) != 0; }
  void setDiscardSections(bool on) override { setOption(kDiscardSections, on); }
  bool discardSections() const override { return (m_options & kDiscardSections) != 0; }
  // Reads the output's flags at each call, so later flag changes count at once. Neither option
  // affects the answer.
  bool closedSectionsWanted() const override {
    return !m_output.isNull() &&
           (m_output->sectionFlags() & OdGiSectionGeometryOutput::kClosedSections);
  }
  bool openSectionsWanted() const override {
    return !m_output.isNull() &&
           (m_output->sectionFlags() & OdGiSectionGeometryOutput::kOpenSections);
  }

  OdGiConveyorGeometry& destinationGeometry() override { return destinationSink(); }
  OdGiConveyorContext* conveyorContext() override {
    return OdGiConveyorNodeImpl::conveyorContext();
  }

  // The geometry side (which sources always feed, whatever the strategy) forwards every
  // primitive to the target of the current strategy, read at each call.
  OdGiConveyorGeometry& passDestination() const { return target(); }
  void unusedProc(int, int, int, int, int) override {}
  void passExtents(const OdGePoint3d*, bool) override {}
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }

 private:
  OdGiConveyorGeometry& target() const {
    switch (m_strategy) {
      case kPassToNothing:
        return OdGiEmptyGeometry::kind();
      case kPassToSection:
        // No null test is needed: select() picks this route only with an output held, and runs
        // again whenever m_output changes.
        return m_output->geometry();
      default:
        return destinationSink();
    }
  }
  void setOption(OdUInt32 option, bool on) {
    m_options = on ? (m_options | option) : (m_options & ~option);
    select();
  }
  // The order of the tests sets the priority. With both options on (1 | 2 = 3) the discard test
  // wins; clearing discard leaves 1, which gives kPassToOutput. The section output is used only
  // with both options off, an output held and a context attached.
  void select() {
    if (m_options & kDiscardSections)
      m_strategy = kPassToNothing;
    else if ((m_options & kForwardToOutput) || m_output.isNull() ||
             !OdGiConveyorNodeImpl::conveyorContext())
      m_strategy = kPassToOutput;
    else
      m_strategy = kPassToSection;
  }

  OdGiSectionGeometryOutputPtr m_output;
  OdUInt32 m_options = 0;
  int m_strategy = kPassToOutput;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiSectionGeometryClipConnector, OdGiConveyorNode,
                         OdGiSectionGeometryClipConnectorImpl)

OdGiSectionGeometryClipConnectorPtr OdGiSectionGeometryClipConnector::createInstance() {
  OdRxObjectPtr made = OdRxMembers::create(desc());
  OdGiSectionGeometryClipConnectorPtr node = OdGiSectionGeometryClipConnector::cast(made.get());
  if (node.isNull()) throw OdError_NotThatKindOfClass();
  return node;
}

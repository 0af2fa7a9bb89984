/*
 * Builds the two projector nodes from one template that joins the conveyor mechanics to the
 * projection geometry. The m_enabled flag picks the entry that sources draw into: this object,
 * which projects and draws on destinationSink(), or the destination itself. The plane projector
 * adds access to the plane, while the XY projector keeps the default one.
 */
#include "gi/nodes/OdGiProjectionGeometry.h"
#include "gi/nodes/OdGiProjectors.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The node mechanics both projectors share: disabled at first, and then bypassed.
template <class Impl, class Interface>
class OdGiProjectorNode : public OdGiConveyorNodeImpl<Impl, Interface>,
                          public OdGiProjectionGeometry {
 public:
  void enable() override {
    // A repeated call changes nothing, so the entry is not refreshed for it.
    if (m_enabled) return;
    m_enabled = true;
    // entryGeometry reads the flag, so the refresh has to follow the assignment; before it,
    // sources would keep the old route.
    this->refreshEntry();
  }
  void disable() override {
    if (!m_enabled) return;
    m_enabled = false;
    this->refreshEntry();
  }
  bool enabled() const override { return m_enabled; }
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    this->replaceDestinationPointer(destination);
  }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl<Impl, Interface>::attachConveyorContext(context);
  }

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    return m_enabled ? static_cast<OdGiConveyorGeometry&>(*this) : this->destination();
  }
  OdGiConveyorGeometry& target() const override { return this->destinationSink(); }

 private:
  bool m_enabled = false;
};

}  // namespace

class OdGiXYProjectorImpl : public OdGiProjectorNode<OdGiXYProjectorImpl, OdGiXYProjector> {};

class OdGiPlaneProjectorImpl
    : public OdGiProjectorNode<OdGiPlaneProjectorImpl, OdGiPlaneProjector> {
 public:
  void setProjectionPlane(const OdGePlane& plane) override { setPlane(plane); }
  const OdGePlane& projectionPlane() const override { return plane(); }
  const OdGeVector3d& projectionDirection() const override { return direction(); }
};

ODRX_CONS_DEFINE_MEMBERS(OdGiXYProjector, OdGiConveyorNode, OdGiXYProjectorImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiPlaneProjector, OdGiConveyorNode, OdGiPlaneProjectorImpl)

// Where the section geometry of a clipping node goes (the cut faces as one shell, the open cut
// outlines as polylines): nowhere, down the connector's own destination like other geometry, or
// into a section geometry output that the owner of the chain keeps for later use. The connector
// never changes a primitive; it only chooses where each goes.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

// What the owner of a chain supplies to collect section geometry.
class OdGiSectionGeometryOutput : public OdRxObject {
 public:
  // Bit 0 asks for closed section loops, bit 1 for open section chains.
  enum : OdUInt32 { kClosedSections = 1, kOpenSections = 2 };

  // How the output reaches back to the connector that feeds it.
  class SectionGeometryOutputInterface {
   public:
    virtual ~SectionGeometryOutputInterface() = default;
    virtual OdGiConveyorGeometry& destinationGeometry() = 0;
    virtual OdGiConveyorContext* conveyorContext() = 0;
  };

  virtual OdGiConveyorGeometry& geometry() = 0;
  OdUInt32 sectionFlags() const { return m_flags; }
  void setSectionFlags(OdUInt32 flags) { m_flags = flags; }
  SectionGeometryOutputInterface* connector() const { return m_connector; }
  // Written by the connector that holds this output.
  void setConnector(SectionGeometryOutputInterface* connector) { m_connector = connector; }

 private:
  OdUInt32 m_flags = kClosedSections | kOpenSections;
  SectionGeometryOutputInterface* m_connector = nullptr;
};
using OdGiSectionGeometryOutputPtr = OdSmartPtr<OdGiSectionGeometryOutput>;

class OdGiSectionGeometryClipConnector : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSectionGeometryClipConnector);
  // 255 "Not initialized yet" when the class is not registered.
  static OdSmartPtr<OdGiSectionGeometryClipConnector> createInstance();

  virtual void setSectionGeometryOutput(OdGiSectionGeometryOutput* output) = 0;
  virtual OdGiSectionGeometryOutput* sectionGeometryOutput() const = 0;
  virtual bool hasSectionGeometryOutput() const = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // Send sections down the destination even when an output is held.
  virtual void setForwardToOutput(bool on) = 0;
  virtual bool forwardToOutput() const = 0;
  // Send sections nowhere; wins over everything else.
  virtual void setDiscardSections(bool on) = 0;
  virtual bool discardSections() const = 0;
  virtual bool closedSectionsWanted() const = 0;
  virtual bool openSectionsWanted() const = 0;
};
using OdGiSectionGeometryClipConnectorPtr = OdSmartPtr<OdGiSectionGeometryClipConnector>;

/*
 * Chains three nodes into one: m_into carries geometry into the boundary's plane, m_clipper clips
 * it there and m_back carries the result out. The constructor joins them once; after that sources
 * attach to the first and destinations to the last. setSection has to come before a caller's
 * setSectionTransform, which builds both transforms from the normal stored there.
 */
#include <cmath>
#include "gi/OdGiXformImpl.h"
#include "gi/clipping/OdGiModelSection.h"
#include "gi/clipping/OdGiOrthoClipper.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiModelSectionImpl : public OdGiModelSection,
                             public OdGiConveyorInput,
                             public OdGiConveyorOutput {
 public:
  OdGiModelSectionImpl() {
    m_clipper.inputSide().attachSource(m_into.outputSide());
    m_back.inputSide().attachSource(m_clipper.outputSide());
  }

  OdGiConveyorInput& inputSide() override { return *this; }
  OdGiConveyorOutput& outputSide() override { return *this; }
  void attachSource(OdGiConveyorOutput& source) override {
    m_into.inputSide().attachSource(source);
  }
  void detachSource(OdGiConveyorOutput& source) override {
    m_into.inputSide().detachSource(source);
  }
  void attachDestination(OdGiConveyorGeometry& destination) override {
    m_back.outputSide().attachDestination(destination);
  }
  OdGiConveyorGeometry& destinationSink() const override {
    return const_cast<OdStaticRxObject<OdGiXformImpl>&>(m_back).outputSide().destinationSink();
  }

  void attachConveyorContext(OdGiConveyorContext* context) override {
    m_into.attachConveyorContext(context);
    m_clipper.attachConveyorContext(context);
    m_back.attachConveyorContext(context);
  }
  void setSection(const OdGiClipBoundary* boundary) override {
    if (!boundary) {
      setEnabled(false);
      return;
    }
    // Stored first, since setSectionTransform below reads it to build the map into the plane.
    m_normal = boundary->m_vNormal;
    m_clipper.assignClipBoundary(boundary->m_Points, boundary->m_bClippingBack,
                                 boundary->m_dBackClipZ, boundary->m_bClippingFront,
                                 boundary->m_dFrontClipZ);
    // Identity replaces any transform set earlier, so a caller's own matrix has to be set again
    // after each setSection.
    setSectionTransform(OdGeMatrix3d::kIdentity);
  }
  void setSectionTransform(const OdGeMatrix3d& transform) override {
    OdGeMatrix3d toSection = transform;
    const bool alongZ = std::fabs(m_normal.x) <= 1e-10 && std::fabs(m_normal.y) <= 1e-10 &&
                        std::fabs(m_normal.z - 1.0) <= 1e-10;
    // The caller's transform acts first, then the map into the plane; a normal within 1e-10 of +Z
    // needs no map.
    if (!alongZ) toSection = OdGeMatrix3d::constructArbitraryAxisInverse(m_normal) * transform;
    m_into.assignTransform(toSection);
    // m_back undoes exactly what m_into does, so toSection has to be invertible.
    m_back.assignTransform(toSection.inverse());
    setEnabled(true);
  }
  bool isEnabled() const override { return m_enabled; }
  void setEnabled(bool enabled) override { m_enabled = enabled; }

 private:
  bool m_enabled = false;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdStaticRxObject<OdGiXformImpl> m_into;
  OdStaticRxObject<OdGiOrthoClipper> m_clipper;
  OdStaticRxObject<OdGiXformImpl> m_back;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiModelSection, OdGiConveyorNode, OdGiModelSectionImpl)

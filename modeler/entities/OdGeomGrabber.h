// OdGeomGrabber: a draw object put between the modeler and the real draw object while a
// modeler entity draws the wires it keeps (isolines in the world variant, the silhouettes of a
// viewport in the viewport variant). Every call goes on to the real draw object; circles, arcs,
// polylines and NURBS curves are also recorded as wires into the entity's wire array, with the
// colour and the face (from the selection marker) in force, so they can be replayed on the next
// drawing and saved with the entity.
//
// It lives on the stack of one drawing call; its reference counting does nothing and it owns
// nothing (the wire array and the real draw object belong to the caller).
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometryWrappers.h"
#include "gi/traits/OdGiSubEntityTraitsWrapper.h"
#include "modeler/entities/OdModelerWires.h"
#include "platform/kernel/OdRxObjectImpl.h"

// What both variants record and how: the wire array, the real traits the colour comes from and
// the last selection marker set.
class OdGeomGrabberWires {
 public:
  OdGeomGrabberWires(std::vector<wrWire>& target, OdGiSubEntityTraits& realTraits)
      : m_target(target), m_realTraits(realTraits) {}

  OdInt32 currentMarker() const { return m_currentMarker; }
  void setCurrentMarker(OdInt32 marker) { m_currentMarker = marker; }
  // A default wire appended to the array, on the face of the current marker (4k + 1 gives -k)
  // and in the real traits' current colour.
  wrWire& newWire();

  void recordCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
  void recordCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal);
  void recordArc3pt(const OdGePoint3d& start, const OdGePoint3d& middle, const OdGePoint3d& end);
  void recordArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                 const OdGeVector3d& startVector, double sweepAngle);
  void recordPolyline(OdInt32 count, const OdGePoint3d* points);
  void recordNurbs();

 private:
  std::vector<wrWire>& m_target;
  OdGiSubEntityTraits& m_realTraits;
  OdInt32 m_currentMarker = 0;
};

// The geometry part: the wrapped geometry with the recording primitives.
template <class TWrapper>
class OdGeomGrabberGeometry : public OdStaticRxObject<TWrapper> {
 public:
  template <class TGeometry>
  OdGeomGrabberGeometry(TGeometry& real, OdGeomGrabberWires& wires)
      : OdStaticRxObject<TWrapper>(real), m_wires(wires) {}

  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                     const OdGePoint3d& p3) override {
    m_wires.recordCircle3pt(p1, p2, p3);
    TWrapper::drawCircle3pt(p1, p2, p3);
  }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    m_wires.recordCircle(center, radius, normal);
    TWrapper::drawCircle(center, radius, normal);
  }
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override {
    m_wires.recordArc3pt(start, point, end);
    TWrapper::drawCircularArc3pt(start, point, end, arcType);
  }
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType) override {
    m_wires.recordArc(center, radius, normal, startVector, sweepAngle);
    TWrapper::drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType);
  }
  void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    OdInt32 baseSubEntMarker) override {
    m_wires.recordPolyline(numVertices, vertexList);
    TWrapper::drawPolyline(numVertices, vertexList, normal, baseSubEntMarker);
  }
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override {
    m_wires.recordNurbs();
    TWrapper::drawNurbs(nurbsCurve);
  }

 private:
  OdGeomGrabberWires& m_wires;
};

// The traits part: the real traits, watching the selection marker.
class OdGeomGrabberTraits : public OdStaticRxObject<OdGiSubEntityTraitsWrapper<>> {
 public:
  OdGeomGrabberTraits(OdGiSubEntityTraits& real, OdGeomGrabberWires& wires)
      : OdStaticRxObject<OdGiSubEntityTraitsWrapper<>>(real), m_wires(wires) {}
  void assignSelectionMarker(OdInt32 marker) override {
    m_wires.setCurrentMarker(marker);
    OdGiSubEntityTraitsWrapper<>::assignSelectionMarker(marker);
  }

 private:
  OdGeomGrabberWires& m_wires;
};

// The draw part shared by both variants: every query goes to the real draw object except the
// traits and the geometry, which are the grabber's own parts.
template <class TDraw, class TGeometryWrapper>
class OdGeomGrabberBase : public TDraw {
 public:
  template <class TGeometry>
  OdGeomGrabberBase(std::vector<wrWire>& target, TDraw& real, TGeometry& realGeometry)
      : m_real(real),
        m_wires(target, real.entityTraits()),
        m_traits(real.entityTraits(), m_wires),
        m_geometry(realGeometry, m_wires) {}

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  OdGiRegenType regenerationKind() const override { return m_real.regenerationKind(); }
  bool regenAborted() const override { return m_real.regenAborted(); }
  OdGiSubEntityTraits& entityTraits() const override { return m_traits; }
  OdGiGeometry& plainGeometry() const override { return m_geometry; }
  bool draggingNow() const override { return m_real.draggingNow(); }
  double deviationFor(OdGiDeviationType type, const OdGePoint3d& point) const override {
    return m_real.deviationFor(type, point);
  }
  OdUInt32 isolineCount() const override { return m_real.isolineCount(); }
  OdGiContext* drawContext() const override { return m_real.drawContext(); }
  const OdGiDrawableDesc* currentDrawablePath() const override {
    return m_real.currentDrawablePath();
  }
  bool silhouettesWanted() const override { return m_real.silhouettesWanted(); }

  OdInt32 currentMarker() const { return m_wires.currentMarker(); }
  wrWire& newWire() { return m_wires.newWire(); }

 protected:
  TDraw& m_real;
  OdGeomGrabberWires m_wires;
  mutable OdGeomGrabberTraits m_traits;
  mutable OdGeomGrabberGeometry<TGeometryWrapper> m_geometry;
};

template <class TDraw>
class OdGeomGrabber;

// The world variant, for isolines.
template <>
class OdGeomGrabber<OdGiWorldDraw>
    : public OdGeomGrabberBase<OdGiWorldDraw, OdGiWrapperWorldGeometry<>> {
 public:
  OdGeomGrabber(std::vector<wrWire>& target, OdGiWorldDraw& real)
      : OdGeomGrabberBase(target, real, real.worldGeometry()) {}
  OdGiWorldGeometry& worldGeometry() const override { return m_geometry; }
  OdGiEntityListing* entityListing() const override { return m_real.entityListing(); }
};

// The viewport variant, for silhouettes.
template <>
class OdGeomGrabber<OdGiViewportDraw>
    : public OdGeomGrabberBase<OdGiViewportDraw, OdGiWrapperViewportGeometry<>> {
 public:
  OdGeomGrabber(std::vector<wrWire>& target, OdGiViewportDraw& real)
      : OdGeomGrabberBase(target, real, real.viewportGeometry()) {}
  OdGiViewport& viewportInfo() const override { return m_real.viewportInfo(); }
  OdGiViewportGeometry& viewportGeometry() const override { return m_geometry; }
  OdUInt32 drawSequence() const override { return m_real.drawSequence(); }
  bool idStillValid(OdUInt32 viewportId) const override { return m_real.idStillValid(viewportId); }
  OdDbStub* viewportEntityId() const override { return m_real.viewportEntityId(); }
};

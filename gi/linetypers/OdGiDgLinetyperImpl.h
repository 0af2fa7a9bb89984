// The symbol linetyper node: the dash-pattern node with a symbol linetype applier in place of
// its own, per-linetype symbol data in place of dash patterns, and a small chain of its own
// (a transform behind a prism clipper) through which recorded symbols are replayed. Strokes
// become plain polylines or, with widths, filled bands (or two side lines) with mitred joints
// and caps; strokes running past a curve's end are cut square to the curve there.
#pragma once

#include <map>
#include <memory>
#include "gi/OdGiXform.h"
#include "gi/clipping/OdGiOrthoClipper.h"
#include "gi/linetypers/OdGiDgLinetypeApplier.h"
#include "gi/linetypers/OdGiDgLinetyper.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiDgLinetyperImpl : public OdGiDgLinetyper {
 public:
  using Clamp = OdGiDgLinetypeApplierImpl::Clamp;
  // 255 "Not initialized yet" when the transform or applier class is not registered.
  OdGiDgLinetyperImpl();
  ~OdGiDgLinetyperImpl() override;

  void attachConveyorContext(OdGiConveyorContext* context) override;
  void setDeviation(const OdGiDeviation* deviation) override;
  void useFixedDeviations(const OdArray<double>& deviations) override;
  OdUInt32 setLinetype(OdDbStub* linetypeId, double scale, double minimumLength) override;
  OdGiLinetypeTraits& linetypeTraits() override { return m_patternTraits; }
  void clearCache() override;
  OdGiDgLinetypeTraits& dgLinetypeTraits() override { return m_dgTraits; }
  const DgLinetypeData& currentData() const { return *m_data; }
  OdGiDgLinetypeApplierImpl& dgApplier() { return *m_dgApplier; }

  // ---- geometry side: the applier's flags set per kind of primitive ----
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                 OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;

  // ---- what the applier reports (through the DgSegTaker part) ----
  void takeDgDot(double param, const DgLinetypeStroke& stroke);
  void takeDgDash(double from, double to, const DgLinetypeStroke& stroke, Clamp endClamp,
                  Clamp startClamp);
  void takeDgSymbol(double from, double to, const DgLinetypeStroke& stroke, bool adjusted,
                    Clamp endClamp, Clamp startClamp);
  double viewComponentScale(bool flag) const;
  void preparePlaneNormal();

 private:
  class DgTraits : public OdGiDgLinetypeTraits {
   public:
    explicit DgTraits(OdGiDgLinetyperImpl& owner) : m_owner(owner) {}
    DgLinetypeComponentsPtr components() const override { return m_owner.m_data->components; }
    void setComponents(DgLinetypeComponentsPtr components) override;
    double patternLength() const override { return m_owner.m_data->patternLength; }
    void setPatternLength(double length) override { m_owner.m_data->patternLength = length; }
    double patternScale() const override { return m_owner.m_patternScale; }
    void setPatternScale(double scale) override { m_owner.m_patternScale = scale; }

   private:
    OdGiDgLinetyperImpl& m_owner;
  };
  // The pattern traits answer the current data's pattern length.
  class PatternTraits : public OdGiLinetypeTraits {
   public:
    explicit PatternTraits(OdGiDgLinetyperImpl& owner) : m_owner(owner) {}
    double patternLength() override { return m_owner.m_data->patternLength; }
    void getElements(std::vector<OdGiLinetypeElement>& elements) const override {
      elements.clear();
    }
    double patternScale() const override { return m_owner.m_patternScale; }
    void setElements(const std::vector<OdGiLinetypeElement>&) override {}
    void setPatternScale(double scale) override { m_owner.m_patternScale = scale; }
    void setPatternLength(double length) override { m_owner.m_data->patternLength = length; }

   private:
    OdGiDgLinetyperImpl& m_owner;
  };
  class Taker : public OdGiDgLinetypeApplierImpl::DgSegTaker {
   public:
    explicit Taker(OdGiDgLinetyperImpl& owner) : m_owner(owner) {}
    void takeDot(double param) override { m_owner.takeDot(param); }
    void takeDash(double, double) override {}
    void takeShape(double, const OdGiLinetypeElement&) override {}
    bool isAborted() const override { return m_owner.isAborted(); }
    void takeDgDot(double param, const DgLinetypeStroke& stroke) override {
      m_owner.takeDgDot(param, stroke);
    }
    void takeDgDash(double from, double to, const DgLinetypeStroke& stroke, Clamp endClamp,
                    Clamp startClamp) override {
      m_owner.takeDgDash(from, to, stroke, endClamp, startClamp);
    }
    void takeDgSymbol(double from, double to, const DgLinetypeStroke& stroke, bool adjusted,
                      Clamp endClamp, Clamp startClamp) override {
      m_owner.takeDgSymbol(from, to, stroke, adjusted, endClamp, startClamp);
    }
    void setCurrentCurve(const OdGeCurve3d* curve) override { m_owner.m_currentCurve = curve; }
    bool planeNormal(OdGeVector3d& normal) const override {
      normal = m_owner.m_normal;
      return m_owner.m_normalMissing;
    }
    void preparePlaneNormal() override { m_owner.preparePlaneNormal(); }
    double viewComponentScale(bool flag) override { return m_owner.viewComponentScale(flag); }

   private:
    OdGiDgLinetyperImpl& m_owner;
  };
  // Sets applier flags for one call and puts them back however it ends.
  class FlagScope {
   public:
    FlagScope(OdGiDgLinetypeApplierImpl& applier, OdUInt16 clear, OdUInt16 set = 0)
        : m_applier(applier), m_saved(applier.flags()) {
      applier.setFlags(OdUInt16((m_saved & ~clear) | set));
    }
    ~FlagScope() { m_applier.setFlags(m_saved); }

   private:
    OdGiDgLinetypeApplierImpl& m_applier;
    OdUInt16 m_saved;
  };

  double modelScale() const;
  void fillData(OdDbStub* id, DgLinetypeData& data, OdUInt32& flags);
  void handApplier();
  // Symbol data after a provider filled it.
  void analyseLinetypeData();
  bool resetSymbolEntries();
  void recordSymbols();
  // Emission helpers.
  void emit(const OdGePoint3dArray& points, bool polygon);
  // The closed outline of a wide dash over the dash points.
  void buildWideOutline(OdGePoint3dArray& outline, const DgLinetypeStroke& stroke,
                        double startWidth, double endWidth, bool trueWidth, bool fromModifiers);
  void appendCap(OdGePoint3dArray& outline, const DgLinetypeStroke& stroke, const OdGePoint3d& at,
                 const OdGeVector3d& d, const OdGeVector3d& p, double h, bool left, bool right,
                 bool atEnd);
  OdGiSubEntityTraits* traits() const { return m_traits; }

  DgLinetypeData m_defaultData;
  std::map<OdDbStub*, DgLinetypeData> m_dataCache;
  DgLinetypeData* m_data = &m_defaultData;
  DgModifierState m_modifierState;
  OdGiDgLinetypeApplierImpl* m_dgApplier = nullptr;
  OdStaticRxObject<DgTraits> m_dgTraits{*this};
  OdStaticRxObject<PatternTraits> m_patternTraits{*this};
  Taker m_taker{*this};
  OdGiXformPtr m_xform;
  std::unique_ptr<OdStaticRxObject<OdGiOrthoClipper>> m_clipper;
  OdGiConveyorEntryPoint m_xformEntry;
  OdGiConveyorEntryPoint m_clipEntry;
  // Where per-segment markers split a dash: armed per dash.
  struct MarkerSplit {
    bool armed = false;
    int first = 0, last = 0;
    double from = 0.0, to = 0.0;
  } m_split;
  OdGePoint3dArray m_dashPoints;
  OdGeDoubleArray m_dashParams;
};

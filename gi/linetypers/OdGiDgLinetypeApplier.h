// Lays a symbol linetype along one bounded curve: every component of the current data in turn,
// on an offset curve when the component asks for one, segment by segment where the component
// and the curve allow it. For each component the pattern is fitted (how many repetitions,
// stretched or not, which phase), then walked stroke by stroke, and dashes, dots and symbols
// are reported to the node's DgSegTaker in curve parameters. Nothing is drawn here.
//
// Drawings come from strangers, so a walk is bounded: at most kMaxRepetitions repetitions for
// every fit (rigid patterns included) and kStrokeBudget strokes per curve; a pattern too dense
// for them draws the rest of the curve solid.
#pragma once

#include <memory>
#include <optional>
#include "gi/linetypers/OdGiDgLinetypeData.h"
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiSubEntityTraits;

class OdGiDgLinetypeApplierImpl : public OdGiLinetypeApplierImpl {
 public:
  using Clamp = std::optional<double>;

  // What the symbol linetyper does with the applier's findings.
  class DgSegTaker : public OdGiLinetypeApplier::SegTaker {
   public:
    virtual void takeDgDot(double param, const DgLinetypeStroke& stroke) = 0;
    // Clamps: where the curve really ends (starts) when the dash runs past it.
    virtual void takeDgDash(double from, double to, const DgLinetypeStroke& stroke, Clamp endClamp,
                            Clamp startClamp) = 0;
    // A point symbol when from equals to.
    virtual void takeDgSymbol(double from, double to, const DgLinetypeStroke& stroke, bool adjusted,
                              Clamp endClamp, Clamp startClamp) = 0;
    virtual void setCurrentCurve(const OdGeCurve3d* curve) = 0;
    // True when the primitive came without a normal.
    virtual bool planeNormal(OdGeVector3d& normal) const = 0;
    virtual void preparePlaneNormal() = 0;
    virtual double viewComponentScale(bool flag) = 0;

   protected:
    ~DgSegTaker() = default;
  };

  enum Flags : OdUInt16 {
    kClampLast = 0x01,
    kSegmentMarkers = 0x02,
    kBySegmentsAllowed = 0x04,
    kBySegmentsRunning = 0x08,
    kPhasePending = 0x10,
    kCentredFit = 0x20,
    kRigidStrokes = 0x40,
  };
  static constexpr OdUInt32 kNoPointSymbol = 0xFFFFFFFFu;
  static constexpr double kMaxRepetitions = 50000;
  static constexpr long kStrokeBudget = 200000;

  // The data comes from the node: these do nothing.
  void setLinetype(const OdGiLinetype&, double) override {}
  void setLinetypeAsIs(const OdGiLinetype&, double) override {}
  void getLinetype(OdGiLinetype& linetype) const override { linetype = OdGiLinetype(); }
  bool hasVisibleDash() const override { return true; }
  double scaledPatternLength() override { return 0.0; }
  // Only the curve is used: the taker is the installed one, fit modes come from the components.
  // 147 "Degenerate geometry" for an unbounded curve.
  bool applyToCurve(const OdGeCurve3d* curve, SegTaker* taker, int fitMode) override;

  void setScale(double scale) { m_scale = scale; }
  double scale() const { return m_scale; }
  void setData(const DgLinetypeData* data) { m_data = data; }
  void setSegTaker(DgSegTaker* taker) { m_dgTaker = taker; }
  void setTraits(OdGiSubEntityTraits* const* traits) { m_traitsSlot = traits; }
  void setModifiers(DgModifierState* modifiers) { m_modifiers = modifiers; }
  OdUInt16 flags() const { return m_flags; }
  void setFlags(OdUInt16 flags) { m_flags = flags; }
  OdInt32 baseMarker() const { return m_baseMarker; }
  double tolerance() const { return m_tolerance > 0.0 ? m_tolerance : 1e-10; }
  const DgModifierState* modifiers() const { return m_modifiers; }
  const OdGeCurve3d* curve() const { return m_curve; }

  // The parameter whose point lies at straight distance d from the point at `from`, forward.
  double paramAtChord(const OdGeCurve3d& curve, double from, double d) const;

 private:
  enum class Fit { kOk, kFailed, kTooDense };
  struct Saved;
  bool applyComponent(const DgLinetypeComponent& component);
  bool applyComponentBySegments(const DgLinetypeComponent& component);
  bool patternAndSymbols(const DgLinetypeComponent& component, const OdGeCurve3d* offsetCurve);
  bool placePointSymbols(const DgLinetypeComponent& component, const OdGeCurve3d* offsetCurve);
  double componentScale(const DgLinetypeComponent& component);
  int fitModeOf(const DgLinetypeComponent& component);
  double scaledStrokeLength(const DgLinetypeStroke& stroke) const;
  Fit fitComponent(const DgLinetypeComponent& component, const OdGeCurve3d* offsetCurve);
  bool walkComponent(const DgLinetypeComponent& component, const OdGeCurve3d* offsetCurve);
  void drawSolid(double from, double to, const DgLinetypeComponent& component);
  double forward(const OdGeCurve3d& curve, double from, double length) const;
  double backward(const OdGeCurve3d& curve, double from, double length, bool offset) const;
  bool modifiersPresent() const { return m_modifiers && m_modifiers->present(); }

  double m_workingScale = 0.0;
  double m_repetitions = 0;
  const DgLinetypeData* m_data = nullptr;
  DgSegTaker* m_dgTaker = nullptr;
  OdGiSubEntityTraits* const* m_traitsSlot = nullptr;
  DgModifierState* m_modifiers = nullptr;
  int m_fitMode = 0;
  bool m_shiftFromModifiers = false;
  OdInt32 m_baseMarker = 1;
  OdUInt16 m_flags = kBySegmentsAllowed;
  OdUInt32 m_scalableCount = 0;
  double m_stretchRatio = -1.0;
  OdUInt32 m_firstPointSymbol = kNoPointSymbol;
  double m_phase = 0.0;
  long m_strokesLeft = kStrokeBudget;
  bool m_walkingOffset = false;
};
using OdGiDgLinetypeApplierImplPtr = OdSmartPtr<OdGiDgLinetypeApplierImpl>;

OdGiDgLinetypeApplierImplPtr createDgLinetypeApplier();

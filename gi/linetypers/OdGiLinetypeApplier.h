// Lays one dash pattern along one bounded parametric curve and reports, in curve parameters,
// where dashes, dots and embedded shapes or texts fall. It draws nothing: a SegTaker turns the
// parameters back into geometry. Every pattern rule lives here: scaling, fitting a whole number
// of repetitions or centring the pattern, curves too short for one repetition, patterns too
// dense to show (drawn solid), and zero-length elements.
//
// Drawings come from strangers, so a walk is bounded: at most kMaxRepetitions repetitions per
// pass and kDashBudget elements per curve; a pattern that would exceed them draws the rest of
// the curve solid instead of producing dashes without end.
#pragma once

#include "gi/OdGiLinetype.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGeCurve3d;

class OdGiLinetypeApplier : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLinetypeApplier);

  // Receives what a walk produces.
  class SegTaker {
   public:
    virtual void takeDot(double param) = 0;
    // fromParam before toParam.
    virtual void takeDash(double fromParam, double toParam) = 0;
    // `element` is a copy whose shape scale and offset are multiplied by the walk's dash scale.
    virtual void takeShape(double param, const OdGiLinetypeElement& element) = 0;
    // Polled every tenth element; true ends the walk at once.
    virtual bool isAborted() const { return false; }

   protected:
    ~SegTaker() = default;
  };

  // Fit modes of applyToCurve.
  enum FitMode { kFitWhenClosed = 0, kFitAlways = 1, kCentre = 2 };

  virtual void setTolerance(double tolerance) = 0;
  // Takes the pattern and scale; a pattern without a drawn element gets a dot in front, and one
  // whose only elements are zero-length texts, shapes and dots gets its stored length as a gap
  // at its end.
  virtual void setLinetype(const OdGiLinetype& linetype, double scale) = 0;
  // Walks the pattern along the curve. 147 "Degenerate geometry" for a curve not bounded at
  // both ends. True when something was sent to the taker.
  virtual bool applyToCurve(const OdGeCurve3d* curve, SegTaker* taker, int fitMode) = 0;
  virtual void getLinetype(OdGiLinetype& linetype) const = 0;
  virtual double linetypeScale() const = 0;
  // As setLinetype without the repair of patterns that draw nothing.
  virtual void setLinetypeAsIs(const OdGiLinetype& linetype, double scale) = 0;
  // The sum of the absolute element lengths times the scale.
  virtual double scaledPatternLength() = 0;
  // True when some element is a dash longer than 1e-10 (unscaled).
  virtual bool hasVisibleDash() const = 0;
};
using OdGiLinetypeApplierPtr = OdSmartPtr<OdGiLinetypeApplier>;

class OdGiLinetypeApplierImpl : public OdGiLinetypeApplier {
 public:
  static constexpr int kMaxRepetitions = 10000;
  // Elements one curve may produce before the rest of it is drawn solid.
  static constexpr long kDashBudget = 200000;

  void setTolerance(double tolerance) override { m_tolerance = tolerance; }
  void setLinetype(const OdGiLinetype& linetype, double scale) override;
  bool applyToCurve(const OdGeCurve3d* curve, SegTaker* taker, int fitMode) override;
  void getLinetype(OdGiLinetype& linetype) const override { linetype = m_linetype; }
  double linetypeScale() const override { return m_scale; }
  void setLinetypeAsIs(const OdGiLinetype& linetype, double scale) override;
  double scaledPatternLength() override;
  bool hasVisibleDash() const override;

 protected:
  // What a walk needs of the pattern, computed once per linetype.
  struct Facts {
    bool analysed = false;
    double sumAbs = 0.0;
    double effectiveLength = 0.0;
    bool hasBreaks = false;
    bool lengthDiffers = false;
  };
  // Gives a pattern of zero-length marks its stored length as a closing gap.
  void spaceStillMarks();
  void analysePattern();
  bool planRepetitions();
  void walkPattern();
  // 28 "Invalid index" past the end.
  const OdGiLinetypeElement& element(std::size_t index) const;
  double distanceForward(double from, double length) const;

  OdGiLinetype m_linetype;
  double m_scale = 0.0;
  double m_tolerance = 0.0;
  bool m_fit = false;
  const OdGeCurve3d* m_curve = nullptr;
  OdGeInterval m_interval;
  double m_dashScale = 0.0;
  int m_repetitions = 0;
  double m_startOffset = 0.0;
  SegTaker* m_taker = nullptr;
  Facts m_facts;
};

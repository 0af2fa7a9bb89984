#pragma once
// A chain of bounded 3D curves, each an owned copy. The parameter runs through the pieces'
// own intervals laid end to end: piece i covers [offset_i, offset_i + its interval length].
#include <vector>

#include "platform/ge/OdGeCurve3d.h"

class OdGeCompositeCurve3d : public OdGeCurve3d {
 public:
  OdGeCompositeCurve3d() = default;
  // Copies the curves. Throws OdError(eInvalidInput) for a null or unbounded curve.
  explicit OdGeCompositeCurve3d(const std::vector<const OdGeCurve3d*>& curves);
  OdGeCompositeCurve3d(const OdGeCompositeCurve3d& other);
  OdGeCompositeCurve3d& operator=(const OdGeCompositeCurve3d& other);
  OdGeCompositeCurve3d(OdGeCompositeCurve3d&&) = default;
  OdGeCompositeCurve3d& operator=(OdGeCompositeCurve3d&&) = default;

  OdGe::EntityId type() const override { return OdGe::kCompositeCrv3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCompositeCrv3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeCompositeCurve3d>(*this);
  }

  // Throws OdError(eInvalidInput) for an unbounded curve.
  OdGeCompositeCurve3d& appendCurve(const OdGeCurve3d& curve);
  OdGeCompositeCurve3d& setCurveList(const std::vector<const OdGeCurve3d*>& curves);
  void getCurveList(std::vector<const OdGeCurve3d*>& curves) const;
  int numCurves() const { return static_cast<int>(m_curves.size()); }
  const OdGeCurve3d& curveAt(int index) const { return *m_curves.at(index); }
  // The piece that holds a composite parameter, and the parameter on that piece.
  double globalToLocalParam(double param, int& index) const;
  double localToGlobalParam(double param, int index) const;

  void getInterval(OdGeInterval& interval) const override;
  using OdGeCurve3d::evalPoint;
  // Throws OdError(eDegenerateGeometry) for an empty composite.
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  OdGeCurve3d& reverseParam() override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // Each piece sampled by its own rule; a joint shared by two pieces appears once.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 protected:
  void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const override;

 private:
  void updateOffsets();

  std::vector<std::unique_ptr<OdGeCurve3d>> m_curves;
  std::vector<double> m_offsets;  // composite parameter at the start of each piece, plus the end
};

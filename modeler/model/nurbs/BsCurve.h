#pragma once
// Stored B-spline curves: the approximation of an intersection curve in 3D (BS3_Curve) and
// curves in a surface's parameter space (BS2_Curve), each kept as the platform NURBS curve
// with the kind name and closure form it was stored with.
#include <string>
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

class AUXStreamIn;
class AUXStreamOut;

// Closure forms of stored B-spline data (the values of Enum::Bs_Form).
enum BsFormValue { kBsOpen = 0, kBsClosed = 1, kBsPeriodic = 2, kBsUnknown = 3 };

class BS_2_3_Curve {
 public:
  virtual ~BS_2_3_Curve() = default;

  // Builds the NURBS curve; the control points of a 2D curve are (u, v, 0). Throws the
  // platform's OdError(eInvalidInput) on inconsistent data.
  virtual void setData(int degree, const OdGeKnotVector& knots,
                       const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                       bool periodic) = 0;
  // Last knot minus first knot.
  virtual double knotSpan() const = 0;
  virtual int degree() const = 0;
  virtual const OdGeKnotVector& knots() const = 0;
  virtual double weightAt(int index) const = 0;
  virtual int controlPointCount() const = 0;
  virtual double startParam() const = 0;
  virtual double endParam() const = 0;
  virtual bool isRational() const = 0;
  virtual OdGePoint3d controlPointAt(int index) const = 0;
  // The stored block: kind name, degree, closure form, knot block, control points. A count
  // the data cannot hold, or data the platform curve refuses, is ABException 2.
  virtual void readFields(AUXStreamIn& in);
  // ABException 6 below version 103.
  virtual void writeFields(AUXStreamOut& out) const;
  virtual void writeControlPoints(AUXStreamOut& out) const;

  int dimension() const { return m_dimension; }
  const std::string& kindName() const { return m_kindName; }
  // Accepts "nullbs", "nubs" and "nurbs" only; any other name is ignored.
  void setKindName(const std::string& name);
  int form() const { return m_form; }
  void setForm(int form) { m_form = form; }
  // The kind name as read, whatever it is.
  void setStoredKindName(const std::string& name) { m_kindName = name; }

 protected:
  explicit BS_2_3_Curve(int dimension) : m_dimension(dimension) {}
  BS_2_3_Curve(const BS_2_3_Curve&) = default;
  BS_2_3_Curve& operator=(const BS_2_3_Curve&) = default;

  int m_dimension;
  std::string m_kindName = "nullbs";
  int m_form = kBsOpen;
};

class BS3_Curve : public BS_2_3_Curve {
 public:
  BS3_Curve() : BS_2_3_Curve(3) {}
  // A copy of the platform curve: "nurbs" or "nubs" by its rationality; "periodic", else
  // "closed" within the global tolerance, else "open".
  explicit BS3_Curve(const OdGeNurbCurve3d& curve);

  void setData(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
               const OdGeDoubleArray& weights, bool periodic) override;
  double knotSpan() const override;
  int degree() const override { return m_curve.degree(); }
  const OdGeKnotVector& knots() const override { return m_curve.knots(); }
  double weightAt(int index) const override { return m_curve.weightAt(index); }
  int controlPointCount() const override { return m_curve.numControlPoints(); }
  double startParam() const override { return m_curve.startParam(); }
  double endParam() const override { return m_curve.endParam(); }
  bool isRational() const override { return m_curve.isRational(); }
  OdGePoint3d controlPointAt(int index) const override { return m_curve.controlPointAt(index); }
  // The parameter of the point (tolerance 1e-8).
  double paramOf(const OdGePoint3d& point) const;
  // The curve cut to its knots' range is closed within 1e-6; false without knots.
  bool closedWithinMicron() const;

  const OdGeNurbCurve3d& curve() const { return m_curve; }
  OdGeNurbCurve3d& curve() { return m_curve; }

 private:
  OdGeNurbCurve3d m_curve;
};

class BS2_Curve : public BS_2_3_Curve {
 public:
  BS2_Curve() : BS_2_3_Curve(2) {}

  // Also sets the kind name ("nurbs" when rational) and the form ("periodic" when asked,
  // else "closed" when the curve is closed within the global tolerance, else "open").
  void setData(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
               const OdGeDoubleArray& weights, bool periodic) override;
  double knotSpan() const override;
  int degree() const override { return m_curve.degree(); }
  const OdGeKnotVector& knots() const override { return m_curve.knots(); }
  double weightAt(int index) const override { return m_curve.weightAt(index); }
  int controlPointCount() const override { return m_curve.numControlPoints(); }
  double startParam() const override { return m_curve.startParam(); }
  double endParam() const override { return m_curve.endParam(); }
  bool isRational() const override { return m_curve.isRational(); }
  OdGePoint3d controlPointAt(int index) const override {
    const OdGePoint2d p = m_curve.controlPointAt(index);
    return OdGePoint3d(p.x, p.y, 0.0);
  }
  // The smallest and largest x and y of the control points; false without any.
  bool controlPointBox(OdGePoint2d& min, OdGePoint2d& max) const;

  const OdGeNurbCurve2d& curve() const { return m_curve; }

 private:
  OdGeNurbCurve2d m_curve;
};

}  // namespace ACIS

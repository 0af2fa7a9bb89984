#pragma once
// A stored B-spline surface (the approximation of a spline surface): the platform NURBS
// surface with the closure form and singularity of each direction it was stored with.
#include "modeler/model/nurbs/BsCurve.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace ACIS {

class AUXStreamIn;
class AUXStreamOut;

// Singularities at the parameter ends (the values of Enum::Bs_Sing).
enum BsSingValue { kBsSingNone = 0, kBsSingLow = 1, kBsSingHigh = 2, kBsSingBoth = 3 };

// The platform property word of one direction: the form (open 1, closed 2, periodic 6,
// unknown 0), the singularity (none 16, low 32, high 64, both 128) and 8 when rational.
int bsSurfacePropertyFlags(int form, int singularity, bool rational);

class BS3_Surface : public OdGeNurbSurface {
 public:
  BS3_Surface() = default;
  // Takes the platform surface's definition unchanged.
  explicit BS3_Surface(const OdGeNurbSurface& surface) : OdGeNurbSurface(surface) {}
  virtual ~BS3_Surface() = default;
  // The stored block; ABException 2 for counts the data cannot hold or a refused definition.
  virtual void readFields(AUXStreamIn& in);
  // ABException 3 below version 103.
  virtual void writeFields(AUXStreamOut& out) const;

  int uForm() const { return m_uForm; }
  int vForm() const { return m_vForm; }
  int uSingularity() const { return m_uSing; }
  int vSingularity() const { return m_vSing; }
  void setUForm(int form) { m_uForm = form; }
  void setVForm(int form) { m_vForm = form; }
  void setUSingularity(int sing) { m_uSing = sing; }
  void setVSingularity(int sing) { m_vSing = sing; }
  // Back to an empty surface, "open", "open", "none", "none".
  void reset();

  int uKnotCount() const { return uKnots().length(); }
  int vKnotCount() const { return vKnots().length(); }
  // The index-th entry of the full knot vector; 0 outside the range.
  double uKnotAt(int index) const;
  double vKnotAt(int index) const;
  // The surface moved by the distance along its normal (the platform's offset construction,
  // over the same parameters, forms and singularities kept); false, unchanged, without one.
  bool offsetBy(double distance);
  // The u direction run backwards: columns of points and weights swapped end for end, the
  // knots mirrored within their range.
  void reverseU();
  // Maps the knot vector of a direction linearly onto [lower, upper].
  void setURange(double lower, double upper);
  void setVRange(double lower, double upper);

 private:
  void setRange(bool u, double lower, double upper);

  int m_uForm = kBsOpen;
  int m_vForm = kBsOpen;
  int m_uSing = kBsSingNone;
  int m_vSing = kBsSingNone;
};

}  // namespace ACIS

#pragma once
// Intersection curves that add a few fields to the common part and draw through its
// approximation: the parametric silhouette, the curve on one of its surfaces and the spring
// curve of a blend.
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/geometry/IntcurveSubtype.h"

namespace ACIS {

// A silhouette curve: nothing of its own beyond the common part.
class Silh_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
};

class Para_silh_int_cur : public Silh_int_cur {
 public:
  using Silh_int_cur::Silh_int_cur;
  // After the common part: a vector and a double.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "para_silh_int_cur" : "parasil";
  }

 private:
  OdGeVector3d m_direction;
  double m_value = 0.0;
};

class Surf_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // After the common part, from 105, the surface it lies on.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "surf_int_cur" : "surfcur";
  }
  bool onFirstSurface() const { return m_surf.value(); }

 private:
  AUXLogicalSurf m_surf;
};

class Spring_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // After the common part the edge side: an enum from 21200, below a left/right logical
  // ("middle", which that cannot hold, is written as "left").
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "spring_int_cur" : "blndsprngcur";
  }
  int side() const { return m_side.value(); }

 private:
  Enum::LeftRightEdge m_side{1};
};

}  // namespace ACIS

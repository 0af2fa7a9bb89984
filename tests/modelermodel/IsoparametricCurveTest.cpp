// The isoparametric construction of an intersection curve's approximation: a pcurve that keeps
// one parameter of a NURBS sphere constant becomes the sphere's isocurve, trimmed to the
// pcurve's extent, reversed when it runs backwards, moved back by whole periods round the
// closed direction.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

ACIS::BS2_Curve straightPcurve(const OdGePoint2d& from, const OdGePoint2d& to) {
  ACIS::BS2_Curve pcurve;
  const double knots[] = {0.0, 0.0, 1.0, 1.0};
  pcurve.setData(1, OdGeKnotVector(4, knots),
                 {OdGePoint3d(from.x, from.y, 0), OdGePoint3d(to.x, to.y, 0)}, OdGeDoubleArray(),
                 false);
  return pcurve;
}

TEST(IsoparametricCurve, ConstantParameterPcurvesGiveTheSurfacesIsocurves) {
  ACIS::File model;
  model.buildSphere(2.0);
  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  OdGeNurbSurface sphere;
  ASSERT_TRUE(face->surfaceDefinition()->toNurbsSurface(sphere, OdGeInterval(), OdGeInterval()));
  struct Case {
    OdGePoint2d from, to;    // the pcurve's ends (u latitude, v longitude)
    OdGePoint2d start, end;  // where the curve starts and ends on the sphere
  };
  const Case cases[] = {
      {{0.3, -1.0}, {0.3, 2.0}, {0.3, -1.0}, {0.3, 2.0}},  // u constant
      {{0.3, 2.0}, {0.3, -1.0}, {0.3, 2.0}, {0.3, -1.0}},  // running backwards
      {{-1.0, 0.5}, {1.2, 0.5}, {-1.0, 0.5}, {1.2, 0.5}},  // v constant
      // A period above the closed v range: moved back by one.
      {{-1.0, 0.5 + Oda2PI}, {1.2, 0.5 + Oda2PI}, {-1.0, 0.5}, {1.2, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y);
    ACIS::Int_cur curve(&model);
    ASSERT_TRUE(curve.buildIsoparametric(straightPcurve(c.from, c.to), sphere));
    const ACIS::BS3_Curve* approximation = curve.approximation();
    ASSERT_NE(nullptr, approximation);
    EXPECT_EQ("nurbs", approximation->kindName());
    const OdGeNurbCurve3d& ge = approximation->curve();
    OdGeInterval interval;
    ge.getInterval(interval);
    EXPECT_NEAR(0.0, ge.evalPoint(interval.lowerBound()).distanceTo(sphere.evalPoint(c.start)),
                1e-9);
    EXPECT_NEAR(0.0, ge.evalPoint(interval.upperBound()).distanceTo(sphere.evalPoint(c.end)), 1e-9);
    // In between it stays on the isocurve: at the sphere's radius, at the constant latitude or
    // longitude.
    for (double t : {0.25, 0.5, 0.75}) {
      const OdGePoint3d p = ge.evalPoint(interval.lowerBound() + t * interval.length());
      EXPECT_NEAR(2.0, p.asVector().length(), 1e-9);
      const OdGePoint3d q = sphere.evalPoint(c.start);
      if (c.from.x == c.to.x)
        EXPECT_NEAR(q.z, p.z, 1e-9);
      else
        EXPECT_NEAR(std::atan2(q.y, q.x), std::atan2(p.y, p.x), 1e-9);
    }
  }
  ACIS::Int_cur skew(&model);
  EXPECT_FALSE(skew.buildIsoparametric(straightPcurve({0, 0}, {1, 1}), sphere));
}

}  // namespace

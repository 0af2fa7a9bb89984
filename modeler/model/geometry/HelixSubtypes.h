#pragma once
// Helical geometry: the helix curve (a helix whose radius may grow with the angle) and the
// surfaces swept by a line or a circle moving along such a helix. The helix curve and the line
// surface build their own B-spline forms; the circular surface keeps its data only. Each keeps
// a complete field list of its own in place of the common one.
//
// The frame: the axis root R, the radial vector V (from the axis to the start point R + V),
// the sense vector S (the helix leaves its start point towards S), the axis vector A (the
// advance per turn) and the growth g (the radius grows by g·|V| per turn).
#include <memory>
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

struct HelixFrame {
  OdGePoint3d root;
  OdGeVector3d radial{1, 0, 0}, sense{0, 1, 0}, axis{0, 0, 1};
  double growth = 0.0;
  // A × V points the way S does.
  bool rightHanded() const;
  // The helix point at the angle t.
  OdGePoint3d pointAt(double t) const;
  // Where the helix motion carries a point at the angle t: turned about the axis line in the
  // helix's sense, advanced along the axis and moved out by the growth.
  OdGePoint3d turned(const OdGePoint3d& point, double t) const;
};

// Rows of a helix construction over [t0, t1]: 20 a turn, at least 10; none (0) for an empty or
// reversed range and for more than 100000 rows.
int helixRowCount(double t0, double t1);

// The cubic through the helix's points at helixRowCount equal steps of the angle (its
// parameter the angle at those points); false, curve untouched, for a zero radial vector or a
// range without rows.
bool buildHelixCurve(const HelixFrame& frame, const OdGeInterval& range, OdGeNurbCurve3d& curve);

// The profile swept along the helix through P0 = R + V: each profile control point follows
// the helix through it (u the profile's, v cubic over the angle); false as buildHelixCurve.
bool buildHelixSweepSurface(const OdGeNurbCurve3d& profile, const HelixFrame& frame,
                            const OdGeInterval& angles, OdGeNurbSurface& surface);

class Helix_int_cur : public Int_cur {
 public:
  using Int_cur::Int_cur;
  // The data version (from 21500), the angular range, the frame; from 21200 the unit axis and
  // the support surfaces and pcurves. The approximation is built from the frame.
  void readFields(AUXStreamIn& in) override;
  // Below 20800 as the law curve standing for the helix.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "helix_int_cur" : version >= 20800 ? "helixintcur" : "lawintcur";
  }

  const OdGePoint3d& helixRoot() const { return m_frame.root; }
  const OdGeVector3d& helixRadial() const { return m_frame.radial; }
  const OdGeVector3d& helixSense() const { return m_frame.sense; }
  const OdGeVector3d& helixAxis() const { return m_frame.axis; }
  double helixGrowth() const { return m_frame.growth; }
  OdGeInterval helixRange() const { return m_range; }
  double helixFitTolerance() const { return fitTolerance(); }

 private:
  HelixFrame m_frame;
  OdGeVector3d m_unitAxis{0, 0, 1};
  OdGeInterval m_range{1e-12};
};

Law_int_cur* lawCurveFromHelix(File* file, Helix_int_cur& helix);

class Helix_spl_line : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_surface1, file);
    moveHeldToFile(m_surface2, file);
  }
  // The line and angular ranges, the third range, the frame, Q, the two surfaces and pcurves
  // and the line's direction in the frame (V, S, A/|A|).
  void readFields(AUXStreamIn& in) override;
  // Below 21200 as an exact spline surface (ABException 6 without an approximation).
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "helix_spl_line" : "exactsur";
  }
  int defaultDataVersion() const override { return 21201; }
  // The line from R + V along its direction over the u range, swept along the helix over the
  // v range.
  bool buildApproximation(BS3_Surface& out) const override;

 private:
  OdGeInterval m_third{1e-12};
  HelixFrame m_frame;
  OdGeVector3d m_q;
  std::unique_ptr<SurfaceDef> m_surface1, m_surface2;
  BS2_Curve m_pcurve1, m_pcurve2;
  OdGeVector3d m_line;
};

class Helix_spl_circ : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_surface1, file);
    moveHeldToFile(m_surface2, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "helix_spl_circ" : "exactsur";
  }
  int defaultDataVersion() const override { return 21201; }

 private:
  double m_c1 = 0.0, m_c2 = 0.0, m_c3 = 0.0;
  OdGeInterval m_third{1e-12};
  HelixFrame m_frame;
  OdGeVector3d m_q;
  std::unique_ptr<SurfaceDef> m_surface1, m_surface2;
  BS2_Curve m_pcurve1, m_pcurve2;
};

}  // namespace ACIS

#pragma once
// The cross-section curves of net, loft and skin surfaces: a list of section entries (a curve
// and what ties it to the surface it came from), a guide curve and B-spline curves. They have
// no identifier or braces of their own: their owning surface reads and writes them in place.
#include <memory>
#include <vector>
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/records/LawRecords.h"
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/model/geometry/SurfaceRecord.h"

namespace ACIS {

struct NetSkinSection {
  std::unique_ptr<CurveDef> curve;
  OdGeVector3d point;
  std::int32_t entry = 1;
  std::unique_ptr<SurfaceDef> surface;
  BS2_Curve pcurve;
  AUXLogicalTF flag;
  std::int32_t kind = 211;
  std::int32_t n = 0, m = 0;
  std::vector<double> table;
  double d[6] = {0, 0, 0, 0, 0, 0};
  std::int32_t pointMode = 0;

  void moveToFile(File* file) {
    moveHeldToFile(curve, file);
    moveHeldToFile(surface, file);
  }
  void read(File* file, AUXStreamIn& in);
  void write(AUXStreamOut& out) const;
};

class NetSkinBaseCurve {
 public:
  NetSkinBaseCurve() = default;
  virtual ~NetSkinBaseCurve() = default;
  NetSkinBaseCurve(NetSkinBaseCurve&&) = default;
  NetSkinBaseCurve& operator=(NetSkinBaseCurve&&) = default;

  // One entry below 21200, a count of them from 21200; from 21200 the guide curve and the
  // B-spline curves, from 21500 the trailing integer.
  virtual void readSection(File* file, AUXStreamIn& in);
  virtual void writeSection(AUXStreamOut& out) const;
  void clearSection();
  // Moves the section's definitions to another file (a merge of models).
  virtual void moveToFile(File* file) {
    for (NetSkinSection& entry : m_entries) entry.moveToFile(file);
    moveHeldToFile(m_guide, file);
    moveHeldToFile(m_surface, file);
  }

  const std::vector<NetSkinSection>& entries() const { return m_entries; }
  const CurveDef* guide() const { return m_guide.get(); }

 protected:
  std::vector<NetSkinSection> m_entries;
  std::unique_ptr<CurveDef> m_guide;
  std::int32_t m_trailing = -1;
  std::vector<BS3_Curve> m_curves;
  std::unique_ptr<SurfaceDef> m_surface;
};

// A curve of a net's second family: its network parameter, then the section.
class NetSplineCurveU : public NetSkinBaseCurve {
 public:
  void readSection(File* file, AUXStreamIn& in) override;
  void writeSection(AUXStreamOut& out) const override;

 protected:
  double m_parameter = 0.0;
};

// A curve of a net's first family: in versions 20800 to 21199 a surface follows the section.
class NetSplineCurveV : public NetSplineCurveU {
 public:
  void readSection(File* file, AUXStreamIn& in) override;
  void writeSection(AUXStreamOut& out) const override;
};

// One section of a skin surface, with its numbers, point, law and pcurve definition.
class SkinSurCurve : public NetSkinBaseCurve {
 public:
  void moveToFile(File* file) override {
    NetSkinBaseCurve::moveToFile(file);
    moveHeldToFile(m_law, file);
    moveHeldToFile(m_pcurve, file);
  }
  void readSection(File* file, AUXStreamIn& in) override;
  void writeSection(AUXStreamOut& out) const override;

 private:
  double m_a[6] = {0, 0, 0, 0, 0, 0};
  OdGeVector3d m_point;
  std::unique_ptr<LawDef> m_law;
  std::unique_ptr<PCurveDef> m_pcurve;
};

}  // namespace ACIS

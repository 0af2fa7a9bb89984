#pragma once
// Laws: an expression text and the data items it refers to (a transform, a curve, a surface),
// kept so that they are written back unchanged; the model never evaluates them.
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace ACIS {

class Law_Data : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  virtual std::string lawDataName(int version) const = 0;
};

// "TRANS": a transform.
class Transform_Law_Data : public Law_Data {
 public:
  using Law_Data::Law_Data;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string lawDataName(int) const override { return "TRANS"; }

 private:
  OdGeMatrix3d m_matrix;
  double m_scale = 1.0;
  AUXLogicalRotate m_rotate;
  AUXLogicalReflect m_reflect;
  AUXLogicalShear m_shear;
};

// "EDGE": a curve definition and two doubles.
class Curve_law_data : public Law_Data {
 public:
  using Law_Data::Law_Data;
  void moveToFile(File* file) override {
    Law_Data::moveToFile(file);
    moveHeldToFile(m_curve, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string lawDataName(int) const override { return "EDGE"; }

 private:
  std::unique_ptr<CurveDef> m_curve;
  double m_start = 0.0, m_end = 0.0;
};

// "SURF": a surface definition and two intervals.
class Surface_law_data : public Law_Data {
 public:
  using Law_Data::Law_Data;
  void moveToFile(File* file) override {
    Law_Data::moveToFile(file);
    moveHeldToFile(m_surface, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string lawDataName(int) const override { return "SURF"; }

 private:
  std::unique_ptr<SurfaceDef> m_surface;
  OdGeInterval m_u{1e-12}, m_v{1e-12};
};

class LawDef : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  void moveToFile(File* file) override {
    BASE_OBJECT::moveToFile(file);
    for (auto& item : m_data) moveHeldToFile(item, file);
  }
  // The text; unless it is "null_law", a count and that many data items.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

  const std::string& text() const { return m_text; }
  void setText(const std::string& text) { m_text = text; }
  // "%lg" with a point for the decimal separator whatever the locale.
  void setNumber(double value);
  // "VEC(x,y,z)".
  void setVector(const OdGeVector3d& value);
  void setNullLaw() { m_text = "null_law"; }
  std::size_t dataCount() const { return m_data.size(); }

 private:
  std::string m_text = "null_law";
  std::vector<std::unique_ptr<Law_Data>> m_data;
};

// A new data item of the named kind ("TRANS", "EDGE", "SURF", exactly), read from the stream;
// ABException 6 for another name.
std::unique_ptr<Law_Data> readLawData(File* file, AUXStreamIn& in);

}  // namespace ACIS

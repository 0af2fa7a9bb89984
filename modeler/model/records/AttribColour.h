// The colour, material and mapper attributes of faces and edges, and the spline data the same
// family keeps. The renderer reads them through the face's and edge's B-rep access.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include "modeler/model/records/AttribRecords.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace ACIS {

// A colour index, kept in 16 bits: a -1 read is written back as 65535.
class Adesk_attached_color : public Adesk {
 public:
  explicit Adesk_attached_color(File* file, std::uint16_t index = 0)
      : Adesk(file), m_index(index) {}
  RecordFamily recordFamily() const override { return RecordFamily::kColorIndexAttrib; }
  std::string typeName(int version) const override {
    return composeTypeName("color", Adesk::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::uint16_t colorIndex() const { return m_index; }
  void setColorIndex(std::uint16_t index) { m_index = index; }

 private:
  std::uint16_t m_index;
};

class Adesk_attached_truecolor : public Adesk {
 public:
  explicit Adesk_attached_truecolor(File* file, std::uint32_t color = 0)
      : Adesk(file), m_color(color) {}
  RecordFamily recordFamily() const override { return RecordFamily::kTrueColorAttrib; }
  std::string typeName(int version) const override {
    return composeTypeName("truecolor", Adesk::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::uint32_t trueColor() const { return m_color; }
  void setTrueColor(std::uint32_t color) { m_color = color; }

 private:
  std::uint32_t m_color;
};

// A material identifier, written as its low and its high 32 bits.
class Adesk_material : public Adesk {
 public:
  explicit Adesk_material(File* file, std::uint64_t material = 0)
      : Adesk(file), m_material(material) {}
  std::string typeName(int version) const override {
    return composeTypeName("material", Adesk::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::uint64_t material() const { return m_material; }

 private:
  std::uint64_t m_material;
};

// Three mapper codes and the mapper matrix (written row by row).
class Adesk_MaterialMapper : public Adesk {
 public:
  explicit Adesk_MaterialMapper(File* file) : Adesk(file) {}
  Adesk_MaterialMapper(File* file, const std::array<std::int32_t, 3>& codes,
                       const OdGeMatrix3d& matrix)
      : Adesk(file), m_codes(codes), m_matrix(matrix) {}
  std::string typeName(int version) const override {
    return composeTypeName("materialmapper", Adesk::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::array<std::int32_t, 3>& codes() const { return m_codes; }
  const OdGeMatrix3d& matrix() const { return m_matrix; }

 private:
  std::array<std::int32_t, 3> m_codes{};
  OdGeMatrix3d m_matrix;
};

class Adesk_spline_data : public Adesk {
 public:
  using Adesk::Adesk;
  std::string typeName(int version) const override {
    return composeTypeName("Spline_Data", Adesk::typeName(version));
  }
  // A count and that many points (read as vectors), two vectors and a real.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::vector<OdGePoint3d>& points() const { return m_points; }

 private:
  std::vector<OdGePoint3d> m_points;
  OdGeVector3d m_first, m_second;
  double m_real = 0.0;
};

// Red, green and blue in [0, 1]; SAB data keeps them as SAT text in a literal section.
class AttribST_attached_rgb_color : public AttribST {
 public:
  explicit AttribST_attached_rgb_color(File* file) : AttribST(file) {}
  AttribST_attached_rgb_color(File* file, std::int32_t packed) : AttribST(file) {
    setRgbFromPacked(packed);
  }
  RecordFamily recordFamily() const override { return RecordFamily::kRgbColorAttrib; }
  std::string typeName(int version) const override {
    return composeTypeName("rgb_color", AttribST::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const OdGeVector3d& rgb() const { return m_rgb; }
  // Red from bits 16-23, green from bits 8-15, blue from bits 0-7, each over 255.
  void setRgbFromPacked(std::int32_t packed);
  void setRgb(double red, double green, double blue) { m_rgb.set(red, green, blue); }

 private:
  OdGeVector3d m_rgb;
};

class AttribTSL_attached_colour : public AttribTSL {
 public:
  using AttribTSL::AttribTSL;
  std::string typeName(int version) const override {
    return composeTypeName("colour", AttribTSL::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::int32_t colour() const { return m_colour; }

 private:
  std::int32_t m_colour = 0;
};

}  // namespace ACIS

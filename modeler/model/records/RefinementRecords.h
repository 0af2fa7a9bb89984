// Records that are not attributes but travel with them: the refinement settings of faceting
// and the vertex template (a list of integers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "modeler/model/records/AcisEntity.h"

namespace ACIS {

class Af_Node_Mapping : public ENTITY {
 public:
  using ENTITY::ENTITY;
  // A count, then that many integers.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::vector<std::int32_t>& values() const { return m_values; }

 private:
  std::vector<std::int32_t> m_values;
};

class VertexTemplate : public Af_Node_Mapping {
 public:
  using Af_Node_Mapping::Af_Node_Mapping;
  std::string typeName(int) const override { return "vertex_template"; }
};

struct RefinementValues {
  std::int32_t grid = 1, tri = 3, surf = 0, adj = 0, grad = 0, postcheck = 0;
  double stol = 0.0, ntol = 3.05551815032958984375, hmax = 0.0, gridar = 0.0;
  std::int32_t mgrid = 512, ugrid = 0, vgrid = 0;
  double dsil = 0.0, flatness = 0.0, pixarea = 0.0;
  // Readable by key only.
  std::int32_t keyedFirst = 0, keyedSecond = 0;
  // Of the positional form only.
  std::int32_t positionalFirst = 0, positionalSecond = 0;
  double positionalReal = 4.0;
  std::int32_t positionalThird = 0;
};

// The refinement settings: "eye_refinement" with keyed values from version 107, "refinement"
// with positional values below. A record is read in the form of the name it was read under
// and written in the form of the version written.
class Eye_Refinement : public ENTITY {
 public:
  using ENTITY::ENTITY;
  std::string typeName(int version) const override {
    return version >= 107 ? "eye_refinement" : "refinement";
  }
  bool endOfRecordFlag() const override { return true; }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const RefinementValues& values() const { return m_values; }

 protected:
  void readKeyed(AUXStreamIn& in);
  void readPositional(AUXStreamIn& in);

  RefinementValues m_values;
};

class Refinement : public Eye_Refinement {
 public:
  using Eye_Refinement::Eye_Refinement;
  void readFields(AUXStreamIn& in) override;
};

}  // namespace ACIS

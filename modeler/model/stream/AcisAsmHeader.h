// The header record ("asmheader"): the version text of the modeler that wrote the data. The
// reader puts one first in every model; the writer leaves it out below version 20800.
#pragma once

#include <string>
#include "modeler/model/records/AcisEntity.h"

namespace ACIS {

class Attrib_Unknown_AsmHeader : public ENTITY {
 public:
  explicit Attrib_Unknown_AsmHeader(File* file) : ENTITY(file) {}
  void readFields(AUXStreamIn& in) override {
    ENTITY::readFields(in);
    in.readCountedString(m_text);
  }
  void writeFields(AUXStreamOut& out) override {
    ENTITY::writeFields(out);
    out.writeCountedString(m_text);
  }
  std::string typeName(int) const override { return "asmheader"; }
  const std::string& text() const { return m_text; }

 private:
  std::string m_text = "208.0.4.7009";
};

}  // namespace ACIS

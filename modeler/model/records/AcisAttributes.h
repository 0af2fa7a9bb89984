// Attribute record families: records that hang on another record's attribute chain and are
// read, kept and written back field by field (the Eye, HH, generic, DXID and solid history
// families). Each class's type name is its word joined to its parents' names down to "attrib".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "modeler/model/records/AcisEntity.h"

namespace ACIS {

// Family 1: the Eye attributes; the family word is "eye" from version 107 and "lwd" below.
class Eye : public Attrib {
 public:
  using Attrib::Attrib;
  std::string typeName(int version) const override {
    return composeTypeName(version >= 107 ? "eye" : "lwd", Attrib::typeName(version));
  }
};

#define ACIS_EYE_ATTRIBUTE(Name, Word)                      \
  class Name : public Eye {                                 \
   public:                                                  \
    using Eye::Eye;                                         \
    std::string typeName(int version) const override {      \
      return composeTypeName(Word, Eye::typeName(version)); \
    }                                                       \
  };

ACIS_EYE_ATTRIBUTE(Eye_attached_mesh, "fmesh")
ACIS_EYE_ATTRIBUTE(Eye_pointlist_header, "ptlist")
ACIS_EYE_ATTRIBUTE(Eye_f_body, "f_body")
ACIS_EYE_ATTRIBUTE(Eye_fface, "fface")
ACIS_EYE_ATTRIBUTE(Eye_copar, "copar")
ACIS_EYE_ATTRIBUTE(Eye_epar, "epar")

#undef ACIS_EYE_ATTRIBUTE

// Two references after the attribute fields.
class Ref_vt : public Eye {
 public:
  using Eye::Eye;
  std::string typeName(int version) const override {
    return composeTypeName("ref_vt", Eye::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  void resolvePointers(bool collect) override;

 private:
  AUXPointer m_first;
  AUXPointer m_second;
};

// Family 3: the HH attributes. Every leaf carries one true/false keyword from version 500.
class Attrib_HH : public Attrib {
 public:
  using Attrib::Attrib;
  std::string typeName(int version) const override {
    return composeTypeName("attrib_HH", Attrib::typeName(version));
  }
};

// One HH leaf: its written name (own word and its parents' words) and the keyword.
class Attrib_HH_Leaf : public Attrib_HH {
 public:
  Attrib_HH_Leaf(File* file, const char* chain) : Attrib_HH(file), m_chain(chain) {}
  std::string typeName(int version) const override {
    return composeTypeName(m_chain, Attrib_HH::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  bool flag() const { return m_flag; }

 private:
  const char* m_chain;
  AUXLogicalTF m_flag;
};

// The HH leaves, by their words down to (not including) "attrib_HH".
extern const char* const kHHAttributeChains[18];

// Family 4: generic attributes: actions and a name, then one value of a kind.
class Attrib_Gen_Name : public Attrib {
 public:
  using Attrib::Attrib;
  std::string typeName(int version) const override {
    return composeTypeName("name_attrib", composeTypeName("gen", Attrib::typeName(version)));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::string& name() const { return m_name; }

 private:
  Enum::Split_Action m_split;
  Enum::Merge_Action m_merge;
  Enum::Trans_Action m_transform;
  Enum::Copy_Action m_copy;
  std::string m_name;
};

// The value kinds of the generic attributes.
enum class GenValueKind { kInteger, kEntity, kPointer, kPosition, kReal, kString, kVector, kInt64 };

class Attrib_Gen_Value : public Attrib_Gen_Name {
 public:
  Attrib_Gen_Value(File* file, GenValueKind kind) : Attrib_Gen_Name(file), m_kind(kind) {}
  std::string typeName(int version) const override;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  void resolvePointers(bool collect) override;

  GenValueKind kind() const { return m_kind; }
  std::int64_t integer() const { return m_integer; }
  double real() const { return m_real; }
  const std::string& text() const { return m_text; }
  const OdGeVector3d& triple() const { return m_triple; }
  ENTITY* reference() const { return m_reference.target(file()); }

 private:
  GenValueKind m_kind;
  std::int64_t m_integer = 0;
  double m_real = 0.0;
  std::string m_text;
  OdGeVector3d m_triple;
  AUXPointer m_reference;
};

// Family 5: an identifier; read only under the name "DXID-attrib" with exactly these capitals.
class Attrib_DXID : public Attrib {
 public:
  using Attrib::Attrib;
  std::string typeName(int version) const override {
    return composeTypeName("DXID", Attrib::typeName(version));
  }
  bool needsExactName() const override { return true; }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::string& identifier() const { return m_identifier; }

 private:
  std::string m_identifier;
};

// Family 6: per-subentity solid history: triples of integers; a record read in the short form
// (a count and one triple) is written back in it.
class Adesksolidhistory : public Attrib {
 public:
  using Attrib::Attrib;
  std::string typeName(int version) const override {
    return composeTypeName("acadsolidhistory", Attrib::typeName(version));
  }
};

class Adesksolidhistory_persubent : public Adesksolidhistory {
 public:
  using Adesksolidhistory::Adesksolidhistory;
  Adesksolidhistory_persubent(File* file, std::int32_t a, std::int32_t b, std::int32_t c)
      : Adesksolidhistory(file), m_entries{{a, b, c}} {}
  std::string typeName(int version) const override {
    return composeTypeName("persubent", Adesksolidhistory::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

  std::int32_t declaredCount() const { return m_declaredCount; }
  const std::vector<std::array<std::int32_t, 3>>& entries() const { return m_entries; }

 private:
  std::int32_t m_declaredCount = 0;
  std::vector<std::array<std::int32_t, 3>> m_entries;
};

}  // namespace ACIS

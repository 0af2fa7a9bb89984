// The attribute families below the attribute base and the records of those families that the
// model keeps field by field without giving them a meaning: identifiers, names, tags, blend
// descriptions. Each family adds its word to the type name, so the own word comes first and
// "attrib" last.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {

class SurfaceDef;

#define ACIS_ATTRIBUTE_FAMILY(Name, Parent, Word)              \
  class Name : public Parent {                                 \
   public:                                                     \
    using Parent::Parent;                                      \
    std::string typeName(int version) const override {         \
      return composeTypeName(Word, Parent::typeName(version)); \
    }                                                          \
  };

ACIS_ATTRIBUTE_FAMILY(AttribST, Attrib, "st")
ACIS_ATTRIBUTE_FAMILY(AttribSG, Attrib, "sg")
ACIS_ATTRIBUTE_FAMILY(AttribTSL, Attrib, "tsl")
ACIS_ATTRIBUTE_FAMILY(BSI, Attrib, "bsi")
ACIS_ATTRIBUTE_FAMILY(Adesk, Attrib, "adesk")
ACIS_ATTRIBUTE_FAMILY(RBase, Attrib, "rbase")
ACIS_ATTRIBUTE_FAMILY(Attrib_Sys, Attrib, "sys")
ACIS_ATTRIBUTE_FAMILY(Attrib_Blend, Attrib_Sys, "blend")
ACIS_ATTRIBUTE_FAMILY(AttribST_ole_attribute, AttribST, "ole_attribute")

class BSI_attached_entityid : public BSI {
 public:
  using BSI::BSI;
  std::string typeName(int version) const override {
    return composeTypeName("entityId", BSI::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::int32_t first() const { return m_first; }
  std::int32_t second() const { return m_second; }

 private:
  std::int32_t m_first = 0, m_second = 0;
};

class AttribST_named_attribute : public AttribST {
 public:
  using AttribST::AttribST;
  std::string typeName(int version) const override {
    return composeTypeName("named_attribute", AttribST::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::string& name() const { return m_name; }

 private:
  std::string m_name;
};

// One integer, which SAB data keeps as SAT text in a literal section (the id and the display
// attributes).
class AttribST_integer : public AttribST {
 public:
  AttribST_integer(File* file, const char* word) : AttribST(file), m_word(word) {}
  std::string typeName(int version) const override {
    return composeTypeName(m_word, AttribST::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::int32_t value() const { return m_value; }

 private:
  const char* m_word;
  std::int32_t m_value = 0;
};

class AttribST_attached_id : public AttribST_integer {
 public:
  explicit AttribST_attached_id(File* file) : AttribST_integer(file, "id_attribute") {}
};

class AttribST_attached_display : public AttribST_integer {
 public:
  explicit AttribST_attached_display(File* file) : AttribST_integer(file, "display_attribute") {}
};

class AttribSG_pid_name : public AttribSG {
 public:
  using AttribSG::AttribSG;
  std::string typeName(int version) const override {
    return composeTypeName("pid_name", AttribSG::typeName(version));
  }
  // The name; a long from version 21500, below it an integer (sign-extended); two integers.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  const std::string& name() const { return m_name; }
  std::int64_t identifier() const { return m_identifier; }

 private:
  std::string m_name;
  std::int64_t m_identifier = 0;
  std::int32_t m_first = 0, m_second = 0;
};

// A tag: an integer while the origin is lost, else the tagged record.
class Attrib_Tag : public Attrib_Sys {
 public:
  using Attrib_Sys::Attrib_Sys;
  std::string typeName(int version) const override {
    return composeTypeName("tag", Attrib_Sys::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  void resolvePointers(bool collect) override;
  bool originLost() const { return m_originLost.value(); }
  std::int32_t tag() const { return m_tag; }
  ENTITY* tagged() const { return m_tagged.target(file()); }

 private:
  AUXLogicalOriginLost m_originLost{true};
  std::int32_t m_tag = 0;
  AUXPointer m_tagged;
};

class Attrib_Vblend : public Attrib_Blend {
 public:
  using Attrib_Blend::Attrib_Blend;
  std::string typeName(int version) const override {
    return composeTypeName("vblend", Attrib_Blend::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

 private:
  double m_value = 0.0;
  Enum::Continuity m_continuity;
  Enum::Vblend_Auto m_auto;
};

class Attrib_Vertedge : public Attrib_Sys {
 public:
  using Attrib_Sys::Attrib_Sys;
  std::string typeName(int version) const override {
    return composeTypeName("vertedge", Attrib_Sys::typeName(version));
  }
  // A count, then per entry a record and, from version 21200, an integer.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  void resolvePointers(bool collect) override;

  struct Entry {
    AUXPointer record;
    std::int32_t value = 2;
  };
  const std::vector<Entry>& entries() const { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};

// A face-face blend: the two faces (kept as the record numbers read), the blend's values and
// setbacks, and its support surface.
class Attrib_FFblend : public Attrib_Blend {
 public:
  explicit Attrib_FFblend(File* file);
  void moveToFile(File* file) override;
  ~Attrib_FFblend() override;
  std::string typeName(int version) const override {
    return composeTypeName("ffblend", Attrib_Blend::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  // The faces are not resolved: they are written back as the numbers read.
  void resolvePointers(bool collect) override { Attrib::resolvePointers(collect); }
  SurfaceDef* supportSurface() const { return m_support.get(); }

 private:
  Enum::FFblend_Convexity m_convexity;
  AUXPointer m_firstFace, m_secondFace;
  double m_values[6] = {0, 0, 0, 0, 0, 0};
  AUXLogicalSetbackDiference m_firstSetback{true}, m_secondSetback{true};
  Enum::BlendHow m_how;
  std::unique_ptr<SurfaceDef> m_support;
  std::int32_t m_firstTrailing = 0, m_secondTrailing = 0;
};

// The face-face blend kinds: their word and how many doubles follow the blend's fields.
class Attrib_FFblend_Kind : public Attrib_FFblend {
 public:
  Attrib_FFblend_Kind(File* file, const char* words, int doubles)
      : Attrib_FFblend(file), m_words(words), m_doubleCount(doubles) {}
  std::string typeName(int version) const override {
    return composeTypeName(m_words, Attrib_FFblend::typeName(version));
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  double value(int i) const { return m_extra[i]; }

 private:
  const char* m_words;
  int m_doubleCount;
  double m_extra[2] = {0, 0};
};

class Attrib_FFblend_ConstRound : public Attrib_FFblend_Kind {
 public:
  explicit Attrib_FFblend_ConstRound(File* file) : Attrib_FFblend_Kind(file, "const_round", 1) {}
};
class Attrib_FFblend_ConstChamfer : public Attrib_FFblend_Kind {
 public:
  explicit Attrib_FFblend_ConstChamfer(File* file)
      : Attrib_FFblend_Kind(file, "const_chamfer", 2) {}
};
class Attrib_FFblend_ConstBlend : public Attrib_FFblend_Kind {
 public:
  explicit Attrib_FFblend_ConstBlend(File* file) : Attrib_FFblend_Kind(file, "const_blend", 0) {}

 protected:
  Attrib_FFblend_ConstBlend(File* file, const char* words, int doubles)
      : Attrib_FFblend_Kind(file, words, doubles) {}
};
class Attrib_ConstBlend_ConstRound : public Attrib_FFblend_ConstBlend {
 public:
  explicit Attrib_ConstBlend_ConstRound(File* file)
      : Attrib_FFblend_ConstBlend(file, "const_round-const_blend", 1) {}
};

#undef ACIS_ATTRIBUTE_FAMILY

}  // namespace ACIS

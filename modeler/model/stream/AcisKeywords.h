// Keyword values: two-valued flags (logicals) and small enumerations that SAT writes as words
// and SAB as tags or integers. Every member of a family fixes only its keywords; reading,
// writing and parsing are shared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ACIS {

// Names and keywords of the model compare without regard to ASCII letter case.
bool keywordEqualsNoCase(std::string_view a, const char* b);

// The kinds of logical: each names the two states its own way (the list gives the class, its
// true keyword and its false keyword). The plain kind says "True" and "False"; AUXLogicalVDir
// also accepts "reverse" and "forward".
#define ACIS_LOGICAL_KINDS(X)                                            \
  X(AUXLogicalReverse, "reversed", "forward")                            \
  X(AUXLogicalSurf, "surf1", "surf2")                                    \
  X(AUXLogicalSided, "double", "single")                                 \
  X(AUXLogicalContainment, "in", "out")                                  \
  X(AUXLogicalRotate, "rotate", "no_rotate")                             \
  X(AUXLogicalReflect, "reflect", "no_reflect")                          \
  X(AUXLogicalShear, "shear", "no_shear")                                \
  X(AUXLogicalTF, "T", "F")                                              \
  X(AUXLogicalVDirAlternative, "reverse", "forward")                     \
  X(AUXLogicalNormal, "normal", "angled")                                \
  X(AUXLogicalNotOnXY, "on_xy", "not_on")                                \
  X(AUXLogicalIsPlanar, "is_planar", "not_planar")                       \
  X(AUXLogicalHasZ, "no_z", "has_z")                                     \
  X(AUXLogicalHasScale, "has_scale", "no_scale")                         \
  X(AUXLogicalYesXScaling, "yes_x_scaling", "no_x_scaling")              \
  X(AUXLogicalPeriodic, "periodic", "not_periodic")                      \
  X(AUXLogicalYesYScaling, "yes_y_scaling", "no_y_scaling")              \
  X(AUXLogicalHasRail, "no_rail", "has_rail")                            \
  X(AUXLogicalHasPCurve, "has_pcurve", "no_pcurve")                      \
  X(AUXLogicalHasSVec, "has_svec", "no_svec")                            \
  X(AUXLogicalHasCorrection, "has_correction", "no_correction")          \
  X(AUXLogicalTwist_periodic, "yes_twist_periodic", "no_twist_periodic") \
  X(AUXLogicalSkin2p1Surface, "TRUE", "FALSE")                           \
  X(AUXLogicalArcLengthParameter, "ARC", "ISO")                          \
  X(AUXLogicalPerpendicularOption, "PERPENDICULAR", "SKIN")              \
  X(AUXLogicalConvex, "convex", "concave")                               \
  X(AUXLogicalEnvelope, "rb_envelope", "rb_snapshot")                    \
  X(AUXLogicalSide, "left", "right")                                     \
  X(AUXLogicalOriginLost, "origin_lost", "origin_live")                  \
  X(AUXLogicalSetbackDiference, "set", "free")                           \
  X(AUXLogical10, "1", "0")                                              \
  X(AUXLogicalFiniteInterval, "F", "I")                                  \
  X(AUXLogicalCross, "cross", "non_cross")                               \
  X(AUXLogicalSmooth, "smooth", "non_smooth")                            \
  X(AUXLogicalRadius, "radius", "no_radius")                             \
  X(AUXLogicalCalibrated, "calibrated", "uncalibrated")

enum class AUXLogicalKind : std::uint8_t {
  kPlain,
#define ACIS_LOGICAL_KIND_ENTRY(Name, TrueWord, FalseWord) k##Name,
  ACIS_LOGICAL_KINDS(ACIS_LOGICAL_KIND_ENTRY)
#undef ACIS_LOGICAL_KIND_ENTRY
      kVDir
};

// A boolean with a kind that names its two states. The kind is a byte, not a virtual table:
// every face, edge and coedge of a model holds such flags, and a table pointer made each of
// them 16 bytes where 2 do. Assignment takes the value only; the kind stays the object's own.
class AUXLogical {
 public:
  explicit AUXLogical(bool value = false) : m_value(value) {}
  AUXLogical(const AUXLogical&) = default;
  AUXLogical& operator=(const AUXLogical& other) {
    m_value = other.m_value;
    return *this;
  }

  const char* trueKeyword() const;
  const char* falseKeyword() const;
  const char* keyword() const { return m_value ? trueKeyword() : falseKeyword(); }
  int binaryTag() const { return m_value ? 10 : 11; }
  bool setFromTag(int tag) {
    m_value = tag == 10;
    return m_value;
  }
  // The true or false keyword in any letter case, "1" or "0"; false (value unchanged) for any
  // other word.
  bool parse(std::string_view word);
  // Either keyword as the kind spells it at the start of `text`, followed by a blank or the end:
  // the value it names set and its length answered. 0 (value unchanged) for any other text,
  // which `parse` then reads as a word.
  std::size_t parseAhead(std::string_view text);

  bool value() const { return m_value; }
  void set(bool value) { m_value = value; }
  operator bool() const { return m_value; }

 protected:
  AUXLogical(bool value, AUXLogicalKind kind) : m_value(value), m_kind(kind) {}

 private:
  bool parseKeywords(std::string_view word, std::string_view trueWord, std::string_view falseWord);

  bool m_value;
  AUXLogicalKind m_kind = AUXLogicalKind::kPlain;
};
static_assert(sizeof(AUXLogical) == 2);

#define ACIS_LOGICAL_KIND_CLASS(Name, TrueWord, FalseWord)                            \
  class Name : public AUXLogical {                                                    \
   public:                                                                            \
    explicit Name(bool value = false) : AUXLogical(value, AUXLogicalKind::k##Name) {} \
  };
ACIS_LOGICAL_KINDS(ACIS_LOGICAL_KIND_CLASS)
#undef ACIS_LOGICAL_KIND_CLASS

// Accepts its own keywords ("reverse_v", "forward_v") and also "reverse" and "forward".
class AUXLogicalVDir : public AUXLogical {
 public:
  explicit AUXLogicalVDir(bool value = false) : AUXLogical(value, AUXLogicalKind::kVDir) {}
};

namespace Enum {

struct Entry {
  const char* name;
  std::int32_t value;
};

// A small enumeration: the value and the member's table of names.
class Base {
 public:
  explicit Base(std::int32_t value = 0) : m_value(value) {}
  virtual ~Base() = default;

  virtual const Entry* table() const = 0;
  virtual int count() const = 0;
  // The name of the first entry whose value is not below the current one; the last entry's
  // name for a larger value (SAB data can carry any integer).
  virtual std::string name() const;
  virtual void setValue(std::int32_t value) { m_value = value; }
  // A table name in any letter case, or a decimal n with 0 <= n < count written as "%d";
  // ABException 2 otherwise.
  virtual void parse(std::string_view word);

  std::int32_t value() const { return m_value; }

 protected:
  std::int32_t m_value;
};

#define ACIS_ENUM_KIND(Name)                               \
  class Name : public Base {                               \
   public:                                                 \
    explicit Name(std::int32_t value = 0) : Base(value) {} \
    const Entry* table() const override;                   \
    int count() const override;                            \
  };

ACIS_ENUM_KIND(Bs_Form)
ACIS_ENUM_KIND(Bs_Sing)
ACIS_ENUM_KIND(Bs_BigForm)
ACIS_ENUM_KIND(Bs_BigSing)
ACIS_ENUM_KIND(ExactSplSurExtendType)
ACIS_ENUM_KIND(IntCurveExtendType)
ACIS_ENUM_KIND(CurveExtensionType)
ACIS_ENUM_KIND(RadiusCount)
ACIS_ENUM_KIND(LeftRightEdge)
ACIS_ENUM_KIND(Split_Action)
ACIS_ENUM_KIND(Copy_Action)
ACIS_ENUM_KIND(Merge_Action)
ACIS_ENUM_KIND(Trans_Action)
ACIS_ENUM_KIND(Continuity)
ACIS_ENUM_KIND(Vblend_Auto)
ACIS_ENUM_KIND(FFblend_Convexity)
ACIS_ENUM_KIND(BlendHow)
ACIS_ENUM_KIND(Save_Approx_Level)
ACIS_ENUM_KIND(SfType)
ACIS_ENUM_KIND(Cross_Section_Form)

#undef ACIS_ENUM_KIND

// An enumeration field of a record kind the model does not know: no table; it keeps the text
// (at most 20 characters) and the number.
class Unknown : public Base {
 public:
  const Entry* table() const override { return nullptr; }
  int count() const override { return 0; }
  std::string name() const override { return m_text; }
  void setValue(std::int32_t value) override;
  void parse(std::string_view word) override;

 private:
  std::string m_text;
};

}  // namespace Enum
}  // namespace ACIS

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

// A boolean with a kind that names its two states.
class AUXLogical {
 public:
  explicit AUXLogical(bool value = false) : m_value(value) {}
  virtual ~AUXLogical() = default;

  virtual const char* trueKeyword() const { return "True"; }
  virtual const char* falseKeyword() const { return "False"; }
  const char* keyword() const { return m_value ? trueKeyword() : falseKeyword(); }
  int binaryTag() const { return m_value ? 10 : 11; }
  bool setFromTag(int tag) {
    m_value = tag == 10;
    return m_value;
  }
  // The true or false keyword in any letter case, "1" or "0"; false (value unchanged) for any
  // other word.
  virtual bool parse(std::string_view word);

  bool value() const { return m_value; }
  void set(bool value) { m_value = value; }
  operator bool() const { return m_value; }

 protected:
  bool parseKeywords(std::string_view word, const char* trueWord, const char* falseWord);

 private:
  bool m_value;
};

#define ACIS_LOGICAL_KIND(Name, TrueWord, FalseWord)                \
  class Name : public AUXLogical {                                  \
   public:                                                          \
    explicit Name(bool value = false) : AUXLogical(value) {}        \
    const char* trueKeyword() const override { return TrueWord; }   \
    const char* falseKeyword() const override { return FalseWord; } \
  };

ACIS_LOGICAL_KIND(AUXLogicalReverse, "reversed", "forward")
ACIS_LOGICAL_KIND(AUXLogicalSurf, "surf1", "surf2")
ACIS_LOGICAL_KIND(AUXLogicalSided, "double", "single")
ACIS_LOGICAL_KIND(AUXLogicalContainment, "in", "out")
ACIS_LOGICAL_KIND(AUXLogicalRotate, "rotate", "no_rotate")
ACIS_LOGICAL_KIND(AUXLogicalReflect, "reflect", "no_reflect")
ACIS_LOGICAL_KIND(AUXLogicalShear, "shear", "no_shear")
ACIS_LOGICAL_KIND(AUXLogicalTF, "T", "F")
ACIS_LOGICAL_KIND(AUXLogicalVDirAlternative, "reverse", "forward")
ACIS_LOGICAL_KIND(AUXLogicalNormal, "normal", "angled")
ACIS_LOGICAL_KIND(AUXLogicalNotOnXY, "on_xy", "not_on")
ACIS_LOGICAL_KIND(AUXLogicalIsPlanar, "is_planar", "not_planar")
ACIS_LOGICAL_KIND(AUXLogicalHasZ, "no_z", "has_z")
ACIS_LOGICAL_KIND(AUXLogicalHasScale, "has_scale", "no_scale")
ACIS_LOGICAL_KIND(AUXLogicalYesXScaling, "yes_x_scaling", "no_x_scaling")
ACIS_LOGICAL_KIND(AUXLogicalPeriodic, "periodic", "not_periodic")
ACIS_LOGICAL_KIND(AUXLogicalYesYScaling, "yes_y_scaling", "no_y_scaling")
ACIS_LOGICAL_KIND(AUXLogicalHasRail, "no_rail", "has_rail")
ACIS_LOGICAL_KIND(AUXLogicalHasPCurve, "has_pcurve", "no_pcurve")
ACIS_LOGICAL_KIND(AUXLogicalHasSVec, "has_svec", "no_svec")
ACIS_LOGICAL_KIND(AUXLogicalHasCorrection, "has_correction", "no_correction")
ACIS_LOGICAL_KIND(AUXLogicalTwist_periodic, "yes_twist_periodic", "no_twist_periodic")
ACIS_LOGICAL_KIND(AUXLogicalSkin2p1Surface, "TRUE", "FALSE")
ACIS_LOGICAL_KIND(AUXLogicalArcLengthParameter, "ARC", "ISO")
ACIS_LOGICAL_KIND(AUXLogicalPerpendicularOption, "PERPENDICULAR", "SKIN")
ACIS_LOGICAL_KIND(AUXLogicalConvex, "convex", "concave")
ACIS_LOGICAL_KIND(AUXLogicalEnvelope, "rb_envelope", "rb_snapshot")
ACIS_LOGICAL_KIND(AUXLogicalSide, "left", "right")
ACIS_LOGICAL_KIND(AUXLogicalOriginLost, "origin_lost", "origin_live")
ACIS_LOGICAL_KIND(AUXLogicalSetbackDiference, "set", "free")
ACIS_LOGICAL_KIND(AUXLogical10, "1", "0")
ACIS_LOGICAL_KIND(AUXLogicalFiniteInterval, "F", "I")
ACIS_LOGICAL_KIND(AUXLogicalCross, "cross", "non_cross")
ACIS_LOGICAL_KIND(AUXLogicalSmooth, "smooth", "non_smooth")
ACIS_LOGICAL_KIND(AUXLogicalRadius, "radius", "no_radius")
ACIS_LOGICAL_KIND(AUXLogicalCalibrated, "calibrated", "uncalibrated")

#undef ACIS_LOGICAL_KIND

// Accepts its own keywords and also "reverse" and "forward".
class AUXLogicalVDir : public AUXLogical {
 public:
  explicit AUXLogicalVDir(bool value = false) : AUXLogical(value) {}
  const char* trueKeyword() const override { return "reverse_v"; }
  const char* falseKeyword() const override { return "forward_v"; }
  bool parse(std::string_view word) override;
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

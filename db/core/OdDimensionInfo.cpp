/*
 * Sets, reads, compares and copies dimension variables, as a whole set or one at a time by index.
 * The description table and visitMember are both expanded from ODDB_DIMENSION_VARIABLES, so one
 * index means the same variable in both. A caller turns a name into an index with odDimVarIndex
 * and passes it to the get, set, equals or copy functions. The legacy functions translate two
 * older codes to and from pairs of present variables.
 */
#include "db/core/OdDimensionInfo.h"
#include <string_view>
#include <type_traits>
#include "db/core/values/OdSortedNames.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKeyHash.h"

void OdDimensionInfo::setDefaults(int measurement) {
  const bool metric = measurement != 0;
// Both arms are cast to the member's own type so that the conditional has one type; DIMTXT becomes
// 0.18 for measurement 0 and 2.5 for 1.
#define ODDB_DIMVAR_DEFAULT(NAME, member, kind, code, imperial, metricValue) \
  member = metric ? OdDimVarType::kind(metricValue) : OdDimVarType::kind(imperial);
  ODDB_DIMENSION_VARIABLES(ODDB_DIMVAR_DEFAULT)
#undef ODDB_DIMVAR_DEFAULT
}

void OdDimensionInfo::applyLegacyDimfit(int value) {
  // The tables are read side by side: 4 gives DIMATFIT 3 with DIMTMOVE 1, which legacyDimfit turns
  // back into 4.
  static const OdInt16 kAtfit[] = {0, 1, 2, 3, 3, 3};
  static const OdInt16 kTmove[] = {0, 0, 0, 0, 1, 2};
  if (value < 0 || value > 5) {
    dimatfit = 3;
    dimtmove = 0;
    return;
  }
  dimatfit = kAtfit[value];
  dimtmove = kTmove[value];
}

void OdDimensionInfo::applyLegacyDimunit(int value) {
  // Old codes 6 and 7 are DIMLUNIT 4 and 5 with DIMFRAC 2; codes start at 1, hence the index value
  // - 1.
  static const OdInt16 kLunit[] = {1, 2, 3, 4, 5, 4, 5, 6};
  static const OdInt16 kFrac[] = {0, 0, 0, 0, 0, 2, 2, 0};
  if (value < 1 || value > 8) {
    dimlunit = 2;
    dimfrac = 2;
    return;
  }
  dimlunit = kLunit[value - 1];
  dimfrac = kFrac[value - 1];
}

int OdDimensionInfo::legacyDimfit() const {
  // Compared unsigned: negative values count as out of range.
  if (OdUInt16(dimatfit) > 3 || OdUInt16(dimtmove) > 2) return 3;
  static const int kByTmove[] = {0, 4, 5};
  // A nonzero DIMTMOVE decides alone and DIMATFIT is lost: 0 with 1 gives 4, which reads back as 3
  // with 1.
  return dimtmove == 0 ? dimatfit : kByTmove[dimtmove];
}

int OdDimensionInfo::legacyDimunit() const {
  if (dimlunit < 1 || dimlunit > 6 || dimfrac < 0 || dimfrac > 2) return 2;
  static const int kPlain[] = {1, 2, 3, 4, 5, 8};
  static const int kStacked[] = {1, 2, 3, 6, 7, 8};
  // DIMFRAC 0 and 1 share the plain codes: DIMLUNIT 4 gives 4 with either, but 6 with DIMFRAC 2.
  return dimfrac == 2 ? kStacked[dimlunit - 1] : kPlain[dimlunit - 1];
}

namespace {
constexpr OdDimVarDesc kDimVarDescs[] = {
#define ODDB_DIMVAR_DESC(NAME, member, kind, code, imperial, metric) \
  {u"" #NAME, OdDimVarDesc::k##kind, code, OdKeyHash::literalCaseless(u"" #NAME)},
    ODDB_DIMENSION_VARIABLES(ODDB_DIMVAR_DESC)
#undef ODDB_DIMVAR_DESC
};
constexpr int kDimVarCount = int(sizeof(kDimVarDescs) / sizeof(kDimVarDescs[0]));

// Visits the member of variable `index` with a callable taking a reference to it.
template <class Info, class Fn>
void visitMember(Info& info, int index, Fn&& fn) {
  // Counts through the list; a negative or too large index matches nothing and ends in the throw.
  int position = 0;
#define ODDB_DIMVAR_VISIT(NAME, member, kind, code, imperial, metric) \
  if (position++ == index) return fn(info.member);
  ODDB_DIMENSION_VARIABLES(ODDB_DIMVAR_VISIT)
#undef ODDB_DIMVAR_VISIT
  throw OdError(eInvalidIndex);
}

bool sameValue(const OdCmColor& a, const OdCmColor& b) { return a.equalsColor(b); }
bool sameValue(const OdString& a, const OdString& b) { return a == b; }
bool sameValue(const OdDbObjectId& a, const OdDbObjectId& b) { return a == b; }
template <class T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
}  // namespace

int odDimVarCount() { return kDimVarCount; }

const OdDimVarDesc& odDimVarAt(int index) {
  if (index < 0 || index >= kDimVarCount) throw OdError(eInvalidIndex);
  return kDimVarDescs[index];
}

int odDimVarIndex(const OdString& name) { return odDimVarIndex(name.view()); }

int odDimVarIndex(std::u16string_view key) {
  // Every dimension variable of a DXF header is looked up by name.
  static const OdSortedNames<kDimVarCount, odStrICmp> byName(
      [](int i) { return kDimVarDescs[i].name.view(); });
  if (!key.empty() && key.front() == u'$') key.remove_prefix(1);
  return byName.find(key);
}

bool odDimVarEquals(const OdDimensionInfo& a, const OdDimensionInfo& b, int index) {
  bool equal = false;
  visitMember(a, index, [&](const auto& valueA) {
    visitMember(b, index, [&](const auto& valueB) {
      // Both visits use one index, so the types match at run time; the test lets the nested
      // lambdas compile for mixed pairs.
      if constexpr (std::is_same_v<decltype(valueA), decltype(valueB)>) equal = sameValue(valueA, valueB);
    });
  });
  return equal;
}

void odDimVarCopy(OdDimensionInfo& to, const OdDimensionInfo& from, int index) {
  visitMember(from, index, [&](const auto& source) {
    visitMember(to, index, [&](auto& target) {
      // decay_t drops the const that source has and target lacks; with the bare decltypes nothing
      // would ever be copied.
      if constexpr (std::is_same_v<std::decay_t<decltype(source)>, std::decay_t<decltype(target)>>)
        target = source;
    });
  });
}

OdDimVarValue odDimVarGet(const OdDimensionInfo& info, int index) {
  // Fields of other kinds keep their defaults, so the caller needs the kind from odDimVarAt to
  // pick the right one.
  OdDimVarValue value;
  visitMember(info, index, [&](const auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, double>)
      value.real = member;
    else if constexpr (std::is_same_v<T, OdString>)
      value.text = member;
    else if constexpr (std::is_same_v<T, OdCmColor>)
      value.color = member;
    else if constexpr (std::is_same_v<T, OdDbObjectId>)
      value.id = member;
    else
      value.integer = OdInt64(member);
  });
  return value;
}

void odDimVarSet(OdDimensionInfo& info, int index, const OdDimVarValue& value) {
  // Integers are converted without a range check, so the caller must pass one that fits: 300
  // stored in a UInt8 variable becomes 44.
  visitMember(info, index, [&](auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, double>)
      member = value.real;
    else if constexpr (std::is_same_v<T, OdString>)
      member = value.text;
    else if constexpr (std::is_same_v<T, OdCmColor>)
      member = value.color;
    else if constexpr (std::is_same_v<T, OdDbObjectId>)
      member = value.id;
    else if constexpr (std::is_same_v<T, bool>)
      member = value.integer != 0;
    else
      member = T(value.integer);
  });
}

/*
 * Reads, writes and prints the header variables of a database by name or by index, with DXF
 * groups, variants or text as the outside form. A name is first reduced to a key, then tried
 * against a few variables treated by hand, then the dimension variables, then the table made from
 * the header list. visitMember turns an index into the typed member, and generic lambdas choose
 * the conversion by its type. References to objects not found while reading are queued in the
 * database, and odDbResolveHeaderVariableNames must run once those objects exist to fill them in.
 */
#include "db/core/header/OdDbHeaderVariables.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/values/OdSortedNames.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKeyHash.h"

namespace {
using Desc = OdDbHeaderVarDesc;

// Built from the same list as the struct, so entry i describes the member that visitMember reaches
// with index i: ANGBASE is 0, ANGDIR is 1 and ORTHOMODE is 2. The kind is pasted onto "k", so each
// kind used in the list needs an enumerator of that name in the descriptor type. Being constexpr,
// the table can also feed the compile-time name index further down.
constexpr Desc kHeaderVarDescs[] = {
#define ODDB_HEADER_DESC(name, member, kind, code, imperial, metric) \
  {name, Desc::k##kind, code, OdKeyHash::literalCaseless(name)},
    ODDB_HEADER_VARIABLES(ODDB_HEADER_DESC)
#undef ODDB_HEADER_DESC
};
// Taken from the array itself, so a new row in the list moves the upper bound of all the index
// checks with it.
constexpr int kHeaderVarCount = int(sizeof(kHeaderVarDescs) / sizeof(kHeaderVarDescs[0]));

// Visits the member of header variable `index`.
template <class Fn>
void visitMember(OdDbHeaderValues& values, int index, Fn&& fn) {
  // Counts the rows passed so far. The list expands into a chain of tests, so the cost grows with
  // the index, and an index that is negative or past the last row matches nothing and ends in the
  // throw.
  int position = 0;
// The post-increment compares first and counts after: for index 2 the tests see 0, 1 and 2, and
// the third calls fn with orthomode. The call is returned at once, so fn runs for one member at
// most.
#define ODDB_HEADER_VISIT(name, member, kind, code, imperial, metric) \
  if (position++ == index) return fn(values.member);
  // fn is compiled for the type of every member in the list, not just for the one chosen at run
  // time. That is why callers pass generic lambdas and use "if constexpr" to keep code that does
  // not fit a type from being compiled for it.
  ODDB_HEADER_VARIABLES(ODDB_HEADER_VISIT)
#undef ODDB_HEADER_VISIT
  throw OdError(eInvalidIndex);
}

// The name without "$", upper-cased, with the DXF spellings mapped to the variable names.
OdString keyOf(const OdString& name) {
  // Works on a copy, so the caller's name keeps its spelling.
  OdString key = name;
  // Removes one "$" and no more: "$LTSCALE" gives LTSCALE, while "$$LTSCALE" keeps a "$" that the
  // index lookup deals with later.
  if (!key.isEmpty() && key[0] == u'$') key = key.mid(1);
  // Comes before the comparisons below, which are exact, so "$obscolor" is mapped as well.
  key.makeUpper();
  if (key == u"OBSCOLOR") return OdString(u"OBSCUREDCOLOR");
  if (key == u"OBSLTYPE") return OdString(u"OBSCUREDLTYPE");
  return key;
}

// ---- reading group values ----

const OdDxfGroup* findGroup(const std::vector<OdDxfGroup>& groups, int code) {
  // Several groups may have the same code; the first wins. The pointer refers into the caller's
  // vector and is good only while that vector is unchanged.
  for (const OdDxfGroup& group : groups)
    if (group.code == code) return &group;
  return nullptr;
}

// Accepts a real, an integer or a flag, so a variable can be read even when its group code gave
// the value another numeric type. Text is not parsed. On failure the output is left as it was,
// which lets callers try group after group with the same variable.
bool numberOf(const OdDxfGroup& group, double& out) {
  if (auto* d = std::get_if<double>(&group.value)) {
    out = *d;
    return true;
  }
  if (auto* i = std::get_if<OdInt64>(&group.value)) {
    out = double(*i);
    return true;
  }
  if (auto* b = std::get_if<bool>(&group.value)) {
    out = *b ? 1.0 : 0.0;
    return true;
  }
  return false;
}

// Integers are taken directly and not by way of numberOf, because a double cannot hold every
// 64-bit integer above 2^53 exactly. A real is cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
bool integerOf(const OdDxfGroup& group, OdInt64& out) {
  double number = 0.0;
  if (auto* i = std::get_if<OdInt64>(&group.value)) {
    out = *i;
    return true;
  }
  // NaN, infinities and magnitudes above 9.0e18 are refused before the cast, since converting a
  // real outside the 64-bit range (about 9.22e18) is undefined.
  if (!numberOf(group, number) || !std::isfinite(number) || std::fabs(number) > 9.0e18)
    return false;
  out = OdInt64(number);
  return true;
}

// The first group that carries a number.
bool firstNumber(const std::vector<OdDxfGroup>& groups, double& out) {
  // The group code is not looked at here or in the three helpers below; only the type of the value
  // counts, so a header value is accepted under another code than the one it is written with.
  for (const OdDxfGroup& group : groups)
    if (numberOf(group, out)) return true;
  return false;
}
// Skips groups that integerOf refuses, so an unusable real does not stop a later group from
// supplying the value.
bool firstInteger(const std::vector<OdDxfGroup>& groups, OdInt64& out) {
  for (const OdDxfGroup& group : groups)
    if (integerOf(group, out)) return true;
  return false;
}
// Returns the text inside the group and not a copy; null means that no group holds text, which
// differs from a group holding an empty text.
const OdString* firstText(const std::vector<OdDxfGroup>& groups) {
  for (const OdDxfGroup& group : groups)
    if (auto* text = std::get_if<OdString>(&group.value)) return text;
  return nullptr;
}
// A handle written as plain text is not found here; it has to have been stored as a handle when
// the groups were made.
const OdDbHandle* firstHandle(const std::vector<OdDxfGroup>& groups) {
  for (const OdDxfGroup& group : groups)
    if (auto* handle = std::get_if<OdDbHandle>(&group.value)) return handle;
  return nullptr;
}

// A point from groups 10, 20 and (when present) 30.
bool pointOf(const std::vector<OdDxfGroup>& groups, double xyz[3]) {
  // Looks the coordinates up by code, so their order in the vector does not matter.
  const OdDxfGroup* x = findGroup(groups, 10);
  const OdDxfGroup* y = findGroup(groups, 20);
  const OdDxfGroup* z = findGroup(groups, 30);
  // Set before the test so that a point without group 30 lies at height zero.
  xyz[2] = 0.0;
  // Both x and y are required and z is optional, but a z that is present and not numeric fails the
  // whole point. On failure some of xyz may already be filled, so callers use it only after true.
  return x && y && numberOf(*x, xyz[0]) && numberOf(*y, xyz[1]) && (!z || numberOf(*z, xyz[2]));
}

// Fills a colour from an index (62, or 70 when there is no 62), a true colour (420) and a name key
// (430). The two false returns come before any change, so a refused input leaves the colour as it
// was.
bool colorOf(const std::vector<OdDxfGroup>& groups, OdCmColor& color) {
  OdInt64 index = 0;
  const OdDxfGroup* aci = findGroup(groups, 62);
  // Dimension colours are written under code 70 by odDbHeaderVariableToDxf, and this is what lets
  // them be read back by the same function.
  if (!aci) aci = findGroup(groups, 70);
  const OdDxfGroup* rgb = findGroup(groups, 420);
  // A name key in 430 alone is not enough to make a colour.
  if (!aci && !rgb) return false;
  if (aci) {
    if (!integerOf(*aci, index)) return false;
    // A bad index read from a file is taken as by layer rather than refused.
    color.setColorIndex(index >= 0 && index <= 257 ? OdInt16(index) : OdInt16(256));
  }
  // Applied after the index, so when both are present the true colour has the last word.
  if (rgb && integerOf(*rgb, index)) {
    // Keeps the low 24 bits, red highest: 0x00FF8000 gives red 255, green 128 and blue 0. Anything
    // above those bits is dropped.
    const OdUInt32 word = OdUInt32(index) & 0x00FFFFFFu;
    color.assignRgb(OdUInt8(word >> 16), OdUInt8(word >> 8), OdUInt8(word));
  }
  if (const OdDxfGroup* names = findGroup(groups, 430)) color.setNamesFromKey(names->text());
  return true;
}

// The container whose names an object-valued variable refers to.
struct Container {
  // Null when the variable has no container listed in containerOf.
  OdDbObjectId id;
  // Chooses the way lookUpName searches: by dictionary key when true, by record name in a table
  // when false.
  bool dictionary = false;
};

// Expects the variable's name in the form keyOf makes, upper case and without "$", as the
// comparisons are exact. An object-valued variable that is not listed here gets an empty
// Container, so it needs a handle and not a name; CEPSNID is such a one. A new variable that is
// written by name needs a row here as well as in the header list.
Container containerOf(OdDbDatabase* db, const OdString& variable) {
  auto is = [&](std::initializer_list<const OdChar*> names) {
    for (const OdChar* name : names)
      if (variable == name) return true;
    return false;
  };
  if (is({u"CLAYER", u"DIMLAYER"})) return {db->idOfLayerTable()};
  if (is({u"CELTYPE", u"DIMLTYPE", u"DIMLTEX1", u"DIMLTEX2"})) return {db->idOfLinetypeTable()};
  if (is({u"TEXTSTYLE", u"DIMTXSTY"})) return {db->idOfTextStyleTable()};
  if (is({u"DIMSTYLE"})) return {db->idOfDimStyleTable()};
  if (is({u"UCSNAME", u"PUCSNAME", u"UCSBASE", u"PUCSBASE", u"UCSORTHOREF", u"PUCSORTHOREF"}))
    return {db->idOfUCSTable()};
  if (is({u"DIMBLK", u"DIMBLK1", u"DIMBLK2", u"DIMLDRBLK"})) return {db->idOfBlockTable()};
  if (is({u"CMLSTYLE"})) return {db->idOfMlineStyleDictionary(false), true};
  if (is({u"CTABLESTYLE"})) return {db->idOfTableStyleDictionary(false), true};
  if (is({u"CMLEADERSTYLE"})) return {db->idOfMLeaderStyleDictionary(false), true};
  if (is({u"CMATERIAL"})) return {db->idOfMaterialDictionary(false), true};
  if (is({u"INTERFEREOBJVS", u"INTERFEREVPVS", u"DRAGVS"}))
    return {db->idOfVisualStyleDictionary(false), true};
  if (is({u"CVIEWDETAILSTYLE"})) return {db->idOfDetailViewStyleDictionary(false), true};
  if (is({u"CVIEWSECTIONSTYLE"})) return {db->idOfSectionViewStyleDictionary(false), true};
  return {};
}

// Returns a null id both when the container cannot be opened and when it has no such name, so the
// caller cannot tell these apart and queues the name in either case.
OdDbObjectId lookUpName(OdDbDatabase* db, const OdString& variable, const OdString& name) {
  const Container container = containerOf(db, variable);
  // The smart pointer has to stay alive until the return, because dict and table below are plain
  // pointers to the object it holds open.
  OdDbObjectPtr object = container.id.openObject(OdDb::kForRead);
  if (object.isNull()) return OdDbObjectId();
  if (container.dictionary) {
    OdDbEntryDictionary* dict = odDbEntryDictionary(object.get());
    return dict ? dict->findIdByName(name) : OdDbObjectId();
  }
  OdDbRecordTable* table = odDbRecordTable(object.get());
  return table ? table->recordId(name) : OdDbObjectId();
}

// The name an object-valued variable is written with: the record's name or the dictionary key.
OdString nameOfObject(const OdDbObjectId& id) {
  // A null result gives an empty name, which setIdVariable reads back as "none", so an unset
  // variable survives a write and a read.
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull()) return OdString();
  // A symbol table record carries its own name. Objects kept in a dictionary, such as materials or
  // visual styles, do not get here and take the key under which their owner lists them.
  if (OdDbNamedRecord* named = odDbNamedRecord(object.get())) return named->recordName();
  OdDbObjectPtr owner = object->owningObjectId().openObject(OdDb::kForRead);
  OdDbEntryDictionary* dict = odDbEntryDictionary(owner.get());
  return dict ? dict->nameOfId(id) : OdString();
}

// The slot of an object-valued variable: the header member or the dimension variable, or the
// orthographic reference UCS kept beside the header. Null for other names.
OdDbObjectId* idSlot(OdDbDatabaseImpl* rec, const OdString& variable) {
  // These two have no row in the header list, so they are answered before the tables are searched.
  if (variable == u"UCSORTHOREF") return &rec->m_dwgExtras.modelOrthoRefUcs;
  if (variable == u"PUCSORTHOREF") return &rec->m_dwgExtras.paperOrthoRefUcs;
  // Dimension variables are tried before the header table, in the same order as when a variable is
  // set or written.
  const int dimIndex = odDimVarIndex(variable);
  if (dimIndex >= 0) {
    // A dimension variable that is a number, text or colour has no id to point at; null makes
    // setIdVariable report eKeyNotFound.
    if (odDimVarAt(dimIndex).kind != OdDimVarDesc::kId) return nullptr;
    OdDbObjectId* slot = nullptr;
    OdDimensionInfo& d = rec->m_header.dimvars;
    // Ties each object-valued dimension variable to its field. A variable of kind kId that is
    // missing from this table yields a null slot and cannot be set, so a new one has to be added
    // here too.
    const struct {
      const OdChar* name;
      OdDbObjectId* id;
    } dimIds[] = {{u"DIMBLK", &d.dimblk},     {u"DIMBLK1", &d.dimblk1},
                  {u"DIMBLK2", &d.dimblk2},   {u"DIMLDRBLK", &d.dimldrblk},
                  {u"DIMTXSTY", &d.dimtxsty}, {u"DIMLTYPE", &d.dimltype},
                  {u"DIMLTEX1", &d.dimltex1}, {u"DIMLTEX2", &d.dimltex2}};
    for (const auto& entry : dimIds)
      if (variable == entry.name) slot = entry.id;
    return slot;
  }
  const int index = odDbHeaderVarIndex(variable);
  // The index is tested first because it is also used to read the descriptor table.
  if (index < 0 || kHeaderVarDescs[index].kind != Desc::kId) return nullptr;
  OdDbObjectId* slot = nullptr;
  // The type test must be done at compile time: for a double or a text member, "slot = &member"
  // would not compile. The kind was checked above, so the member reached is an id and slot gets
  // set. It points into the database's own header, so writing through it changes the variable
  // directly.
  visitMember(rec->m_header, index, [&](auto& member) {
    if constexpr (std::is_same_v<std::decay_t<decltype(member)>, OdDbObjectId>) slot = &member;
  });
  return slot;
}

// Sets an object-valued variable from a name or a handle; what cannot be found yet waits.
OdResult setIdVariable(OdDbDatabase* db, const OdString& variable,
                       const std::vector<OdDxfGroup>& groups) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  OdDbObjectId* slot = idSlot(rec, variable);
  if (!slot) return eKeyNotFound;
  // A handle is preferred to text when the groups hold both.
  if (const OdDbHandle* handle = firstHandle(groups)) {
    // Handle 0 means no object. It is settled here and not queued, since a queued handle of 0
    // marks an entry to be found by name.
    if (OdUInt64(*handle) == 0) {
      *slot = OdDbObjectId();
      return eOk;
    }
    // The object with this handle may not have been read yet. In that case the variable keeps its
    // value, the handle is queued, and the result is still eOk, so success here does not mean that
    // the variable is already set.
    const OdDbObjectId found = db->getOdDbObjectId(OdUInt64(*handle));
    if (!found.isNull())
      *slot = found;
    else
      rec->m_pendingHeaderNames.push_back({variable, OdString(), OdUInt64(*handle)});
    return eOk;
  }
  const OdString* name = firstText(groups);
  if (!name) return eInvalidInput;
  // Empty names and "." stand for none.
  if (name->isEmpty() || *name == u".") {
    *slot = OdDbObjectId();
    return eOk;
  }
  // A name not known yet leaves the variable as it is until the records are read.
  const OdDbObjectId found = lookUpName(db, variable, *name);
  // A queued name is stored with handle 0, which tells odDbResolveHeaderVariableNames to search by
  // name.
  if (!found.isNull())
    *slot = found;
  else
    rec->m_pendingHeaderNames.push_back({variable, *name, 0});
  return eOk;
}

// Covers the members that hold a plain number: reals and angles, flags, and the signed and
// unsigned integers. The member is written only after a value was found, so eInvalidInput leaves
// it as it was.
template <class T>
OdResult storeNumber(T& member, const std::vector<OdDxfGroup>& groups) {
  if constexpr (std::is_same_v<T, double>) {
    double number = 0.0;
    if (!firstNumber(groups, number)) return eInvalidInput;
    member = number;
  } else if constexpr (std::is_same_v<T, bool>) {
    OdInt64 number = 0;
    if (!firstInteger(groups, number)) return eInvalidInput;
    // The value has already been made an integer, so 2 gives true, while a real of 0.5 is cut to 0
    // and gives false.
    member = number != 0;
  } else {
    OdInt64 number = 0;
    if (!firstInteger(groups, number)) return eInvalidInput;
    member = T(number);
  }
  return eOk;
}

// The index must already be valid, since it is used on the table without a check; the caller gets
// it from the name lookup. The result is eInvalidInput when no group holds a value of the type the
// variable needs.
OdResult setHeaderMember(OdDbDatabase* db, int index, const std::vector<OdDxfGroup>& groups) {
  OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(db)->m_header;
  const Desc& desc = kHeaderVarDescs[index];
  // Ids and the code page leave here because the type of the member is not enough for them: an id
  // needs the database and the name of the variable, and the code page comes as a name that has to
  // be translated.
  switch (desc.kind) {
    case Desc::kId:
      return setIdVariable(db, OdString(desc.name), groups);
    case Desc::kCodePage: {
      const OdString* text = firstText(groups);
      if (!text) return eInvalidInput;
      header.dwgCodePage = odCodePageFromName(text->toUtf8());
      return eOk;
    }
    default:
      break;
  }
  OdResult result = eOk;
  // The visitor returns nothing, so the outcome is passed out through the captured result, which
  // starts as eOk.
  visitMember(header, index, [&](auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, OdString>) {
      const OdString* text = firstText(groups);
      if (text)
        member = *text;
      else
        result = eInvalidInput;
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
      if (!colorOf(groups, member)) result = eInvalidInput;
    } else if constexpr (std::is_same_v<T, OdTimeStamp>) {
      double julian = 0.0;
      // Both bounds are written as conditions that must hold, so NaN fails them too and is refused
      // along with negative values and those from 4.0e9 up.
      if (firstNumber(groups, julian) && julian >= 0.0 && julian < 4.0e9)
        member.setPackedValue(julian);
      else
        result = eInvalidInput;
    } else if constexpr (std::is_same_v<T, OdGePoint2d> || std::is_same_v<T, OdGePoint3d> ||
                         std::is_same_v<T, OdGeVector3d>) {
      double xyz[3];
      if (!pointOf(groups, xyz)) {
        result = eInvalidInput;
      } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
        // A 2D variable such as LIMMIN drops the z that may have been read.
        member = OdGePoint2d(xyz[0], xyz[1]);
      } else {
        member = T(xyz[0], xyz[1], xyz[2]);
      }
    } else if constexpr (std::is_same_v<T, OdDbObjectId> || std::is_same_v<T, OdCodePageId>) {
      // Needed although the switch above has returned for these kinds: the lambda is compiled for
      // every member type, and storeNumber would not compile for an object id.
      result = eInvalidInput;  // handled above
    } else {
      result = storeNumber(member, groups);
    }
  });
  return result;
}

// Works by reading the whole value, replacing the part that matches the kind, and storing it
// again. The early returns come before the store, so bad input leaves the dimension variable
// unchanged.
OdResult setDimensionVariable(OdDbDatabase* db, int index, const std::vector<OdDxfGroup>& groups) {
  const OdDimVarDesc& desc = odDimVarAt(index);
  OdDimensionInfo& dims = OdDbDatabaseImpl::getImpl(db)->m_header.dimvars;
  OdDimVarValue value = odDimVarGet(dims, index);
  switch (desc.kind) {
    case OdDimVarDesc::kId:
      // An id may have to wait for its object, so it takes the same path as the ids of the header
      // and skips the store below.
      return setIdVariable(db, OdString(desc.name), groups);
    case OdDimVarDesc::kReal:
      if (!firstNumber(groups, value.real)) return eInvalidInput;
      break;
    case OdDimVarDesc::kString: {
      const OdString* text = firstText(groups);
      if (!text) return eInvalidInput;
      value.text = *text;
      break;
    }
    case OdDimVarDesc::kColor:
      if (!colorOf(groups, value.color)) return eInvalidInput;
      break;
    // The kinds not listed are held as integers, flags among them.
    default:
      if (!firstInteger(groups, value.integer)) return eInvalidInput;
      break;
  }
  odDimVarSet(dims, index, value);
  return eOk;
}

// ---- writing group values ----

OdDxfGroup::Value integerValue(int code, OdInt64 value) {
  // The type of the value follows the group code and not the member, so that the group matches
  // what its code promises. XEDIT under code 290 goes out as a boolean, while FILLMODE, also a
  // flag, goes out under code 70 as the integer 1.
  if (odDxfValueType(code) == OdDxfValueType::kBool) return value != 0;
  if (odDxfValueType(code) == OdDxfValueType::kDouble) return double(value);
  return value;
}

// Writes what colorOf reads: the index comes first and stands alone for a colour without true
// colour or name.
void putColor(std::vector<OdDxfGroup>& out, int code, const OdCmColor& color) {
  out.emplace_back(code, OdInt64(color.colorIndex()));
  // The mask removes the method byte above the 24 colour bits, which group 420 does not carry.
  if (color.isByColor()) out.emplace_back(420, OdInt64(color.color() & 0x00FFFFFFu));
  const OdString key = color.namesKey();
  // An empty key is left out, so its absence on reading means that the colour has no name.
  if (!key.isEmpty()) out.emplace_back(430, key);
}

template <class T>
void putPoint(std::vector<OdDxfGroup>& out, const T& p, bool withZ) {
  out.emplace_back(10, p.x);
  out.emplace_back(20, p.y);
  // The compile-time test guards p.z, which a 2D point does not have; withZ decides for the 3D
  // types. A 2D point is thus written with groups 10 and 20 alone.
  if constexpr (!std::is_same_v<T, OdGePoint2d>)
    if (withZ) out.emplace_back(30, p.z);
}

// ---- values as text ----

std::string number(double value) {
  // Without a precision, to_chars gives the shortest text that reads back to the same double and
  // ignores the locale: 0.1 gives "0.1" and 1e20 gives "1e+20". Such a text is far shorter than 64
  // characters. It is not zero-terminated, so the string is built from result.ptr.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A 64-bit value needs at most 16 hexadecimal digits, so the buffer cannot overflow. to_chars
// writes small letters, which are raised afterwards: 255 gives "FF".
std::string hex(OdUInt64 value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  std::string text(buffer, result.ptr);
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The special methods are named before the numbers are tried, so a colour by layer is printed as
// BYLAYER and not as an index. A true colour of 255, 128, 0 gives "RGB:255,128,0", and what
// remains is printed as its index.
std::string colorText(const OdCmColor& color) {
  if (color.isByLayer()) return "BYLAYER";
  if (color.isByBlockMethod()) return "BYBLOCK";
  if (color.colorMethodByte() == OdCmEntityColor::kNone) return "NONE";
  if (color.isByColor())
    return "RGB:" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
           std::to_string(color.blue());
  return std::to_string(color.colorIndex());
}

// The text is chosen by the C++ type, so kinds that share a type print alike: an angle comes out
// as the bare stored number, like any real.
template <class T>
std::string valueText(const T& value) {
  if constexpr (std::is_same_v<T, double>) {
    return number(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_same_v<T, OdString>) {
    return value.toUtf8();
  } else if constexpr (std::is_same_v<T, OdCmColor>) {
    return colorText(value);
  } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
    // An id is shown as its handle in hexadecimal and not by name, so the object need not be
    // opened; a null id gives "0".
    return hex(value.isNull() ? 0 : value.handle());
  } else if constexpr (std::is_same_v<T, OdTimeStamp>) {
    // Day and milliseconds are kept apart as integers and nothing is rounded: day 2451545 with
    // 1000 ms gives "2451545:1000".
    return std::to_string(value.julianDay()) + ":" + std::to_string(value.msecsPastMidnight());
  } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
    return number(value.x) + "," + number(value.y);
  } else if constexpr (std::is_same_v<T, OdGePoint3d> || std::is_same_v<T, OdGeVector3d>) {
    return number(value.x) + "," + number(value.y) + "," + number(value.z);
  } else if constexpr (std::is_same_v<T, OdUInt32>) {
    // OdUInt32 is the type of the transparency variables alone, so they can be told from other
    // integers by it. The default of HPTRANSPARENCY prints as "0x3000000".
    return "0x" + hex(value);
  } else {
    // Takes the signed integers and the code page, which is therefore printed as its number and
    // not its name.
    return std::to_string(OdInt64(value));
  }
}
}  // namespace

namespace {
// The alternative of OdDbHeaderValue a member is kept in.
template <class T>
using HeaderValueOf =
    std::conditional_t<std::is_same_v<T, double>, double,
                       std::conditional_t<std::is_integral_v<T> || std::is_enum_v<T>, OdInt64, T>>;
}  // namespace

// Reads a variable as a variant, in the form odDbHeaderVarStore takes back, so a value can be
// saved and later restored through the same index.
OdDbHeaderValue odDbHeaderVarValue(const OdDbDatabase* db, int index) {
  if (!db) throw OdError(eNoDatabase);
  if (index < 0 || index >= kHeaderVarCount) throw OdError(eInvalidIndex);
  OdDbHeaderValue out;
  // The const_cast is there because getImpl is called with a pointer to a non-const database; the
  // visitor only reads the member.
  visitMember(OdDbDatabaseImpl::getImpl(const_cast<OdDbDatabase*>(db))->m_header, index,
              [&](auto& member) {
                using T = std::decay_t<decltype(member)>;
                // Flags, integers of any width and enumerations are widened to OdInt64, so a
                // caller has one integer alternative to handle. Reals, texts, colours, points,
                // dates and ids keep their own type.
                if constexpr (std::is_same_v<HeaderValueOf<T>, OdInt64>)
                  out = OdInt64(member);
                else
                  out = HeaderValueOf<T>(member);
              });
  return out;
}

// Lets a caller test a value before odDbHeaderVarStore, which throws on a mismatch. Only the type
// is compared, not the range, and an integer does not fit a real variable.
bool odDbHeaderValueFits(int index, const OdDbHeaderValue& value) {
  // Answers false for a bad index, where visitMember would throw.
  if (index < 0 || index >= kHeaderVarCount) return false;
  // A default header that serves to find the member's type; no database is needed, and its values
  // are not read.
  OdDbHeaderValues probe;
  bool fits = false;
  visitMember(probe, index, [&](auto& member) {
    using T = std::decay_t<decltype(member)>;
    fits = std::holds_alternative<HeaderValueOf<T>>(value);
  });
  return fits;
}

// The counterpart of odDbHeaderVarValue. It writes the member and does nothing more: ids are taken
// as given and nothing is queued.
void odDbHeaderVarStore(OdDbDatabase* db, int index, const OdDbHeaderValue& value) {
  if (!db) throw OdError(eNoDatabase);
  if (index < 0 || index >= kHeaderVarCount) throw OdError(eInvalidIndex);
  visitMember(OdDbDatabaseImpl::getImpl(db)->m_header, index, [&](auto& member) {
    using T = std::decay_t<decltype(member)>;
    // Uses the same type mapping as the read. There is no conversion between alternatives, so an
    // integer offered for LTSCALE throws eInvalidInput, unlike the DXF path, which accepts any
    // number. The throw comes before the assignment and the old value stays.
    const auto* held = std::get_if<HeaderValueOf<T>>(&value);
    if (!held) throw OdError(eInvalidInput);
    if constexpr (std::is_same_v<T, bool>)
      member = *held != 0;
    else
      member = T(*held);
  });
}

// Shows a variable in the readable form of valueText, which differs from the DXF form: ids appear
// as handles and not as names, and variables with DXF code 0 are shown as well.
OdString odDbHeaderVarText(OdDbDatabase* db, int index) {
  if (!db) throw OdError(eNoDatabase);
  if (index < 0 || index >= kHeaderVarCount) throw OdError(eInvalidIndex);
  std::string text;
  visitMember(OdDbDatabaseImpl::getImpl(db)->m_header, index,
              [&](auto& member) { text = valueText(member); });
  return OdString::fromUtf8(text);
}

// The index belongs to the dimension variables' table, as odDimVarIndex returns it, and not to the
// header table. The text has the same form as for the header variables.
OdString odDbDimVarText(OdDbDatabase* db, int index) {
  if (!db) throw OdError(eNoDatabase);
  const OdDimVarValue value = odDimVarGet(OdDbDatabaseImpl::getImpl(db)->m_header.dimvars, index);
  std::string text;
  switch (odDimVarAt(index).kind) {
    case OdDimVarDesc::kReal:
      text = valueText(value.real);
      break;
    case OdDimVarDesc::kString:
      text = valueText(value.text);
      break;
    case OdDimVarDesc::kColor:
      text = valueText(value.color);
      break;
    case OdDimVarDesc::kId:
      text = valueText(value.id);
      break;
    // Everything that is not a real, text, colour or id is printed as an integer, so a flag shows
    // as a number and not as a word.
    default:
      text = std::to_string(value.integer);
      break;
  }
  return OdString::fromUtf8(text);
}

// Valid indexes run from 0 to one less than this.
int odDbHeaderVarCount() { return kHeaderVarCount; }

// The reference is to a static constant table and stays good for the life of the program.
const OdDbHeaderVarDesc& odDbHeaderVarAt(int index) {
  if (index < 0 || index >= kHeaderVarCount) throw OdError(eInvalidIndex);
  return kHeaderVarDescs[index];
}

namespace {
// The index of the variable of a key already made by keyOf (-1 for none). Only a key that
// still starts with "$" (the name had two) changes when made again.
constexpr std::u16string_view headerVarName(int index) {
  // Gives the sorted index below its key for each position. It is a template argument there, so it
  // has to be constexpr and cannot be a capturing lambda.
  return kHeaderVarDescs[index].name.view();
}

int headerVarIndexOfKey(std::u16string_view key) {
  // Every variable of a DXF header is looked up by name.
  static constexpr OdConstantSortedNames<kHeaderVarCount, odCompareNamesExactly, headerVarName>
      byName;
  // The comparison is exact, so the key must be in the form keyOf makes. For "$$LTSCALE" the first
  // pass left "$LTSCALE" and this one leaves LTSCALE, which is found. The temporary string lives
  // until the end of the statement, so the view into it is good for the search.
  if (!key.empty() && key[0] == u'$') return byName.find(keyOf(OdString(key)).view());
  return byName.find(key);
}
// Lets callers that hold the key as a string use the same search.
int headerVarIndexOfKey(const OdString& key) { return headerVarIndexOfKey(key.view()); }

// The key of a header variable's name as a view: of the name itself when it is written as a file
// writes it (one "$", then capitals, digits and "_", and not an old name keyOf replaces), else of
// `made`, which keyOf fills. Every variable of a DXF header comes here, most in the first form.
std::u16string_view keyViewOf(const OdString& name, OdString& made) {
  // The result points into name or into made and owns nothing, so both must outlive it and stay
  // unchanged while it is used.
  std::u16string_view view = name.view();
  if (!view.empty() && view.front() == u'$') view.remove_prefix(1);
  // An empty name or a second "$" is not plain and goes through keyOf, as does a name with small
  // letters.
  const bool plain = !view.empty() && view.front() != u'$' &&
                     std::all_of(view.begin(), view.end(), [](char16_t c) {
                       return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
                     });
  // Returning here avoids making a string: "$LTSCALE" gives a view of the last seven characters of
  // name itself. The two old names consist of capitals only, so they have to be excluded by hand
  // or they would never be replaced.
  if (plain && view != u"OBSCOLOR" && view != u"OBSLTYPE") return view;
  made = keyOf(name);
  return made.view();
}
}  // namespace

// Accepts the name with or without "$" and in any case, and gives -1 when it is not in the header
// list. A dimension variable such as DIMSCALE gives -1 too, while DIMSTYLE and DIMASSOC are in the
// list and have an index.
int odDbHeaderVarIndex(const OdString& name) { return headerVarIndexOfKey(keyOf(name)); }

namespace {
// Whether a key may name a dimension variable: every one starts with "DIM" (compared as the
// dimension variables' own search compares). Most of a header's variables are not, and are
// then not searched for there.
bool mayNameDimVar(std::u16string_view view) {
  // A key made from a name with two "$" still starts with one, which must not hide the "DIM"
  // behind it.
  if (!view.empty() && view.front() == u'$') view.remove_prefix(1);
  // substr shortens itself at the end of the view, so names of fewer than three characters are
  // fine. A true result is just a hint: DIMSTYLE passes, yet it belongs to the header list, so the
  // real search has to follow.
  return odStrICmp(view.substr(0, 3), u"DIM") == 0;
}
}  // namespace

// Sets one variable from the groups that follow its name in a DXF header. An unknown name gives
// eKeyNotFound and unusable groups give eInvalidInput, so a reader can go on with the next
// variable; a null database throws. For an object-valued variable eOk may mean that the reference
// has been queued.
OdResult odDbSetHeaderVariableFromDxf(OdDbDatabase* db, const OdString& name,
                                      const std::vector<OdDxfGroup>& groups) {
  if (!db) throw OdError(eNoDatabase);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  // Has to be declared outside the call, because key may be a view of it for the rest of the
  // function.
  OdString madeKey;
  const std::u16string_view key = keyViewOf(name, madeKey);
  OdInt64 integer = 0;

  // The variables read here by hand start with one of these letters; the others go straight to
  // the tables below.
  const char16_t first = key.empty() ? u'\0' : key.front();
  // The letters are those of the names tested below: A for ACADVER and ACADMAINTVER, H for
  // HANDSEED, T for TDCREATE and TDUPDATE, D for DIMUNIT and DIMFIT, U and P for the two reference
  // UCS names. A variable added to this block with another first letter would not be reached until
  // its letter is added here.
  const bool mayBeSpecial = first == u'A' || first == u'H' || first == u'T' || first == u'D' ||
                            first == u'U' || first == u'P';
  if (mayBeSpecial) {
    if (key == u"ACADVER") {
      const OdString* text = firstText(groups);
      if (!text) return eInvalidInput;
      const int version = odDxfVersionFromAcadVer(*text);
      if (version <= 0) return eInvalidInput;
      // The version becomes both the file version, which the writer reports as ACADVER, and the
      // record of what was last read.
      rec->m_fileVersion = rec->m_lastReadVersion = version;
      return eOk;
    }
    if (key == u"ACADMAINTVER") {
      if (!firstInteger(groups, integer)) return eInvalidInput;
      rec->m_maintenanceVersion = rec->m_lastReadMaintenance = int(integer);
      return eOk;
    }
    if (key == u"HANDSEED") {
      // The seed may have been stored as a handle or as text; the text is turned into a handle
      // below.
      if (const OdDbHandle* handle = firstHandle(groups)) {
        db->setHandseed(OdUInt64(*handle));
        return eOk;
      }
      const OdString* text = firstText(groups);
      if (!text) return eInvalidInput;
      db->setHandseed(OdUInt64(OdDbHandle(*text)));
      return eOk;
    }
    // These dates are local time in the file and universal time in the header, so they share the
    // members of TDUCREATE and TDUUPDATE after a conversion. The two universal names have rows in
    // the header list and are stored without one.
    if (key == u"TDCREATE" || key == u"TDUPDATE") {
      double julian = 0.0;
      if (!firstNumber(groups, julian) || julian < 0.0 || julian >= 4.0e9) return eInvalidInput;
      OdTimeStamp stamp;
      stamp.setPackedValue(julian);
      try {
        stamp.localToUniversal();
      } catch (const OdError&) {
        // A date the C library cannot place is kept as written.
      }
      (key == u"TDCREATE" ? rec->m_header.tducreate : rec->m_header.tduupdate) = stamp;
      return eOk;
    }
    // These names stand for settings that are now spread over other dimension variables, so the
    // value is handed to dimvars to be translated and not stored under its own name.
    if (key == u"DIMUNIT" || key == u"DIMFIT") {
      if (!firstInteger(groups, integer)) return eInvalidInput;
      if (key == u"DIMUNIT")
        rec->m_header.dimvars.applyLegacyDimunit(int(integer));
      else
        rec->m_header.dimvars.applyLegacyDimfit(int(integer));
      return eOk;
    }
    // Neither name has a row in the tables below, where the lookup would end in eKeyNotFound. The
    // key is copied because setIdVariable takes a string and may keep it in the queue.
    if (key == u"UCSORTHOREF" || key == u"PUCSORTHOREF")
      return setIdVariable(db, OdString(key), groups);
  }

  // The cheap prefix test spares the other variables a search that cannot succeed.
  const int dimIndex = mayNameDimVar(key) ? odDimVarIndex(key) : -1;
  if (dimIndex >= 0) return setDimensionVariable(db, dimIndex, groups);
  const int index = headerVarIndexOfKey(key);
  // Also protects setHeaderMember, which does not check the index.
  if (index < 0) return eKeyNotFound;
  return setHeaderMember(db, index, groups);
}

// Gives the groups a DXF header would hold for one variable, without the group for its name. An
// empty vector means that the name is unknown or that the variable has DXF code 0, so a writer can
// leave it out.
std::vector<OdDxfGroup> odDbHeaderVariableToDxf(OdDbDatabase* db, const OdString& name) {
  if (!db) throw OdError(eNoDatabase);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  const OdString key = keyOf(name);
  std::vector<OdDxfGroup> out;

  if (key == u"ACADVER") {
    out.emplace_back(1, odDxfAcadVerOfVersion(rec->m_fileVersion));
    return out;
  }
  if (key == u"ACADMAINTVER") {
    // The group code depends on the file version being written: 90 from vAC32 on and 70 before
    // that. The version has to be set before the header is written.
    out.emplace_back(rec->m_fileVersion >= OdDb::vAC32 ? 90 : 70,
                     OdInt64(rec->m_maintenanceVersion));
    return out;
  }
  if (key == u"HANDSEED") {
    out.emplace_back(5, OdDbHandle(db->handseed()));
    return out;
  }
  if (key == u"TDCREATE" || key == u"TDUPDATE") {
    // A copy, so that the conversion to local time does not change the universal time kept in the
    // header.
    OdTimeStamp stamp = key == u"TDCREATE" ? rec->m_header.tducreate : rec->m_header.tduupdate;
    try {
      stamp.universalToLocal();
    } catch (const OdError&) {
    }
    out.emplace_back(40, stamp.packedValue());
    return out;
  }
  if (key == u"UCSORTHOREF" || key == u"PUCSORTHOREF") {
    // The slot can be used without a null test because idSlot answers these two names first, with
    // the address of a field.
    out.emplace_back(2, nameOfObject(*idSlot(rec, key)));
    return out;
  }

  // Comes before the header table, as on reading, so that both directions treat a name alike.
  const int dimIndex = odDimVarIndex(key);
  if (dimIndex >= 0) {
    const OdDimVarDesc& desc = odDimVarAt(dimIndex);
    const OdDimVarValue value = odDimVarGet(rec->m_header.dimvars, dimIndex);
    switch (desc.kind) {
      case OdDimVarDesc::kReal:
        out.emplace_back(40, value.real);
        break;
      case OdDimVarDesc::kString:
        out.emplace_back(1, value.text);
        break;
      case OdDimVarDesc::kColor:
        // Only the index is written for a dimension colour; putColor and its true colour and name
        // groups are not used here.
        out.emplace_back(70, OdInt64(value.color.colorIndex()));
        break;
      case OdDimVarDesc::kId: {
        const bool linetype = desc.name[4] == u'L' && desc.name[5] == u'T';  // DIMLTYPE, DIMLTEX1/2
        const int code = key == u"DIMTXSTY" ? 7 : linetype ? 6 : 1;
        out.emplace_back(code, nameOfObject(value.id));
        break;
      }
      default:
        out.emplace_back(70, value.integer);
        break;
    }
    return out;
  }

  const int index = headerVarIndexOfKey(key);
  // Both cases give the empty vector. The index is tested first because -1 cannot be used on the
  // table. ISOLINES, for example, has code 0 and is not written.
  if (index < 0 || kHeaderVarDescs[index].dxfCode == 0) return out;
  const Desc& desc = kHeaderVarDescs[index];
  // Written as a name, the form setHeaderMember translates back.
  if (desc.kind == Desc::kCodePage) {
    out.emplace_back(desc.dxfCode, OdString(odCodePageName(rec->m_header.dwgCodePage)));
    return out;
  }
  visitMember(rec->m_header, index, [&](auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, OdString>) {
      out.emplace_back(desc.dxfCode, member);
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
      putColor(out, desc.dxfCode, member);
    } else if constexpr (std::is_same_v<T, OdTimeStamp>) {
      // Dates from the list are written as stored; only TDCREATE and TDUPDATE above are converted
      // to local time.
      out.emplace_back(desc.dxfCode, member.packedValue());
    } else if constexpr (std::is_same_v<T, OdGePoint2d> || std::is_same_v<T, OdGePoint3d> ||
                         std::is_same_v<T, OdGeVector3d>) {
      putPoint(out, member, true);
    } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
      // Entries kept by handle in the file are written by handle; the others by name.
      if (odDxfValueType(desc.dxfCode) == OdDxfValueType::kHandle)
        out.emplace_back(desc.dxfCode, OdDbHandle(member.handle()));
      else
        out.emplace_back(desc.dxfCode, nameOfObject(member));
    } else if constexpr (std::is_same_v<T, double>) {
      out.emplace_back(desc.dxfCode, member);
    } else if constexpr (std::is_same_v<T, OdCodePageId>) {
      // written above
    } else {
      // Flags, integers and lineweights come here. integerValue then fits the type to the group
      // code.
      out.emplace_back(desc.dxfCode, integerValue(desc.dxfCode, OdInt64(member)));
    }
  });
  return out;
}

// Second half of setIdVariable, to be called once the tables and dictionaries have been read.
// Until then the variables concerned keep the values they had before.
void odDbResolveHeaderVariableNames(OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  std::vector<OdDbDatabaseImpl::PendingHeaderRef> pending;
  // Empties the queue in the database before working through it, so each reference gets one
  // attempt and a second call has nothing to repeat.
  pending.swap(rec->m_pendingHeaderNames);
  for (const auto& ref : pending) {
    // The slot is looked up again by name, since the queue keeps names and not pointers.
    OdDbObjectId* slot = idSlot(rec, ref.variable);
    if (!slot) continue;
    // A handle other than 0 is looked up directly, and 0 marks an entry queued by name. References
    // are taken in the order they were read, so if one variable was queued twice, the last one
    // found stays.
    const OdDbObjectId found =
        ref.handle ? db->getOdDbObjectId(ref.handle) : lookUpName(db, ref.variable, ref.name);
    // What still cannot be found is dropped without an error, and the variable keeps its value
    // instead of being reset to null.
    if (!found.isNull()) *slot = found;
  }
}

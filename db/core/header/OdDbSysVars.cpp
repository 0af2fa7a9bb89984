/*
 * Keeps a caseless registry that maps a variable's name to a getter, a setter and a converter, and
 * reads and writes variables by name through it. odSysVarsInit must run first: it fills the
 * registry from the dimension, header and application tables and a few entries written by hand. A
 * read or write then looks the name up and calls the function found. Values travel in result
 * buffers whose code decides which reader accepts them, so the code a getter writes has to suit
 * the reader its setter uses. Converters change a buffer in place between that form and the form a
 * user sees.
 */
#include "db/core/header/OdDbSysVars.h"
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDimensionInfo.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbVariableRules.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdSysVarInfo, OdRxObject)

namespace {
using Dictionary = OdRxDictionaryImpl<lessnocase<OdString>, OdMutex>;
// The registry holds the only counted reference; this pointer is what the by-name operations use.
Dictionary* g_sysVars = nullptr;

// The codes from 5001 up are told apart one by one in carries(); 160, 280, 290 and 330 are
// ordinary DXF group codes and get their kind from the group code ranges.
enum Code {
  kRbReal = 5001,
  kRbPoint2d = 5002,
  kRbInt16 = 5003,
  kRbAngle = 5004,
  kRbText = 5005,
  kRbIdDirect = 5006,
  kRbOrient = 5008,
  kRbPoint3d = 5009,
  kRbInt32 = 5010,
  kRbColor = 5011,
  kRbInt64 = 160,
  kRbInt8 = 280,
  kRbFlag = 290,
  kRbHandle = 330
};

// ---- what a code carries ----

enum class Carries {
  kNothing,
  kReal,
  kInt8,
  kInt16,
  kInt32,
  kInt64,
  kBool,
  kText,
  kPoint,
  kColor,
  kId,
  kHandle
};

// Gives the kind of value a code promises. The codes listed first are settled here and the others
// by their DXF range, so 40 gives a real and 70 a 16-bit integer. A code of no known type gives
// kNothing, which the readers below refuse.
Carries carries(int code) {
  switch (code) {
    case kRbReal:
    case kRbAngle:
    case kRbOrient:
      return Carries::kReal;
    case kRbPoint2d:
    case kRbPoint3d:
      return Carries::kPoint;
    case kRbInt16:
      return Carries::kInt16;
    case kRbText:
      return Carries::kText;
    case kRbIdDirect:
    // These codes carry an object id itself, as the direct id code does, so odSysVarObjectId can
    // return it without asking a database.
    case -1:
    case -2:
      return Carries::kId;
    case kRbInt32:
      return Carries::kInt32;
    case kRbColor:
      return Carries::kColor;
    case 5000:
      return Carries::kNothing;
    default:
      break;
  }
  const OdDxfCode::Type type = odDxfGroupCodeType(code);
  // References are settled before the switch, which has no case for them and would answer
  // kNothing.
  if (odDxfCodeTypeIsReference(type)) return Carries::kHandle;
  switch (type) {
    case OdDxfCode::kDouble:
    case OdDxfCode::kAngle:
      return Carries::kReal;
    case OdDxfCode::kInteger8:
      return Carries::kInt8;
    case OdDxfCode::kInteger16:
      return Carries::kInt16;
    case OdDxfCode::kInteger32:
      return Carries::kInt32;
    case OdDxfCode::kInteger64:
      return Carries::kInt64;
    case OdDxfCode::kBool:
      return Carries::kBool;
    case OdDxfCode::kName:
    case OdDxfCode::kString:
    case OdDxfCode::kLayerName:
      return Carries::kText;
    case OdDxfCode::kPoint:
      return Carries::kPoint;
    default:
      return Carries::kNothing;
  }
}

// Being noreturn, it lets a reader end in this call without a return value after it.
[[noreturn]] void invalidResBuf() { throw OdError(eInvalidResBuf); }
void requireBuffer(const OdResBuf* rb) {
  if (!rb) invalidResBuf();
}

// Integers of each width, and flags too, are held as one OdInt64, so narrowing is left to the
// callers. A buffer whose code promises an integer but whose value is of another type raises
// eInvalidResBuf.
OdInt64 integerOf(const OdResBuf* rb) {
  if (const auto* i = std::get_if<OdInt64>(&rb->value())) return *i;
  invalidResBuf();
}

OdResBufPtr newBuffer(int code) { return OdResBuf::newRb(code); }
}  // namespace

// ---- readers ----

double odSysVarReal(const OdResBuf* rb) {
  requireBuffer(rb);
  // The code and the stored value are checked separately: a buffer can be labelled as a real and
  // still hold another type, and both cases raise the same error.
  if (carries(rb->restype()) != Carries::kReal) invalidResBuf();
  if (const auto* d = std::get_if<double>(&rb->value())) return *d;
  invalidResBuf();
}

// Takes 8-, 16- and 32-bit codes alike. A flag code such as 290 is refused, so a buffer that may
// hold a flag has to be read with odSysVarBool or odSysVarFlagByte.
OdInt16 odSysVarInt16(const OdResBuf* rb) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind != Carries::kInt8 && kind != Carries::kInt16 && kind != Carries::kInt32) invalidResBuf();
  return OdInt16(integerOf(rb));
}

// Accepts the same codes as odSysVarInt16 but keeps 32 bits, which variables such as
// MAXHATCHDENSITY need.
OdInt32 odSysVarInt32(const OdResBuf* rb) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind != Carries::kInt8 && kind != Carries::kInt16 && kind != Carries::kInt32) invalidResBuf();
  return OdInt32(integerOf(rb));
}

// Takes a flag or a 16-bit code, and not the 8- or 32-bit ones. Any nonzero value is true, so 2
// reads as true.
bool odSysVarBool(const OdResBuf* rb) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind != Carries::kBool && kind != Carries::kInt16) invalidResBuf();
  return integerOf(rb) != 0;
}

// A flag code hands its byte on as stored, so 2 stays 2; a 16-bit code is reduced to 0 or 1 first.
OdUInt8 odSysVarFlagByte(const OdResBuf* rb) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind == Carries::kBool) return OdUInt8(integerOf(rb));
  return odSysVarBool(rb) ? 1 : 0;
}

// The byte comes out unsigned: a stored -1 gives 255. A caller that wants the sign casts the
// result back to OdInt8, as the header setter does.
OdUInt8 odSysVarInt8(const OdResBuf* rb) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind != Carries::kInt8 && kind != Carries::kInt16) invalidResBuf();
  return OdUInt8(integerOf(rb));
}

OdString odSysVarString(const OdResBuf* rb) {
  requireBuffer(rb);
  if (carries(rb->restype()) != Carries::kText) invalidResBuf();
  if (const auto* s = std::get_if<OdString>(&rb->value())) return *s;
  invalidResBuf();
}

// A colour code yields the whole colour, true colours included; a 16-bit code is taken as a colour
// index.
OdCmColor odSysVarColor(const OdResBuf* rb) {
  requireBuffer(rb);
  if (rb->restype() == kRbColor) return rb->getColor();
  if (carries(rb->restype()) != Carries::kInt16) invalidResBuf();
  OdInt64 index = integerOf(rb);
  // An index outside 0 to 257 is not an error but falls back to 0, the index colorOfText uses for
  // BYBLOCK: both -1 and 300 become 0.
  if (index < 0 || index > 257) index = 0;
  OdCmColor color;
  color.setColorIndex(OdInt16(index));
  return color;
}

// Unlike the other readers it raises eInvalidGroupCode, for a null buffer, a wrong code and a
// mismatched value alike. A 2D code passes too; its caller drops z.
OdGePoint3d odSysVarPoint(const OdResBuf* rb) {
  if (!rb || carries(rb->restype()) != Carries::kPoint) throw OdError(eInvalidGroupCode);
  if (const auto* p = std::get_if<OdGePoint3d>(&rb->value())) return *p;
  throw OdError(eInvalidGroupCode);
}

// Resolves a buffer to an object id. An id code is answered at once and needs no database; a
// handle or a text is looked up in `db`.
OdDbObjectId odSysVarObjectId(const OdResBuf* rb, OdDbDatabase* db) {
  requireBuffer(rb);
  const Carries kind = carries(rb->restype());
  if (kind == Carries::kId) {
    if (const auto* id = std::get_if<OdDbObjectId>(&rb->value())) return *id;
    invalidResBuf();
  }
  if (kind != Carries::kHandle && kind != Carries::kText) invalidResBuf();
  // Tested before the value is looked at, so under a handle or text code a database is needed even
  // when the buffer turns out to hold an id.
  if (!db) throw OdError(eNoDatabase);
  OdUInt64 handle = 0;
  if (const auto* id = std::get_if<OdDbObjectId>(&rb->value()))
    return *id;
  else if (const auto* h = std::get_if<OdDbHandle>(&rb->value()))
    handle = OdUInt64(*h);
  else if (const auto* text = std::get_if<OdString>(&rb->value())) {
    // Read as a hexadecimal handle, never as a name; a text that is not one gives handle 0.
    for (char16_t c : text->view()) {
      // Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else. The text 1F
      // is read as 1 and then 1 * 16 + 15 = 31.
      const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
      // Once any of the top four bits is in use, one more digit would push bits out of the 64.
      // Sixteen significant digits therefore fit and a seventeenth gives handle 0, while leading
      // zeros cost nothing.
      if (digit < 0 || handle >> 60) {
        handle = 0;
        break;
      }
      handle = handle * 16 + OdUInt64(digit);
    }
  } else
    invalidResBuf();
  // An empty text, a text that is not hexadecimal and handle 0 all give the null id without a
  // lookup; whether a null id is acceptable is for the variable's setter to decide.
  return handle ? db->getOdDbObjectId(handle) : OdDbObjectId();
}

// ---- transparency as text ----

OdString odSysVarTransparencyText(OdUInt32 transparency) {
  // The top byte selects the form. Only form 2 uses the low byte, which holds opacity from 0 to
  // 255.
  switch (transparency >> 24) {
    case 0:
      return OdString(u"ByLayer");
    case 1:
      return OdString(u"ByBlock");
    case 3:
      return OdString(u".");
    case 2: {
      // The text shows transparency, the complement of the stored opacity: 255 shows as 0, and 128
      // is 50.2 percent opaque, rounds to 50 and shows as 50.
      const long percent = std::lround(double(transparency & 0xFF) / 255.0 * 100.0);
      return OdString::fromUtf8(std::to_string(100 - percent));
    }
    default:
      return OdString();
  }
}

// Reads back what odSysVarTransparencyText writes, whatever the case or surrounding blanks: one of
// the three words or a whole percentage from 0 to 90. The code must be 5005 itself; a string under
// another text code is refused.
OdUInt32 odSysVarTransparencyFromText(const OdResBuf* rb) {
  if (!rb || rb->restype() != kRbText) invalidResBuf();
  OdString text = odSysVarString(rb);
  text.trimLeft();
  text.trimRight();
  text.makeUpper();
  if (text == u"BYLAYER") return 0x00000000u;
  if (text == u"BYBLOCK") return 0x01000000u;
  if (text == u".") return 0x03000000u;
  // Without this test an empty text would skip the digit loop and pass as 0 percent.
  if (text.isEmpty()) throw OdError(eInvalidInput);
  long number = 0;
  for (char16_t c : text.view()) {
    if (c < u'0' || c > u'9') throw OdError(eOutOfRange);
    number = number * 10 + (c - u'0');
    // Tested after each digit, so a long run of digits is refused before the number can overflow.
    // 95 fails at its second digit, while 090 passes as 90.
    if (number > 90) throw OdError(eOutOfRange);
  }
  // The percentage tells how much shows through and the function takes the opaque part: 30 gives
  // the fraction 0.7.
  return odTransparencyFromFraction((100.0 - double(number)) / 100.0);
}

namespace {
// ---- colours as text ----

OdString sysVarColorText(const OdCmColor& color) {
  // The methods that have a word are settled before the numeric forms. A true colour is written
  // like RGB:255,128,0 and what remains as its index, the same spellings colorOfText looks for.
  if (color.isByLayer()) return OdString(u"BYLAYER");
  if (color.isByBlockMethod()) return OdString(u"BYBLOCK");
  if (color.colorMethodByte() == OdCmEntityColor::kNone) return OdString(u"NONE");
  if (color.isByColor())
    return OdString::fromUtf8("RGB:" + std::to_string(color.red()) + "," +
                              std::to_string(color.green()) + "," + std::to_string(color.blue()));
  return OdString::fromUtf8(std::to_string(color.colorIndex()));
}

// Accepts BYLAYER, BYBLOCK, NONE, RGB:r,g,b with parts from 0 to 255, or an index from 1 to 255.
// The numbers 0, 256 and 257 are refused, so the special colours can be given only as words. Taken
// by value because the text is trimmed and upper-cased in place.
OdCmColor colorOfText(OdString text) {
  text.trimLeft();
  text.trimRight();
  text.makeUpper();
  OdCmColor color;
  // A newly constructed colour stands for by-layer and needs nothing set.
  if (text == u"BYLAYER") return color;
  if (text == u"BYBLOCK") {
    color.setColorIndex(0);
    return color;
  }
  if (text == u"NONE") {
    color.setColorIndex(257);
    return color;
  }
  const std::string utf8 = text.toUtf8();
  int r = 0, g = 0, b = 0;
  char tail = 0;
  // `tail` is filled only when something follows the third number, so a count of exactly 3 shows
  // that the text ends there: RGB:1,2,3 counts 3, while RGB:1,2,3x counts 4 and is refused.
  if (utf8.rfind("RGB:", 0) == 0 &&
      std::sscanf(utf8.c_str() + 4, "%d,%d,%d%c", &r, &g, &b, &tail) == 3 && r >= 0 && r <= 255 &&
      g >= 0 && g <= 255 && b >= 0 && b <= 255) {
    color.assignRgb(OdUInt8(r), OdUInt8(g), OdUInt8(b));
    return color;
  }
  int index = 0;
  // The same end-of-text test for a single number: 7 counts 1 and is accepted, 7.5 counts 2 and is
  // refused.
  if (std::sscanf(utf8.c_str(), "%d%c", &index, &tail) == 1 && index >= 1 && index <= 255) {
    color.setColorIndex(OdInt16(index));
    return color;
  }
  throw OdError(eInvalidInput);
}

// ---- converters ----

void convertBool(OdDbDatabase*, OdResBuf* rb, int direction) {
  // In each converter, direction 1 turns the form a user gives into the form the setter reads, and
  // any other direction turns a getter's buffer into the form to show. Here that is a 16-bit 0 or
  // 1 against a flag.
  if (direction == 1) {
    const OdInt16 value = odSysVarInt16(rb);
    // The converter does not know which variable it serves, so the range error carries an empty
    // name.
    if (value != 0 && value != 1) throw makeInvalidSysvarIntRangeError(OdString(), 0, 1);
    rb->setRestype(kRbFlag);
    rb->setInt64(value);
  } else {
    const bool value = odSysVarBool(rb);
    rb->setRestype(kRbInt16);
    rb->setInt64(value ? 1 : 0);
  }
}

// The byte travels unsigned in both directions: a given -1 is stored as 255 under the 8-bit code,
// and a getter's -1 shows as 255.
void convertByte(OdDbDatabase*, OdResBuf* rb, int direction) {
  if (direction == 1) {
    const OdInt16 value = odSysVarInt16(rb);
    rb->setRestype(kRbInt8);
    rb->setInt64(OdUInt8(value));
  } else {
    const OdUInt8 value = odSysVarInt8(rb);
    rb->setRestype(kRbInt16);
    rb->setInt64(value);
  }
}

// The user's side is text and the setter's side a whole colour rather than an index, so
// RGB:10,20,30 keeps its three parts.
void convertColor(OdDbDatabase*, OdResBuf* rb, int direction) {
  if (direction == 1) {
    const OdCmColor color = colorOfText(odSysVarString(rb));
    // The code may change only after the old value has been read, because the readers check the
    // code before they look at the value.
    rb->setRestype(kRbColor);
    rb->setColor(color);
  } else {
    const OdCmColor color = odSysVarColor(rb);
    rb->setRestype(kRbText);
    rb->setString(sysVarColorText(color));
  }
}

// The user sees the code page's name in upper case, while getter and setter carry its number as a
// 16-bit integer.
void convertCodePage(OdDbDatabase*, OdResBuf* rb, int direction) {
  if (direction == 1) {
    const OdString name = odSysVarString(rb);
    rb->setRestype(kRbInt16);
    rb->setInt64(OdInt64(odCodePageFromName(name.toUtf8())));
  } else {
    OdString name = OdString::fromUtf8(odCodePageName(odSysVarInt16(rb)));
    name.makeUpper();
    rb->setRestype(kRbText);
    rb->setString(name);
  }
}

// The decimal separator shown as its one character.
void convertCharacter(OdDbDatabase* db, OdResBuf* rb, int direction) {
  if (!db) throw OdError(eNoDatabase);
  if (direction == 1) {
    const OdString text = odSysVarString(rb);
    // Exactly one UTF-16 unit is accepted, since the variable holds a single 16-bit code: a comma
    // becomes 44, while an empty text, two characters or a surrogate pair are refused.
    if (text.getLength() != 1 || text[0] == 0) throw OdError(eInvalidInput);
    rb->setRestype(kRbInt16);
    rb->setInt64(OdInt16(text[0]));
  } else {
    const OdInt16 code = odSysVarInt16(rb);
    rb->setRestype(kRbText);
    // Code 0 shows as an empty text rather than as a string holding a null character.
    rb->setString(code ? OdString(std::u16string(1, char16_t(code))) : OdString());
  }
}

// Where the names of an object-valued variable live; `nullName` stands for the null id ("." or
// none), `defaultName` is the name shown for the null id of a dictionary-kept style.
struct NameSource {
  // Called at each conversion with the database at hand, so one row serves every drawing. It is a
  // plain function pointer, which keeps the rows free of captured state.
  OdDbObjectId (*container)(OdDbDatabase*);
  // True: the name is the object's key in a dictionary, and an empty name stands for the null id.
  // False: the name is the record's own, looked up in a symbol table.
  bool dictionary;
  const OdChar* nullName;
  const OdChar* defaultName;
  bool dropUnderscore;  // arrow blocks show "_Oblique" as "Oblique"
  bool byMeasurement;   // the default name: "Metric50" in a metric drawing, else "Imperial24"
};

// The name a null id shows as, and the name that gives a null id back.
const OdChar* defaultNameOf(OdDbDatabase* db, const NameSource& source) {
  // MEASUREMENT is read at each call and not when the variable is registered, because it belongs
  // to the drawing and can change.
  if (source.byMeasurement) return db->getMEASUREMENT() == 1 ? u"Metric50" : u"Imperial24";
  return source.defaultName;
}

// Gives the name to show for an id. A null id shows the dictionary's default name, else the null
// name, else nothing; any other id shows its dictionary key or its record name.
OdString nameOf(OdDbDatabase* db, const NameSource& source, const OdDbObjectId& id) {
  const OdChar* defaultName = defaultNameOf(db, source);
  if (id.isNull())
    return OdString(source.dictionary && defaultName ? defaultName
                    : source.nullName                ? source.nullName
                                                     : u"");
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  OdString name;
  if (source.dictionary) {
    OdDbObjectPtr holder = source.container(db).openObject(OdDb::kForRead, true);
    const OdDbEntryDictionary* entries = odDbEntryDictionary(holder.get());
    if (!entries) throw OdError_NotThatKindOfClass();
    name = entries->nameOfId(id);
    // An id that the dictionary has no key for is shown under the default name, where the variable
    // has one.
    if (name.isEmpty() && defaultName) name = defaultName;
  } else if (const OdDbNamedRecord* record = odDbNamedRecord(object.get())) {
    name = record->recordName();
  }
  // One leading underscore is removed, so _Dot shows as Dot. A lone underscore and a name
  // beginning with two are kept whole.
  if (source.dropUnderscore && name.getLength() > 1 && name[0] == u'_' && name[1] != u'_')
    name = name.mid(1);
  return name;
}

// The reverse of nameOf. A null id is returned only for the names that stand for it; any other
// name that is not found raises eInvalidInput, so a mistyped name does not clear the variable.
OdDbObjectId idOfName(OdDbDatabase* db, const NameSource& source, const OdString& name) {
  // Compared before the container is opened, so the null name is never looked up as a record.
  if (source.nullName && name == source.nullName) return OdDbObjectId();
  if (source.dictionary && name.isEmpty()) return OdDbObjectId();
  OdDbObjectPtr holder = source.container(db).openObject(OdDb::kForRead, true);
  OdDbObjectId id;
  if (source.dictionary) {
    const OdDbEntryDictionary* entries = odDbEntryDictionary(holder.get());
    if (!entries) throw OdError_NotThatKindOfClass();
    id = entries->findIdByName(name);
    const OdChar* defaultName = defaultNameOf(db, source);
    // The default name means the null id only when the dictionary has no entry of that name. A
    // real Standard style is therefore found first and its own id returned.
    if (id.isNull() && defaultName && name == defaultName) return OdDbObjectId();
  } else if (const OdDbRecordTable* table = odDbRecordTable(holder.get())) {
    id = table->recordId(name);
  }
  if (id.isNull()) throw OdError(eInvalidInput);
  return id;
}

// Builds the converter of an object-valued variable. It captures a copy of `source` and so depends
// on nothing of the caller's. A name becomes a handle, which odSysVarObjectId resolves again when
// the setter reads the buffer.
OdSysVarInfo::Converter nameConverter(NameSource source) {
  return [source](OdDbDatabase* db, OdResBuf* rb, int direction) {
    if (!db) throw OdError(eNoDatabase);
    if (direction == 1) {
      const OdDbObjectId id = idOfName(db, source, odSysVarString(rb));
      rb->setRestype(kRbHandle);
      // Handle 0 stands for the null id, and odSysVarObjectId turns it back into one.
      rb->setHandle(OdDbHandle(id.isNull() ? 0 : id.handle()));
    } else {
      const OdString name = nameOf(db, source, odSysVarObjectId(rb, db));
      rb->setRestype(kRbText);
      rb->setString(name);
    }
  };
}

// The variables' names are ASCII: compared without case unit by unit, without folding.
constexpr char16_t asciiNameUpper(char16_t c) {
  // Upper and lower case letters lie 32 apart in ASCII (a is 97, A is 65); units outside a to z
  // pass unchanged.
  return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}
// It is constexpr because appRuleIndex runs it while the program is compiled, where the run-time
// string functions cannot be used.
constexpr bool sameNameCaseless(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiNameUpper(a[i]) != asciiNameUpper(b[i])) return false;
  return true;
}

// Returns the row that tells where a variable's names live, or null for a variable without one,
// which is then registered without a converter and keeps its handle form. The row is static, so
// the pointer stays valid.
const NameSource* nameSourceOf(const OdString& variable) {
  // These lambdas capture nothing, so each converts to the plain function pointer that NameSource
  // holds.
  static const auto layers = [](OdDbDatabase* db) { return db->idOfLayerTable(); };
  static const auto linetypes = [](OdDbDatabase* db) { return db->idOfLinetypeTable(); };
  static const auto styles = [](OdDbDatabase* db) { return db->idOfTextStyleTable(); };
  static const auto dimstyles = [](OdDbDatabase* db) { return db->idOfDimStyleTable(); };
  static const auto ucs = [](OdDbDatabase* db) { return db->idOfUCSTable(); };
  static const auto blocks = [](OdDbDatabase* db) { return db->idOfBlockTable(); };
  static const auto mlines = [](OdDbDatabase* db) { return db->idOfMlineStyleDictionary(false); };
  static const auto tables = [](OdDbDatabase* db) { return db->idOfTableStyleDictionary(false); };
  static const auto mleaders = [](OdDbDatabase* db) {
    return db->idOfMLeaderStyleDictionary(false);
  };
  static const auto visual = [](OdDbDatabase* db) { return db->idOfVisualStyleDictionary(true); };
  static const auto materials = [](OdDbDatabase* db) { return db->idOfMaterialDictionary(true); };
  static const auto detailViews = [](OdDbDatabase* db) {
    return db->idOfDetailViewStyleDictionary(true);
  };
  static const auto sectionViews = [](OdDbDatabase* db) {
    return db->idOfSectionViewStyleDictionary(true);
  };
  // Names as views, their lengths found as the program is compiled: most differ in length from
  // the name asked, which is then told apart without reading a unit.
  static const struct {
    std::u16string_view name;
    NameSource source;
  } kSources[] = {
      {u"TEXTSTYLE", {styles, false, nullptr, nullptr, false, false}},
      {u"DIMTXSTY", {styles, false, nullptr, nullptr, false, false}},
      {u"CLAYER", {layers, false, nullptr, nullptr, false, false}},
      {u"DIMLAYER", {layers, false, u".", nullptr, false, false}},
      {u"CELTYPE", {linetypes, false, nullptr, nullptr, false, false}},
      {u"DIMLTYPE", {linetypes, false, nullptr, nullptr, false, false}},
      {u"DIMLTEX1", {linetypes, false, nullptr, nullptr, false, false}},
      {u"DIMLTEX2", {linetypes, false, nullptr, nullptr, false, false}},
      {u"DIMSTYLE", {dimstyles, false, nullptr, nullptr, false, false}},
      {u"UCSBASE", {ucs, false, u".", nullptr, false, false}},
      {u"PUCSBASE", {ucs, false, u".", nullptr, false, false}},
      {u"DIMBLK", {blocks, false, u".", nullptr, true, false}},
      {u"DIMBLK1", {blocks, false, u".", nullptr, true, false}},
      {u"DIMBLK2", {blocks, false, u".", nullptr, true, false}},
      {u"DIMLDRBLK", {blocks, false, u".", nullptr, true, false}},
      {u"CMLSTYLE", {mlines, true, nullptr, nullptr, false, false}},
      {u"CTABLESTYLE", {tables, true, nullptr, u"Standard", false, false}},
      {u"CMLEADERSTYLE", {mleaders, true, nullptr, u"Standard", false, false}},
      {u"INTERFEREOBJVS", {visual, true, nullptr, nullptr, false, false}},
      {u"INTERFEREVPVS", {visual, true, nullptr, nullptr, false, false}},
      {u"DRAGVS", {visual, true, nullptr, nullptr, false, false}},
      {u"CMATERIAL", {materials, true, nullptr, nullptr, false, false}},
      {u"CVIEWDETAILSTYLE", {detailViews, true, nullptr, nullptr, false, true}},
      {u"CVIEWSECTIONSTYLE", {sectionViews, true, nullptr, nullptr, false, true}},
  };
  // The search is linear but runs only during registration, once for each id variable.
  for (const auto& entry : kSources)
    if (sameNameCaseless(variable.view(), entry.name)) return &entry.source;
  return nullptr;
}

// ---- registration ----

// `hash`: the name's caseless key hash, made at compile time for the constant tables' names.
void putHashed(const OdString& name, std::size_t hash, OdSysVarInfo::Getter getter,
               OdSysVarInfo::Setter setter, OdSysVarInfo::Converter converter) {
  // `hash` must equal what a lookup by the same name computes, or the entry would be stored where
  // it cannot be found. An empty getter, setter or converter is allowed here and is tested for by
  // the caller that needs it.
  OdSmartPtr<OdSysVarInfo> info = OdRxObjectImpl<OdSysVarInfo>::createObject();
  info->getter = std::move(getter);
  info->setter = std::move(setter);
  info->converter = std::move(converter);
  // The dictionary keeps its own reference, so the entry outlives `info`.
  g_sysVars->putAtHashed(name, hash, info.get());
}

// For names that do not come from a constant table, such as USERS1, whose hash has to be computed
// now.
void put(const OdString& name, OdSysVarInfo::Getter getter, OdSysVarInfo::Setter setter,
         OdSysVarInfo::Converter converter = {}) {
  putHashed(name, OdKeyHash::caseless(name.view()), std::move(getter), std::move(setter),
            std::move(converter));
}

// Wraps a value in a buffer of the code chosen at registration. Value and code must agree: the
// integer codes use `integer` without a test, and std::get throws for a value of another type.
OdResBufPtr bufferOf(int code, const OdDbHeaderValue& value, OdDbHeaderVarDesc::Kind kind) {
  OdResBufPtr rb = newBuffer(code);
  const auto* integer = std::get_if<OdInt64>(&value);
  switch (code) {
    case kRbInt16:
      // A bool shows as exactly 0 or 1. Any other integer is cut to a signed 16-bit one, so 65535
      // shows as -1.
      rb->setInt64(kind == OdDbHeaderVarDesc::kBool ? (*integer != 0) : OdInt64(OdInt16(*integer)));
      break;
    case kRbFlag:
    case kRbInt8:
    case kRbInt32:
    case kRbInt64:
      rb->setInt64(*integer);
      break;
    case kRbReal:
    case kRbOrient:
      // A date becomes a Julian day with the time as its fraction: day 2460000 at 43200000
      // milliseconds past midnight gives 2460000.5. A day has 86400000 milliseconds.
      if (const auto* stamp = std::get_if<OdTimeStamp>(&value))
        rb->setDouble(double(stamp->julianDay()) + double(stamp->msecsPastMidnight()) / 86400000.0);
      else
        rb->setDouble(std::get<double>(value));
      break;
    case kRbText:
      if (integer)  // a transparency word
        rb->setString(odSysVarTransparencyText(OdUInt32(*integer)));
      else
        rb->setString(std::get<OdString>(value));
      break;
    case kRbPoint2d: {
      const OdGePoint2d& p = std::get<OdGePoint2d>(value);
      // Both point codes hold a 3D point, so a 2D value travels with z 0 and the setter drops it
      // again.
      rb->setPoint3d(OdGePoint3d(p.x, p.y, 0.0));
      break;
    }
    case kRbPoint3d:
      // Vectors and points share one code; a vector leaves as a point with the same three numbers.
      if (const auto* v = std::get_if<OdGeVector3d>(&value))
        rb->setPoint3d(OdGePoint3d(v->x, v->y, v->z));
      else
        rb->setPoint3d(std::get<OdGePoint3d>(value));
      break;
    case kRbHandle: {
      const OdDbObjectId& id = std::get<OdDbObjectId>(value);
      rb->setHandle(OdDbHandle(id.isNull() ? 0 : id.handle()));
      break;
    }
    case kRbColor:
      rb->setColor(std::get<OdCmColor>(value));
      break;
    default:
      break;
  }
  return rb;
}

bool isIn(const OdString& name, std::initializer_list<const OdChar*> names) {
  for (const OdChar* entry : names)
    if (name == entry) return true;
  return false;
}

// The header variables: their code by kind, their setter through the change protocol.
void registerHeaderVariable(int index) {
  using K = OdDbHeaderVarDesc;
  const K& desc = odDbHeaderVarAt(index);
  const OdString name =
      OdString::fromLiteral(desc.name.c_str(), desc.name.length);  // a constant table's
  // The 16-bit integer is the default for each kind that the switch does not give another code.
  int code = kRbInt16;
  OdSysVarInfo::Converter converter;
  switch (desc.kind) {
    case K::kReal:
      code = kRbReal;
      break;
    case K::kAngle:
      code = kRbOrient;
      break;
    case K::kBool:
      // These few bools travel as a flag and need a converter to show as 0 or 1. The other bools
      // already travel as a 16-bit 0 or 1 and need none.
      if (isIn(name,
               {u"DIMSHO", u"LWDISPLAY", u"INTERSECTIONDISPLAY", u"HIDETEXT", u"REALWORLDSCALE"})) {
        code = kRbFlag;
        converter = convertBool;
      }
      break;
    case K::kInt8:
      code = kRbInt8;
      converter = convertByte;
      break;
    case K::kInt64:
      code = kRbInt64;
      break;
    case K::kPoint2d:
      code = kRbPoint2d;
      break;
    case K::kPoint3d:
    case K::kVector3d:
      code = kRbPoint3d;
      break;
    case K::kId:
      code = kRbHandle;
      // An id variable that nameSourceOf does not know gets no converter.
      if (const NameSource* source = nameSourceOf(name)) converter = nameConverter(*source);
      break;
    case K::kString:
    case K::kTransparency:
      code = kRbText;
      break;
    case K::kColor:
      code = kRbColor;
      converter = convertColor;
      break;
    case K::kDate:
      code = kRbReal;
      break;
    case K::kCodePage:
      converter = convertCodePage;
      break;
    default:
      break;
  }
  // Captures the index, the code and the kind by value. Without a database the answer is a null
  // buffer and not an error.
  OdSysVarInfo::Getter getter = [index, code, kind = desc.kind](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    return bufferOf(code, odDbHeaderVarValue(db, index), kind);
  };
  // Stays empty for a variable that has no rule, and writeVariableByName then raises
  // eNotApplicable.
  OdSysVarInfo::Setter setter;
  // Goes through setTILEMODE instead of the general header store, whether or not the table holds a
  // rule for it.
  if (name == u"TILEMODE") {
    setter = [](OdDbDatabase* db, const OdResBuf* rb) {
      if (db) db->setTILEMODE(odSysVarBool(rb));
    };
  } else if (odDbHeaderVarRule(index)) {
    // The reader is chosen by the variable's kind. Readers raise before anything is stored, so an
    // unsuitable buffer leaves the variable as it was.
    setter = [index, kind = desc.kind](OdDbDatabase* db, const OdResBuf* rb) {
      if (!db) return;
      OdDbHeaderValue value;
      switch (kind) {
        case K::kReal:
        case K::kAngle:
          value = odSysVarReal(rb);
          break;
        case K::kBool:
          value = OdInt64(odSysVarBool(rb) ? 1 : 0);
          break;
        case K::kInt8:
          // The unsigned byte gets its sign back here: 255 becomes -1.
          value = OdInt64(OdInt8(odSysVarInt8(rb)));
          break;
        case K::kPoint2d: {
          const OdGePoint3d p = odSysVarPoint(rb);
          value = OdGePoint2d(p.x, p.y);
          break;
        }
        case K::kPoint3d:
          value = odSysVarPoint(rb);
          break;
        case K::kId:
          value = odSysVarObjectId(rb, db);
          break;
        case K::kString:
          value = odSysVarString(rb);
          break;
        case K::kColor:
          value = odSysVarColor(rb);
          break;
        case K::kTransparency:
          value = OdInt64(odSysVarTransparencyFromText(rb));
          break;
        default:
          value = OdInt64(odSysVarInt16(rb));
          break;  // by name only 16 bits travel
      }
      odDbSetHeaderVariable(db, index, value);
    };
  }
  // The test of `setter` matters: a wrapper round an empty function would count as a setter and
  // throw std::bad_function_call when run.
  if (name == u"ANNOTATIVEDWG" && setter) {
    // While the drawing holds annotative objects the variable cannot be set by name.
    setter = [inner = setter](OdDbDatabase* db, const OdResBuf* rb) {
      // A null database passes this test and is left to the inner setter, which returns at once.
      if (db && OdDbDatabaseImpl::getImpl(db)->m_annotativeCount > 0) throw OdError(eNotApplicable);
      inner(db, rb);
    };
  }
  putHashed(name, desc.nameHash, std::move(getter), std::move(setter), std::move(converter));
}

// Follows registerHeaderVariable over the dimension table, with two differences: each variable
// here gets a setter, and each bool travels as a flag with convertBool.
void registerDimensionVariable(int index) {
  using D = OdDimVarDesc;
  const D& desc = odDimVarAt(index);
  const OdString name =
      OdString::fromLiteral(desc.name.c_str(), desc.name.length);  // a constant table's
  int code = kRbInt16;
  OdSysVarInfo::Converter converter;
  switch (desc.kind) {
    case D::kBool:
      code = kRbFlag;
      converter = convertBool;
      break;
    case D::kUInt8:
      code = kRbInt8;
      converter = convertByte;
      break;
    case D::kReal:
      // DIMJOGANG is an angle kept among the reals, so it travels under the code the header's
      // angles use; odSysVarReal accepts either code.
      code = name == u"DIMJOGANG" ? kRbOrient : kRbReal;
      break;
    case D::kString:
      code = kRbText;
      break;
    case D::kColor:
      code = kRbColor;
      converter = convertColor;
      break;
    case D::kId:
      code = kRbHandle;
      if (const NameSource* source = nameSourceOf(name)) converter = nameConverter(*source);
      break;
    default:
      break;
  }
  // Set after the switch so that it takes the place of whatever the kind chose. The stored code 46
  // then shows as a full stop.
  if (name == u"DIMDSEP") converter = convertCharacter;
  OdSysVarInfo::Getter getter = [index, code](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    // bufferOf uses the kind only to tell bools under the 16-bit code. Dimension bools travel as
    // flags, so a fixed kInt16 serves for all of them.
    return bufferOf(code, odDbDimensionVariableValue(db, index), OdDbHeaderVarDesc::kInt16);
  };
  OdSysVarInfo::Setter setter = [index, kind = desc.kind](OdDbDatabase* db, const OdResBuf* rb) {
    if (!db) return;
    OdDbHeaderValue value;
    switch (kind) {
      case D::kReal:
        value = odSysVarReal(rb);
        break;
      case D::kBool:
        value = OdInt64(odSysVarBool(rb) ? 1 : 0);
        break;
      case D::kUInt8:
        // Kept unsigned, unlike the header's 8-bit kind: 255 stays 255.
        value = OdInt64(odSysVarInt8(rb));
        break;
      case D::kString:
        value = odSysVarString(rb);
        break;
      case D::kColor:
        value = odSysVarColor(rb);
        break;
      case D::kId:
        value = odSysVarObjectId(rb, db);
        break;
      default:
        value = OdInt64(odSysVarInt16(rb));
        break;
    }
    odDbSetDimensionVariable(db, index, value);
  };
  if (name == u"DIMADEC") {
    // -1 stands for DIMDEC's value.
    setter = [index](OdDbDatabase* db, const OdResBuf* rb) {
      if (!db) return;
      // The range is checked before -1 is replaced, so -1 is accepted yet is not what gets stored:
      // with DIMDEC at 4, writing -1 stores 4.
      OdInt64 value = odSysVarInt16(rb);
      if (value < -1 || value > 8)
        throw makeInvalidSysvarIntRangeError(OdString(u"dimadec"), -1, 8);
      if (value == -1) value = db->dimensionVariables().dimdec;
      odDbSetDimensionVariable(db, index, value);
    };
  }
  putHashed(name, desc.nameHash, std::move(getter), std::move(setter), std::move(converter));
}

// The current annotation scale by its name.
void registerAnnotationScale() {
  // Registered by hand because the value is an object that is exchanged by name, so no converter
  // is needed.
  put(
      OdString(u"CANNOSCALE"),
      [](OdDbDatabase* db) -> OdResBufPtr {
        if (!db) return OdResBufPtr();
        OdRxObjectPtr scale = db->getCANNOSCALE();
        // A null scale and an object of another class both fail the cast and show as an empty
        // name.
        const auto* annotation = dynamic_cast<const OdDbAnnotationScale*>(scale.get());
        return OdResBuf::newRb(kRbText, annotation ? annotation->name() : OdString());
      },
      [](OdDbDatabase* db, const OdResBuf* rb) {
        if (!db) return;
        const OdString name = odSysVarString(rb);
        OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
        // A missing collection and an unknown name end in the same invalid-value error, raised
        // before the current scale is touched.
        OdDbAnnotationScalePtr scale =
            scales.isNull() ? OdDbAnnotationScalePtr() : scales->getScale(name);
        if (scale.isNull()) throw makeInvalidSysvarValueError(OdString(u"CANNOSCALE"));
        db->setCANNOSCALE(scale.get());
      });
}

// ---- application variables ----

struct AppRule {
  // Selects the odSysVar reader for a written buffer, and with it whether the value arrives as an
  // integer, a real or a text.
  enum Reader { kBool, kInt8, kInt16, kInt32, kReal, kString };
  // The check has to suit the reader: kIntRange and kLineweight need an integer and kRealRange a
  // real, or std::get throws in the setter.
  enum Check { kNone, kIntRange, kRealRange, kLineweight };
  OdRowText<28> name;
  Reader reader;
  // The code of the getter's buffer. Rows with 290 or 280 also get a converter; the others already
  // travel in the form that is shown.
  int code;
  Check check;
  // Inclusive bounds for the two range checks; the other checks leave them 0.
  double lo, hi;
  std::size_t nameHash;  // the name's caseless key hash, made with the table

  // Being consteval, it makes the names and hashes while the program is compiled. `nameHash` must
  // stay declared after `name`, since members are initialised in the order of their declaration
  // and the hash is computed from the stored name.
  consteval AppRule(const OdChar* text, Reader read, int resultCode, Check rule, double low,
                    double high)
      : name(text),
        reader(read),
        code(resultCode),
        check(rule),
        lo(low),
        hi(high),
        nameHash(OdKeyHash::caseless(name.view())) {}
};

// clang-format off
constexpr AppRule kAppRules[] = {
    {u"PLOTTRANSPARENCYOVERRIDE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"ATTREQ", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"ATTDIA", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"BLIPMODE", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"DELOBJ", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"FILEDIA", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"COORDS", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 3},
    {u"DRAGMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"OSMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 32767},
    {u"PICKFIRST", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"PICKBOX", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 50},
    {u"APERTURE", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 50},
    {u"PICKADD", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"PICKSTYLE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 3},
    {u"LWDISPSCALE", AppRule::kReal, 5001, AppRule::kRealRange, 0.1, 1.0},
    {u"LWDEFAULT", AppRule::kInt16, 5003, AppRule::kLineweight, 0, 0},
    {u"FONTALT", AppRule::kString, 5005, AppRule::kNone, 0, 0},
    {u"PLINETYPE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"PROXYSHOW", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"TEXTFILL", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"GRIPHOVER", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 255},
    {u"GRIPOBJLIMIT", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 32767},
    {u"GRIPTIPS", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"HPASSOC", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"LOCALROOTPREFIX", AppRule::kString, 5005, AppRule::kNone, 0, 0},
    {u"LOGFILEMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"MAXHATCHDENSITY", AppRule::kInt32, 5010, AppRule::kNone, 0, 0},
    {u"FIELDDISPLAY", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"AcisProxyMode", AppRule::kInt8, 280, AppRule::kIntRange, 0, 1},
    {u"UCSVIEW", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"GRIPBLOCK", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"GRIPCOLOR", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 255},
    {u"GRIPDYNCOLOR", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 255},
    {u"GRIPHOT", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 255},
    {u"GRIPS", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"GRIPSIZE", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 255},
    {u"SAVEFIDELITY", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"DWFOSNAP", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"DGNOSNAP", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"OLEQUALITY", AppRule::kInt8, 280, AppRule::kIntRange, 0, 3},
    {u"OLEHIDE", AppRule::kInt8, 280, AppRule::kIntRange, 0, 3},
    {u"ISAVEPERCENT", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 100},
    {u"DEMANDLOAD", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 3},
    {u"LAYLOCKFADECTL", AppRule::kInt16, 5003, AppRule::kIntRange, -90, 90},
    {u"THUMBSIZE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 8},
    {u"PUBLISHHATCH", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"OPENPARTIAL", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"DGNIMPORTMAX", AppRule::kReal, 5001, AppRule::kNone, 0, 0},
    {u"PLINECONVERTMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"PDFOSNAP", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"XFADECTL", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 90},
    {u"XDWGFADECTL", AppRule::kInt16, 5003, AppRule::kIntRange, -90, 90},
    {u"PARAMETERCOPYMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 4},
    {u"OBJECTISOLATIONMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"ARRAYTYPE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"POINTCLOUDAUTOUPDATE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"POINTCLOUDDENSITY", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 100},
    {u"POINTCLOUDLOCK", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"POINTCLOUDRTDENSITY", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 100},
    {u"ARRAYASSOCIATIVITY", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"POINTCLOUDBOUNDARY", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"POINTCLOUDPOINTMAX", AppRule::kInt32, 5010, AppRule::kNone, 0, 0},
    {u"TEXTALIGNMODEMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 11},
    {u"LINESMOOTHING", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"HPLINETYPE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"POINTCLOUDPOINTMAXLEGACY", AppRule::kInt32, 5010, AppRule::kIntRange, 1500000, 10000000},
    {u"POINTCLOUDLOD", AppRule::kInt16, 5003, AppRule::kIntRange, 1, 10},
    {u"REVCLOUDCREATEMODE", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 2},
    {u"REVCLOUDGRIPS", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"LTGAPSELECTION", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"SAVEROUNDTRIP", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},
    {u"R12SaveDeviation", AppRule::kReal, 5001, AppRule::kNone, 0, 0},
    {u"R12SaveAccuracy", AppRule::kInt16, 5003, AppRule::kNone, 0, 0},
    {u"AcisSaveAsMode", AppRule::kInt16, 5003, AppRule::kIntRange, 0, 1},
    {u"PLINECACHE", AppRule::kBool, 5003, AppRule::kIntRange, 0, 1},
    {u"DxfTextAdjustAlignment", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},
    {u"RecomputeDimBlocksRequired", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},
    {u"AllowSavingEmptyAcisObjects", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},
    {u"RestoreHatchFromBlkRef", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},
    {u"MtMode", AppRule::kInt16, 5003, AppRule::kNone, 0, 0},
    {u"VerticalApplicationsMode", AppRule::kInt32, 5010, AppRule::kNone, 0, 0},
    {u"PersistentUndoMode", AppRule::kBool, 290, AppRule::kIntRange, 0, 1},

};
// clang-format on

// The row of an application variable, found as the program is compiled (-1 for none): the start
// registers each of the host's variables by its row.
constexpr int appRuleIndex(std::u16string_view name) {
  // The comparison ignores case, so an accessor's name finds its row even when the two are spelt
  // with different capitals.
  for (int i = 0; i < int(std::size(kAppRules)); ++i)
    if (sameNameCaseless(name, kAppRules[i].name.view())) return i;
  return -1;
}

using AppValue = std::variant<OdInt64, double, OdString>;

// Bools and integers of each width widen to OdInt64, so one getter type and one setter type serve
// all host variables.
template <class T>
AppValue appValueOf(const T& value) {
  if constexpr (std::is_same_v<T, double>)
    return value;
  else if constexpr (std::is_same_v<T, OdString>)
    return value;
  else
    return OdInt64(value);
}
// The way back to the accessor's own type. The row's reader must produce the matching alternative,
// a real for double, a text for OdString and an integer for the rest, or std::get throws.
template <class T>
T appStored(const AppValue& value) {
  if constexpr (std::is_same_v<T, double>)
    return std::get<double>(value);
  else if constexpr (std::is_same_v<T, OdString>)
    return std::get<OdString>(value);
  else
    return T(std::get<OdInt64>(value));
}

// Application variables are the host's, shared by its drawings: checked, told to the editor
// reactors before and after, stored, without compare, undo or database reactors.
// The host's accessors are plain functions: with the row they fit in each callback's own room,
// so a variable's callbacks take no memory of their own.
using AppGet = AppValue (*)(OdDbHostAppServices*);
using AppSet = void (*)(OdDbHostAppServices*, const AppValue&);

// The callbacks keep a reference to `rule`, so it must live as long as the registry; the rows of
// kAppRules are constants with static storage and do.
void registerAppVariable(const AppRule& rule, AppGet get, AppSet set) {
  OdSysVarInfo::Getter getter = [&rule, get](OdDbDatabase* db) -> OdResBufPtr {
    // A database without host services has no application variables to show, so the answer is a
    // null buffer.
    if (!db || !db->appServices()) return OdResBufPtr();
    const AppValue value = get(db->appServices());
    OdResBufPtr rb = newBuffer(rule.code);
    if (const auto* integer = std::get_if<OdInt64>(&value))
      rb->setInt64(
          rule.code == kRbInt16
              ? (rule.reader == AppRule::kBool ? (*integer != 0) : OdInt64(OdInt16(*integer)))
              : *integer);
    else if (const auto* real = std::get_if<double>(&value))
      rb->setDouble(*real);
    else
      rb->setString(std::get<OdString>(value));
    return rb;
  };
  OdSysVarInfo::Setter setter = [&rule, set](OdDbDatabase* db, const OdResBuf* rb) {
    // Without a database or host services the write does nothing and raises nothing.
    if (!db || !db->appServices()) return;
    const OdString name(rule.name);
    AppValue value;
    switch (rule.reader) {
      case AppRule::kBool: {
        // A flag byte is checked as it is; a 16-bit integer counts as a flag (not 0: true).
        const bool flagCode = rb && carries(rb->restype()) == Carries::kBool;
        // Under code 290 a 2 stays 2 and fails the range 0 to 1; under 5003 the same 2 becomes 1
        // and passes.
        value = flagCode ? integerOf(rb) : OdInt64(odSysVarBool(rb) ? 1 : 0);
        break;
      }
      case AppRule::kInt8:
        value = OdInt64(OdInt8(odSysVarInt8(rb)));
        break;
      case AppRule::kInt16:
        value = OdInt64(odSysVarInt16(rb));
        break;
      case AppRule::kInt32:
        value = OdInt64(odSysVarInt32(rb));
        break;
      case AppRule::kReal:
        value = odSysVarReal(rb);
        break;
      case AppRule::kString:
        value = odSysVarString(rb);
        break;
    }
    switch (rule.check) {
      case AppRule::kIntRange: {
        const OdInt64 v = std::get<OdInt64>(value);
        // The bounds are whole numbers kept as doubles, and the casts return them exactly.
        if (v < OdInt64(rule.lo) || v > OdInt64(rule.hi))
          throw makeInvalidSysvarIntRangeError(name, OdInt32(rule.lo), OdInt32(rule.hi));
        break;
      }
      case AppRule::kRealRange: {
        const double v = std::get<double>(value);
        if (rule.lo > v || rule.hi < v)
          throw makeInvalidSysvarRealRangeError(name, rule.lo, rule.hi);
        break;
      }
      case AppRule::kLineweight: {
        const OdInt64 v = std::get<OdInt64>(value);
        // Negative lineweights stand for by-layer, by-block and default instead of a width, so
        // they are refused apart from the list of valid values.
        if (v < 0 || !odIsLineweightValue(v)) throw makeInvalidSysvarValueError(name);
        break;
      }
      case AppRule::kNone:
        break;
    }
    // The reactors get the upper-cased name, while the errors above keep the row's own spelling,
    // as in AcisProxyMode.
    OdString told = name;
    told.makeUpper();
    // The notice goes out only after the checks have passed, so a refused value tells the reactors
    // nothing.
    odDbEditorWillChange(db, told);
    set(db->appServices(), value);
    odDbEditorChanged(db, told);
  };
  OdSysVarInfo::Converter converter;
  // The row's code alone decides the converter.
  if (rule.code == kRbFlag) converter = convertBool;
  if (rule.code == kRbInt8) converter = convertByte;
  OdString key = OdString::fromLiteral(rule.name.c_str(), rule.name.length);  // a constant table's
  key.makeUpper();
  // The caseless hash of the row's name is the upper-cased key's.
  putHashed(key, rule.nameHash, std::move(getter), std::move(setter), std::move(converter));
}

// Registers the host variables that have a row in kAppRules. The included list uses the macro once
// for each variable, and one without a row gets index -1 and is passed over.
void registerAppVariables() {
// `type` must be the accessor's value type, since appValueOf and appStored choose their conversion
// by it; `def` plays no part here. `row` is local to its if statement, so the repeated expansions
// do not clash.
#define ODDB_HOST_VAR(type, NAME, def)                                                           \
  if constexpr (constexpr int row = appRuleIndex(u"" #NAME); row >= 0)                           \
    registerAppVariable(                                                                         \
        kAppRules[row], [](OdDbHostAppServices* s) { return appValueOf<type>(s->get##NAME()); }, \
        [](OdDbHostAppServices* s, const AppValue& v) { s->set##NAME(appStored<type>(v)); });
#include "db/core/database/OdDbHostAppServicesVariables.h"
#undef ODDB_HOST_VAR
  // This variable and MtMode are registered by hand, each with its own conversion to and from the
  // integer that the shared setter passes.
  if constexpr (constexpr int row = appRuleIndex(u"RecomputeDimBlocksRequired"); row >= 0)
    registerAppVariable(
        kAppRules[row],
        [](OdDbHostAppServices* s) {
          return AppValue(OdInt64(s->getRecomputeDimBlocksRequired()));
        },
        [](OdDbHostAppServices* s, const AppValue& v) {
          s->setRecomputeDimBlocksRequired(std::get<OdInt64>(v) != 0);
        });
  if constexpr (constexpr int row = appRuleIndex(u"MtMode"); row >= 0)
    registerAppVariable(
        kAppRules[row], [](OdDbHostAppServices* s) { return AppValue(OdInt64(s->getMtMode())); },
        [](OdDbHostAppServices* s, const AppValue& v) {
          s->setMtMode(OdInt16(std::get<OdInt64>(v)));
        });
}

// ---- the further database values ----

void registerDatabaseValues() {
  // Makes the getter of one of the two time stamps, as a Julian day with a fraction: 21600000
  // milliseconds past midnight add 0.25.
  const auto stampGetter = [](bool creation) {
    return [creation](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      const OdTimeStamp stamp = creation ? db->getTDCREATE() : db->getTDUPDATE();
      return OdResBuf::newRb(
          kRbReal, double(stamp.julianDay()) + double(stamp.msecsPastMidnight()) / 86400000.0);
    };
  };
  // The empty setter makes the value read-only by name: writeVariableByName answers
  // eNotApplicable. The same holds for TDUPDATE and UNDOMARKS below.
  put(OdString(u"TDCREATE"), stampGetter(true), {});
  put(OdString(u"TDUPDATE"), stampGetter(false), {});
  put(OdString(u"UNDOMARKS"),
      [](OdDbDatabase* db) -> OdResBufPtr {
        if (!db) return OdResBufPtr();
        return OdResBuf::newRb(kRbInt32, OdInt64(odDbUndoMarkCount(db)));
      },
      {});
  // Registers USERS1 to USERS5 over the array slots 0 to 4.
  for (int n = 0; n < 5; ++n) {
    const OdString name = OdString::fromUtf8("USERS" + std::to_string(n + 1));
    put(
        name,
        [n](OdDbDatabase* db) -> OdResBufPtr {
          if (!db) return OdResBufPtr();
          return OdResBuf::newRb(kRbText, OdDbDatabaseImpl::getImpl(db)->m_userStrings[n]);
        },
        [n](OdDbDatabase* db, const OdResBuf* rb) {
          if (!db) return;
          // The reactors are told the name with a leading asterisk, *USERS1 for slot 0, and not
          // the name it is registered under.
          const OdString told = OdString::fromUtf8("*USERS" + std::to_string(n + 1));
          // Recorded before the store, while the old text is still in its slot.
          odRecordUserVariableUndo(db, n);
          odDbEditorWillChange(db, told);
          OdDbDatabaseImpl::getImpl(db)->m_userStrings[n] = odSysVarString(rb);
          odDbEditorChanged(db, told);
        });
  }
  put(
      OdString(u"BINDTYPE"),
      [](OdDbDatabase* db) -> OdResBufPtr {
        if (!db) return OdResBufPtr();
        return OdResBuf::newRb(kRbInt16, OdInt64(OdDbDatabaseImpl::getImpl(db)->m_bindType));
      },
      [](OdDbDatabase* db, const OdResBuf* rb) {
        if (!db) return;
        const OdInt16 value = odSysVarInt16(rb);
        // Checked before the undo record and the notices, so a refused value leaves neither
        // behind.
        if (value < 0 || value > 1)
          throw makeInvalidSysvarIntRangeError(OdString(u"BINDTYPE"), 0, 1);
        const OdString told(u"BINDTYPE");
        // Index 5 comes after the user texts, which take 0 to 4 in the same kind of undo record.
        odRecordUserVariableUndo(db, 5);
        odDbEditorWillChange(db, told);
        OdDbDatabaseImpl::getImpl(db)->m_bindType = value;
        odDbEditorChanged(db, told);
      });
}
}  // namespace

void odSysVarsInit() {
  // A second call does nothing, so the entries are registered once until odSysVarsUninit clears
  // the pointer.
  if (g_sysVars) return;
  if (!OdSysVarInfo::desc()) OdSysVarInfo::rxInitClass();
  OdSmartPtr<Dictionary> vars = OdRxObjectImpl<Dictionary>::createObject();
  vars->reserve(512);  // the 482 variables a start registers
  odrxPutService(u"ODDB_SYSVARDICT", vars.get());
  // Must be set before the registrations below, because putHashed stores through this pointer
  // without testing it.
  g_sysVars = vars.get();
  OdSmartPtr<Dictionary> setVars = OdRxObjectImpl<Dictionary>::createObject();
  // Published empty: the registrations below fill the first dictionary only.
  odrxPutService(u"ODDB_SETVARDICT", setVars.get());
  for (int i = 0; i < odDimVarCount(); ++i) registerDimensionVariable(i);
  for (int i = 0; i < odDbHeaderVarCount(); ++i) registerHeaderVariable(i);
  registerAnnotationScale();
  registerAppVariables();
  registerDatabaseValues();
}

void odSysVarsUninit() {
  if (!g_sysVars) return;
  odrxRemoveService(u"ODDB_SYSVARDICT");
  odrxRemoveService(u"ODDB_SETVARDICT");
  // Cleared together with the services, since the registry's reference was what kept the
  // dictionary alive. Lookups by name then give a null entry, and odSysVarPut does nothing.
  g_sysVars = nullptr;
  // The class goes last, after the dictionary that held its entries has left the registry.
  if (OdSysVarInfo::desc()) OdSysVarInfo::rxUninitClass();
}

// Gives a null pointer for an unknown name, and also before odSysVarsInit or after
// odSysVarsUninit. Upper and lower case are the same to the dictionary.
OdSysVarInfoPtr odSysVarInfo(const OdString& name) {
  if (!g_sysVars) return OdSysVarInfoPtr();
  OdRxObjectPtr entry = g_sysVars->getAt(name);
  // An entry of another class also gives null, as the dictionary can be reached from elsewhere
  // through its service name.
  return OdSysVarInfoPtr(dynamic_cast<OdSysVarInfo*>(entry.get()));
}

void odSysVarPut(const OdString& name, OdSysVarInfo::Getter getter, OdSysVarInfo::Setter setter,
                 OdSysVarInfo::Converter converter) {
  // Without a registry the call is ignored and not reported, so variables have to be added after
  // odSysVarsInit.
  if (g_sysVars) put(name, std::move(getter), std::move(setter), std::move(converter));
}

OdResBufPtr OdDbDatabase::readVariableByName(const OdString& name) {
  OdSysVarInfoPtr info = odSysVarInfo(name);
  // A variable without a getter is answered like an unknown name.
  if (info.isNull() || !info->getter) throw OdError(eInvalidInput);
  // The result can still be a null buffer, for instance for an application variable of a database
  // without host services.
  return info->getter(this);
}

// The converter is not run here, so `value` must already be in the form the setter reads. A text
// given for CLAYER is therefore taken as a hexadecimal handle and not as a layer name.
void OdDbDatabase::writeVariableByName(const OdString& name, const OdResBuf* value) {
  OdSysVarInfoPtr info = odSysVarInfo(name);
  if (info.isNull()) throw OdError(eInvalidInput);
  // A known variable that cannot be written gets a different error from an unknown name, so a
  // caller can tell the two apart.
  if (!info->setter) throw OdError(eNotApplicable);
  info->setter(this, value);
}

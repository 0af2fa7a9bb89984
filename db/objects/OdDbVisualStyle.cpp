/*
 * Holds the data of a visual style and carries it to and from DWG and DXF. The properties sit in
 * one array indexed by number, and kindOf fixes the value type of each number. Both formats have
 * an older layout of fixed fields and newer ones that pair values with operation codes, chosen by
 * the filer's version. The DWG fields carry no tags, so its reader and writer must keep the same
 * order, while the DXF reader picks fields by group code.
 */
#include "db/objects/OdDbVisualStyle.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVisualStyle, OdDbObject, OdDbVisualStyleImpl, u"AcDbVisualStyle")

using Kind = OdDbVisualStylePropKind;

namespace {
OdCmColor rgb(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
  OdCmColor color;
  color.assignRgb(r, g, b);
  return color;
}

OdCmColor aci(OdInt16 index) {
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

OdDbVisualStyleImpl* styleImpl(const OdDbObject* object) {
  return static_cast<OdDbVisualStyleImpl*>(OdDbObjectImpl::getImpl(object));
}

// The formats that carry the property list with operations (2010 and later, version 28 on),
// and the one that adds the properties numbered 28 and up (after 2010).
constexpr int kOperationsVersion = 27;
// Both limits are compared with greater-than: version 27 takes the fixed layout, 28 and 29 take
// properties 0 to 27 with operations, and 30 and up take all 58.
constexpr int kFullListVersion = 29;

// The fixed DXF codes of the older layout, in writing order; -1 for the constant colour 62 and
// -2 for the edge extra value.
struct FixedCode {
  int code;
  int property;
};
constexpr FixedCode kFixedCodes[] = {
    {71, 0},   {72, 1},   {73, 2},   {90, 3},   {40, 4},   {41, 5},   {62, -1},  {63, 6},
    {74, 7},   {91, 8},   {64, 9},   {65, 10},  {75, 11},  {175, 12}, {42, 13},  {92, 14},
    {66, 15},  {43, 16},  {76, 17},  {77, 18},  {78, 19},  {67, 20},  {79, 21},  {170, 22},
    {171, 23}, {290, 24}, {174, -2}, {93, 25},  {44, 26},  {173, 27},
};

// Code 175 gives property 12, for example. Codes 62 and 174 give -1 and -2, and a code outside the
// table gives -3, so a caller must test for a negative result before using it as an index.
int fixedProperty(int code) {
  for (const FixedCode& fixed : kFixedCodes)
    if (fixed.code == code) return fixed.property;
  return -3;
}

bool isInt16Code(int code) { return (code >= 70 && code <= 79) || (code >= 170 && code <= 179); }

// std::get_if yields null when the variant holds another type, so this and the four helpers below
// fall back to a zero, false or default value where std::get would throw.
OdInt32 intOf(const OdDbVisualStyleProp& p) {
  const OdInt32* v = std::get_if<OdInt32>(&p.value);
  return v ? *v : 0;
}
double doubleOf(const OdDbVisualStyleProp& p) {
  const double* v = std::get_if<double>(&p.value);
  return v ? *v : 0.0;
}
bool boolOf(const OdDbVisualStyleProp& p) {
  const bool* v = std::get_if<bool>(&p.value);
  return v && *v;
}
OdCmColor colorOf(const OdDbVisualStyleProp& p) {
  const OdCmColor* v = std::get_if<OdCmColor>(&p.value);
  return v ? *v : OdCmColor();
}
OdString stringOf(const OdDbVisualStyleProp& p) {
  const OdString* v = std::get_if<OdString>(&p.value);
  return v ? *v : OdString();
}

// The assignment also switches the variant to the type read. Nothing in the stream names the type,
// so a wrong kind would consume the wrong field and shift the reads after it.
void readValueDwg(OdDbVisualStyleProp& p, Kind kind, OdDbDwgFiler* filer) {
  switch (kind) {
    case Kind::kBool: p.value = filer->rdBool(); break;
    case Kind::kInt: p.value = filer->rdInt32(); break;
    case Kind::kDouble: p.value = filer->rdDouble(); break;
    case Kind::kColor: {
      OdCmColor color;
      color.readDwgColor(filer);
      p.value = color;
      break;
    }
    case Kind::kString: p.value = filer->rdString(); break;
  }
}

void writeValueDwg(const OdDbVisualStyleProp& p, Kind kind, OdDbDwgFiler* filer) {
  switch (kind) {
    case Kind::kBool: filer->wrBool(boolOf(p)); break;
    case Kind::kInt: filer->wrInt32(intOf(p)); break;
    case Kind::kDouble: filer->wrDouble(doubleOf(p)); break;
    case Kind::kColor: colorOf(p).writeDwgColor(filer); break;
    case Kind::kString: filer->wrString(stringOf(p)); break;
  }
}

// A DXF value at a fixed code, in the code's own form.
void readFixedDxf(OdDbVisualStyleProp& p, int code, OdDbDxfFiler* filer) {
  // Codes 63 to 67 are colours placed at an offset from 62, so 64 is read with offset 2. The item
  // is pushed back first because the colour reader takes the group from the filer itself.
  if ((code >= 63 && code <= 67)) {
    filer->pushBackItem();
    OdCmColor color;
    color.readDxfColor(filer, code - 62);
    p.value = color;
  } else if (isInt16Code(code)) {
    p.value = OdInt32(filer->rdInt16());
  } else if (code >= 90 && code <= 99) {
    p.value = filer->rdInt32();
  } else if (code >= 40 && code <= 49) {
    p.value = filer->rdDouble();
  } else if (code == 290) {
    p.value = filer->rdBool();
  }
}

void writeFixedDxf(const OdDbVisualStyleProp& p, int code, OdDbDxfFiler* filer) {
  if (code >= 63 && code <= 67) colorOf(p).writeDxfColor(filer, code - 62);
  else if (isInt16Code(code)) filer->wrInt16(code, OdInt16(intOf(p)));
  else if (code >= 90 && code <= 99) filer->wrInt32(code, intOf(p));
  else if (code >= 40 && code <= 49) filer->wrDouble(code, doubleOf(p));
  else if (code == 290) filer->wrBool(code, boolOf(p));
}

// Peeks, so the group that ends the data stays for the next reader: 0 starts another object, 100
// another subclass and 1001 the extended data.
bool atVisualStyleSubclassEnd(OdDbDxfFiler* filer) {
  const int code = filer->peekGroupCode();
  return code <= 0 || code == 100 || code == 1001;
}

// The operation that follows a value in newer files.
void readOperationDxf(OdDbVisualStyleProp& p, OdDbDxfFiler* filer) {
  // The code is only peeked, so when no 176 follows, the next group stays unread and the operation
  // keeps what it had.
  if (filer->dwgVersion() > kOperationsVersion && filer->peekGroupCode() == 176) {
    filer->nextItem();
    p.operation = filer->rdInt16();
  }
}

// The property list of newer files: a count (70), then each value by kind with its operation.
void readPropertyListDxf(OdDbVisualStyleImpl* s, OdDbDxfFiler* filer) {
  // A negative count means that no 70 has been met; until then only the subclass end stops the
  // loop.
  int count = -1;
  int read = 0;
  while ((count < 0 || read < count) && !atVisualStyleSubclassEnd(filer)) {
    const int code = filer->nextItem();
    OdDbVisualStyleProp value;
    Kind kind;
    switch (code) {
      // Inside the list 70 is the count, while in readDxfFields it is the style type, so it has to
      // be taken by this loop.
      case 70: count = filer->rdInt16(); continue;
      case 291: s->m_internalUseOnly = filer->rdBool(); continue;
      case 90: value.value = filer->rdInt32(); kind = Kind::kInt; break;
      case 40: value.value = filer->rdDouble(); kind = Kind::kDouble; break;
      case 290: value.value = filer->rdBool(); kind = Kind::kBool; break;
      case 1: value.value = filer->rdString(); kind = Kind::kString; break;
      case 62:
      case 420: {
        filer->pushBackItem();
        OdCmColor color;
        color.readDxfColor(filer, 0);
        value.value = color;
        kind = Kind::kColor;
        break;
      }
      default: continue;
    }
    // A value of the wrong kind still takes its place in the numbering.
    OdDbVisualStyleProp scratch;
    // Property 2 is an integer, so a real as the third value does not fit: it goes to scratch,
    // property 2 keeps its value and read moves on to 3. The range test comes first and keeps
    // values past the last property out of the array.
    const bool fits = read < OdDbVisualStyleImpl::kPropertyCount && OdDbVisualStyleImpl::kindOf(read) == kind;
    OdDbVisualStyleProp& target = fits ? s->m_props[std::size_t(read)] : scratch;
    if (fits) {
      target.value = value.value;
      target.operation = 1;
    }
    readOperationDxf(target, filer);
    ++read;
  }
}
}  // namespace

// The readers, the writers and the constructor rely on this table, so moving a number to another
// kind changes how files are read. Numbers not listed give kInt, even those outside 0 to 57, so
// callers check the range themselves.
OdDbVisualStylePropKind OdDbVisualStyleImpl::kindOf(int property) {
  switch (property) {
    case 4: case 5: case 13: case 16: case 26: case 38: case 39: case 52: case 56: case 57:
      return Kind::kDouble;
    case 6: case 9: case 10: case 15: case 20: case 41: case 44: case 51:
      return Kind::kColor;
    case 24: case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
    case 45: case 49: case 55:
      return Kind::kBool;
    case 54:
      return Kind::kString;
    default:
      return Kind::kInt;
  }
}

// Gives each property a value of the type kindOf names for it. The variant starts out as a bool,
// and an integer or real property left that way would be taken as zero by intOf or doubleOf.
OdDbVisualStyleImpl::OdDbVisualStyleImpl() {
  const OdInt32 ints[][2] = {{0, 2},  {1, 2},  {2, 0},  {3, 0},  {7, 1},  {8, 4},  {11, 1},
                             {12, 1}, {14, 8}, {17, 1}, {18, 6}, {19, 2}, {21, 5}, {22, 0},
                             {23, 0}, {25, 1}, {27, 0}, {37, 50}, {40, 0}, {42, 50}, {43, 3},
                             {46, 50}, {47, 50}, {48, 50}, {50, 50}, {53, 2}};
  for (const auto& entry : ints) m_props[std::size_t(entry[0])].value = entry[1];
  const std::pair<int, double> doubles[] = {{4, 0.6},  {5, 30.0}, {13, 1.0}, {16, 1.0}, {26, 0.0},
                                            {38, 0.0}, {39, 1.0}, {52, 1.0}, {56, 1.0}, {57, 1.0}};
  for (const auto& entry : doubles) m_props[std::size_t(entry.first)].value = entry.second;
  // Of the boolean properties in this range only 29 and 30 start as true; 24 lies below the range
  // and is set on its own.
  for (int p = 28; p <= 55; ++p)
    if (kindOf(p) == Kind::kBool) m_props[std::size_t(p)].value = (p == 29 || p == 30);
  m_props[24].value = false;
  m_props[6].value = rgb(255, 255, 255);
  m_props[9].value = aci(7);
  m_props[10].value = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
  m_props[15].value = aci(7);
  m_props[20].value = aci(7);
  m_props[41].value = rgb(0, 0, 0);
  m_props[44].value = rgb(0, 0, 255);
  m_props[51].value = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByLayer);
  m_props[54].value = OdString(u"strokes_ogs.tif");
  m_props[51].operation = 0;
  m_props[52].operation = 0;
}

OdString OdDbVisualStyle::description() const {
  assertReadEnabled();
  return styleImpl(this)->m_description;
}

OdInt32 OdDbVisualStyle::type() const {
  assertReadEnabled();
  return styleImpl(this)->m_type;
}

bool OdDbVisualStyle::isInternalUseOnly() const {
  assertReadEnabled();
  return styleImpl(this)->m_internalUseOnly;
}

OdDbVisualStyleProp OdDbVisualStyle::trait(int property) const {
  assertReadEnabled();
  if (property < 0 || property >= OdDbVisualStyleImpl::kPropertyCount) throw OdError_InvalidIndex();
  return styleImpl(this)->m_props[std::size_t(property)];
}

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbVisualStyle::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbVisualStyleImpl* s = styleImpl(this);
  auto& p = s->m_props;
  const int version = filer->dwgVersion();
  s->m_description = filer->rdString();
  s->m_type = filer->rdInt32();
  if (version <= kOperationsVersion) {
    // The fixed layout does not follow the numbering: 3 comes after 6, and 12 only after the edge
    // extra value. These reads must match writeDwgFields one for one, in order and in width.
    for (int n : {0, 1, 2}) p[std::size_t(n)].value = filer->rdInt32();
    for (int n : {4, 5}) p[std::size_t(n)].value = filer->rdDouble();
    readValueDwg(p[6], Kind::kColor, filer);
    p[3].value = filer->rdInt32();
    for (int n : {7, 8}) p[std::size_t(n)].value = filer->rdInt32();
    for (int n : {9, 10}) readValueDwg(p[std::size_t(n)], Kind::kColor, filer);
    p[11].value = filer->rdInt32();
    p[13].value = filer->rdDouble();
    p[14].value = filer->rdInt32();
    readValueDwg(p[15], Kind::kColor, filer);
    p[16].value = filer->rdDouble();
    for (int n : {17, 18}) p[std::size_t(n)].value = OdInt32(filer->rdInt16());
    p[19].value = filer->rdInt32();
    readValueDwg(p[20], Kind::kColor, filer);
    p[21].value = OdInt32(filer->rdInt16());
    p[22].value = OdInt32(filer->rdUInt8());
    p[23].value = OdInt32(filer->rdInt16());
    p[24].value = filer->rdBool();
    s->m_edgeExtraValue = filer->rdInt16();
    p[12].value = OdInt32(filer->rdInt16());
    p[25].value = filer->rdInt32();
    // The file holds a whole number here. It is converted because kindOf(26) is a real, and
    // doubleOf would return 0 for an integer left in the variant.
    p[26].value = double(filer->rdInt32());
    p[27].value = filer->rdInt32();
    // Within this branch only version 27 has the real; for older data, reading one would eat into
    // the flag that follows.
    s->m_legacyReal = version >= kOperationsVersion ? filer->rdDouble() : 0.0;
    s->m_internalUseOnly = filer->rdBool();
    return eOk;
  }
  s->m_listRevision = filer->rdInt16();
  s->m_internalUseOnly = filer->rdBool();
  const int last = version > kFullListVersion ? OdDbVisualStyleImpl::kPropertyCount - 1 : 27;
  // A stored 2 becomes 3 in memory, the revision that marks the full list in DXF.
  if (version > kFullListVersion) ++s->m_listRevision;
  for (int n = 0; n <= last; ++n) {
    readValueDwg(p[std::size_t(n)], OdDbVisualStyleImpl::kindOf(n), filer);
    p[std::size_t(n)].operation = filer->rdInt16();
  }
  return eOk;
}

void OdDbVisualStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbVisualStyleImpl* s = styleImpl(this);
  const auto& p = s->m_props;
  const int version = filer->dwgVersion();
  filer->wrString(s->m_description);
  filer->wrInt32(s->m_type);
  if (version <= kOperationsVersion) {
    for (int n : {0, 1, 2}) filer->wrInt32(intOf(p[std::size_t(n)]));
    for (int n : {4, 5}) filer->wrDouble(doubleOf(p[std::size_t(n)]));
    colorOf(p[6]).writeDwgColor(filer);
    filer->wrInt32(intOf(p[3]));
    for (int n : {7, 8}) filer->wrInt32(intOf(p[std::size_t(n)]));
    for (int n : {9, 10}) colorOf(p[std::size_t(n)]).writeDwgColor(filer);
    filer->wrInt32(intOf(p[11]));
    filer->wrDouble(doubleOf(p[13]));
    filer->wrInt32(intOf(p[14]));
    colorOf(p[15]).writeDwgColor(filer);
    filer->wrDouble(doubleOf(p[16]));
    for (int n : {17, 18}) filer->wrInt16(OdInt16(intOf(p[std::size_t(n)])));
    filer->wrInt32(intOf(p[19]));
    colorOf(p[20]).writeDwgColor(filer);
    filer->wrInt16(OdInt16(intOf(p[21])));
    filer->wrUInt8(OdUInt8(intOf(p[22])));
    filer->wrInt16(OdInt16(intOf(p[23])));
    filer->wrBool(boolOf(p[24]));
    filer->wrInt16(OdInt16(s->m_edgeExtraValue));
    filer->wrInt16(OdInt16(intOf(p[12])));
    filer->wrInt32(intOf(p[25]));
    // The cast drops the fraction: 2.75 is stored as 2 and reads back as 2.0.
    filer->wrInt32(OdInt32(doubleOf(p[26])));
    filer->wrInt32(intOf(p[27]));
    if (version >= kOperationsVersion) filer->wrDouble(s->m_legacyReal);
    filer->wrBool(s->m_internalUseOnly);
    return;
  }
  // A constant goes out, not m_listRevision. This layout has no place for the edge extra value or
  // the legacy real, so neither is written.
  filer->wrInt16(2);
  filer->wrBool(s->m_internalUseOnly);
  const int last = version > kFullListVersion ? OdDbVisualStyleImpl::kPropertyCount - 1 : 27;
  for (int n = 0; n <= last; ++n) {
    writeValueDwg(p[std::size_t(n)], OdDbVisualStyleImpl::kindOf(n), filer);
    filer->wrInt16(p[std::size_t(n)].operation);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbVisualStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the style keeps its present values and the read still counts as
  // successful.
  if (!filer->atSubclassData(u"AcDbVisualStyle")) return eOk;
  OdDbVisualStyleImpl* s = styleImpl(this);
  while (!atVisualStyleSubclassEnd(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 2: s->m_description = filer->rdString(); continue;
      case 70: s->m_type = filer->rdInt16(); continue;
      case 174: s->m_edgeExtraValue = filer->rdInt16(); continue;
      case 45: s->m_legacyReal = filer->rdDouble(); continue;
      case 291: s->m_internalUseOnly = filer->rdBool(); continue;
      // The group is read as a colour and thrown away, since no property holds it.
      case 62: {
        filer->pushBackItem();
        OdCmColor dropped;
        dropped.readDxfColor(filer, 0);
        continue;
      }
      case 177: {
        const OdInt16 revision = filer->rdInt16();
        // Revision 3 announces the counted list, which is read in one call. With any other
        // revision the fixed codes are read by this loop, and the number is stored one higher, so
        // a 2 is held as 3.
        if (revision == 3) {
          s->m_listRevision = revision;
          readPropertyListDxf(s, filer);
        } else {
          s->m_listRevision = OdInt16(revision + 1);
        }
        continue;
      }
      default: break;
    }
    const int property = fixedProperty(code);
    if (property < 0) continue;
    OdDbVisualStyleProp& p = s->m_props[std::size_t(property)];
    readFixedDxf(p, code, filer);
    readOperationDxf(p, filer);
  }
  return eOk;
}

void OdDbVisualStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbVisualStyle");
  const OdDbVisualStyleImpl* s = styleImpl(this);
  const int version = filer->dwgVersion();
  filer->wrString(2, s->m_description);
  filer->wrInt16(70, OdInt16(s->m_type));
  const bool operations = version > kOperationsVersion;
  if (operations) {
    filer->wrInt16(177, version > kFullListVersion ? 3 : 2);
    filer->wrBool(291, s->m_internalUseOnly);
  }
  if (version > kFullListVersion) {
    filer->wrInt16(70, OdDbVisualStyleImpl::kPropertyCount);
    // The reader numbers the list values by position, so all 58 go out in number order, each with
    // its 176 right behind it, where readOperationDxf looks.
    for (int n = 0; n < OdDbVisualStyleImpl::kPropertyCount; ++n) {
      const OdDbVisualStyleProp& p = s->m_props[std::size_t(n)];
      switch (OdDbVisualStyleImpl::kindOf(n)) {
        case Kind::kBool: filer->wrBool(290, boolOf(p)); break;
        case Kind::kInt: filer->wrInt32(90, intOf(p)); break;
        case Kind::kDouble: filer->wrDouble(40, doubleOf(p)); break;
        case Kind::kColor: colorOf(p).writeDxfColor(filer, 0); break;
        case Kind::kString: filer->wrString(1, stringOf(p)); break;
      }
      filer->wrInt16(176, p.operation);
    }
    return;
  }
  for (const FixedCode& fixed : kFixedCodes) {
    if (fixed.property == -1) {
      // No property stands behind 62: the same 5 is written for each style, at its place in the
      // table's order.
      filer->wrInt16(62, 5);
    } else if (fixed.property == -2) {
      if (!operations) filer->wrInt16(174, OdInt16(s->m_edgeExtraValue));
    } else {
      const OdDbVisualStyleProp& p = s->m_props[std::size_t(fixed.property)];
      writeFixedDxf(p, fixed.code, filer);
      if (operations) filer->wrInt16(176, p.operation);
    }
  }
  // With operations the flag already went out after 177, so it is written here for the fixed
  // layout alone, along with the legacy real.
  if (!operations) {
    filer->wrBool(291, s->m_internalUseOnly);
    filer->wrDouble(45, s->m_legacyReal);
  }
}

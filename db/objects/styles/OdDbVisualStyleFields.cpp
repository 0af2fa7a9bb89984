// The DWG and DXF fields of a visual style. Files up to AC1021 hold properties 0-27 in a fixed
// layout without operations; AC1024 adds an operation after each value; later files carry all
// 58 properties as a counted list.
#include "db/objects/styles/OdDbVisualStyle.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

using namespace OdGiVisualStyleProperties;

namespace {
// The formats that carry operations (version 28 on), and those that add properties 28-57.
constexpr int kLastVersionWithoutOperations = 27;
// Together the two limits give three layouts: up to version 27 a fixed one without operations, 28
// and 29 with operations but only the older properties, and from 30 the full list.
constexpr int kLastVersionWithoutFullList = 29;

OdDbVisualStyleImpl* vsFields(const OdDbObject* object) {
  return OdDbVisualStyleImpl::getImpl(object);
}

// The kind selects both the filer call and the variant's accessor, so the readers and writers that
// switch on it agree on how a value is held.
OdGiVariant::VariantType vsKind(int property) { return odVisualStylePropertyValueType(property); }

// Stores a value, keeping the property's operation; a value of another kind is not stored.
template <class T>
void vsStore(OdDbVisualStyleImpl* s, int property, const T& value) {
  const Property p = Property(property);
  OdStaticRxObject<OdGiVariant> variant;
  // The branch is chosen by the exact type, so callers widen 16-bit and byte values to OdInt32
  // first; an OdInt16 would match none of these tests and fall through to the string branch.
  if constexpr (std::is_same_v<T, bool>)
    variant.assignBool(value);
  else if constexpr (std::is_same_v<T, OdInt32>)
    variant.assignInt(value);
  else if constexpr (std::is_same_v<T, double>)
    variant.assignDouble(value);
  else
    variant.assignString(value);
  // setTrait takes an operation along with the value, so the present one is handed back. Its
  // result is not used: a refused value leaves the property as it was and the reading goes on.
  s->m_style.setTrait(p, &variant, s->m_style.traitOperation(p));
}

OdInt32 vsInt(const OdDbVisualStyleImpl* s, int property) {
  return s->m_style.trait(Property(property))->asInt();
}
double vsDouble(const OdDbVisualStyleImpl* s, int property) {
  return s->m_style.trait(Property(property))->asDouble();
}
bool vsBool(const OdDbVisualStyleImpl* s, int property) {
  return s->m_style.trait(Property(property))->asBoolean();
}
OdString vsString(const OdDbVisualStyleImpl* s, int property) {
  return s->m_style.trait(Property(property))->asString();
}
// Operations are filed as 16-bit numbers in both formats; this function and vsSetOperation convert
// from and to the enumeration.
OdInt16 vsOperation(const OdDbVisualStyleImpl* s, int property) {
  return OdInt16(s->m_style.traitOperation(Property(property)));
}
void vsSetOperation(OdDbVisualStyleImpl* s, int property, OdInt16 op) {
  s->m_style.setTraitOperation(Property(property), Operation(op));
}

// Colours go through storeFileColor instead of vsStore, so that names given by the file are kept
// for the next write.
void vsReadDwgColor(OdDbVisualStyleImpl* s, int property, OdDbDwgFiler* filer) {
  OdCmColor color;
  color.readDwgColor(filer);
  s->storeFileColor(property, color);
}

// The record carries no type mark: the property's number alone tells what to read. The cases must
// match vsWriteDwgValue in width and kind, or everything after the value would be read from the
// wrong place.
void vsReadDwgValue(OdDbVisualStyleImpl* s, int property, OdDbDwgFiler* filer) {
  switch (vsKind(property)) {
    case OdGiVariant::kBoolean:
      vsStore(s, property, filer->rdBool());
      break;
    case OdGiVariant::kInt:
      vsStore(s, property, filer->rdInt32());
      break;
    case OdGiVariant::kDouble:
      vsStore(s, property, filer->rdDouble());
      break;
    case OdGiVariant::kColor:
      vsReadDwgColor(s, property, filer);
      break;
    default:
      vsStore(s, property, filer->rdString());
      break;
  }
}

void vsWriteDwgValue(const OdDbVisualStyleImpl* s, int property, OdDbDwgFiler* filer) {
  switch (vsKind(property)) {
    case OdGiVariant::kBoolean:
      filer->wrBool(vsBool(s, property));
      break;
    case OdGiVariant::kInt:
      filer->wrInt32(vsInt(s, property));
      break;
    case OdGiVariant::kDouble:
      filer->wrDouble(vsDouble(s, property));
      break;
    case OdGiVariant::kColor:
      // fileColor is used rather than the bare trait, so the names go out too while they still
      // belong to the colour.
      s->fileColor(property).writeDwgColor(filer);
      break;
    default:
      filer->wrString(vsString(s, property));
      break;
  }
}

// The fixed DXF codes of the older layouts, in writing order; -1 for the constant colour 62
// and -2 for the edge style's extra value.
struct VsFixedCode {
  int code;
  int property;
};
// Properties 0 to 27 each appear once, in number order, with the two special rows in between. No
// code is used twice, so a code alone is enough to find its property; the order of the rows
// matters only to the writer.
constexpr VsFixedCode kVsFixedCodes[] = {
    {71, 0},   {72, 1},   {73, 2},   {90, 3},  {40, 4},  {41, 5},   {62, -1}, {63, 6},
    {74, 7},   {91, 8},   {64, 9},   {65, 10}, {75, 11}, {175, 12}, {42, 13}, {92, 14},
    {66, 15},  {43, 16},  {76, 17},  {77, 18}, {78, 19}, {67, 20},  {79, 21}, {170, 22},
    {171, 23}, {290, 24}, {174, -2}, {93, 25}, {44, 26}, {173, 27},
};

// Gives -1 for an unknown code and also for 62 and 174, whose rows have negative marks;
// readDxfFields handles those two before it asks. Code 175, for example, gives property 12.
int vsFixedProperty(int code) {
  for (const VsFixedCode& fixed : kVsFixedCodes)
    if (fixed.code == code && fixed.property >= 0) return fixed.property;
  return -1;
}

bool vsIsInt16Code(int code) { return (code >= 70 && code <= 79) || (code >= 170 && code <= 179); }

// Called after nextItem has taken the group, so the value is ready to be read. The code, not the
// property's kind, decides the width.
void vsReadFixedDxf(OdDbVisualStyleImpl* s, int property, int code, OdDbDxfFiler* filer) {
  if (code >= 63 && code <= 67) {
    // readDxfColor takes the colour's group itself, so the group already taken is put back first.
    // The offset from 62 tells the colours apart: code 64, property 9, gives 2.
    filer->pushBackItem();
    OdCmColor color;
    color.readDxfColor(filer, code - 62);
    s->storeFileColor(property, color);
  } else if (vsIsInt16Code(code)) {
    vsStore(s, property, OdInt32(filer->rdInt16()));
  } else if (code >= 90 && code <= 99) {
    vsStore(s, property, filer->rdInt32());
  } else if (code >= 40 && code <= 49) {
    vsStore(s, property, filer->rdDouble());
  } else if (code == 290) {
    vsStore(s, property, filer->rdBool());
  }
}

// Mirrors vsReadFixedDxf: property 0 under code 71 goes out as 16 bits, property 3 under code 90
// as 32. A new row in the table needs a code that falls in a range both functions handle.
void vsWriteFixedDxf(const OdDbVisualStyleImpl* s, int property, int code, OdDbDxfFiler* filer) {
  if (code >= 63 && code <= 67)
    s->fileColor(property).writeDxfColor(filer, code - 62);
  else if (vsIsInt16Code(code))
    filer->wrInt16(code, OdInt16(vsInt(s, property)));
  else if (code >= 90 && code <= 99)
    filer->wrInt32(code, vsInt(s, property));
  else if (code >= 40 && code <= 49)
    filer->wrDouble(code, vsDouble(s, property));
  else if (code == 290)
    filer->wrBool(code, vsBool(s, property));
}

// Only peeks, so the group that ends the loop is still there for whoever reads next. Code 0 starts
// another object, 100 another subclass, 101 an embedded object and 1001 extended data.
bool vsAtSubclassEnd(OdDbDxfFiler* filer) {
  const int code = filer->peekGroupCode();
  return code <= 0 || code == 100 || code == 101 || code == 1001;
}

// The operation that follows a value in newer files.
void vsReadOperationDxf(OdDbVisualStyleImpl* s, int property, OdDbDxfFiler* filer) {
  // The group is peeked at first, so a value without an operation leaves the following group
  // alone.
  if (filer->dwgVersion() > kLastVersionWithoutOperations && filer->peekGroupCode() == 176) {
    filer->nextItem();
    const OdInt16 op = filer->rdInt16();
    // With property -1 the operation is still taken from the filer but dropped, which keeps it
    // from being met as a group of its own.
    if (property >= 0) vsSetOperation(s, property, op);
  }
}

// The property list of newer files: a count (70), then each value by kind with its operation.
// A value of another kind than its property's is not stored but takes its place in the count.
void vsReadPropertyListDxf(OdDbVisualStyleImpl* s, OdDbDxfFiler* filer) {
  // A count of -1 means group 70 has not come yet; until it does, only the end of the subclass
  // stops the loop.
  int count = -1;
  int read = 0;
  // Only values advance `read`; the count, the internal-use flag and unknown groups use `continue`
  // and do not. Each pass also takes the value's operation, so with a count of 58 the loop ends
  // after the last value's 176.
  while ((count < 0 || read < count) && !vsAtSubclassEnd(filer)) {
    const int code = filer->nextItem();
    OdStaticRxObject<OdGiVariant> value;
    OdCmColor color;
    switch (code) {
      case 70:
        count = filer->rdInt16();
        continue;
      case 291:
        s->m_internalUseOnly = filer->rdBool();
        continue;
      case 90:
        value.assignInt(filer->rdInt32());
        break;
      case 40:
        value.assignDouble(filer->rdDouble());
        break;
      case 290:
        value.assignBool(filer->rdBool());
        break;
      case 1:
        value.assignString(filer->rdString());
        break;
      case 62:
      case 420:
        // A colour may begin with 62 or 420, and readDxfColor wants that first group, so it is put
        // back. The offset is 0 for all colours here, since the place in the list names the
        // property.
        filer->pushBackItem();
        color.readDxfColor(filer, 0);
        value.assignColor(color.entityColor());
        break;
      default:
        continue;
    }
    // The range is tested first, so vsKind is asked only about existing properties; values beyond
    // number 57 are read and dropped. An integer in place 4, where a double belongs, is skipped,
    // and the next value still goes to property 5.
    const bool fits = read < OdDbVisualStyleImpl::kPropertyCount && vsKind(read) == value.type();
    if (fits) {
      // The value is stored with kSet, which stands if no 176 follows. For a colour,
      // storeFileColor then keeps that operation and adds the names.
      s->m_style.setTrait(Property(read), &value, kSet);
      if (value.type() == OdGiVariant::kColor) s->storeFileColor(read, color);
    }
    vsReadOperationDxf(s, fits ? read : -1, filer);
    ++read;
  }
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbVisualStyle::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbVisualStyleImpl* s = vsFields(this);
  const int version = filer->dwgVersion();
  s->m_description = filer->rdString();
  // Only the type number is stored. The type's own values, which setStyleType would apply, are not
  // wanted here because the record gives the values itself.
  s->m_style.storeType(filer->rdInt32());
  if (version <= kLastVersionWithoutOperations) {
    // This is the record's order, not the properties': 3 comes after 6, and 12 after the edge
    // style's value. Any change to order or width must be made in writeDwgFields as well.
    for (int n : {0, 1, 2}) vsStore(s, n, filer->rdInt32());
    for (int n : {4, 5}) vsStore(s, n, filer->rdDouble());
    vsReadDwgColor(s, 6, filer);
    vsStore(s, 3, filer->rdInt32());
    for (int n : {7, 8}) vsStore(s, n, filer->rdInt32());
    for (int n : {9, 10}) vsReadDwgColor(s, n, filer);
    vsStore(s, 11, filer->rdInt32());
    vsStore(s, 13, filer->rdDouble());
    vsStore(s, 14, filer->rdInt32());
    vsReadDwgColor(s, 15, filer);
    vsStore(s, 16, filer->rdDouble());
    for (int n : {17, 18}) vsStore(s, n, OdInt32(filer->rdInt16()));
    vsStore(s, 19, filer->rdInt32());
    vsReadDwgColor(s, 20, filer);
    vsStore(s, 21, OdInt32(filer->rdInt16()));
    // This property takes a single byte in the older layout, though its neighbours 21 and 23 take
    // 16 bits.
    vsStore(s, 22, OdInt32(filer->rdUInt8()));
    vsStore(s, 23, OdInt32(filer->rdInt16()));
    vsStore(s, 24, filer->rdBool());
    // This value belongs to the edge style and has no property number, so it bypasses vsStore; in
    // DXF it is group 174.
    s->m_style.edgeStyle().setEdgeStyleApply(filer->rdInt16());
    vsStore(s, 12, OdInt32(filer->rdInt16()));
    vsStore(s, 25, filer->rdInt32());
    // The layout holds a whole number but the property is a double. Without the cast vsStore would
    // build an integer variant, which is not stored for this property. A brightness of 3.7 written
    // by this layout comes back as 3.0.
    vsStore(s, 26, double(filer->rdInt32()));
    vsStore(s, 27, filer->rdInt32());
    // Within this branch the test is true for version 27 alone. Earlier records lack this real,
    // and reading one would run into the flag that follows.
    s->m_legacyReal = version >= kLastVersionWithoutOperations ? filer->rdDouble() : 0.0;
    s->m_internalUseOnly = filer->rdBool();
    return eOk;
  }
  s->m_listRevision = filer->rdInt16();
  s->m_internalUseOnly = filer->rdBool();
  const bool fullList = version > kLastVersionWithoutFullList;
  // writeDwgFields puts 2 in the record for both newer layouts, so a full list ends up as 3 here,
  // the number that DXF group 177 carries for it.
  if (fullList) ++s->m_listRevision;
  const int last = fullList ? OdDbVisualStyleImpl::kPropertyCount - 1 : kDisplayShadowType;
  for (int n = 0; n <= last; ++n) {
    vsReadDwgValue(s, n, filer);
    // The operation comes after its value in the record, and it is set after it too, since vsStore
    // puts back the operation held before.
    vsSetOperation(s, n, filer->rdInt16());
  }
  return eOk;
}

void OdDbVisualStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbVisualStyleImpl* s = vsFields(this);
  const int version = filer->dwgVersion();
  filer->wrString(s->m_description);
  filer->wrInt32(s->m_style.type());
  // Field for field the same order and widths as the matching branch of readDwgFields, with
  // colours taken from fileColor so that their names are filed.
  if (version <= kLastVersionWithoutOperations) {
    for (int n : {0, 1, 2}) filer->wrInt32(vsInt(s, n));
    for (int n : {4, 5}) filer->wrDouble(vsDouble(s, n));
    s->fileColor(6).writeDwgColor(filer);
    filer->wrInt32(vsInt(s, 3));
    for (int n : {7, 8}) filer->wrInt32(vsInt(s, n));
    for (int n : {9, 10}) s->fileColor(n).writeDwgColor(filer);
    filer->wrInt32(vsInt(s, 11));
    filer->wrDouble(vsDouble(s, 13));
    filer->wrInt32(vsInt(s, 14));
    s->fileColor(15).writeDwgColor(filer);
    filer->wrDouble(vsDouble(s, 16));
    for (int n : {17, 18}) filer->wrInt16(OdInt16(vsInt(s, n)));
    filer->wrInt32(vsInt(s, 19));
    s->fileColor(20).writeDwgColor(filer);
    filer->wrInt16(OdInt16(vsInt(s, 21)));
    filer->wrUInt8(OdUInt8(vsInt(s, 22)));
    filer->wrInt16(OdInt16(vsInt(s, 23)));
    filer->wrBool(vsBool(s, 24));
    filer->wrInt16(OdInt16(s->m_style.edgeStyle().edgeStyleApply()));
    filer->wrInt16(OdInt16(vsInt(s, 12)));
    filer->wrInt32(vsInt(s, 25));
    // The older layout holds the brightness as a whole number, cut toward zero.
    filer->wrInt32(OdInt32(vsDouble(s, 26)));
    filer->wrInt32(vsInt(s, 27));
    if (version >= kLastVersionWithoutOperations) filer->wrDouble(s->m_legacyReal);
    filer->wrBool(s->m_internalUseOnly);
    return;
  }
  // The number is constant and does not come from m_listRevision; on reading, the file's version
  // decides how many properties follow.
  filer->wrInt16(2);
  filer->wrBool(s->m_internalUseOnly);
  const int last = version > kLastVersionWithoutFullList ? OdDbVisualStyleImpl::kPropertyCount - 1
                                                         : kDisplayShadowType;
  for (int n = 0; n <= last; ++n) {
    vsWriteDwgValue(s, n, filer);
    filer->wrInt16(vsOperation(s, n));
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbVisualStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without this marker is not an error: the style keeps the values it has.
  if (!filer->atSubclassData(u"AcDbVisualStyle")) return eOk;
  OdDbVisualStyleImpl* s = vsFields(this);
  // Groups are accepted in any order. Those with a meaning of their own are handled in the switch,
  // and the rest are looked up in the table of fixed codes.
  while (!vsAtSubclassEnd(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 2:
        s->m_description = filer->rdString();
        continue;
      // Here 70 is the style's type, but inside the property list the same code is the count, one
      // reason the list has a reader of its own.
      case 70:
        s->m_style.storeType(filer->rdInt16());
        continue;
      case 174:
        s->m_style.edgeStyle().setEdgeStyleApply(filer->rdInt16());
        continue;
      case 45:
        s->m_legacyReal = filer->rdDouble();
        continue;
      case 291:
        s->m_internalUseOnly = filer->rdBool();
        continue;
      case 62: {
        // The constant colour has no property to go to; it is read whole just to move past it.
        filer->pushBackItem();
        OdCmColor dropped;
        dropped.readDxfColor(filer, 0);
        continue;
      }
      case 177: {
        const OdInt16 revision = filer->rdInt16();
        // Revision 3 announces the counted list, which the called function takes up to its end.
        // With any other number the values follow under their fixed codes and this loop goes on
        // reading them.
        if (revision == 3) {
          s->m_listRevision = revision;
          vsReadPropertyListDxf(s, filer);
        } else {
          s->m_listRevision = OdInt16(revision + 1);
        }
        continue;
      }
      default:
        break;
    }
    const int property = vsFixedProperty(code);
    // Unknown groups are passed over, and so is a 176 that does not directly follow a known value.
    if (property < 0) continue;
    vsReadFixedDxf(s, property, code, filer);
    vsReadOperationDxf(s, property, filer);
  }
  return eOk;
}

void OdDbVisualStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbVisualStyle");
  const OdDbVisualStyleImpl* s = vsFields(this);
  const int version = filer->dwgVersion();
  filer->wrString(2, s->m_description);
  // The type must go out before group 177: once the list has begun, its reader would take a 70 as
  // the count.
  filer->wrInt16(70, OdInt16(s->m_style.type()));
  const bool operations = version > kLastVersionWithoutOperations;
  if (operations) {
    filer->wrInt16(177, version > kLastVersionWithoutFullList ? 3 : 2);
    // For a full list this flag falls between 177 and the count, so it is vsReadPropertyListDxf
    // that reads it back.
    filer->wrBool(291, s->m_internalUseOnly);
  }
  if (version > kLastVersionWithoutFullList) {
    filer->wrInt16(70, OdDbVisualStyleImpl::kPropertyCount);
    // Values are written in number order without their numbers. The reader finds each property by
    // counting, so none may be left out.
    for (int n = 0; n < OdDbVisualStyleImpl::kPropertyCount; ++n) {
      switch (vsKind(n)) {
        case OdGiVariant::kBoolean:
          filer->wrBool(290, vsBool(s, n));
          break;
        case OdGiVariant::kInt:
          filer->wrInt32(90, vsInt(s, n));
          break;
        case OdGiVariant::kDouble:
          filer->wrDouble(40, vsDouble(s, n));
          break;
        case OdGiVariant::kColor:
          s->fileColor(n).writeDxfColor(filer, 0);
          break;
        default:
          filer->wrString(1, vsString(s, n));
          break;
      }
      filer->wrInt16(176, vsOperation(s, n));
    }
    return;
  }
  for (const VsFixedCode& fixed : kVsFixedCodes) {
    if (fixed.property == -1) {
      // A fixed 5 that no property supplies; readDxfFields drops it.
      filer->wrInt16(62, 5);
    } else if (fixed.property == -2) {
      // Left out when operations are written. Neither special row is followed by a 176, as neither
      // has an operation.
      if (!operations) filer->wrInt16(174, OdInt16(s->m_style.edgeStyle().edgeStyleApply()));
    } else {
      vsWriteFixedDxf(s, fixed.property, fixed.code, filer);
      if (operations) filer->wrInt16(176, vsOperation(s, fixed.property));
    }
  }
  // The older layout has the flag at the end, followed by the legacy real, which the newer ones do
  // not write. The reader goes by code, so it accepts the flag in either place.
  if (!operations) {
    filer->wrBool(291, s->m_internalUseOnly);
    filer->wrDouble(45, s->m_legacyReal);
  }
}

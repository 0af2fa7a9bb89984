/*
 * Turns a material into a chain of result buffer items and back, both ways driven by one table of
 * entries. The writer walks the table and appends items to a chain. The reader walks the same
 * table with a cursor that rests on the last item consumed, so both sides meet each value at the
 * same place. Lookup functions map a field or slot of the table to the member of the material it
 * stands for, and serve both directions. Map slots vary in length, so a pair of slot functions
 * handles them, and each block written there has a reader that must mirror it item by item.
 */
#include "legacyrender/OdAveMaterialRecord.h"
#include <vector>
#include "legacyrender/OdAveXData.h"
#include "platform/kernel/OdError.h"

namespace {

// What an entry of the record is. Fields name the material's value they carry.
enum class Op { kOpen, kClose, kFixed, kField, kFiller, kSlot, kRefraction, kLinked };
// The order of these values has no effect; where a value travels is decided by its position in
// layout(). A new field needs a case in realField, colorField or textField, or a branch of its own
// in both the writer and the reader. Without one the writer emits no item while the reader still
// demands it.
enum class Field {
  kNone,
  kName,
  kHeaderText,
  kDescription,
  kFlags,
  kAmbientColor,
  kAmbientFactor,
  kDiffuseColor,
  kDiffuseFactor,
  kDiffuseBlend,
  kSecondBlend,
  kSpecularColor,
  kSpecularFactor,
  kOpacityGroup,
  kOpacity,
  kOpacityBlend,
  kExtra1,
  kExtra2,
  kExtra3,
  kRoughness,
  kReflectionBlend,
  kSpecularBlend,
  kSpecularGroup,
  kRefractionIndex,
  kTrailerMode,
  kTrailerValue,
  kTrailer1,
  kTrailer2,
  kTrailer3,
  kTrailer4,
  kTrailer5,
  kTrailer6,
  kTrailer7,
  kTrailer8
};
// Besides naming a map, the slot decides where a parameter block may go: the writer puts one in
// kDiffuse only, and the reader takes one from kDiffuse and kSecond.
enum class Slot { kDiffuse, kSecond, kOpacity, kReflection, kSpecular };

// The helpers below and two entries of the table fill this by position, so members can't be
// reordered without changing them too.
struct Entry {
  Op op;
  // Stays 0 for fillers and slots, which stand for several items and carry their codes in their
  // own functions.
  int code = 0;
  Field field = Field::kNone;
  double fixed = 0.0;  // the value of a fixed 1040 or 1070 item (0 for a fixed point or text)
  // Read for kSlot entries only; in the others the default means nothing.
  Slot slot = Slot::kDiffuse;
};

// Opening and closing braces share code 1002 and the reader's walk compares codes alone, so it
// does not tell one from the other. Only readSlot looks at the brace's text.
constexpr Entry open() { return {Op::kOpen, 1002}; }
constexpr Entry close() { return {Op::kClose, 1002}; }
// The value is held as a double even for a 1070 item and converted when written, so fixed(1070, 1)
// goes out as the integer 1. The reader checks the code and ignores the value.
constexpr Entry fixed(int code, double value = 0.0) {
  return {Op::kFixed, code, Field::kNone, value};
}
constexpr Entry field(int code, Field f) { return {Op::kField, code, f}; }
// One entry, but eight items in the chain; see Writer::filler.
constexpr Entry filler() { return {Op::kFiller}; }
constexpr Entry slot(Slot s) { return {Op::kSlot, 0, Field::kNone, 0.0, s}; }

// Entries 2 to 148 in writing order (entry 1 is the application name).
const std::vector<Entry>& layout() {
  // Built on the first call and shared by later ones. Adding, removing or moving an entry changes
  // the written format and what the reader accepts at once, so records already stored in the old
  // order would no longer be read. The entries after kRefraction are also counted by the reader,
  // which skips five of them when the subgroup is absent.
  static const std::vector<Entry> entries = {open(),
                                             field(1000, Field::kName),
                                             field(1000, Field::kHeaderText),
                                             field(1000, Field::kDescription),
                                             open(),
                                             close(),
                                             open(),
                                             field(1070, Field::kFlags),
                                             // ambient
                                             open(),
                                             open(),
                                             field(1010, Field::kAmbientColor),
                                             close(),
                                             field(1040, Field::kAmbientFactor),
                                             filler(),
                                             close(),
                                             // diffuse
                                             open(),
                                             open(),
                                             field(1010, Field::kDiffuseColor),
                                             close(),
                                             field(1040, Field::kDiffuseFactor),
                                             fixed(1000),
                                             fixed(1040),
                                             slot(Slot::kDiffuse),
                                             field(1040, Field::kDiffuseBlend),
                                             slot(Slot::kSecond),
                                             field(1040, Field::kSecondBlend),
                                             close(),
                                             // specular
                                             open(),
                                             open(),
                                             field(1010, Field::kSpecularColor),
                                             close(),
                                             field(1040, Field::kSpecularFactor),
                                             filler(),
                                             close(),
                                             // opacity
                                             open(),
                                             field(1070, Field::kOpacityGroup),
                                             open(),
                                             fixed(1070, 1),
                                             open(),
                                             field(1040, Field::kOpacity),
                                             fixed(1040, 1.0),
                                             fixed(1000),
                                             fixed(1040),
                                             slot(Slot::kOpacity),
                                             field(1040, Field::kOpacityBlend),
                                             open(),
                                             close(),
                                             fixed(1040),
                                             close(),
                                             close(),
                                             field(1040, Field::kExtra1),
                                             field(1040, Field::kExtra2),
                                             field(1040, Field::kExtra3),
                                             close(),
                                             open(),
                                             fixed(1040),
                                             fixed(1040),
                                             filler(),
                                             close(),
                                             // roughness
                                             open(),
                                             field(1040, Field::kRoughness),
                                             fixed(1040, 1.0),
                                             filler(),
                                             close(),
                                             // reflection
                                             open(),
                                             fixed(1070),
                                             field(1040, Field::kReflectionBlend),
                                             slot(Slot::kReflection),
                                             fixed(1040),
                                             open(),
                                             close(),
                                             fixed(1040),
                                             close(),
                                             open(),
                                             fixed(1040),
                                             open(),
                                             open(),
                                             fixed(1010),
                                             close(),
                                             fixed(1040),
                                             filler(),
                                             close(),
                                             close(),
                                             // specular map
                                             open(),
                                             open(),
                                             fixed(1070),
                                             open(),
                                             fixed(1040),
                                             fixed(1040),
                                             filler(),
                                             close(),
                                             close(),
                                             field(1040, Field::kSpecularBlend),
                                             slot(Slot::kSpecular),
                                             fixed(1010),
                                             fixed(1010),
                                             fixed(1010),
                                             field(1070, Field::kSpecularGroup),
                                             close(),
                                             // refraction
                                             open(),
                                             open(),
                                             fixed(1040),
                                             fixed(1040),
                                             open(),
                                             {Op::kRefraction, 1070},
                                             open(),
                                             field(1040, Field::kRefractionIndex),
                                             fixed(1040),
                                             filler(),
                                             close(),
                                             close(),
                                             close(),
                                             fixed(1070),
                                             fixed(1040),
                                             open(),
                                             close(),
                                             close(),
                                             open(),
                                             close(),
                                             close(),
                                             // trailer
                                             open(),
                                             field(1071, Field::kTrailerMode),
                                             fixed(1070),
                                             fixed(1070),
                                             open(),
                                             field(1070, Field::kTrailerValue),
                                             fixed(1070),
                                             fixed(1070),
                                             fixed(1040),
                                             close(),
                                             fixed(1070),
                                             fixed(1070),
                                             open(),
                                             close(),
                                             close(),
                                             open(),
                                             field(1040, Field::kTrailer1),
                                             field(1040, Field::kTrailer2),
                                             field(1040, Field::kTrailer3),
                                             field(1040, Field::kTrailer4),
                                             field(1040, Field::kTrailer5),
                                             field(1040, Field::kTrailer6),
                                             field(1040, Field::kTrailer7),
                                             field(1040, Field::kTrailer8),
                                             close(),
                                             {Op::kLinked, 1000},
                                             close()};
  return entries;
}

// Returns the address inside `m`, so the writer reads and the reader stores through the same
// table. Null means the field is not a plain real. kOpacity is among those: it is stored inverted
// and both sides handle it before they come here.
double* realField(OdAveMaterialImpl& m, Field f) {
  switch (f) {
    case Field::kAmbientFactor:
      return &m.ambientFactor;
    case Field::kDiffuseFactor:
      return &m.diffuseFactor;
    case Field::kDiffuseBlend:
      return &m.diffuseMap.blend;
    case Field::kSecondBlend:
      return &m.diffuseSecondMap.blend;
    case Field::kSpecularFactor:
      return &m.specularFactor;
    case Field::kOpacityBlend:
      return &m.opacityMap.blend;
    case Field::kExtra1:
      return &m.transparencyExtras[0];
    case Field::kExtra2:
      return &m.transparencyExtras[1];
    case Field::kExtra3:
      return &m.transparencyExtras[2];
    case Field::kRoughness:
      return &m.roughness;
    case Field::kReflectionBlend:
      return &m.reflectionMap.blend;
    case Field::kSpecularBlend:
      return &m.specularMap.blend;
    case Field::kRefractionIndex:
      return &m.refractionIndex;
    // The eight trailer reals go to trailerReals[0] to [7] in the order of their names, which is
    // also their order in layout().
    case Field::kTrailer1:
      return &m.trailerReals[0];
    case Field::kTrailer2:
      return &m.trailerReals[1];
    case Field::kTrailer3:
      return &m.trailerReals[2];
    case Field::kTrailer4:
      return &m.trailerReals[3];
    case Field::kTrailer5:
      return &m.trailerReals[4];
    case Field::kTrailer6:
      return &m.trailerReals[5];
    case Field::kTrailer7:
      return &m.trailerReals[6];
    case Field::kTrailer8:
      return &m.trailerReals[7];
    default:
      return nullptr;
  }
}

// Null for a field that is no colour, which lets the callers try the text, colour and real tables
// in turn.
OdAveColor* colorField(OdAveMaterialImpl& m, Field f) {
  switch (f) {
    case Field::kAmbientColor:
      return &m.ambientColor;
    case Field::kDiffuseColor:
      return &m.diffuseColor;
    case Field::kSpecularColor:
      return &m.specularColor;
    default:
      return nullptr;
  }
}

OdString* textField(OdAveMaterialImpl& m, Field f) {
  switch (f) {
    case Field::kName:
      return &m.name;
    case Field::kHeaderText:
      return &m.headerText;
    case Field::kDescription:
      return &m.description;
    default:
      return nullptr;
  }
}

// Returns a reference, so there is no null answer: kSpecular is served by the default, and a new
// Slot without its own case would share the specular map.
OdAveBitmapImpl& slotMap(OdAveMaterialImpl& m, Slot s) {
  switch (s) {
    case Slot::kDiffuse:
      return m.diffuseMap;
    case Slot::kSecond:
      return m.diffuseSecondMap;
    case Slot::kOpacity:
      return m.opacityMap;
    case Slot::kReflection:
      return m.reflectionMap;
    default:
      return m.specularMap;
  }
}

// ---- writing ----

class Writer {
 public:
  // m_last is initialised from m_head, which works because m_head is declared first; members are
  // initialised in order of declaration.
  explicit Writer(const OdChar* app)
      : m_head(OdResBuf::newRb(1001, OdString(app))), m_last(m_head.get()) {}
  // The smart pointer made here ends with the statement, so the link from the previous item is
  // what keeps the new one alive. Callers fix the type of the value themselves, with OdInt64 for
  // integers and OdString for text.
  template <class T>
  void put(int code, const T& value) {
    m_last = m_last->setNext(OdResBuf::newRb(code, value).get());
  }
  // Separate from put() because the bytes are set on the item after it is made, not passed to
  // newRb.
  void putBinary(const std::vector<OdUInt8>& bytes) {
    OdResBufPtr item = OdResBuf::newRb(1004);
    item->setBinaryChunk(bytes);
    m_last = m_last->setNext(item.get());
  }
  void open() { put(1002, OdString(u"{")); }
  void close() { put(1002, OdString(u"}")); }
  // Emits the codes 1000, 1040, 1002, 1002, 1040, 1002, 1002, 1040. The reader's kFiller case
  // lists the same eight, so a change here must be made there as well.
  void filler() {
    put(1000, OdString());
    put(1040, 0.0);
    open();
    close();
    put(1040, 0.0);
    open();
    close();
    put(1040, 0.0);
  }
  // Shares the chain rather than copying it; the items outlive the Writer through the pointer
  // returned.
  OdResBufPtr chain() const { return m_head; }

 private:
  // Holds the first item, and through its links the whole chain. m_last is a bare pointer to the
  // end, valid as long as this one is.
  OdResBufPtr m_head;
  OdResBuf* m_last;
};

// A colour travels as a 1010 point, its three components in x, y and z; the reader takes them back
// in the same order.
OdGePoint3d pointOf(const OdAveColor& color) { return {color[0], color[1], color[2]}; }

// The items here and the next() calls of readBitmapBlock must match one for one.
void writeBitmapBlock(Writer& out, const OdAveBitmapImpl& map) {
  // The reader tests bit 2 of this number: 3 & 2 is 2, so the flag is set, and 1 & 2 is 0, so it
  // is clear.
  const OdInt64 tiling = map.tilingFlag ? 3 : 1;
  out.open();
  out.open();
  out.put(1000, map.fileName);
  out.open();
  out.close();
  // This value and the 0 after it are constants; the reader steps over both without using them.
  out.put(1070, OdInt64(3));
  out.put(1070, OdInt64(0));
  out.open();
  out.close();
  out.close();
  out.open();
  out.open();
  out.put(1040, map.uScale);
  out.put(1040, map.uOffset);
  // The same number is written for u here and for v below, as the material holds one flag for both
  // directions.
  out.put(1070, tiling);
  out.close();
  out.open();
  out.put(1040, map.vScale);
  out.put(1040, map.vOffset);
  out.put(1070, tiling);
  out.close();
  out.put(1040, 0.0);
  // Bit 1 is reciprocalScale and bit 2 projectionFlag: both set give 3, projection alone gives 2.
  // The item is written even when it is 0, because the reader takes a missing one to mean that
  // both are set.
  out.put(1070, OdInt64((map.reciprocalScale ? 1 : 0) | (map.projectionFlag ? 2 : 0)));
  out.close();
  out.close();
}

void writeProceduralBlock(Writer& out, const OdAveProceduralData& data) {
  out.open();
  out.put(1000, OdString(u"NDL_MATERIAL"));
  out.open();
  out.open();
  out.close();
  out.put(1000, data.typeName);
  // The reader works out from this count how many 1004 items follow, so it must come before them.
  out.put(1070, OdInt64(OdInt16(data.bytes.size())));
  // A binary item of extended data holds at most 127 bytes, so the block is cut up: 300 bytes
  // become items of 127, 127 and 46. An empty block writes no 1004 item.
  for (std::size_t at = 0; at < data.bytes.size(); at += 127) {
    const std::size_t end = std::min(data.bytes.size(), at + 127);
    out.putBinary(
        std::vector<OdUInt8>(data.bytes.begin() + long(at), data.bytes.begin() + long(end)));
  }
  out.close();
  out.close();
}

// A parameter block takes precedence over the bitmap: when `procedural` is given, nothing of `map`
// is written, not even a file name it has.
void writeSlot(Writer& out, const OdAveBitmapImpl& map, const OdAveProceduralData* procedural) {
  // An empty slot is just a pair of braces. The map's scales, offsets and flags are not kept
  // without a file name; its blend is a separate field of the table and is.
  if (!procedural && map.fileName.isEmpty()) {
    out.open();
    out.close();
    return;
  }
  out.open();
  out.open();
  // The kind tells the reader which block follows: 1 for a bitmap, 2 for a parameter block.
  out.put(1070, OdInt64(procedural ? 2 : 1));
  if (procedural)
    writeProceduralBlock(out, *procedural);
  else
    writeBitmapBlock(out, map);
  out.close();
  // The pair left empty here is where a record may hold a second bitmap; readSlot accepts both
  // forms.
  out.open();
  out.close();
  out.close();
}

// ---- reading ----

const OdResBuf* next(int code, const OdResBuf*& cursor) { return odAveExpectNext(code, cursor); }

// Advances the caller's cursor to the block's last brace. Values are stored as they are met, so an
// error halfway leaves `map` partly filled.
void readBitmapBlock(const OdResBuf*& cursor, OdAveBitmapImpl& map) {
  next(1002, cursor);
  next(1002, cursor);
  map.fileName = next(1000, cursor)->getString();
  next(1002, cursor);
  next(1002, cursor);
  next(1070, cursor);
  next(1070, cursor);
  // Five braces in a row: an empty pair, the end of the file group, and the two that open the
  // scale group and its u part.
  next(1002, cursor);
  next(1002, cursor);
  next(1002, cursor);
  next(1002, cursor);
  next(1002, cursor);
  map.uScale = next(1040, cursor)->getDouble();
  map.uOffset = next(1040, cursor)->getDouble();
  map.tilingFlag = (next(1070, cursor)->getInt16() & 2) != 0;
  next(1002, cursor);
  next(1002, cursor);
  map.vScale = next(1040, cursor)->getDouble();
  map.vOffset = next(1040, cursor)->getDouble();
  // The v direction's tiling is stepped over; the flag comes from the u item alone.
  next(1070, cursor);
  next(1002, cursor);
  next(1040, cursor);
  // Stepped by hand and not with next(), since the item may be either the flags or already a
  // closing brace.
  const OdResBuf* flags = cursor->next();
  if (!flags) throw OdError(eInvalidResBuf);
  cursor = flags;
  if (flags->restype() == 1070) {
    map.reciprocalScale = (flags->getInt16() & 1) != 0;
    map.projectionFlag = (flags->getInt16() & 2) != 0;
    next(1002, cursor);
  } else {
    // The item just consumed stands for the first of the two closing braces, so only one more is
    // read below. That is why the other branch has an extra next().
    map.reciprocalScale = true;
    map.projectionFlag = true;
  }
  next(1002, cursor);
}

// The results are gathered in locals and handed over after the last brace, so a block that fails
// partway leaves `data` as it was.
void readProceduralBlock(const OdResBuf*& cursor, OdAveProceduralData* data) {
  next(1002, cursor);
  next(1000, cursor);
  next(1002, cursor);
  next(1002, cursor);
  next(1002, cursor);
  const OdString typeName = next(1000, cursor)->getString();
  const int count = next(1070, cursor)->getInt16();
  std::vector<OdUInt8> bytes;
  if (count > 0) {
    // Rounds up to whole chunks: 300 bytes give 299 / 127 + 1 = 3, and 254 give 253 / 127 + 1 = 2.
    // The count sets only the number of items; the bytes kept are whatever those items contain.
    // For a count of 0 the test above avoids the formula, which would give 1.
    for (int chunk = 0; chunk < (count - 1) / 127 + 1; ++chunk) {
      const std::vector<OdUInt8> part = next(1004, cursor)->getBinaryChunk();
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
  }
  next(1002, cursor);
  next(1002, cursor);
  if (data) {
    data->typeName = typeName;
    data->bytes = std::move(bytes);
  }
}

// Leaves the cursor on the slot's outer closing brace. `procedural` is null for slots that have
// nowhere to put a parameter block.
void readSlot(const OdResBuf*& cursor, OdAveBitmapImpl& map, OdAveProceduralData* procedural) {
  next(1002, cursor);
  // The second brace decides: "{" begins the map group, while "}" ends an empty slot at once. In
  // that case `map` keeps the values it came with.
  if (next(1002, cursor)->getString() != OdString(u"{")) return;  // an empty slot
  const int kind = next(1070, cursor)->getInt16();
  if (kind == 1) {
    readBitmapBlock(cursor, map);
  } else if (kind == 2 && procedural) {
    // Without a `procedural` target, kind 2 is accepted but no block is read. If one does follow,
    // its 1000 item fails the brace checks below.
    readProceduralBlock(cursor, procedural);
  } else if (kind != 2) {
    throw OdError(eInvalidResBuf);
  }
  // Closes the map group, and the next call opens the second one.
  next(1002, cursor);
  next(1002, cursor);
  const OdResBuf* after = cursor->next();
  if (!after) throw OdError(eInvalidResBuf);
  // This is either the brace that ends an empty second group or the 1070 kind of a bitmap inside
  // it.
  cursor = after;
  if (after->restype() == 1070) {
    // The second bitmap is read only to move the cursor past it, and its values are dropped. The
    // brace read after it ends the group, which puts both forms at the same place for the last
    // next().
    OdAveBitmapImpl scratch;
    readBitmapBlock(cursor, scratch);
    next(1002, cursor);
  }
  next(1002, cursor);
}

}  // namespace

// Walks the table once and appends items in its order. A null `procedural` makes the diffuse slot
// an ordinary bitmap slot.
OdResBufPtr odAveWriteMaterialRecord(const OdAveMaterialImpl& material,
                                     const OdAveProceduralData* procedural) {
  Writer out(u"AVE_MATERIAL");
  // Nothing is changed through `m`; the lookups just need a non-const material to return pointers
  // the reader can store through.
  auto& m =
      const_cast<OdAveMaterialImpl&>(material);  // the field tables are shared with the reader
  for (const Entry& entry : layout()) {
    switch (entry.op) {
      case Op::kOpen:
        out.open();
        break;
      case Op::kClose:
        out.close();
        break;
      case Op::kFiller:
        out.filler();
        break;
      // Text and points ignore entry.fixed and are written empty or at the origin; 1070 needs the
      // integer conversion, and 1040 takes the double as it is.
      case Op::kFixed:
        if (entry.code == 1000)
          out.put(1000, OdString());
        else if (entry.code == 1010)
          out.put(1010, OdGePoint3d());
        else if (entry.code == 1070)
          out.put(1070, OdInt64(entry.fixed));
        else
          out.put(entry.code, entry.fixed);
        break;
      case Op::kRefraction:
        // Written as 1 each time, because the table goes on to emit the subgroup that this number
        // announces.
        out.put(1070, OdInt64(1));
        break;
      case Op::kLinked:
        // Written even when the handle is empty, though the reader can do without the item.
        out.put(1000, m.linkedMaterialHandle);
        break;
      case Op::kSlot:
        // Only the diffuse slot is given the parameter block; the other four are written from
        // their bitmaps.
        writeSlot(out, slotMap(m, entry.slot), entry.slot == Slot::kDiffuse ? procedural : nullptr);
        break;
      // The group codes here are literals, while the reader checks entry.code, so changing a
      // field's code in the table means changing it here too. Fields that need a conversion are
      // tested first, then the lookups are tried until one knows the field.
      case Op::kField:
        // Flags pass through a signed 16-bit value and the reader casts them back: 40000 is
        // written as -25536 and returns as 40000.
        if (entry.field == Field::kFlags)
          out.put(1070, OdInt64(OdInt16(m.flags)));
        else if (entry.field == Field::kOpacityGroup)
          out.put(1070, OdInt64(m.opacityGroupValue));
        else if (entry.field == Field::kSpecularGroup)
          out.put(1070, OdInt64(m.specularMapGroupValue));
        else if (entry.field == Field::kTrailerMode)
          out.put(1071, OdInt64(m.trailerMode));
        else if (entry.field == Field::kTrailerValue)
          out.put(1070, OdInt64(OdInt16(m.trailerValue)));
        else if (entry.field == Field::kOpacity) {
          // The record holds opacity, the material transparency: 0.3 is written as 0.7. A
          // transparency above 1 would give a negative number and is written as 0.
          const double opacity = 1.0 - m.transparency;
          out.put(1040, opacity > 0.0 ? opacity : 0.0);
        } else if (OdString* text = textField(m, entry.field))
          out.put(1000, *text);
        else if (OdAveColor* color = colorField(m, entry.field))
          out.put(1010, pointOf(*color));
        else if (double* real = realField(m, entry.field))
          out.put(1040, *real);
        break;
    }
  }
  return out.chain();
}

// The first next() moves past the item `chain` points to, so its application name is not checked
// here. Items after the last closing brace are not looked at. `procedural` changes only if the
// diffuse slot holds a parameter block.
void odAveReadMaterialRecord(const OdResBuf* chain, OdAveMaterialImpl& m,
                             OdAveProceduralData& procedural) {
  const OdResBuf* cursor = chain;
  // Receives a parameter block found in the second diffuse slot, so that it can be read past; it
  // is then dropped.
  OdAveProceduralData scratch;
  const std::vector<Entry>& entries = layout();
  // Indexed rather than a range loop because the refraction case jumps ahead in the table.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    switch (entry.op) {
      case Op::kOpen:
      case Op::kClose:
      case Op::kFixed:
        next(entry.code, cursor);
        break;
      case Op::kFiller:
        // Must equal the items of Writer::filler, in the same order.
        for (int code : {1000, 1040, 1002, 1002, 1040, 1002, 1002, 1040}) next(code, cursor);
        break;
      // The five entries are a brace, the index, a fixed real, a filler and a brace. Adding 5 and
      // then the loop's own step lands on the closing brace after them. refractionIndex then keeps
      // the value it had.
      case Op::kRefraction:
        // Without the refraction subgroup its five entries are not there.
        if (next(1070, cursor)->getInt16() == 0) i += 5;
        break;
      case Op::kLinked:
        // Peeks before stepping: a record may lack this item, and then the next one is the closing
        // brace that the last entry of the table expects.
        if (cursor->next() && cursor->next()->restype() == 1000)
          m.linkedMaterialHandle = next(1000, cursor)->getString();
        break;
      case Op::kSlot:
        readSlot(cursor, slotMap(m, entry.slot),
                 entry.slot == Slot::kDiffuse  ? &procedural
                 : entry.slot == Slot::kSecond ? &scratch
                                               : nullptr);
        break;
      case Op::kField: {
        // The item is consumed before its field is looked up, so the cursor stays in step with the
        // table whichever branch takes it.
        const OdResBuf* item = next(entry.code, cursor);
        if (entry.field == Field::kFlags)
          m.flags = OdUInt16(item->getInt16());
        else if (entry.field == Field::kOpacityGroup)
          m.opacityGroupValue = item->getInt16();
        else if (entry.field == Field::kSpecularGroup)
          m.specularMapGroupValue = item->getInt16();
        else if (entry.field == Field::kTrailerMode)
          m.trailerMode = item->getInt32();
        else if (entry.field == Field::kTrailerValue)
          m.trailerValue = item->getInt16();
        else if (entry.field == Field::kOpacity) {
          // The reverse of the writer: an opacity of 0.7 gives 0.3, and one above 1, such as 1.4,
          // gives 0 instead of -0.4.
          const double transparency = 1.0 - item->getDouble();
          m.transparency = transparency > 0.0 ? transparency : 0.0;
        } else if (OdString* text = textField(m, entry.field))
          *text = item->getString();
        else if (OdAveColor* color = colorField(m, entry.field)) {
          const OdGePoint3d p = item->getPoint3d();
          *color = {p.x, p.y, p.z};
        } else if (double* real = realField(m, entry.field))
          *real = item->getDouble();
        break;
      }
    }
  }
}

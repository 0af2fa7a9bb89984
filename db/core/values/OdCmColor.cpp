/*
 * Works on a packed word whose top byte is the colour method and whose lower bits hold either red,
 * green and blue or a 16-bit index, with a colour name and a book name beside it. Queries look at
 * the method byte first and read the rest accordingly. Changing true-colour components leaves the
 * names alone; setNames holds the rule that ties the two names together, and the key parser goes
 * through it.
 */
#include "db/core/values/OdCmColor.h"

#include "gi/traits/OdAciPalette.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr OdUInt8 kMethodC7 = OdCmEntityColor::kLayerFrozen;
const OdChar kUnnamedBook[] = u"UNNAMED";

OdUInt16 storedIndex(OdUInt32 word) { return OdUInt16(word & 0xFFFF); }
}  // namespace

OdCmColor OdCmColor::OdCmColorFromMethod(OdUInt8 method) {
  OdCmColor color;
  color.m_word = 0;
  color.setColorMethod(method);
  return color;
}

OdCmColor& OdCmColor::assignFromBase(const OdCmColorBase& other) {
  setColor(other.color());
  m_colorName = other.colorName();
  m_bookName = other.bookName();
  return *this;
}

// By layer has two forms: the method itself, or an index colour holding 256. The by-block and
// foreground tests accept two forms in the same way.
bool OdCmColor::isByLayer() const {
  const OdUInt8 method = colorMethodByte();
  return method == OdCmEntityColor::kByLayer ||
         (method == OdCmEntityColor::kByACI && storedIndex(m_word) == OdCmEntityColor::kACIbyLayer);
}

bool OdCmColor::isByBlockMethod() const {
  const OdUInt8 method = colorMethodByte();
  return method == OdCmEntityColor::kByBlock ||
         (method == OdCmEntityColor::kByACI && storedIndex(m_word) == OdCmEntityColor::kACIbyBlock);
}

bool OdCmColor::isForeground() const {
  const OdUInt8 method = colorMethodByte();
  return method == OdCmEntityColor::kForeground ||
         (method == OdCmEntityColor::kByACI && storedIndex(m_word) == OdCmEntityColor::kACIforeground);
}

void OdCmColor::assignRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  m_word = (OdUInt32(OdCmEntityColor::kByColor) << 24) | (OdUInt32(red) << 16) | (OdUInt32(green) << 8) | blue;
}

// The method is tested before the word changes, so a throw leaves the colour as it was. Shift 8
// clears only 0x0000FF00: low bytes 0x010203 given 0x20 become 0x012003.
void OdCmColor::setByte(int shift, OdUInt8 value) {
  if (!isByColor()) throw OdError(eNotApplicable);
  m_word = (m_word & ~(OdUInt32(0xFF) << shift)) | (OdUInt32(value) << shift);
}

OdUInt8 OdCmColor::component(int shift) const {
  switch (colorMethodByte()) {
    case OdCmEntityColor::kByColor:
      return OdUInt8(m_word >> shift);
    case OdCmEntityColor::kByACI: {
      // Only a raw word can carry an index past the palette; it has no colour of its own.
      const OdUInt16 index = storedIndex(m_word);
      if (index > 255) return 0;
      return OdUInt8(odAciToRgb(index) >> shift);
    }
    default:
      // By layer and by block end here: their 0 looks the same as black, and only the method tells
      // them apart.
      return 0;
  }
}

bool OdCmColor::setNames(const OdString& colorName, const OdString& bookName) {
  m_colorName = colorName;
  if (!colorName.isEmpty()) {
    m_bookName = bookName;
    return true;
  }
  m_bookName.empty();
  return bookName.isEmpty();
}

OdString OdCmColor::descriptionText() const {
  // A colour name wins over whatever the word says, and the book is left out.
  if (!m_colorName.isEmpty()) return m_colorName;
  OdString text;
  const auto indexText = [&text](int index) -> OdString {
    static const OdChar* const names[] = {u"red", u"yellow", u"green", u"cyan", u"blue", u"magenta", u"white"};
    // Index 1 gives red and 7 gives white; 8 is written as a number.
    if (index >= 1 && index <= 7) return names[index - 1];
    return text.format(u"%d", index);
  };
  switch (colorMethodByte()) {
    case OdCmEntityColor::kByLayer:
      return u"BYLAYER";
    case OdCmEntityColor::kByBlock:
      return u"BYBLOCK";
    case OdCmEntityColor::kByColor:
      return text.format(u"%d,%d,%d", int(red()), int(green()), int(blue()));
    case OdCmEntityColor::kByACI:
      return indexText(storedIndex(m_word));
    case OdCmEntityColor::kForeground:
      return indexText(colorIndex());
    case OdCmEntityColor::kByPen:
    case kMethodC7:
      return text.format(u"%d", int(storedIndex(m_word)));
    case OdCmEntityColor::kNone:
      return u"None";
    default:
      return OdString();
  }
}

OdCmEntityColor OdCmColor::entityColor() const {
  OdCmEntityColor result;
  result.setColor(m_word);
  return result;
}

OdString OdCmColor::namesKey() const {
  if (m_colorName.isEmpty()) return OdString();
  const OdString book = m_bookName.isEmpty() ? OdString(kUnnamedBook) : m_bookName;
  return book + u"$" + m_colorName;
}

bool OdCmColor::setNamesFromKey(const OdString& key) {
  // The first $ splits the key, so A$B$C gives book A and colour B$C.
  const int dollar = key.find(u'$');
  if (dollar < 0) return false;
  OdString book = key.left(dollar);
  if (book == kUnnamedBook) book.empty();
  // A key that ends at its $ has an empty colour name: with a book before it, setNames clears both
  // names and answers false, while the early return above leaves them as they were.
  return setNames(key.mid(dollar + 1), book);
}

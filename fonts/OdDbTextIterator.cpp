/*
 * Presents the font code's OdTextIterator as a reference-counted object, so that callers can walk
 * a text through the abstract interface alone. A step advances the walk first and then copies its
 * switches into one stored record. currentCharProps() therefore describes the character last
 * returned, and before the first step its switches are all false.
 */
#include "fonts/OdDbTextIterator.h"
#include "fonts/OdTextIterator.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTextIterator, OdRxObject)

namespace {

OdFont* textIteratorFontOf(const OdRxObjectPtr& font) {
  return odCachedCrossCast<OdFont>(font.get());
}

class OdDbTextIteratorImpl : public OdDbTextIterator {
 public:
  // Without a style both font pointers are null, and the walk still runs over the text.
  OdDbTextIteratorImpl(const OdChar* text, int length, bool raw, int codePage,
                       const OdGiTextStyle* style)
      : m_iterator(text, length, raw, codePage,
                   style ? textIteratorFontOf(style->font()) : nullptr,
                   style ? textIteratorFontOf(style->bigFont()) : nullptr) {}

  OdUInt16 nextChar() override {
    const OdUInt16 code = m_iterator.stepChar();
    m_props.underline = m_iterator.underline();
    m_props.overline = m_iterator.overline();
    m_props.strikeThrough = m_iterator.strikeThrough();
    m_props.fromBigFont = m_iterator.fromBigFont();
    m_props.fullWidth = m_iterator.fullWidth();
    return code;
  }
  // This refers to the one record that the next step overwrites: copy it to keep a character's
  // switches.
  const OdTextCharProps& currentCharProps() const override { return m_props; }
  const OdChar* currentPosition() const override { return m_iterator.cursor(); }

 private:
  OdTextIterator m_iterator;
  OdTextCharProps m_props;
};

}  // namespace

OdDbTextIteratorPtr OdDbTextIterator::createObject(const OdChar* text, int length, bool raw,
                                                   int codePage, const OdGiTextStyle* style) {
  return OdDbTextIteratorPtr(
      static_cast<OdDbTextIterator*>(
          new OdRxObjectImpl<OdDbTextIteratorImpl>(text, length, raw, codePage, style)),
      kOdRxObjAttach);
}

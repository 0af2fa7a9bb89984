/*
 * Steps through a text in a style's fonts and keeps those fonts alive itself, so the style is
 * needed only while the iterator is being created. The constructor takes both fonts from the style
 * and gives the walk plain pointers to them; each step then refreshes the record that
 * currentCharProps() returns.
 */
#include "fonts/OdDbTextIteratorImpl.h"
#include "fonts/OdTextIterator.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdFont* textIteratorFontOf(const OdRxObjectPtr& font) {
  return odCachedCrossCast<OdFont>(font.get());
}

class TextIteratorOverFonts : public OdDbTextIterator {
 public:
  TextIteratorOverFonts(const OdChar* text, int length, bool raw, int codePage,
                        const OdGiTextStyle* style)
      : m_font(style ? style->font() : OdRxObjectPtr()),
        m_bigFont(style ? style->bigFont() : OdRxObjectPtr()),
        m_iterator(text, length, raw, codePage, textIteratorFontOf(m_font),
                   textIteratorFontOf(m_bigFont)) {}

  OdUInt16 nextChar() override {
    const OdUInt16 code = m_iterator.stepChar();
    // The switches are read after the step, since stepping is what brings them up to date for the
    // returned code.
    m_props.underline = m_iterator.underline();
    m_props.overline = m_iterator.overline();
    m_props.strikeThrough = m_iterator.strikeThrough();
    m_props.fromBigFont = m_iterator.fromBigFont();
    m_props.fullWidth = m_iterator.fullWidth();
    return code;
  }
  const OdTextCharProps& currentCharProps() const override { return m_props; }
  const OdChar* currentPosition() const override { return m_iterator.cursor(); }

 private:
  // The walk keeps plain pointers to the fonts: the iterator holds them, as the style it was
  // made from may go first.
  OdRxObjectPtr m_font;
  OdRxObjectPtr m_bigFont;
  // Must stay declared after both fonts: members are built in this order, so the fonts are set
  // before the walk is given their pointers, and destroyed in reverse, so the walk goes first.
  OdTextIterator m_iterator;
  OdTextCharProps m_props;
};

}  // namespace

OdDbTextIteratorPtr OdDbTextIteratorImpl::createObject(const OdChar* text, int length, bool raw,
                                                       int codePage, const OdGiTextStyle* style) {
  return OdDbTextIteratorPtr(
      static_cast<OdDbTextIterator*>(
          new OdRxObjectImpl<TextIteratorOverFonts>(text, length, raw, codePage, style)),
      kOdRxObjAttach);
}

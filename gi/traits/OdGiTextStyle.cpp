/*
 * Writes the font, typeface, slant, spacing and pitch settings of a text style so that related
 * fields stay in step. Choosing a font file drops the typeface and choosing a typeface drops both
 * files. Every change of font source or typeface flags also clears kLoaded, while the font objects
 * and resolved paths stay as they were. Each assign method renews the content stamp, which lookups
 * compare instead of the fields.
 */
#include "gi/traits/OdGiTextStyle.h"
#include <atomic>
#include <cmath>
#include <numbers>
#include "platform/ge/OdGe.h"

OdUInt64 OdGiTextStyle::Stamp::fresh() {
  static std::atomic<OdUInt64> last{0};
  // Adding 1 makes the first stamp 1, which leaves 0 to default-made styles. Relaxed order is
  // enough because only uniqueness matters, not the order of other memory.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void OdGiTextStyle::assignFontFileName(const OdString& name) {
  m_stamp.renew();
  m_fontFileName = name;
  m_typeface = OdString();
  m_descriptor = 0;
  setFlag(kShxFont, true);
  setFlag(kLoaded, false);
}

void OdGiTextStyle::assignBigFontFileName(const OdString& name) {
  m_stamp.renew();
  m_bigFontFileName = name;
  setFlag(kShxFont, true);
  setFlag(kLoaded, false);
}

void OdGiTextStyle::assignTypeface(const OdString& typeface, bool bold, bool italic, int charset,
                                   int pitchAndFamily) {
  m_stamp.renew();
  m_typeface = typeface;
  setFlag(kShxFont, false);
  m_bigFontFileName = OdString();
  m_fontFileName = OdString();
  assignTypefaceFlags(bold, italic, charset, pitchAndFamily);
}

void OdGiTextStyle::assignTypefaceFlags(bool bold, bool italic, int charset, int pitchAndFamily) {
  m_stamp.renew();
  // Bits 16-23 and 26-31 are carried untouched.
  OdUInt32 word = m_descriptor & 0xFCFF0000u;
  if (bold) word |= 0x2000000u;
  if (italic) word |= 0x1000000u;
  word |= OdUInt32(charset & 0xFF) << 8;
  word |= OdUInt32(pitchAndFamily & 0xFF);
  m_descriptor = word;
  setFlag(kLoaded, false);
}

void OdGiTextStyle::typefaceInfo(OdString& typeface, bool& bold, bool& italic, int& charset,
                                 int& pitchAndFamily) const {
  typeface = m_typeface;
  bold = (m_descriptor & 0x2000000u) != 0;
  italic = (m_descriptor & 0x1000000u) != 0;
  charset = int((m_descriptor >> 8) & 0xFF);
  pitchAndFamily = int(m_descriptor & 0xFF);
}

void OdGiTextStyle::assignXScale(double xScale) {
  m_stamp.renew();
  m_xScale = xScale > 0.0 ? xScale : 1.0;
}

void OdGiTextStyle::assignObliqueAngle(double angle) {
  m_stamp.renew();
  // fmod keeps the sign of its input, hence the shift: -0.1 becomes about 6.183 and is kept, while
  // 1.75 (about 100 degrees) becomes 0.
  double r = std::fmod(angle, Oda2PI);
  if (r < 0.0) r += Oda2PI;
  // Slants steeper than 85 degrees either way are meaningless and drawn upright.
  m_obliqueAngle = (r > 1.4835298641951802 && r < 4.799655442984406) ? 0.0 : r;
}

void OdGiTextStyle::assignTrackingPercent(double tracking) {
  m_stamp.renew();
  m_tracking = tracking < 0.75 ? 0.75 : (tracking > 4.0 ? 4.0 : tracking);
}

void OdGiTextStyle::assignFixedPitch(double pitch, bool replacesAdvance) {
  m_stamp.renew();
  const bool on = pitch > 0.0;
  m_fixedPitch = on ? pitch : 0.0;
  setFlag(kFixedPitch, on);
  // Masked with `on`, so the replace flag is never left set while fixed pitch is off.
  setFlag(kPitchReplacesAdvance, on && replacesAdvance);
}

// Strike-through, fixed pitch, code page, style name, font objects and resolved paths keep their
// earlier values.
void OdGiTextStyle::assignAll(const OdString& fontName, const OdString& bigFontName, double textSize, double xScale,
                              double obliqueAngle, double trackingPercent, bool backward, bool upsideDown,
                              bool vertical, bool overline, bool underline) {
  m_stamp.renew();
  m_fontFileName = fontName;
  m_typeface = OdString();
  setFlag(kShxFont, true);
  setFlag(kLoaded, false);
  m_descriptor = 0;
  assignBigFontFileName(bigFontName);
  m_textSize = textSize;
  assignXScale(xScale);
  assignObliqueAngle(obliqueAngle);
  assignTrackingPercent(trackingPercent);
  markBackward(backward);
  markUpsideDown(upsideDown);
  markVertical(vertical);
  markOverline(overline);
  markUnderline(underline);
  setFlag(kLoaded, false);
}

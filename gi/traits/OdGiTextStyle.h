// The style that every text and shape primitive carries into the geometry interface: font and
// big font files or a TrueType face, size, width factor, oblique angle, tracking and the
// mirroring and decoration switches. A plain value, copied as a whole; the loaded font objects
// are shared references, filled by the font services.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdGiTextStyle {
 public:
  enum Flags : OdUInt16 {
    kShapeFile = 0x0001,
    kUpsideDown = 0x0002,
    kVertical = 0x0004,
    kUnderlined = 0x0008,
    kOverlined = 0x0010,
    kShxFont = 0x0020,
    kLoaded = 0x0040,
    kBackward = 0x0080,
    kShapeLoaded = 0x0100,
    kStriked = 0x0200,
    kFixedPitch = 0x0400,
    kPitchReplacesAdvance = 0x0800,
  };

  OdGiTextStyle() = default;

  // Font file; clears the typeface and its descriptor, marks an SHX font, not loaded.
  void assignFontFileName(const OdString& name);
  // Big-font file; marks an SHX font, not loaded.
  void assignBigFontFileName(const OdString& name);
  // TrueType face: clears the SHX mark and both file names; not loaded.
  void assignTypeface(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  // The bold, italic, character set and pitch and family switches of the typeface flag word
  // alone, the names kept: a font file is asked for in that style (a font code naming a file).
  void assignTypefaceFlags(bool bold, bool italic, int charset, int pitchAndFamily);
  void typefaceInfo(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  void setTextSize(double size) {
    m_stamp.renew();
    m_textSize = size;
  }
  // A width factor that is not above 0 (or not a number) becomes 1.0.
  void assignXScale(double xScale);
  // Normalised into [0, 2*pi); angles strictly between 85 and 275 degrees become 0.
  void assignObliqueAngle(double angle);
  // Clamped to [0.75, 4.0].
  void assignTrackingPercent(double tracking);
  void markBackward(bool on) { setFlag(kBackward, on); }
  void markUpsideDown(bool on) { setFlag(kUpsideDown, on); }
  void markVertical(bool on) { setFlag(kVertical, on); }
  void markUnderline(bool on) { setFlag(kUnderlined, on); }
  void markOverline(bool on) { setFlag(kOverlined, on); }
  void markStrikeThrough(bool on) { setFlag(kStriked, on); }
  void markShxFont(bool on) { setFlag(kShxFont, on); }
  void setLoadedFlag(bool on) { setFlag(kLoaded, on); }
  void markShapeLoaded(bool on) { setFlag(kShapeLoaded, on); }
  void markShapeFile(bool on) { setFlag(kShapeFile, on); }
  // Every character then moves the pen by `pitch` character width units, added to the font's
  // own advance or, with `replacesAdvance`, in its place; the tracking factor no longer applies.
  // A pitch that is not above 0 (or not a number) switches fixed pitch off.
  void assignFixedPitch(double pitch, bool replacesAdvance);
  // The five switches come in this order: backward, upside down, vertical, overline, underline.
  void assignAll(const OdString& fontName, const OdString& bigFontName, double textSize, double xScale,
                 double obliqueAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical,
                 bool overline, bool underline);

  void setFont(const OdRxObjectPtr& font) {
    m_stamp.renew();
    m_font = font;
  }
  void setBigFont(const OdRxObjectPtr& bigFont) {
    m_stamp.renew();
    m_bigFont = bigFont;
  }
  void setResolvedPaths(const OdString& fontPath, const OdString& bigFontPath) {
    m_stamp.renew();
    m_fontPath = fontPath;
    m_bigFontPath = bigFontPath;
  }
  void setCodePage(OdInt32 codePage) {
    m_stamp.renew();
    m_codePage = codePage;
  }
  void setStyleName(const OdString& name) {
    m_stamp.renew();
    m_styleName = name;
  }

  const OdString& fontFileName() const { return m_fontFileName; }
  const OdString& bigFontFileName() const { return m_bigFontFileName; }
  const OdString& typeface() const { return m_typeface; }
  OdUInt32 typefaceDescriptor() const { return m_descriptor; }
  const OdRxObjectPtr& font() const { return m_font; }
  const OdRxObjectPtr& bigFont() const { return m_bigFont; }
  const OdString& resolvedFontPath() const { return m_fontPath; }
  const OdString& resolvedBigFontPath() const { return m_bigFontPath; }
  double textSize() const { return m_textSize; }
  double xScale() const { return m_xScale; }
  double obliquingAngle() const { return m_obliqueAngle; }
  double trackingPercent() const { return m_tracking; }
  OdUInt16 flags() const { return m_flags; }
  OdInt32 codePage() const { return m_codePage; }
  const OdString& styleName() const { return m_styleName; }
  bool isBackward() const { return m_flags & kBackward; }
  bool isUpsideDown() const { return m_flags & kUpsideDown; }
  bool isVertical() const { return m_flags & kVertical; }
  bool isUnderlined() const { return m_flags & kUnderlined; }
  bool isOverlined() const { return m_flags & kOverlined; }
  bool isStriked() const { return m_flags & kStriked; }
  bool isShxFont() const { return m_flags & kShxFont; }
  bool isShape() const { return m_flags & kShapeFile; }
  bool isLoaded() const { return m_flags & kLoaded; }
  bool isFixedPitch() const { return m_flags & kFixedPitch; }
  bool pitchReplacesAdvance() const { return m_flags & kPitchReplacesAdvance; }
  double fixedPitch() const { return m_fixedPitch; }

  // Equal for two styles only while they hold the same values: a copy takes its source's, every
  // change makes a new one. A lookup that keeps the stamp of a style it compared whole knows a
  // style of that stamp without comparing it again.
  OdUInt64 contentStamp() const { return m_stamp.value; }

 private:
  class Stamp {
   public:
    Stamp() = default;
    Stamp(const Stamp&) = default;
    Stamp& operator=(const Stamp&) = default;
    // A style moved from holds other values than before.
    Stamp(Stamp&& other) noexcept : value(other.value) { other.renew(); }
    Stamp& operator=(Stamp&& other) noexcept {
      value = other.value;
      other.renew();
      return *this;
    }
    void renew() { value = fresh(); }
    // 0: the values a style is made with.
    OdUInt64 value = 0;

   private:
    // One count for the process: no two changes anywhere get the same stamp.
    static OdUInt64 fresh();
  };

  void setFlag(OdUInt16 bit, bool on) {
    m_stamp.renew();
    m_flags = OdUInt16(on ? (m_flags | bit) : (m_flags & ~bit));
  }

  OdUInt32 m_descriptor = 0;
  OdString m_fontFileName;
  OdString m_typeface;
  OdRxObjectPtr m_font;
  OdRxObjectPtr m_bigFont;
  OdString m_fontPath;
  OdString m_bigFontPath;
  OdString m_bigFontFileName;
  double m_textSize = 0.2;
  double m_xScale = 1.0;
  double m_obliqueAngle = 0.0;
  double m_tracking = 1.0;
  double m_fixedPitch = 0.0;
  OdUInt16 m_flags = 0;
  OdInt32 m_codePage = 0;
  OdString m_styleName;
  Stamp m_stamp;
};

// The font services: a text style's font request (a shape file, a font file, a TrueType
// typeface, a big-font file) becomes loaded fonts, found through the host's file search in a
// fixed order of attempts and shared through the font table; text is drawn and measured with
// them for the drawing context. A font that cannot be found never fails a drawing: the style
// gets a substitute or a built-in font and the substitution is reported once per name.
#pragma once

#include <optional>
#include <string>
#include "db/core/database/OdDbHostAppServicesFonts.h"
#include "fonts/OdFont.h"

class OdDbHostAppServices;
class OdShxGlyphBoxSink;

class OdDbFontServicesImpl : public OdDbFontServices {
 public:
  // ---- fonts of a style ----
  void loadStyleFonts(OdGiTextStyle& style, OdRxObject* database) override;
  OdString fontFilePath(const OdGiTextStyle& style, OdRxObject* database) override;
  OdString bigFontFilePath(const OdGiTextStyle& style, OdRxObject* database) override;
  bool supportPathsFromEnvironment(std::vector<OdString>& paths) override;
  OdFontPtr defaultFont() const;

  // ---- text ----
  void drawTextToSink(OdGiContext& context, OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                      const OdGeVector3d& direction, const OdGeVector3d& upVector,
                      const OdChar* text, OdInt32 length, bool raw, const OdGiTextStyle& style,
                      const OdGeVector3d* extrusion) override;
  void drawTextInContext(OdGiContext& context, OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                         const OdChar* text, OdInt32 length, const OdGiTextStyle& style,
                         OdUInt32 flags) override;
  void measureTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                      OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition) override;
  bool plainTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                    OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                    OdGePoint3d* endPosition) override;
  void measureCharBox(OdGiContext& context, const OdGiTextStyle& style, OdUInt16 code,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint) override;
  OdDbTextIteratorPtr makeTextIterator(const OdChar* text, int length, bool raw, int codePage,
                                       const OdGiTextStyle* style) override;

  // ---- what the host services ask ----
  OdDbHostFontPtr loadTrueTypeFont(const OdDbTrueTypeFace& face, OdDbDatabase* database) override;
  bool trueTypeFileFor(const OdDbObject* textStyle, OdString& fileName) override;
  OdString mappedFontName(const OdString& fontName) override;
  OdString shapeNameByNumber(const OdGiTextStyle& style, OdRxObject* database,
                             OdUInt16 number) override;
  OdUInt16 shapeNumberByName(const OdGiTextStyle& style, OdRxObject* database,
                             const OdString& name) override;

 private:
  // The style with its fonts: `style` itself when it holds them already (every text after the
  // first of a style), else a copy made in `room` with the fonts loaded. Every string measured
  // or drawn asks, and a copy of a style is a dozen reference counts taken and given back.
  static const OdGiTextStyle& withFonts(OdDbFontServicesImpl& services, OdGiContext& context,
                                        const OdGiTextStyle& style,
                                        std::optional<OdGiTextStyle>& room);
  void loadBigFont(OdGiTextStyle& style, OdRxObject* database);
  // drawTextInContext; in an extents pass with `boxes`, the published glyphs of shape fonts go
  // there as boxes instead of being drawn through the draw.
  void drawTextInContextWith(OdGiContext& context, OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                             const OdChar* text, OdInt32 length, const OdGiTextStyle& style,
                             OdUInt32 flags, OdShxGlyphBoxSink* boxes);
  // The box of a plain text's glyphs as drawTextInContextWith gives its box sink (mirroring
  // ignored) into `box`, empty to begin with, and where the next character would start; false,
  // with nothing set, when the text is not plain (plainTextBox).
  bool plainGlyphsBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                      OdInt32 length, OdUInt32 flags, OdGePoint3d& low, OdGePoint3d& high,
                      OdGePoint3d& endPosition);
};

// The font request a style carries.
FontDescriptor odStyleFontDescriptor(const OdGiTextStyle& style);

// Reports a substitution of a requested font name once per name (compared with case) until the
// log is cleared: "FNTSUBST" warnings through the host.
void odReportFontSubstitution(const OdDbHostAppServices* host, const OdString& requested,
                              const OdString& substitute, const OdString& path);
void odReportDefaultFontSubstitution(const OdDbHostAppServices* host, const OdString& requested,
                                     bool gdt);
// Tells the host that TrueType text in `font` is drawn with a substitute because the libraries
// that draw it cannot be opened, `failure` saying why (FontLibraries.h): a line of the
// drawing's log, as for a file refused. Nothing when `failure` is empty.
void odReportTextLibrariesMissing(const OdDbHostAppServices* host, const OdString& font,
                                  const std::string& failure);
// Forgets every reported name (the font services' module stop).
void odClearFontSubstitutionLog();

// The seven line-type shapes held in memory (130 "TRACK1" ... 135 "AMZIGZAG") that stand in for
// a missing line-type shape file.
OdFontPtr odCreateBuiltinLinetypeShapes();

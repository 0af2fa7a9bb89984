// What the host services ask of fonts. The font classes and the font services live above the
// drawing database; they answer through these interfaces, and the font services register
// themselves in the kernel's service dictionary as "OdDbFontServices". Without them the host
// services' font operations answer false or empty text.
#pragma once

#include <vector>
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbObject;

// One loaded font as the host services see it.
class OdDbHostFont : public OdRxObject {
 public:
  // Flag of a font that proposes other fonts for the characters it lacks.
  static constexpr OdUInt32 kProposesFonts = 0x20;

  virtual OdUInt32 fontFlags() const = 0;
  virtual bool hasCharacter(OdUInt32 code) const = 0;
  // The typeface name of the font's description.
  virtual OdString typeface() const = 0;
  // The font's own proposal of a font for a character (empty text: none).
  virtual OdString proposedFontFor(OdUInt32 code) const = 0;
  // Whether a font may stand in for this one where it lacks a character.
  virtual bool acceptsSubstitute() const = 0;
};
using OdDbHostFontPtr = OdSmartPtr<OdDbHostFont>;

// A TrueType face as a text style names it.
struct OdDbTrueTypeFace {
  OdString typeface;
  bool bold = false;
  bool italic = false;
  int charset = 0;
  int pitchAndFamily = 0;
};

// The font services: a text style's fonts (OdGiTextServices, which the drawing context draws
// text through) and what the host services ask of fonts.
class OdDbFontServices : public OdGiTextServices {
 public:
  // The path of the file that would serve as the style's main font, without loading it.
  virtual OdString fontFilePath(const OdGiTextStyle& style, OdRxObject* database) = 0;
  // The path of the style's big-font file, or empty text.
  virtual OdString bigFontFilePath(const OdGiTextStyle& style, OdRxObject* database) = 0;
  // The folders of the "ACAD" environment variable (";"-separated, blanks trimmed); false when
  // there are none.
  virtual bool supportPathsFromEnvironment(std::vector<OdString>& paths) = 0;

  // The font of a TrueType face, loaded for the database; null when it cannot be loaded.
  virtual OdDbHostFontPtr loadTrueTypeFont(const OdDbTrueTypeFace& face,
                                           OdDbDatabase* database) = 0;
  // The file of the text style's TrueType font: true with its path.
  virtual bool trueTypeFileFor(const OdDbObject* textStyle, OdString& fileName) = 0;
  // The name the font mapper maps a font name to (empty text: no mapping).
  virtual OdString mappedFontName(const OdString& fontName) = 0;

  // The name of shape `number` in the style's shape font (empty text: no such shape, or the
  // style's font is no shape file).
  virtual OdString shapeNameByNumber(const OdGiTextStyle& style, OdRxObject* database,
                                     OdUInt16 number) = 0;
  // The number of the shape named `name` (case ignored) in the style's shape font; 0: none.
  virtual OdUInt16 shapeNumberByName(const OdGiTextStyle& style, OdRxObject* database,
                                     const OdString& name) = 0;
};
using OdDbFontServicesPtr = OdSmartPtr<OdDbFontServices>;

// The registered font services, or null.
OdDbFontServicesPtr odDbFontServices();

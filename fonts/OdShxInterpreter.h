// Runs one shape's byte-code program over a font image and turns it into polylines, arcs and
// circles in font units, with the character's box and end position. Fonts come from strangers:
// every read is checked against the image, a scale division by zero rejects the shape, nesting
// stops at four levels and a whole build has a fixed budget of commands, so a hostile file can
// neither crash nor hang a drawing.
#pragma once

#include <vector>
#include "fonts/OdShxFont.h"
#include "platform/ge/OdGeExtents2d.h"

class ShxInterpreter {
 public:
  // Commands one glyph build may execute, sub-shapes and linked-font fallbacks included. Real
  // characters need a few hundred; nested sub-shape calls could otherwise multiply without bound.
  static constexpr OdUInt32 kCommandBudget = 1u << 18;
  static constexpr OdUInt32 kMaxDepth = 4;

  ShxInterpreter(const OdShxFont& font, OdUInt32 fontFlags, double scaleX = 1.0,
                 double scaleY = 1.0);

  // Runs `code`; the end position goes to `endPosition`. 0, eKeyNotFound for an absent shape or
  // nesting too deep, eInvalidInput for a scale divided by zero or a spent budget. A read beyond
  // the image raises OdError_InvalidIndex.
  OdResult runShape(OdUInt16 code, OdGePoint2d& endPosition, bool suppressVertical);

  double scaleX = 1.0;
  double scaleY = 1.0;
  OdGePoint2d position;
  bool pen = true;
  bool measure = false;
  bool drawn = false;
  bool collect = false;
  OdGeExtents2d box;
  GlyphDrawProps props;
  ShxGlyph* glyph = nullptr;

 private:
  ShxInterpreter(const ShxInterpreter& parent, const OdShxFont& linked);

  OdUInt8 readByte();
  OdInt8 readSigned() { return OdInt8(readByte()); }
  OdResult execute(OdUInt8 command, int& countdown, bool suppressVertical);
  void addToBox(const OdGePoint2d& p) { box.addPoint(p); }
  void beginPolyline(const OdGePoint2d& p);
  void lineTo(const OdGePoint2d& p);
  void flushPolyline();
  void emitArc(const OdGePoint2d& centre, double a0, double a1, double radius);
  void vector(OdUInt8 command);
  bool displace(bool untilZero);
  void octantArc(OdUInt8 startOffset, OdUInt8 endOffset, OdUInt32 radius, OdInt8 octant);
  bool bulgeArc();
  OdResult drawSubShape();
  void skipCommand();
  bool spend();

  const OdShxFont* m_font;
  const std::vector<OdUInt8>* m_image;
  OdUInt32 m_fontFlags;
  OdUInt32 m_cursor = 0;
  OdUInt32 m_depth = 0;
  OdUInt32* m_budget;  // shared with the fallback interpreters of one build
  OdUInt32 m_ownBudget = kCommandBudget;
  std::vector<OdUInt32> m_pcStack;
  std::vector<OdGePoint2d> m_positionStack;
  std::vector<OdGePoint3d> m_currentPolyline;
};

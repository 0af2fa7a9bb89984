// The base of drawing contexts that draw text: it keeps every answer of a context without a
// drawing and turns text and shapes into glyph geometry through the font services
// (OdGiTextServices), which it finds in the kernel's service dictionary. Text drawn while no
// font services are registered raises an error instead of vanishing from the picture.
#pragma once

#include "gi/OdGiContext.h"

class OdGiCommonDraw;

class OdGiDefaultContext : public OdGiContext {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDefaultContext);

  // The glyphs of a string into a conveyor sink; `direction` and `upVector` carry the size, the
  // width factor and the slant. `extrusion` reaches the strokes of shape-font styles only.
  void drawTextToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                      const OdGeVector3d& direction, const OdGeVector3d& upVector,
                      const OdChar* text, OdInt32 length, bool raw, const OdGiTextStyle& style,
                      const OdGeVector3d* extrusion);
  // One code as raw text.
  void drawCharToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                      const OdGeVector3d& direction, const OdGeVector3d& upVector, OdUInt16 code,
                      const OdGiTextStyle& style, const OdGeVector3d* extrusion);
  // The glyphs through a draw at the model origin along x, scaled by the style (flags: 0x04
  // raw, 0x08 measure only, 0x10 the first code as one shape, 0x20 no escapes); `endPosition`
  // receives where the next character would start.
  void drawTextInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition, const OdChar* text,
                         OdInt32 length, const OdGiTextStyle& style, OdUInt32 flags);
  void drawCharInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition, OdUInt16 code,
                         const OdGiTextStyle& style);
  // The box of a string or of one character as the in-context drawing draws it; upside-down
  // and backward are ignored. Boxes of strings are cached.
  void measureTextBox(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition = nullptr);
  void measureCharBox(const OdGiTextStyle& style, OdUInt16 code, OdGePoint3d& minPoint,
                      OdGePoint3d& maxPoint);

  void renderShape(OdGiConveyorGeometry* sink, const OdGePoint3d& position, const OdGeVector3d& u,
                   const OdGeVector3d& v, int shapeNumber, const OdGiTextStyle* style,
                   const OdGeVector3d* extrusion) override;
  void renderText(OdGiConveyorGeometry* sink, const OdGePoint3d& position, const OdGeVector3d& u,
                  const OdGeVector3d& v, const OdChar* text, OdInt32 length, bool raw,
                  const OdGiTextStyle* style, const OdGeVector3d* extrusion) override;
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition = nullptr) override;
};
using OdGiDefaultContextPtr = OdSmartPtr<OdGiDefaultContext>;

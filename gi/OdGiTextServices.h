// What the drawing context needs of the fonts to turn text into geometry. The fonts stand above
// the geometry pipeline, so the context reaches them only through this interface: the font
// services implement it and publish themselves in the kernel's service dictionary under
// "OdDbFontServices". A style that is not marked loaded gets its fonts loaded first.
#pragma once

#include "gi/OdDbTextIterator.h"
#include "gi/OdGiContext.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiCommonDraw;
class OdGiConveyorGeometry;
class OdGiTextStyle;

class OdGiTextServices : public OdRxObject {
 public:
  // Flags of the in-context drawing and of the measuring.
  enum TextFlags : OdUInt32 {
    kRawText = 0x04,        // no control codes
    kMeasureOnly = 0x08,    // glyphs drawn for their box
    kSingleShxCode = 0x10,  // the first code as one shape, without the iterator
    kNoEscapes = 0x20,      // "\U+" and "\M+" stay text
    // For the drawing context alone, never passed on: a word of running text, which comes back
    // from one note to the next. Its plain box is then kept with the thread's recent answers
    // and looked up there first; a label, met once, would only pay for the keeping.
    kRecurringText = 0x40,
  };

  // Fills the style's font, big font, resolved paths and flags. `database` may be null.
  virtual void loadStyleFonts(OdGiTextStyle& style, OdRxObject* database) = 0;

  // The glyphs of `text` into `sink`: `direction` and `upVector` carry size, width factor and
  // slant already. `extrusion` passes on to every stroke of a shape-font style.
  virtual void drawTextToSink(OdGiContext& context, OdGiConveyorGeometry* sink,
                              const OdGePoint3d& position, const OdGeVector3d& direction,
                              const OdGeVector3d& upVector, const OdChar* text, OdInt32 length,
                              bool raw, const OdGiTextStyle& style,
                              const OdGeVector3d* extrusion) = 0;
  // The glyphs through a draw, at the model origin along x, scaled by the style; `endPosition`
  // receives where the next character would start.
  virtual void drawTextInContext(OdGiContext& context, OdGiCommonDraw& draw,
                                 OdGePoint3d& endPosition, const OdChar* text, OdInt32 length,
                                 const OdGiTextStyle& style, OdUInt32 flags) = 0;
  // The box of the text as drawTextInContext draws it, mirroring ignored.
  virtual void measureTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                              OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                              OdGePoint3d& maxPoint, OdGePoint3d* endPosition) = 0;
  // measureTextBox's answer, bit for bit, for a plain text (one shape font without a big font,
  // every character a plain one whose glyph the font has published), worked out from the style
  // and the font's glyph table alone; false, with nothing set, for any other text. Asked before
  // any cache: no two labels of a drawing are alike, and this costs less than a cache's key.
  virtual bool plainTextBox(OdGiContext& /*context*/, const OdGiTextStyle& /*style*/,
                            const OdChar* /*text*/, OdInt32 /*length*/, OdUInt32 /*flags*/,
                            OdGePoint3d& /*minPoint*/, OdGePoint3d& /*maxPoint*/,
                            OdGePoint3d* /*endPosition*/) {
    return false;
  }
  // The box of one character, uncached.
  virtual void measureCharBox(OdGiContext& context, const OdGiTextStyle& style, OdUInt16 code,
                              OdGePoint3d& minPoint, OdGePoint3d& maxPoint) = 0;
  // A walk through `text` in the fonts the style holds (as loaded; a null style walks without
  // fonts): `text` is not copied and must outlive the iterator, `length` -1 walks to the
  // terminating 0, `raw` leaves the "%%" codes alone, `codePage` decodes multi-byte sequences.
  // Null from services that hold no text walk.
  virtual OdDbTextIteratorPtr makeTextIterator(const OdChar* /*text*/, int /*length*/, bool /*raw*/,
                                               int /*codePage*/, const OdGiTextStyle* /*style*/) {
    return OdDbTextIteratorPtr();
  }
};
using OdGiTextServicesPtr = OdSmartPtr<OdGiTextServices>;

// The text services registered in the kernel's service dictionary now, or null.
OdGiTextServicesPtr odGiRegisteredTextServices();
// Within a conversion (OdGiConversion) the services registered when it started, else those
// registered now; null when there are none.
OdGiTextServicesPtr odGiTextServices();
// The same; raises 255 "Not initialized yet" with a plain description when there are none, so
// that text is never dropped without a word.
OdGiTextServices& odGiTextServicesOrFail();

/*
 * Turns text and shape requests into calls on the font services, and answers requests for text
 * boxes from remembered or plainly computed boxes before it has anything measured. The drawing and
 * measuring methods first find the services: those of the conversion the context draws for, else
 * those of the current conversion, else, when there is no current conversion, those in the service
 * dictionary. The virtual methods at the end take the style as a pointer or a reference and lead
 * into the same non-virtual methods, so both ways in share one lookup and one cache.
 */
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
const OdString& fontServicesName() {
  static const OdString name(u"OdDbFontServices");
  return name;
}
}  // namespace

OdGiTextServicesPtr odGiRegisteredTextServices() {
  const OdRxObjectPtr service = odrxServiceDictionary()->getAt(fontServicesName());
  // An object of another class under this name gives null, just as an empty entry does, so the
  // result must be tested before use.
  return OdGiTextServicesPtr(dynamic_cast<OdGiTextServices*>(service.get()));
}

OdGiTextServicesPtr odGiTextServices() {
  // A current conversion decides alone: when it has no services the result is null, and the
  // dictionary is not asked.
  if (const OdGiConversion* conversion = OdGiConversion::current())
    return OdGiTextServicesPtr(conversion->textServices());
  return odGiRegisteredTextServices();
}

OdGiTextServices& odGiTextServicesOrFail() {
  // Declared outside the branch so that the object is still referenced when the pointer taken from
  // it is tested and dereferenced below.
  OdGiTextServicesPtr found;
  OdGiTextServices* services = nullptr;
  if (const OdGiConversion* conversion = OdGiConversion::current()) {
    services = conversion->textServices();
  } else {
    found = odGiRegisteredTextServices();
    services = found.get();
  }
  if (!services)
    throw OdError(eNotInitializedYet,
                  OdString(u"Text cannot be drawn: no font services are registered"));
  // The conversion, or the dictionary, keeps its reference while the services are in use.
  return *services;
}

namespace {
// The services of the conversion the context draws for, whatever thread draws; else as
// odGiTextServicesOrFail finds them.
OdGiTextServices& defaultContextTextServices(const OdGiContext& context) {
  // A conversion without services does not end the search here; the call below goes on to the
  // current conversion or the dictionary, and throws if that gives nothing.
  if (const OdGiConversion* conversion = context.conversion())
    if (OdGiTextServices* services = conversion->textServices()) return *services;
  return odGiTextServicesOrFail();
}
}  // namespace

void OdGiDefaultContext::drawTextToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                        const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                        const OdChar* text, OdInt32 length, bool raw,
                                        const OdGiTextStyle& style, const OdGeVector3d* extrusion) {
  // Empty text returns before the services are looked up, so it raises no error even when none are
  // registered. Only a length of exactly 0 counts as empty; a negative length is passed on to the
  // services.
  if (!text || length == 0) return;
  defaultContextTextServices(*this).drawTextToSink(*this, sink, position, direction, upVector, text,
                                                   length, raw, style, extrusion);
}

void OdGiDefaultContext::drawCharToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                        const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                        OdUInt16 code, const OdGiTextStyle& style,
                                        const OdGeVector3d* extrusion) {
  // The length is passed as 1 and not found from the terminating zero, so code 0 still goes out as
  // one character instead of being dropped as empty text.
  const OdChar one[2] = {OdChar(code), 0};
  drawTextToSink(sink, position, direction, upVector, one, 1, true, style, extrusion);
}

void OdGiDefaultContext::drawTextInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                                           const OdChar* text, OdInt32 length,
                                           const OdGiTextStyle& style, OdUInt32 flags) {
  // With nothing to draw, endPosition keeps the value the caller gave it.
  if (!text || length == 0) return;
  defaultContextTextServices(*this).drawTextInContext(*this, draw, endPosition, text, length, style,
                                                      flags);
}

void OdGiDefaultContext::drawCharInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                                           OdUInt16 code, const OdGiTextStyle& style) {
  const OdChar one[2] = {OdChar(code), 0};
  // Where drawCharToSink marks its character as raw, this one is marked by the single-code flag.
  drawTextInContext(draw, endPosition, one, 1, style, OdGiTextServices::kSingleShxCode);
}

void OdGiDefaultContext::measureTextBox(const OdGiTextStyle& style, const OdChar* text,
                                        OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                                        OdGePoint3d& maxPoint, OdGePoint3d* endPosition) {
  // Every answer but the direct plain box below leaves through here, so the corners and the
  // optional end position are written together.
  const auto answer = [&](const TextExtents& extents) {
    minPoint = extents.minPoint;
    maxPoint = extents.maxPoint;
    if (endPosition) *endPosition = extents.endPosition;
  };
  OdGiTextServices& services = defaultContextTextServices(*this);
  const bool recurring = flags & OdGiTextServices::kRecurringText;
  // The recurring bit only chooses the order of the steps below. It is cleared before the flags
  // reach the services or a cache, so the same text asked for with and without it shares one
  // entry.
  flags &= ~OdUInt32(OdGiTextServices::kRecurringText);
  // A label is boxed the plain way before anything is looked up; a recurring word is looked up
  // first, and its plain box kept with the recent answers.
  if (!recurring &&
      services.plainTextBox(*this, style, text, length, flags, minPoint, maxPoint, endPosition))
    return;
  const void* const drawing = database();
  if (const TextExtents* recent =
          odRecentTextExtents(style, text, length, flags, drawing, &services))
    return answer(*recent);
  // A text that is not recurring was already refused a plain box above and is not asked again. The
  // end position is fetched even if this caller passed null, since the kept answer may serve a
  // later caller who wants it.
  if (TextExtents plain; recurring && services.plainTextBox(*this, style, text, length, flags,
                                                            plain.minPoint, plain.maxPoint,
                                                            &plain.endPosition)) {
    // The plain answer is the measured one to the bit: it may stand beside the cache's.
    odKeepRecentTextExtents(style, text, length, flags, drawing, &services, plain);
    return answer(plain);
  }
  // A label that has no plain box is measured and stored on its first request, found in the cache
  // and kept with the recent answers on its second, and answered by the recent lookup from the
  // third on, for as long as it stays there.
  TextExtents extents;
  const TextExtentsKey key =
      TextExtentsKey::borrowing(style, text, length, flags, drawing, &services);
  if (odLookupTextExtents(key, extents)) {
    // Asked for again: a text of the recent answers from now on. A text met once (a drawing's
    // labels, each of its own) would only push the repeated ones out.
    odKeepRecentTextExtents(style, text, length, flags, drawing, &services, extents);
  } else {
    // If measuring throws, the store below is skipped and no half-filled box is remembered.
    services.measureTextBox(*this, style, text, length, flags, extents.minPoint, extents.maxPoint,
                            &extents.endPosition);
    odStoreTextExtents(key, extents);
  }
  answer(extents);
}

void OdGiDefaultContext::measureCharBox(const OdGiTextStyle& style, OdUInt16 code,
                                        OdGePoint3d& minPoint, OdGePoint3d& maxPoint) {
  // Single characters bypass both the recent answers and the cache: each call asks the services
  // again.
  defaultContextTextServices(*this).measureCharBox(*this, style, code, minPoint, maxPoint);
}

void OdGiDefaultContext::renderShape(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                     const OdGeVector3d& u, const OdGeVector3d& v, int shapeNumber,
                                     const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  // The methods below take the style by reference, so a null one has to stop here; nothing is
  // drawn and no error is raised.
  if (!style) return;
  // A shape is drawn as a raw text of one character. The number is cut to its low 16 bits, so
  // shape 130 goes out as code 130, and 65535 is the largest that keeps its value.
  drawCharToSink(sink, position, u, v, OdUInt16(shapeNumber), *style, extrusion);
}

void OdGiDefaultContext::renderText(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                    const OdGeVector3d& u, const OdGeVector3d& v,
                                    const OdChar* text, OdInt32 length, bool raw,
                                    const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  if (!style) return;
  drawTextToSink(sink, position, u, v, text, length, raw, *style, extrusion);
}

void OdGiDefaultContext::textExtentsBox(const OdGiTextStyle& style, const OdChar* text,
                                        OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                                        OdGePoint3d& maxPoint, OdGePoint3d* endPosition) {
  measureTextBox(style, text, length, flags, minPoint, maxPoint, endPosition);
}

namespace {
// Holds no data; never reference counted.
class ProcessContext : public OdStaticRxObject<OdGiDefaultContext> {};
}  // namespace

OdGiContext* odGiDefaultContextObject() {
  // Built on the first call and shared by all callers, who must not delete it.
  static ProcessContext context;
  return &context;
}

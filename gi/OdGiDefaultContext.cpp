#include "gi/OdGiDefaultContext.h"
#include <cstddef>
#include <typeinfo>
#include "gi/OdGiTextServices.h"
#include "gi/OdGiTextStyle.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Asked for on every text call: one name, made once.
const OdString& fontServicesName() {
  static const OdString name(u"OdDbFontServices");
  return name;
}

// The services as text services. Every text call asks, and the registered object is nearly
// always of the one class seen last: for it the cast is the offset found by the last full cast
// (another class, or the same one seen through another type record, takes the full cast).
OdGiTextServices* asTextServices(OdRxObject* service) {
  if (!service) return nullptr;
  thread_local const std::type_info* lastType = nullptr;
  thread_local std::ptrdiff_t lastOffset = 0;
  const std::type_info& type = typeid(*service);
  if (lastType == &type)
    return reinterpret_cast<OdGiTextServices*>(reinterpret_cast<char*>(service) + lastOffset);
  auto* services = dynamic_cast<OdGiTextServices*>(service);
  if (services) {
    lastType = &type;
    lastOffset = reinterpret_cast<char*>(services) - reinterpret_cast<char*>(service);
  }
  return services;
}

// The registered font services. Every piece of text asks, and finding the name in the service
// dictionary compares it without regard to case against its neighbours each time: the entry's
// id (a dictionary never gives an id to another entry) and the object found there are kept
// instead. While the dictionary holds that very object at that id the answer stands; else the
// name is looked up again.
OdRxObjectPtr fontServicesObject() {
  const OdRxDictionaryPtr services = odrxServiceDictionary();
  thread_local OdUInt32 knownId = OdRxDictionary::kNoId;
  thread_local const OdRxObject* knownObject = nullptr;
  if (knownId != OdRxDictionary::kNoId) {
    OdRxObjectPtr found = services->getAt(knownId);
    if (!found.isNull() && found.get() == knownObject) return found;
  }
  knownId = services->idAt(fontServicesName());
  OdRxObjectPtr found =
      knownId == OdRxDictionary::kNoId ? OdRxObjectPtr() : services->getAt(knownId);
  knownObject = found.get();
  return found;
}
}  // namespace

namespace {
// The innermost holder's services on this thread (null: none held, or none were registered).
thread_local OdGiTextServicesHeld* t_innermostTextServices = nullptr;
thread_local OdGiTextServices* t_heldTextServices = nullptr;
}  // namespace

OdGiTextServicesHeld::OdGiTextServicesHeld() : m_outer(t_innermostTextServices) {
  OdRxObjectPtr service = fontServicesObject();
  m_services = OdGiTextServicesPtr(asTextServices(service.get()));
  t_innermostTextServices = this;
  t_heldTextServices = m_services.get();
}

OdGiTextServicesHeld::~OdGiTextServicesHeld() {
  t_innermostTextServices = m_outer;
  t_heldTextServices = m_outer ? m_outer->m_services.get() : nullptr;
}

OdGiTextServicesPtr odGiTextServices() {
  if (t_innermostTextServices) return OdGiTextServicesPtr(t_heldTextServices);
  OdRxObjectPtr service = fontServicesObject();
  return OdGiTextServicesPtr(asTextServices(service.get()));
}

OdGiTextServices& odGiTextServicesOrFail() {
  OdGiTextServices* services = t_heldTextServices;
  OdRxObjectPtr service;
  if (!t_innermostTextServices) {
    service = fontServicesObject();
    services = asTextServices(service.get());
  }
  if (!services)
    throw OdError(eNotInitializedYet,
                  OdString(u"Text cannot be drawn: no font services are registered"));
  // The dictionary, or the holder, keeps its reference while the services are in use.
  return *services;
}

void OdGiDefaultContext::drawTextToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                        const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                        const OdChar* text, OdInt32 length, bool raw,
                                        const OdGiTextStyle& style, const OdGeVector3d* extrusion) {
  if (!text || length == 0) return;
  odGiTextServicesOrFail().drawTextToSink(*this, sink, position, direction, upVector, text, length,
                                          raw, style, extrusion);
}

void OdGiDefaultContext::drawCharToSink(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                        const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                        OdUInt16 code, const OdGiTextStyle& style,
                                        const OdGeVector3d* extrusion) {
  const OdChar one[2] = {OdChar(code), 0};
  drawTextToSink(sink, position, direction, upVector, one, 1, true, style, extrusion);
}

void OdGiDefaultContext::drawTextInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                                           const OdChar* text, OdInt32 length,
                                           const OdGiTextStyle& style, OdUInt32 flags) {
  if (!text || length == 0) return;
  odGiTextServicesOrFail().drawTextInContext(*this, draw, endPosition, text, length, style, flags);
}

void OdGiDefaultContext::drawCharInContext(OdGiCommonDraw& draw, OdGePoint3d& endPosition,
                                           OdUInt16 code, const OdGiTextStyle& style) {
  const OdChar one[2] = {OdChar(code), 0};
  drawTextInContext(draw, endPosition, one, 1, style, OdGiTextServices::kSingleShxCode);
}

void OdGiDefaultContext::measureTextBox(const OdGiTextStyle& style, const OdChar* text,
                                        OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                                        OdGePoint3d& maxPoint, OdGePoint3d* endPosition) {
  OdGiTextServices& services = odGiTextServicesOrFail();
  const void* const drawing = database();
  if (const TextExtents* recent =
          odRecentTextExtents(style, text, length, flags, drawing, &services)) {
    minPoint = recent->minPoint;
    maxPoint = recent->maxPoint;
    if (endPosition) *endPosition = recent->endPosition;
    return;
  }
  TextExtents extents;
  const TextExtentsKey key =
      TextExtentsKey::borrowing(style, text, length, flags, drawing, &services);
  if (odLookupTextExtents(key, extents)) {
    // Asked for again: a text of the recent answers from now on. A text met once (a drawing's
    // labels, each of its own) would only push the repeated ones out.
    odKeepRecentTextExtents(style, text, length, flags, drawing, &services, extents);
  } else {
    services.measureTextBox(*this, style, text, length, flags, extents.minPoint, extents.maxPoint,
                            &extents.endPosition);
    odStoreTextExtents(key, extents);
  }
  minPoint = extents.minPoint;
  maxPoint = extents.maxPoint;
  if (endPosition) *endPosition = extents.endPosition;
}

void OdGiDefaultContext::measureCharBox(const OdGiTextStyle& style, OdUInt16 code,
                                        OdGePoint3d& minPoint, OdGePoint3d& maxPoint) {
  odGiTextServicesOrFail().measureCharBox(*this, style, code, minPoint, maxPoint);
}

void OdGiDefaultContext::renderShape(OdGiConveyorGeometry* sink, const OdGePoint3d& position,
                                     const OdGeVector3d& u, const OdGeVector3d& v, int shapeNumber,
                                     const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  if (!style) return;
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
  static ProcessContext context;
  return &context;
}

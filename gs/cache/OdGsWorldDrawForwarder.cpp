/*
 * Each query is passed straight to the vectorizer given at construction, with nothing cached, so
 * an answer such as the abort state is the vectorizer's own at the moment of the call.
 */
#include "gs/cache/OdGsWorldDrawForwarder.h"
#include "gs/OdGsBaseVectorizer.h"

template <class... Draws>
OdGiRegenType WorldDrawForwarder<Draws...>::regenerationKind() const {
  return m_vectorizer.regenerationKind();
}
template <class... Draws>
bool WorldDrawForwarder<Draws...>::regenAborted() const {
  return m_vectorizer.regenAborted();
}
template <class... Draws>
OdGiSubEntityTraits& WorldDrawForwarder<Draws...>::entityTraits() const {
  return m_vectorizer.entityTraits();
}
template <class... Draws>
double WorldDrawForwarder<Draws...>::deviationFor(OdGiDeviationType type,
                                                  const OdGePoint3d& point) const {
  return m_vectorizer.deviationFor(type, point);
}
template <class... Draws>
OdUInt32 WorldDrawForwarder<Draws...>::isolineCount() const {
  return m_vectorizer.isolineCount();
}
template <class... Draws>
OdGiContext* WorldDrawForwarder<Draws...>::drawContext() const {
  return m_vectorizer.drawContext();
}
template <class... Draws>
const OdGiDrawableDesc* WorldDrawForwarder<Draws...>::currentDrawablePath() const {
  return m_vectorizer.currentDrawablePath();
}

// The template bodies above are visible in this file alone. A forwarder over another set of draw
// interfaces needs its own instantiation here and a matching extern declaration in the header, or
// its users fail to link.
template class WorldDrawForwarder<OdGiWorldDraw>;
template class WorldDrawForwarder<OdGiWorldDraw, OdGiViewportDraw>;

// These go through the protected accessor because the reference itself is private to the template.
OdGiViewport& WorldDrawVpDraw::viewportInfo() const { return vectorizer().viewportInfo(); }
OdUInt32 WorldDrawVpDraw::drawSequence() const { return vectorizer().drawSequence(); }
bool WorldDrawVpDraw::idStillValid(OdUInt32 viewportId) const {
  return vectorizer().idStillValid(viewportId);
}
OdDbStub* WorldDrawVpDraw::viewportEntityId() const { return vectorizer().viewportEntityId(); }

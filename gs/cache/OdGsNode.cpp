/*
 * Ties a cache node to its drawable and cuts the tie again. The constructor only records the
 * drawable, as an object id or as a raw pointer, and kDrawableIsId tells later readers how to cast
 * m_underlying. attach() makes the link two-way and registers the node with the model; the
 * destructor undoes the drawable's side of it through detach().
 */
#include "gs/cache/OdGsNode.h"
#include "gi/OdGiDrawable.h"
#include "gs/cache/OdGsBaseModel.h"
#include "platform/ge/OdGeExtents3d.h"

OdGsNode::OdGsNode(OdGsBaseModel* model, const OdGiDrawable* drawable) : m_model(model) {
  if (drawable && drawable->residesInDatabase()) {
    m_underlying = drawable->objectIdOf();
    setFlags(kDrawableIsId, true);
  } else {
    m_underlying = drawable;
  }
}

OdGsNode::~OdGsNode() {
  if (flags() & kAttached) {
    // A dying node must not leave its drawable pointing at freed memory; failing to open the
    // drawable only means there is no link left to cut.
    try {
      // detach() returns at once when m_underlying is null, so a node whose drawable was already
      // released dies without touching that drawable.
      detach();
    } catch (...) {
    }
  }
}

void OdGsNode::attach(const OdGiDrawable* drawable) {
  setFlags(kAttached, true);
  const_cast<OdGiDrawable*>(drawable)->attachGsNode(this);
  if (!drawable->residesInDatabase()) setFlags(kChangedSinceUpdate, true);
  m_model->registerNode(this);
}

void OdGsNode::detach() {
  if (!m_underlying) return;
  if (OdGiDrawablePtr drawable = underlyingDrawable()) {
    // A drawable that was meanwhile linked to another node keeps that link.
    if (drawable->attachedGsNode() == this) drawable->attachGsNode(nullptr);
  }
  m_underlying = nullptr;
}

OdGiDrawablePtr OdGsNode::underlyingDrawable() const {
  if (!m_underlying) return OdGiDrawablePtr();
  if (flags() & kDrawableIsId)
    return m_model->openDrawable(static_cast<OdDbStub*>(const_cast<void*>(m_underlying)));
  return OdGiDrawablePtr(static_cast<const OdGiDrawable*>(m_underlying));
}

OdDbStub* OdGsNode::persistentId() const {
  return (flags() & kDrawableIsId) ? static_cast<OdDbStub*>(const_cast<void*>(m_underlying))
                                   : nullptr;
}

bool OdGsNode::standsFor(const OdGiDrawable* drawable) const {
  if (!drawable || !m_underlying) return false;
  // m_underlying is not null here, so a drawable with a null id cannot match a node held by id.
  if (flags() & kDrawableIsId) return m_underlying == drawable->objectIdOf();
  return m_underlying == drawable;
}

OdGsModel* OdGsNode::model() const { return m_model; }

bool OdGsNode::extents(OdGeExtents3d&) const { return false; }

// Whole highlighting does not stand without kHighlighted: highlight(false, true) clears both bits.
void OdGsNode::highlight(bool on, bool whole) {
  setFlags(kHighlighted, on);
  setFlags(kHighlightedWhole, on && whole);
}

bool OdGsNode::extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const {
  return view ? false : extents(out);
}

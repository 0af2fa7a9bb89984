/*
 * Holds a light's traits and remembers how drawing reached the light. updateLightTraits has the
 * drawable fill the common record; updateViewportLightTraits copies that record and adjusts the
 * copy for one viewport, so the common one must come first. regenerate and noteReached bring both
 * up to date, and noteReached also stores the path and transform. sameReachPath walks the drawable
 * stack anew and compares it with the stored path, while the traits getters only read.
 */
#include "gs/cache/OdGsLightNode.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdError.h"

const OdGiLightTraitsData& lightRecordCommon(const OdGsLightRecord& record) {
  // The explicit return type matters: a plain lambda would return a copy, and the reference handed
  // out would dangle.
  return std::visit([](const auto& data) -> const OdGiLightTraitsData& { return data; }, record);
}

OdGiLightTraitsData& lightRecordCommon(OdGsLightRecord& record) {
  return std::visit([](auto& data) -> OdGiLightTraitsData& { return data; }, record);
}

void transformLightRecord(OdGsLightRecord& record, const OdGeMatrix3d& transform) {
  if (auto* distant = std::get_if<OdGiDistantLightTraitsData>(&record)) {
    distant->direction.transformBy(transform);
  } else if (auto* spot = std::get_if<OdGiSpotLightTraitsData>(&record)) {
    spot->position.transformBy(transform);
    spot->target.transformBy(transform);
  } else {
    // std::get and holds_alternative match the exact type only, so a web light is fetched as such
    // and then handled through its point light base.
    auto& point =
        std::holds_alternative<OdGiWebLightTraitsData>(record)
            ? static_cast<OdGiPointLightTraitsData&>(std::get<OdGiWebLightTraitsData>(record))
            : std::get<OdGiPointLightTraitsData>(record);
    point.position.transformBy(transform);
    // Without a target the stored target location means nothing to the light and is left alone.
    if (point.hasTarget) point.targetLocation.transformBy(transform);
  }
}

namespace {
// Lets the light apply itself to a sink of its type made through the sink's registered class,
// and keeps the sink's record.
template <class Sink>
OdGsLightRecord takeTraits(const OdGiDrawable& light, OdUInt32& attributes) {
  OdSmartPtr<Sink> sink = Sink::createObject();
  attributes = light.applyTraits(sink.get());
  // The record is copied out of the sink here, before the sink is released on return.
  return OdGsLightRecord(sink->data());
}
}  // namespace

OdGsLightNode::OdGsLightNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach)
    : OdGsEntityNode(model, drawable, false) {
  if (!attach) return;
  // The bool parameter hides the method of the same name, hence the explicit this.
  this->attach(drawable);
  updateLightTraits();
}

void OdGsLightNode::updateLightTraits() {
  // The old traits go first: a light that can no longer be read must not light with them.
  m_lightTraits.reset();
  m_viewportTraits.clear();
  m_viewportDependent = m_viewportRefresh = false;
  OdGiDrawablePtr light = underlyingDrawable();
  // Raised after the reset above, so a failed read leaves the node without traits, and traitsFor
  // answers null.
  if (light.isNull()) throw OdError(eInvalidInput);
  OdUInt32 attributes = 0;
  switch (light->drawableType()) {
    case OdGiDrawable::kDistantLight:
      m_lightTraits = takeTraits<OdGiDistantLightTraitsImpl>(*light, attributes);
      break;
    case OdGiDrawable::kPointLight:
      m_lightTraits = takeTraits<OdGiPointLightTraitsImpl>(*light, attributes);
      break;
    case OdGiDrawable::kSpotLight:
      m_lightTraits = takeTraits<OdGiSpotLightTraitsImpl>(*light, attributes);
      break;
    case OdGiDrawable::kWebLight:
      m_lightTraits = takeTraits<OdGiWebLightTraitsImpl>(*light, attributes);
      break;
    default:
      throw OdError(eInvalidInput);
  }
  // The refresh flag makes the next viewport update read the light again even where a copy exists.
  m_viewportDependent = m_viewportRefresh = (attributes & kLightViewportDependent) != 0;
}

void OdGsLightNode::updateViewportLightTraits(const OdGsViewImpl& view) {
  if (!m_viewportDependent || !m_lightTraits) return;
  const int id = view.localViewIdIn(baseModel());
  if (m_viewportTraits.count(id) && !m_viewportRefresh) return;
  // Cleared at the first viewport taken: the others take theirs only when they have none yet.
  m_viewportRefresh = false;
  OdGiDrawablePtr light = underlyingDrawable();
  if (light.isNull()) return;
  OdSmartPtr<OdGiLightTraitsVpDepImpl> sink = OdGiLightTraitsVpDepImpl::createObject();
  sink->setVpValue1(id);
  light->applyTraits(sink.get());
  // Working on a copy keeps the common intensity as read; dimming it in place would add up over
  // viewports and updates.
  OdGsLightRecord copy = *m_lightTraits;
  OdGiLightTraitsData& common = lightRecordCommon(copy);
  common.lightOn = sink->vpFlag();
  // The value is the share taken away: an intensity of 2.0 with 0.25 gives 1.5, and 0 leaves it
  // unchanged.
  common.intensity *= 1.0 - sink->vpDouble();
  m_viewportTraits.insert_or_assign(id, std::move(copy));
}

void OdGsLightNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) {
  // A view's change leaves the light as it is; a changed light is read again at once. Notices
  // and view changes must not fail for one bad light: it keeps no traits, so that the next
  // regeneration raises for it, where the device learns of it and the rest is drawn.
  if (m_lightTraits && !view) {
    // Only OdError is held back. The record is already gone by then, so regenerate and noteReached
    // see none and try the light again.
    try {
      updateLightTraits();
    } catch (const OdError&) {
    }
  }
  OdGsEntityNode::invalidate(parent, view, mask);
}

void OdGsLightNode::regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) {
  // An error from here leaves before the base class regenerates anything. The viewport step comes
  // second because it returns at once without a common record.
  if (!m_lightTraits) updateLightTraits();
  if (m_viewportDependent) updateViewportLightTraits(ctx.view());
  OdGsEntityNode::regenerate(ctx, parent);
}

// Goes from the innermost drawable outwards and lists what lies between the light and the first
// entity node of this model, or the container. For a light in a block drawn by an insert with an
// entity node, the path holds the block and the insert's node is returned.
const OdGsNode* OdGsLightNode::walkReach(const OdGsBaseVectorizer& vectorizer,
                                         const OdGsContainerNode& container,
                                         std::vector<ReachStep>& path) const {
  path.clear();
  for (const OdGiDrawableDesc* desc = vectorizer.currentDrawablePath(); desc;
       desc = desc->parent()) {
    const OdGiDrawable* drawable = desc->transientDrawable();
    const OdGsNode* node =
        drawable ? dynamic_cast<const OdGsNode*>(drawable->attachedGsNode()) : nullptr;
    // The light's own entry on the stack is no step of the path.
    if (node == this) continue;
    if (node == &container) break;
    // The container is also recognized by its id, for an entry whose drawable does not lead to its
    // node.
    if (desc->persistentId() && desc->persistentId() == container.persistentId()) break;
    // Nodes of another model, and kinds other than plain entity nodes, do not end the walk; they
    // are listed as steps.
    if (node && node->baseModel() == baseModel() && node->nodeKind() == kEntityNode) return node;
    if (desc->persistentId())
      path.push_back({true, desc->persistentId()});
    else
      path.push_back({false, drawable});
  }
  // Reached at the container, or when the stack runs out without meeting it.
  return &container;
}

// Call it while the light is on the vectorizer's drawable stack: the path and the matrix are both
// taken from the vectorizer's state at this moment.
void OdGsLightNode::noteReached(OdGsUpdateContext& ctx, OdGsContainerNode& container) {
  if (!m_lightTraits) updateLightTraits();
  if (m_viewportDependent) updateViewportLightTraits(ctx.view());
  m_enclosingNode = walkReach(ctx.vectorizer(), container, m_reachPath);
  m_lightTransform = ctx.vectorizer().modelToWorldMatrix();
}

bool OdGsLightNode::sameReachPath(const OdGsBaseVectorizer& vectorizer,
                                  const OdGsContainerNode& container) const {
  // Walked into a local list, so the noted path stays as it was. Steps must agree in order as well
  // as in content; the transform is not compared.
  std::vector<ReachStep> path;
  const OdGsNode* enclosing = walkReach(vectorizer, container, path);
  return enclosing == m_enclosingNode && path == m_reachPath;
}

// A viewport without its own copy gets the common record. The pointer leads into this node, so it
// must not be kept across updateLightTraits, which drops the records.
const OdGsLightRecord* OdGsLightNode::traitsFor(int viewportId) const {
  if (!m_lightTraits) return nullptr;
  if (m_viewportDependent) {
    auto found = m_viewportTraits.find(viewportId);
    if (found != m_viewportTraits.end()) return &found->second;
  }
  return &*m_lightTraits;
}

const OdGiPointLightTraitsData* OdGsLightNode::pointTraitsFor(int viewportId) const {
  const OdGsLightRecord* record = traitsFor(viewportId);
  if (!record) return nullptr;
  // Web is asked for first, since get_if for the point type does not match a web record although
  // it derives from it.
  if (const auto* web = std::get_if<OdGiWebLightTraitsData>(record)) return web;
  return std::get_if<OdGiPointLightTraitsData>(record);
}

const OdGiSpotLightTraitsData* OdGsLightNode::spotTraitsFor(int viewportId) const {
  // Null means either no traits at all or a light of another type.
  const OdGsLightRecord* record = traitsFor(viewportId);
  return record ? std::get_if<OdGiSpotLightTraitsData>(record) : nullptr;
}

const OdGiDistantLightTraitsData* OdGsLightNode::distantTraitsFor(int viewportId) const {
  const OdGsLightRecord* record = traitsFor(viewportId);
  return record ? std::get_if<OdGiDistantLightTraitsData>(record) : nullptr;
}

const OdGiWebLightTraitsData* OdGsLightNode::webTraitsFor(int viewportId) const {
  const OdGsLightRecord* record = traitsFor(viewportId);
  return record ? std::get_if<OdGiWebLightTraitsData>(record) : nullptr;
}

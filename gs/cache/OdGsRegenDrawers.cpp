#include "gs/cache/OdGsRegenDrawers.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityBox.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsUpdateContext.h"

bool odgsDrawnOnFirstThreadOnly(const OdGsEntityNode&, const OdGiDrawable& drawable) {
  return (drawable.kindOfDrawable() & 0x2) == 0;
}

// ---- the list merge ---------------------------------------------------------------------------

WorldDrawRegen::WorldDrawRegen(OdGsBaseVectorizer& vectorizer, OdGsBaseModel& model,
                               OdGsEntityNode** listHead)
    : WorldDrawDummy(vectorizer), m_model(model), m_listHead(listHead), m_cursor(*listHead) {}

void WorldDrawRegen::Nesting::drawNested(const OdGiDrawable* drawable) {
  if (!drawable) return;
  OdGiDrawablePtr held(drawable);  // the drawable may drop its last other reference meanwhile
  if (drawable->applyTraits(nullptr) & OdGiDrawable::kDrawableIsInvisible) return;
  m_owner.addDrawable(drawable);
}

bool WorldDrawRegen::cursorStandsFor(const OdGiDrawable* drawable) const {
  // A node without an id is compared by the drawable itself: two drawables outside the
  // database are not one because neither has an id.
  return m_cursor && m_cursor->standsFor(drawable);
}

void WorldDrawRegen::countIn(const OdGsEntityNode& node) {
  ++m_count;
  if (node.flags() & OdGsEntityNode::kEntitySingleThread) ++m_singleThreadCount;
}

OdGsEntityNode* WorldDrawRegen::nodeFor(const OdGiDrawable* drawable) {
  OdGsEntityNode* node = m_model.entityNodeToList(drawable);
  if (!node) return nullptr;
  if (node != m_cursor && (node->flags() & OdGsEntityNode::kEntityInList)) {
    // Drawn again out of its place: an old node moves up to here, one of the new list (drawn
    // twice in one pass) is listed once, since linking it again would close the list on itself.
    if (!takeFromOldPart(node)) return nullptr;
  }
  node->setFlags(OdGsEntityNode::kEntityInList, true);
  node->setFlags(OdGsEntityNode::kEntitySingleThread, odgsDrawnOnFirstThreadOnly(*node, *drawable));
  return node;
}

bool WorldDrawRegen::takeFromOldPart(OdGsEntityNode* node) {
  OdGsEntityNode* previous = nullptr;
  for (OdGsEntityNode* each = m_cursor; each; previous = each, each = each->nextEntity()) {
    if (each != node) continue;
    if (previous) previous->setNextEntity(node->nextEntity());
    node->setNextEntity(nullptr);
    return true;
  }
  return false;
}

void WorldDrawRegen::link(OdGsEntityNode* node) {
  node->setNextEntity(m_cursor);
  if (m_tail)
    m_tail->setNextEntity(node);
  else
    *m_listHead = node;
  m_tail = node;
  countIn(*node);
}

bool WorldDrawRegen::addDrawable(const OdGiDrawable* drawable) {
  if (cursorStandsFor(drawable)) {
    m_tail = m_cursor;
    m_cursor = m_cursor->nextEntity();
    countIn(*m_tail);
    return true;
  }
  OdGsEntityNode* node = nodeFor(drawable);
  if (!node) return false;
  if (node == m_cursor) {
    // Another drawable of the same id: the node stays where it is.
    m_tail = m_cursor;
    m_cursor = m_cursor->nextEntity();
    countIn(*m_tail);
    return true;
  }
  link(node);
  return true;
}

// ---- the list by id ---------------------------------------------------------------------------

void WorldDrawIdList::Nesting::drawNested(const OdGiDrawable* drawable) {
  if (!drawable || !m_owner.m_usable) return;
  OdGiDrawablePtr held(drawable);
  // What the list merge would skip or give a node of another kind.
  const OdUInt32 traits = drawable->applyTraits(nullptr);
  if (traits & OdGiDrawable::kDrawableIsInvisible) return;
  if (!(traits & OdGiDrawable::kDrawableIsAnEntity)) return;
  switch (drawable->drawableType()) {
    case OdGiDrawable::kDistantLight:
    case OdGiDrawable::kPointLight:
    case OdGiDrawable::kSpotLight:
    case OdGiDrawable::kWebLight:
      m_owner.m_usable = false;
      return;
    default:
      break;
  }
  // Only an id opens the drawable again at display: a drawable outside the database is held
  // by its node alone.
  OdDbStub* id = drawable->residesInDatabase() ? drawable->objectIdOf() : nullptr;
  if (!id) {
    m_owner.m_usable = false;
    return;
  }
  m_owner.m_ids.push_back(id);
  try {
    const OdGsEntityBox measured = OdGsEntityBox::of(*drawable);
    if (measured.kind == OdGsEntityBox::kBounded)
      m_owner.m_measured.mergeExtents(measured.extents());
  } catch (const OdError& error) {
    m_owner.m_failures.push_back(error);
  }
}

bool WorldDrawIdList::takeNotedExtents(const OdGeExtents3d& extents) {
  // Each entity's box is its extents rounded outward, so the union of the boxes is the union
  // of the extents rounded outward. An entity beyond the box's range would not be merged at
  // all: a union that reaches there stands for no sum of boxes.
  const OdGsEntityBox measured = OdGsEntityBox::ofExtents(extents);
  if (!m_usable || measured.kind != OdGsEntityBox::kBounded) return false;
  m_measured.mergeExtents(measured.extents());
  return true;
}

void WorldDrawIdList::listUnopened(OdDbStub* id) {
  if (m_usable && id) m_ids.push_back(id);
}

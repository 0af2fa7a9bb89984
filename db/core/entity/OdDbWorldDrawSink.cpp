// The world-draw sink: the model transform stack and nested drawables.
#include "db/core/entity/OdDbWorldDrawSink.h"

#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"

OdGeMatrix3d OdDbSinkGeometry::modelToWorldMatrix() const {
  return m_transforms.empty() ? OdGeMatrix3d() : m_transforms.back();
}

OdGeMatrix3d OdDbSinkGeometry::worldToModelMatrix() const {
  return m_transforms.empty() ? OdGeMatrix3d() : m_transforms.back().inverse();
}

void OdDbSinkGeometry::beginModelTransform(const OdGeMatrix3d& xform) {
  m_transforms.push_back(modelToWorldMatrix() * xform);
}

void OdDbSinkGeometry::beginModelTransformByNormal(const OdGeVector3d& normal) {
  beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
}

void OdDbSinkGeometry::endModelTransform() {
  if (!m_transforms.empty()) m_transforms.pop_back();
}

void OdDbSinkGeometry::drawNested(const OdGiDrawable* drawable) {
  if (!drawable || !m_draw) return;
  drawable->applyTraits(&m_draw->entityTraits());
  drawable->drawInWorld(m_draw);
}

OdDbSinkWorldDraw::OdDbSinkWorldDraw(OdDbSinkGeometry& geometry, OdGiRegenType regenType, OdGiContext* context)
    : m_geometry(geometry), m_regenType(regenType), m_context(context ? context : odGiDefaultContextObject()) {
  m_geometry.setWorldDraw(this);
}

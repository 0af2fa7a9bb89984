// The background and visual style a model holds for all its drawables, and how its reactors
// hear of a change to them.
#include "gs/OdGsVisualStyleDrawable.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBaseModelReactor.h"

void OdGsBaseModel::setBackground(OdDbStub* backgroundId) {
  if (backgroundId == m_backgroundId) return;
  m_backgroundId = backgroundId;
  notifyPropertyChange(kBackgroundChange);
}

void OdGsBaseModel::setVisualStyleId(OdDbStub* visualStyleId) {
  if (visualStyleId == m_visualStyleId) return;
  m_visualStyleId = visualStyleId;
  notifyPropertyChange(kVisualStyleChange);
}

bool OdGsBaseModel::setVisualStyle(const OdGiVisualStyle& style) {
  // No view owns the model's drawable: it answers only the style it holds.
  if (m_visualStyleDrawable.isNull())
    m_visualStyleDrawable = OdGsTransientVisualStyleDrawable::createObject(nullptr);
  const OdGiVisualStyleDataContainer* held = m_visualStyleDrawable->visualStyle();
  if (held && held->samePropertiesAs(style)) return true;
  m_visualStyleDrawable->ensureVisualStyle().copyPropertiesFrom(style);
  return notifyPropertyChange(kVisualStyleChange);
}

bool OdGsBaseModel::visualStyle(OdGiVisualStyle& style) const {
  const OdGiVisualStyleDataContainer* held =
      m_visualStyleDrawable.isNull() ? nullptr : m_visualStyleDrawable->visualStyle();
  if (!held) return false;
  style.copyPropertiesFrom(*held);
  return true;
}

bool OdGsBaseModel::notifyPropertyChange(PropertyChange change) {
  for (OdGsBaseModelReactor* reactor : m_reactors)
    if (!reactor->onPropertyModified(this, change)) return false;
  return true;
}

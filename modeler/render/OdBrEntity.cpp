#include "modeler/render/OdBrEntity.h"
#include "modeler/render/OdBrBrep.h"

bool OdBrEntity::isEqualTo(const OdBrEntity* other) const {
  const OdIBrEntity* theirs = other ? other->m_impl : nullptr;
  if (!m_impl || !theirs) return !m_impl && !theirs;
  return m_impl->isEqualTo(theirs);
}

bool OdBrEntity::isNull() const { return !m_impl || m_impl->isNull(); }

bool OdBrEntity::getBrep(OdBrBrep& brep) const {
  brep.bindTo(checked<OdIBrEntity>()->getFile(), m_path);
  return true;
}

int OdBrEntity::getFlags() const { return checked<OdIBrEntity>()->getFlags(); }

OdUInt64 OdBrEntity::getTag() const { return checked<OdIBrEntity>()->getTag(); }

OdBrErrorStatus OdBrEntity::setSubentPath(const OdBrBrep& brep, const OdSubentityPath& path) {
  m_path = std::make_shared<const std::vector<OdDbStub*>>(path.objectIds);
  if (path.type == 0) {
    m_impl = brep.brInterface();
    return odbrOK;
  }
  if (path.type < 1 || path.type > 3 || path.index <= 0) return odbrWrongSubentityType;
  auto* file = odIBrAs<OdIBrFile>(brep.brInterface());
  OdIBrEntity* found = file ? file->getSubentity(path.type, unsigned(path.index)) : nullptr;
  if (!found) return odbrWrongSubentityType;
  m_impl = found;
  return odbrOK;
}

OdBrErrorStatus OdBrEntity::getSubentPath(OdSubentityPath& path) const {
  if (!m_impl || !m_path || m_path->empty()) return odbrUnrecoverableErrors;
  int type = 0;
  int index = 0;
  try {
    if (m_impl->getSubentityId(type, index) != 0) return odbrWrongObjectType;
  } catch (const std::exception&) {
    return odbrWrongObjectType;
  }
  path.objectIds = *m_path;
  path.type = type;
  path.index = index;
  return odbrOK;
}

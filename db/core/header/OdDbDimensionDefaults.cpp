// The dimension variables a new dimension takes from the database: the header's current values,
// refined by the child style of the current dimension style for the dimension's kind.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbDimStyleAccess.h"
#include "platform/kernel/OdError.h"

OdDimensionInfo odDbDimStyleVariables(const OdDbObjectId& styleId) {
  OdDbObjectPtr style = styleId.openReferencedOrThrow(OdDb::kForRead);
  const auto* source = dynamic_cast<const OdDbDimStyleVariableSource*>(style.get());
  if (!source) throw OdError_NotThatKindOfClass();
  return source->dimensionVariables();
}

void OdDbDatabase::copyDimVarsTo(OdDbObject* style) const {
  auto* target = dynamic_cast<OdDbDimStyleVariableSource*>(style);
  if (!target) throw OdError_NotThatKindOfClass();
  OdDbObject::assertWriteAndRecordUndo(style, true, true);
  target->assignDimensionVariables(m_pDbImpl->m_header.dimvars);
}

void OdDbDatabase::dimensionVariablesForNewDimension(const OdRxClass* dimensionClass,
                                                     OdDimensionInfo& target,
                                                     OdDbObjectId& styleId) const {
  const OdDbHeaderValues& header = m_pDbImpl->m_header;
  const OdDbObjectId parentId = header.dimstyle;
  const OdDbObjectId childId = childDimensionStyleId(parentId, dimensionClass);
  if (childId.isNull()) {
    styleId = parentId;
    target = header.dimvars;
    return;
  }
  styleId = childId;
  const OdDimensionInfo parent = odDbDimStyleVariables(parentId);
  const OdDimensionInfo child = odDbDimStyleVariables(childId);
  // A header value that differs from the current style is an override the new dimension keeps;
  // where the header agrees with the style, the kind's child style decides.
  for (int i = 0; i < odDimVarCount(); ++i) {
    const bool overridden = !odDimVarEquals(header.dimvars, parent, i);
    odDimVarCopy(target, overridden ? header.dimvars : child, i);
  }
}

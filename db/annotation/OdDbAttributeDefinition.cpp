/*
 * Registers the definition class under OdDbText, although its data class extends
 * OdDbAttributeImpl.
 */
#include "db/annotation/OdDbAttributeDefinition.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAttributeDefinition, OdDbText, OdDbAttributeDefinitionImpl,
                          u"AcDbAttributeDefinition")

/*
 * Makes properties read-only by default: a descriptor must override prop_put to accept writes.
 */
#include "platform/kernel/OdRxDispatchImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxPropDesc, OdRxObject)

void OdRxPropDesc::prop_put(OdRxObject*, OdRxObject*) { throw OdError(eNotApplicable); }

/*
 * Supplies the member definitions OdProxyClass declares, with OdRxClass as parent.
 */
#include "platform/kernel/OdProxyClass.h"

#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdProxyClass, OdRxClass, OdProxyClass)

/*
 * Defines the run-time class of OdGsLight, with no constructor registered.
 */
#include "gs/OdGsLight.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsLight, OdRxObject)

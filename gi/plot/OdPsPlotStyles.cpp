/*
 * Defines the class members that the three plot style interfaces declare by macro, naming each
 * one's base.
 */
#include "gi/plot/OdPsPlotStyles.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdPsPlotStyle, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdPsPlotStyleTable, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdPsPlotStyleServices, OdRxModule)

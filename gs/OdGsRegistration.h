// Registration of the graphics system's interface classes (OdGsModel, OdGsView, OdGsDevice).
#pragma once

void odgsRegisterInterfaceClasses();
void odgsUnregisterInterfaceClasses();

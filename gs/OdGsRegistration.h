// Registration of the graphics system's interface classes (model, view, device, layout helpers);
// each is registered only where missing and unregistered only where present.
#pragma once

void odgsRegisterInterfaceClasses();
void odgsUnregisterInterfaceClasses();

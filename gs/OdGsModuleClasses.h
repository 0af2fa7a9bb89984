// The classes the graphics system's module registers when it starts, in a fixed order, and takes
// down in reverse when it stops. The module's own classes register strictly: one registered
// already raises 313 "Extended error", one missing at the stop 255 "Not initialized yet". The
// traits interfaces, which the objects applying traits share, are registered where missing.
#pragma once

void odgsRegisterModuleClasses();
void odgsUnregisterModuleClasses();

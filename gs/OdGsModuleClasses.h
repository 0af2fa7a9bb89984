// The classes the graphics system's module registers when it starts, in a fixed order, and takes
// down in reverse when it stops. Each registration is strict: a class registered already raises
// 313 "Extended error", one missing at the stop 255 "Not initialized yet".
#pragma once

void odgsRegisterModuleClasses();
void odgsUnregisterModuleClasses();

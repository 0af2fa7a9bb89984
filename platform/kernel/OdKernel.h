// Start and stop of the kernel.
//
// odInitialize registers the kernel's own classes and keeps the system services; the static
// module tables (odrxInitStaticModuleMap) may be handed over before or after it. odUninitialize
// stops every loaded module (newest first), removes the kernel's classes, empties the class and
// service dictionaries and forgets the services. Calls nest: only the outermost pair starts and
// stops.
#pragma once

class OdRxSystemServices;

void odInitialize(OdRxSystemServices* systemServices);
void odUninitialize();
bool odIsInitialized();

// The classes of proxies that stand for something other than an object of an unknown class: the
// entity and object wrappers (a proxy whose data is an object of a class this program does
// implement, wrapped for a program that does not) and the DXF zombies (a record a DXF file held
// of a class no program registered). Their creators make proxy entities or objects marked as
// such; a wrapper proxy records the wrapper class as the class of its data.
#pragma once

class OdRxClass;

void odDbRegisterProxyWrapperClasses();
void odDbUnregisterProxyWrapperClasses();
// The registered wrapper classes; null before registration.
OdRxClass* odDbProxyEntityWrapperClass();
OdRxClass* odDbProxyObjectWrapperClass();

// Ties a registered class name to the C++ class that answers it.
//
// The drawing classes are registered by the database module from fixed data (class map entries
// with their DXF names and file numbers), but their C++ classes live in the libraries above the
// core (tables, entities, annotation, objects). Each such library binds its classes here: the
// function that sets the class's descriptor holder and the pseudo-constructor. A binding made
// after the class is registered takes effect at once; one made before waits for registration.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdString.h"

class OdRxClass;

using OdDbDescSetter = void (*)(OdRxClass*);

struct OdDbClassBinding {
  OdDbDescSetter setDesc = nullptr;
  OdPseudoConstructorType ctor = nullptr;
};

// Binds `registeredName` (e.g. u"AcDbLayerTable"). A second binding of a name replaces the
// first. When the class is registered already, its descriptor holder and pseudo-constructor are
// set now.
void odDbBindClass(const OdString& registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor);
// The binding of a name, or a binding of nulls.
OdDbClassBinding odDbClassBinding(const OdString& registeredName);

// Shorthand inside a library's binding function: odDbBind<OdDbLayerTable>(u"AcDbLayerTable").
template <class T>
void odDbBind(const OdString& registeredName) {
  odDbBindClass(registeredName, &T::setDesc, &T::pseudoConstructor);
}
// For abstract classes: only the descriptor holder is bound.
template <class T>
void odDbBindAbstract(const OdString& registeredName) {
  odDbBindClass(registeredName, &T::setDesc, nullptr);
}

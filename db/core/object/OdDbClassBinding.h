// Ties a registered class name to the C++ class that answers it.
//
// The drawing classes are registered by the database module from fixed data (class map entries
// with their DXF names and file numbers), but their C++ classes live in the libraries above the
// core (tables, entities, annotation, objects). Each such library binds its classes here: the
// function that sets the class's descriptor holder and the pseudo-constructor. A binding made
// after the class is registered takes effect at once; one made before waits for registration.
//
// The same names keep the descriptor registration entered under each, so that the start, which
// binds some 200 classes and finds the parents of some 300 by name, searches one table by the
// exact name instead of the class dictionary (caseless, locked, a text made for each question).
#pragma once

#include <string_view>
#include "platform/kernel/OdKeyHash.h"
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
void odDbBindClass(std::u16string_view registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor);
inline void odDbBindClass(const OdChar* registeredName, OdDbDescSetter setDesc,
                          OdPseudoConstructorType ctor) {
  odDbBindClass(std::u16string_view(registeredName), setDesc, ctor);
}
inline void odDbBindClass(const OdString& registeredName, OdDbDescSetter setDesc,
                          OdPseudoConstructorType ctor) {
  odDbBindClass(registeredName.view(), setDesc, ctor);
}
// The same of a name of the program's own, kept where it stands, its hash made already: the
// class members and the constant rows give theirs, made as the program was compiled.
void odDbBindClass(const OdLiteralKey& registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor);
// The binding of a name, or a binding of nulls.
OdDbClassBinding odDbClassBinding(std::u16string_view registeredName);
OdDbClassBinding odDbClassBinding(const OdLiteralKey& registeredName);

// Registration notes the descriptor it entered in the class dictionary under `registeredName`
// (null: taken out again). `lossGeneration` is odrxClassLossGeneration() read before the entry
// was made: the note stands only while no name has lost its class since.
void odDbNoteRegisteredClass(std::u16string_view registeredName, OdRxClass* cls,
                             OdUInt64 lossGeneration);
void odDbNoteRegisteredClass(const OdLiteralKey& registeredName, OdRxClass* cls,
                             OdUInt64 lossGeneration);
// The class registered under `name`, or null: the one noted (or found before) under exactly that
// name while it stands, else the class dictionary's answer (case ignored), kept for the next
// question.
OdRxClass* odDbFindRegisteredClass(std::u16string_view name);
OdRxClass* odDbFindRegisteredClass(const OdLiteralKey& name);
inline OdRxClass* odDbFindRegisteredClass(const OdChar* name) {
  return odDbFindRegisteredClass(std::u16string_view(name));
}

// Shorthand inside a library's binding function: odDbBind<OdDbLayerTable>(u"AcDbLayerTable").
template <class T>
void odDbBind(const OdChar* registeredName) {
  odDbBindClass(registeredName, &T::setDesc, &T::pseudoConstructor);
}
// For abstract classes: only the descriptor holder is bound.
template <class T>
void odDbBindAbstract(const OdChar* registeredName) {
  odDbBindClass(registeredName, &T::setDesc, nullptr);
}

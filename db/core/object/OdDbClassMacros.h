// Member definitions of the drawing classes.
//
// The descriptors of the drawing classes are made by the database module from fixed data (see
// OdDbDrawingClasses.h); a class's own rxInitClass only binds the C++ class to its registered
// name, so that registration (before or after the binding) sets the class's descriptor holder
// and pseudo-constructor. rxUninitClass clears the holder and unbinds.
//
// In one .cpp of the class:
//   ODDB_DEFINE_DRAWING_CLASS(OdDbLine, OdDbCurve, OdDbLineImpl, u"AcDbLine")
//   ODDB_DEFINE_ABSTRACT_CLASS(OdDbSymbolTable, OdDbObject, u"AcDbSymbolTable")
#pragma once

#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdObjectWithImpl.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

#define ODDB_DEFINE_DRAWING_CLASS(ClassName, ParentClass, ImplClass, regName)                   \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                              \
  [[maybe_unused]] OdRxObjectPtr ClassName::pseudoConstructor() {                               \
    return OdObjectWithImpl<ClassName, ImplClass>::pseudoConstructor();                         \
  }                                                                                             \
  [[maybe_unused]] void ClassName::rxInitClass() {                                              \
    odDbBindClass(OD_LITERAL_KEY(regName), &ClassName::setDesc, &ClassName::pseudoConstructor); \
  }                                                                                             \
  [[maybe_unused]] void ClassName::rxUninitClass() {                                            \
    odDbBindClass(regName, nullptr, nullptr);                                                   \
    g_pDesc = nullptr;                                                                          \
  }

#define ODDB_DEFINE_ABSTRACT_CLASS(ClassName, ParentClass, regName)                         \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                          \
  [[maybe_unused]] OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(); } \
  [[maybe_unused]] void ClassName::rxInitClass() {                                          \
    odDbBindClass(OD_LITERAL_KEY(regName), &ClassName::setDesc, nullptr);                   \
  }                                                                                         \
  [[maybe_unused]] void ClassName::rxUninitClass() {                                        \
    odDbBindClass(regName, nullptr, nullptr);                                               \
    g_pDesc = nullptr;                                                                      \
  }

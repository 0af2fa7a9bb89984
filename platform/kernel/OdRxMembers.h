// One-line class declarations for the run-time class system.
//
// In the class body:       ODRX_DECLARE_MEMBERS(OdFoo);
// In one .cpp, one of:     ODRX_NO_CONS_DEFINE_MEMBERS(OdFoo, OdRxObject)      interface class
//                          ODRX_CONS_DEFINE_MEMBERS(OdFoo, OdRxObject, OdFooImpl)
//                                         (creatable; OdFooImpl derives from OdFoo)
//                          ODRX_DEFINE_MEMBERS_EX(OdFoo, OdBar, ctor, dwgVer, maint, proxyFlags,
//                                         u"AcDbFoo", u"FOO", u"ObjectDBX Classes", 0, 0x183)
//
// Every class gets a process-wide descriptor holder (null until OdFoo::rxInitClass() registers
// the class, null again after OdFoo::rxUninitClass()), OdFoo::desc(), isA(), queryX() (own
// class, then the class's protocol extensions, then the base class's answer), OdFoo::cast()
// (the object as an OdFoo, or null) and OdFoo::createObject() (through the class's
// pseudo-constructor). rxInitClass raises 313 when the class is registered already, and 255
// when the parent is not registered; rxUninitClass raises 255 when it is not registered.
#pragma once

#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdTypes.h"

class OdString;
using OdPseudoConstructorType = OdRxObjectPtr (*)();

// Shared bodies of the generated members.
namespace OdRxMembers {
// this-object for its own class, else a protocol extension of `own` for `asked`, else null
// (then the caller asks its base class).
OdRxObject* queryOwnOrExtension(const OdRxObject* self, const OdRxClass* own,
                                const OdRxClass* asked, bool& answered);
// Registers a class: 313 when `holder` is set already, 255 when `parent` is null. The texts last
// as long as the process (the literals of the macros below): the class's names stand on them,
// their lengths and the name's caseless hash (OdKeyHash.h) made as the program is compiled.
void initClass(OdRxClass*& holder, const OdChar* name, OdUInt32 nameLength, std::size_t nameHash,
               OdRxClass* parent, OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
               OdUInt32 proxyFlags, const OdChar* dxfName, OdUInt32 dxfLength,
               const OdChar* appName, OdUInt32 appLength, OdUInt32 furtherValue,
               OdUInt32 customFlags);
// Unregisters a class: 255 when `holder` is null.
void uninitClass(OdRxClass*& holder);
// An object made by `cls`'s pseudo-constructor: 255 when `cls` is null, null when the class
// has no pseudo-constructor.
OdRxObjectPtr create(const OdRxClass* cls);
}  // namespace OdRxMembers

#define ODRX_DECLARE_MEMBERS(ClassName)                                         \
 private:                                                                       \
  static OdRxClass* g_pDesc;                                                    \
                                                                                \
 public:                                                                        \
  static OdRxClass* desc();                                                     \
  /* Sets the holder directly; for descriptors initialised in place. */         \
  static void setDesc(OdRxClass* cls);                                          \
  OdRxClass* isA() const override;                                              \
  OdRxObject* queryX(const OdRxClass* cls) const override;                      \
  static OdSmartPtr<ClassName> cast(const OdRxObject* obj) {                    \
    return OdSmartPtr<ClassName>::queryOrNull(obj);                             \
  }                                                                             \
  static OdSmartPtr<ClassName> createObject() {                                 \
    return OdSmartPtr<ClassName>(OdRxMembers::create(desc()));                  \
  }                                                                             \
  static OdRxObjectPtr pseudoConstructor();                                     \
  static void rxInitClass();                                                    \
  static void rxUninitClass()

// desc, setDesc, isA and queryX.
#define ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                           \
  OdRxClass* ClassName::g_pDesc = nullptr;                                         \
  [[maybe_unused]] OdRxClass* ClassName::desc() { return g_pDesc; }                \
  [[maybe_unused]] void ClassName::setDesc(OdRxClass* cls) { g_pDesc = cls; }      \
  [[maybe_unused]] OdRxClass* ClassName::isA() const { return g_pDesc; }           \
  [[maybe_unused]] OdRxObject* ClassName::queryX(const OdRxClass* cls) const {     \
    bool answered = false;                                                         \
    OdRxObject* found = OdRxMembers::queryOwnOrExtension(                          \
        static_cast<const OdRxObject*>(this), g_pDesc, cls, answered);             \
    return answered ? found : ParentClass::queryX(cls);                            \
  }

#define ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, ctor, dwgVer, maintVer, proxyFlags,  \
                               regName, dxfName, appName, further, customFlags)            \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                          \
  [[maybe_unused]] OdRxObjectPtr ClassName::pseudoConstructor() {                           \
    OdPseudoConstructorType make = ctor;                                                    \
    return make ? make() : OdRxObjectPtr();                                                 \
  }                                                                                         \
  [[maybe_unused]] void ClassName::rxInitClass() {                                          \
    OdRxMembers::initClass(g_pDesc, regName, OdKeyHash::literalLength(regName),             \
                           OdKeyHash::literalCaseless(regName), ParentClass::desc(), ctor,  \
                           dwgVer, maintVer, proxyFlags, dxfName,                           \
                           OdKeyHash::literalLength(dxfName), appName,                      \
                           OdKeyHash::literalLength(appName), further, customFlags);        \
  }                                                                                         \
  [[maybe_unused]] void ClassName::rxUninitClass() { OdRxMembers::uninitClass(g_pDesc); }

// An interface class: no pseudo-constructor, registered under its C++ name.
#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                 \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, nullptr, 0, 0, 0, u"" #ClassName, u"", u"", \
                         0, 0)

// A creatable class whose objects are made by OdRxObjectImpl<ImplClass>::createObject (an
// OdRxObjectImpl<ImplClass>, or an ImplClass that counts its own references).
#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass, ImplClass)                           \
  ODRX_DEFINE_MEMBERS_EX(                                                                     \
      ClassName, ParentClass,                                                                 \
      []() -> OdRxObjectPtr {                                                                 \
        return OdRxObjectPtr(                                                                 \
            static_cast<OdRxObject*>(                                                         \
                static_cast<ClassName*>(OdRxObjectImpl<ImplClass>::createObject().detach())), \
            kOdRxObjAttach);                                                                  \
      },                                                                                      \
      0, 0, 0, u"" #ClassName, u"", u"", 0, 0)

// Class descriptors of the run-time class system and their registry.
//
// A descriptor names a class, links it to its parent, creates objects through a replaceable
// pseudo-constructor, carries the numbers the file machinery stores with a class (DXF name,
// application name, DWG and maintenance versions, proxy flags, custom flags), holds the
// protocol extensions attached to the class and one overrule chain per overrule kind.
// Descriptors are entered in the class dictionary (odrxClassDictionary) under their names.
#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdRxModule;
class OdRxOverrule;
class OdRxDictionary;

class OdRxClass : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxClass);

  // Number of overrule kinds: 0 drawable, 1 object, 2 properties, 3 geometry, 4 highlight,
  // 5 subentity, 6 grip, 7 transform, 8 osnap, 9 visibility.
  static constexpr int kOverruleKinds = 10;

  // An empty descriptor, to be filled by init(); class-map entries are built this way and
  // initialised in place.
  OdRxClass();
  ~OdRxClass() override;

  // Fills (or refills) the descriptor. The protocol extensions and overrules are kept.
  void init(OdRxModule* module, OdRxClass* parent, OdPseudoConstructorType ctor,
            const OdString& name, const OdString& dxfName, const OdString& appName,
            OdUInt32 furtherValue, int dwgVersion, int maintVersion, OdUInt32 proxyFlags,
            OdUInt32 customFlags);

  virtual OdString name() const;
  virtual OdString dxfName() const;
  virtual OdString appName() const;
  virtual OdRxClass* parent() const;
  virtual OdRxModule* module() const;
  // The class's DWG version number; its maintenance version through `maintVersion`.
  virtual int getClassVersion(int* maintVersion = nullptr) const;
  virtual OdUInt32 proxyFlags() const;
  // Low 4 bits: the drawable flags every object of the class reports.
  virtual OdUInt32 customFlags() const;
  // A further number stored with the class; 0 for every class of this program.
  virtual OdUInt32 furtherValue() const;

  // A new object made by the pseudo-constructor; null when the class has none.
  virtual OdRxObjectPtr create() const;
  OdPseudoConstructorType constructor() const;
  // Replaces the pseudo-constructor (modules swap in their own object factories).
  void setConstructor(OdPseudoConstructorType ctor);

  // True when this class is `other` or one of its descendants.
  bool isDerivedFrom(const OdRxClass* other) const;

  // ---- protocol extensions ----
  // Attaches `object` as the extension for `protocolClass`; answers the extension it replaces.
  OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* object);
  // The extension for `protocolClass` attached to this class or, failing that, to the nearest
  // ancestor; null when none.
  OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
  // The extension attached to this class itself, without looking at the ancestors.
  OdRxObjectPtr getOwnX(const OdRxClass* protocolClass) const;
  // Detaches and answers the extension for `protocolClass`; null when none was attached.
  OdRxObjectPtr delX(const OdRxClass* protocolClass);

  // ---- overrules ----
  // A copy of this class's own chain of the given kind, in order (empty for a bad kind).
  std::vector<OdSmartPtr<OdRxOverrule>> overrules(int kind) const;
  // Adds to the chain of the kind, at its end or at its start. False for a bad kind or an
  // overrule that is in the chain already.
  bool addOverrule(int kind, OdRxOverrule* overrule, bool atEnd = true);
  // Removes from the chain of the kind; false when it was not there.
  bool removeOverrule(int kind, OdRxOverrule* overrule);

  // Copies name, numbers, parent, module and constructor of another descriptor (not its
  // extensions or overrules); `other` must be an OdRxClass.
  void copyFrom(const OdRxObject* other) override;

 private:
  struct Extension {
    const OdRxClass* protocolClass;
    OdRxObjectPtr object;
  };

  OdRxModule* m_module = nullptr;
  OdRxClass* m_parent = nullptr;
  // A module loaded on first use swaps in its own constructor while drawings on other threads
  // may be creating objects of the class.
  std::atomic<OdPseudoConstructorType> m_ctor{nullptr};
  OdString m_name;
  OdString m_dxfName;
  OdString m_appName;
  OdUInt32 m_furtherValue = 0;
  int m_dwgVersion = 0;
  int m_maintVersion = 0;
  OdUInt32 m_proxyFlags = 0;
  OdUInt32 m_customFlags = 0;
  std::vector<Extension> m_extensions;  // newest first; searched from the head
  // Size of m_extensions, readable without the lock: most classes have no extensions, and
  // class queries of their objects then skip the lock altogether.
  std::atomic<int> m_extensionCount{0};
  // The chains of overrules, made when the first is added: nearly every class has none, and ten
  // empty chains took two thirds of each of the start's 800 descriptors.
  struct OverruleChains;
  std::unique_ptr<OverruleChains> m_overrules;
};

using OdRxClassPtr = OdSmartPtr<OdRxClass>;

// Creates a descriptor and enters it in the class dictionary under `name`. The dictionary holds
// the descriptor's only reference. A proxy class of that name is replaced; another registered
// class of that name raises 313 "Extended error" (replacing it would destroy a descriptor that
// its class still points to).
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent,
                        OdPseudoConstructorType ctor = nullptr, int dwgVersion = 0,
                        int maintVersion = 0, OdUInt32 proxyFlags = 0,
                        const OdString& dxfName = OdString(), const OdString& appName = OdString(),
                        OdUInt32 furtherValue = 0, OdUInt32 customFlags = 0,
                        OdRxModule* module = nullptr);
// The same, but any entry under `name`, a proxy class too, refuses the new class with 313: the
// check that the name is free and the entry made in one search of the dictionary.
OdRxClass* odrxNewClassUnderFreeName(const OdString& name, OdRxClass* parent,
                                     OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
                                     OdUInt32 proxyFlags, const OdString& dxfName,
                                     const OdString& appName, OdUInt32 furtherValue,
                                     OdUInt32 customFlags, OdRxModule* module);
// The same of a constant row's names: they stand on its texts, the name's hash made already.
OdRxClass* odrxNewClassUnderFreeName(const OdLiteralKey& name, OdRxClass* parent,
                                     OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
                                     OdUInt32 proxyFlags, const OdChar* dxfName,
                                     const OdChar* appName, OdUInt32 furtherValue,
                                     OdUInt32 customFlags, OdRxModule* module);
// Removes the descriptor from the class dictionary and drops the dictionary's reference.
void deleteOdRxClass(OdRxClass* cls);
// The same service under its other name: name, parent, pseudo-constructor, DWG version,
// maintenance version, proxy flags, DXF name, application name, further value, custom flags.
inline OdRxClass* odCreateRxClass(const OdString& name, OdRxClass* parent,
                                  OdPseudoConstructorType ctor = nullptr, int dwgVersion = 0,
                                  int maintVersion = 0, OdUInt32 proxyFlags = 0,
                                  const OdString& dxfName = OdString(),
                                  const OdString& appName = OdString(), OdUInt32 furtherValue = 0,
                                  OdUInt32 customFlags = 0, OdRxModule* module = nullptr) {
  return newOdRxClass(name, parent, ctor, dwgVersion, maintVersion, proxyFlags, dxfName, appName,
                      furtherValue, customFlags, module);
}

// The class registered under `name`, or null.
OdRxClassPtr odrxFindClass(const OdString& name);
// An object of the class registered under `name`: 255 when no class has that name; null when
// the class has no pseudo-constructor.
OdRxObjectPtr odrxCreateObject(const OdString& className);

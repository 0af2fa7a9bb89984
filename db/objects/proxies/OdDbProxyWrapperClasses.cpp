/*
 * Registers four classes from one table, each with a creator that makes an ordinary proxy entity
 * or proxy object and marks it for its kind. Registration walks the table forwards and needs the
 * parent classes to exist; unregistration walks it backwards and needs all four to be there. The
 * wrapper marks look their class up by name at creation time, so proxies are to be made between
 * the two calls.
 */
#include "db/objects/proxies/OdDbProxyWrapperClasses.h"
#include <iterator>
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

enum class ProxyKind { kEntityWrapper, kObjectWrapper, kEntityZombie, kObjectZombie };

struct ProxyWrapperRow {
  const OdChar* name;
  const OdChar* parent;
  const OdChar* dxfName;
  const OdChar* appName;
  int dwgVersion;
  ProxyKind kind;
};

// Each kind stands in one row, since the lookup by kind stops at the first match.
const ProxyWrapperRow kProxyWrapperRows[] = {
    {u"AcDbProxyEntityWrapper", u"AcDbEntity", u"ACAD_PROXY_ENTITY_WRAPPER", u"AutoCAD 2000", 23,
     ProxyKind::kEntityWrapper},
    {u"AcDbProxyObjectWrapper", u"AcDbObject", u"ACAD_PROXY_OBJECT_WRAPPER", u"AutoCAD 2000", 23,
     ProxyKind::kObjectWrapper},
    {u"AcDbDxfZombieEntity", u"AcDbEntity", u"ACAD_ZOMBIE_ENTITY", u"AutoCAD", 21,
     ProxyKind::kEntityZombie},
    {u"AcDbDxfZombieObject", u"AcDbObject", u"ACAD_ZOMBIE_OBJECT", u"AutoCAD", 21,
     ProxyKind::kObjectZombie},
};
constexpr int kProxyWrapperMaintVersion = 49;
constexpr OdUInt32 kProxyWrapperCustomFlags = 256;

OdRxClass* proxyWrapperClassOf(ProxyKind kind) {
  // The smart pointer ends with the statement, so the raw pointer returned is good for as long as
  // the class stays registered.
  for (const ProxyWrapperRow& row : kProxyWrapperRows)
    if (row.kind == kind) return odrxFindClass(OdString(row.name)).get();
  return nullptr;
}

// A proxy marked for its kind: a wrapper records its wrapper class as the class of its data.
void proxyWrapperMark(OdProxyStuff& stuff, ProxyKind kind) {
  switch (kind) {
    case ProxyKind::kEntityWrapper:
    case ProxyKind::kObjectWrapper:
      stuff.m_createdAsWrapper = true;
      stuff.m_realClass = proxyWrapperClassOf(kind);
      break;
    // The zombie kinds set a flag and leave m_realClass alone: the class is not known at creation
    // and has to come from the record.
    default:
      stuff.m_createdAsDxfZombie = true;
      break;
  }
}

// A creator is a plain function pointer without arguments, so the kind is built in as a template
// argument, one function for each.
template <ProxyKind kind>
OdRxObjectPtr proxyWrapperCreate() {
  if constexpr (kind == ProxyKind::kEntityWrapper || kind == ProxyKind::kEntityZombie) {
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    proxyWrapperMark(*OdDbProxyEntityImpl::getImpl(proxy.get()), kind);
    return proxy;
  } else {
    OdDbProxyObjectPtr proxy = OdDbProxyObject::createObject();
    proxyWrapperMark(*OdDbProxyObjectImpl::getImpl(proxy.get()), kind);
    return proxy;
  }
}

// Turns the kind in a table row, known at run time, into the matching instance of the template.
OdPseudoConstructorType proxyWrapperCreatorOf(ProxyKind kind) {
  switch (kind) {
    case ProxyKind::kEntityWrapper:
      return &proxyWrapperCreate<ProxyKind::kEntityWrapper>;
    case ProxyKind::kObjectWrapper:
      return &proxyWrapperCreate<ProxyKind::kObjectWrapper>;
    case ProxyKind::kEntityZombie:
      return &proxyWrapperCreate<ProxyKind::kEntityZombie>;
    default:
      return &proxyWrapperCreate<ProxyKind::kObjectZombie>;
  }
}

}  // namespace

void odDbRegisterProxyWrapperClasses() {
  for (const ProxyWrapperRow& row : kProxyWrapperRows) {
    // A name that is already taken means a second registration, or a clash with another class, and
    // is refused before the class is made.
    if (!odrxFindClass(OdString(row.name)).isNull()) throw OdError(eExtendedError);
    OdRxClassPtr parent = odrxFindClass(OdString(row.parent));
    if (parent.isNull()) throw OdError(eNotInitializedYet);
    newOdRxClass(OdString(row.name), parent.get(), proxyWrapperCreatorOf(row.kind), row.dwgVersion,
                 kProxyWrapperMaintVersion, 0, OdString(row.dxfName), OdString(row.appName), 0,
                 kProxyWrapperCustomFlags);
  }
}

void odDbUnregisterProxyWrapperClasses() {
  // Reverse order of registration, so a class added later in the table may derive from an earlier
  // one and still be deleted first.
  for (auto row = std::rbegin(kProxyWrapperRows); row != std::rend(kProxyWrapperRows); ++row) {
    OdRxClassPtr cls = odrxFindClass(OdString(row->name));
    if (cls.isNull()) throw OdError(eNotInitializedYet);
    deleteOdRxClass(cls.get());
  }
}

OdRxClass* odDbProxyEntityWrapperClass() { return proxyWrapperClassOf(ProxyKind::kEntityWrapper); }

OdRxClass* odDbProxyObjectWrapperClass() { return proxyWrapperClassOf(ProxyKind::kObjectWrapper); }

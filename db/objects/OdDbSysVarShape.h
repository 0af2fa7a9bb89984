// The common shape of the by-name callbacks of the variables kept outside the header (viewports,
// layouts, visual styles, dictionaries and the like). A setter reads the current value with the
// variable's own getter, reads it and the new value with one accessor (a new value of the wrong
// kind fails there, before anything happens), returns at once when the two are equal, checks the
// new value, and only then goes through the change of odSysVarChangeByName around its store.
#pragma once

#include <functional>
#include <utility>
#include <vector>
#include "db/core/header/OdDbSysVarChange.h"
#include "db/core/header/OdDbSysVars.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbDatabase;

namespace odsysvar {

using Getter = OdSysVarInfo::Getter;
using Store = std::function<void(OdDbDatabase*, const OdResBuf*)>;

template <class T>
using Read = std::function<T(OdDbDatabase*, const OdResBuf*)>;
template <class T>
using Check = std::function<void(OdDbDatabase*, const T&)>;

template <class T>
OdSysVarInfo::Setter shaped(const OdChar* name, Getter getter, Read<T> read,
                            std::function<bool(const T&, const T&)> equal, Check<T> check,
                            Store store) {
  // The callbacks moved in, not copied: each copy of one that keeps its state apart is a fresh
  // allocation at the start.
  return [name, getter = std::move(getter), read = std::move(read), equal = std::move(equal),
          check = std::move(check),
          store = std::move(store)](OdDbDatabase* db, const OdResBuf* value) {
    if (!db) return;
    const OdResBufPtr current = getter(db);
    const T now = read(db, current.get());
    const T next = read(db, value);
    if (equal(now, next)) return;
    if (check) check(db, next);
    odSysVarChangeByName(db, OdString(name), [&] { store(db, value); });
  };
}

// The accessors, as the comparisons use them.
inline OdInt16 int16Of(OdDbDatabase*, const OdResBuf* rb) { return odSysVarInt16(rb); }
inline OdUInt8 int8Of(OdDbDatabase*, const OdResBuf* rb) { return odSysVarInt8(rb); }
inline double realOf(OdDbDatabase*, const OdResBuf* rb) { return odSysVarReal(rb); }
inline OdUInt8 flagOf(OdDbDatabase*, const OdResBuf* rb) { return odSysVarFlagByte(rb); }
inline OdString textOf(OdDbDatabase*, const OdResBuf* rb) { return odSysVarString(rb); }
inline OdGePoint3d pointOf(OdDbDatabase*, const OdResBuf* rb) { return odSysVarPoint(rb); }
inline OdDbObjectId idOf(OdDbDatabase* db, const OdResBuf* rb) { return odSysVarObjectId(rb, db); }

template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
// Points within the equal-point tolerance (1e-10), in the plane or in space.
bool samePoint2d(const OdGePoint3d& a, const OdGePoint3d& b);
bool samePoint3d(const OdGePoint3d& a, const OdGePoint3d& b);
// Ids that lead to the same object, redirected ids followed.
bool sameObject(const OdDbObjectId& a, const OdDbObjectId& b);

// The check "0 or 1": a flag byte other than 0 and 1 is refused with the range 0..1.
Check<OdUInt8> zeroOrOne(const OdChar* name);

// The integer setter of the common shape that compares 16-bit readings and checks nothing.
OdSysVarInfo::Setter int16Setter(const OdChar* name, Getter getter, Store store);

// New buffers of the codes the variables answer with.
OdResBufPtr int16Buffer(OdInt64 value);                       // 5003
OdResBufPtr realBuffer(double value);                         // 5001
OdResBufPtr pointBuffer(int code, const OdGePoint3d& point);  // 5002 or 5009
OdResBufPtr textBuffer(const OdString& text);                 // 5005
OdResBufPtr handleBuffer(const OdDbObjectId& id);             // 330

}  // namespace odsysvar

// The registration of the variables of this library, in the order of its list; called once at
// its module start, after the header variables are registered.
void odRegisterViewportLayoutSysVars();

// The families of that list: each registers the one name it is given and answers false for a
// name that is not its own (see the files of the same name).
bool odRegisterCurrentViewportSysVar(const OdString& name);
bool odRegisterSpaceSysVar(const OdString& name);  // CVPORT and the variables by space
bool odRegisterFrameSysVar(const OdString& name);
bool odRegisterViewByNameSysVar(const OdString& name);  // PERSPECTIVE, DIMUNIT, TEXTSTYLE, ...
bool odRegisterVisualStyleSysVar(const OdString& name);
bool odRegisterViewportLightingSysVar(const OdString& name);
// The names of the list in their order (91).
const std::vector<const OdChar*>& odViewportLayoutSysVarNames();

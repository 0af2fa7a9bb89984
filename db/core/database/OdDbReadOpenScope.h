class OdGeExtents3d;

// An object opened for read while a scope lasts, for walks that open thousands of objects one
// after the other only to read them (measuring a block's entities).
//
// It does what opening the id for read and releasing the pointer do. Where nothing but that can
// happen it does it without the general open's path: the object lies closed in its own stub
// (not redirected, erased, left in its file or a placeholder), its drawing is not drawn by
// several threads, and no overrule is attached to take the open or the close. Any other object
// is opened the ordinary way.
#pragma once

#include "db/core/object/OdDbObject.h"

class OdDbReadOpenScope {
 public:
  explicit OdDbReadOpenScope(const OdDbObjectId& id);
  ~OdDbReadOpenScope();
  OdDbReadOpenScope(const OdDbReadOpenScope&) = delete;
  OdDbReadOpenScope& operator=(const OdDbReadOpenScope&) = delete;

  // The object open for read; null when it could not be opened.
  const OdDbObject* get() const { return m_quick ? m_quick : m_ordinary.get(); }
  // Whether it was opened in place: the object then stays where it is once the scope closes it.
  bool inPlace() const { return m_quick != nullptr; }

 private:
  // Opened in place: the scope holds one reference and lets it go as the pointer would.
  OdDbObject* m_quick = nullptr;
  OdDbObjectPtr m_ordinary;
};

// The extents of the object the id stands for, read without opening it, where the scope above
// would open it in place and close it again with nothing done in between but reading its
// fields: it lies closed in its own stub, nothing draws its drawing on another thread, no
// overrule is attached (none can answer for its extents) and its class reads its extents while
// closed (OdDbObject::extentsWhileClosed). False otherwise: the caller opens it.
bool odDbExtentsInPlace(const OdDbObjectId& id, OdGeExtents3d& extents);
// The same extents, where they may be read so, united into `box` (OdDbObject::
// addExtentsWhileClosed); false, and `box` as it was, otherwise. With `visibleOnly`, an
// invisible entity is not measured here either (false).
bool odDbAddExtentsInPlace(const OdDbObjectId& id, OdGeExtents3d& box, bool visibleOnly = false);
// The layer record of the entity the id stands for, read without opening it where the scope
// above would open it in place (layer "0" for an entity that names none); null otherwise, and
// for an object that is no entity.
const OdDbStub* odDbEntityLayerInPlace(const OdDbObjectId& id);

struct OdGiNestedLine;
// The line the id stands for, read without opening it, for a block walk that draws it nested
// right after `previous` (a line it drew nested last): it lies closed in its own stub as
// odDbExtentsInPlace asks, draws nothing but one polyline (OdDbObject::lineWhileClosed) and takes
// the traits `previous` took (odDbTraitsForDrawAsBefore, whose record of it is made). False
// otherwise: the walk opens it and draws it.
bool odDbNestedLineInPlace(const OdDbObjectId& id, const OdDbObject* previous,
                           OdGiNestedLine& line);

// CVPORT, the number of the active viewport, and the header variables that have a model-space and
// a paper-space copy (extents, limits, insertion base, UCS), reached by name through the copy of
// the space the user works in: the model's while TILEMODE is on or a floating viewport is
// active, the sheet's while the paper-space sheet itself (viewport 1) is.
#include "db/objects/views/OdDbSpaceSysVars.h"
#include <algorithm>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

using namespace odsysvar;

// Walks the viewport table once, collecting the records with an active name. The handles are
// sorted afterwards, so a viewport's number follows from its handle and not from its place in the
// table. An object of the wrong class throws; a table without active records gives an empty list
// and leaves `activeId` as the caller set it.
std::vector<OdUInt64> odActiveViewportRecordHandles(OdDbDatabase* db, OdDbObjectId* activeId) {
  std::vector<OdUInt64> handles;
  OdDbObjectPtr object = db->idOfViewportTable().openReferencedOrThrow();
  const auto* table = dynamic_cast<const OdDbSymbolTable*>(object.get());
  if (!table) throw OdError_NotThatKindOfClass();
  OdDbObjectId first;
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTableIterator::createFor(table, true, true);
       !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    const auto* viewport = dynamic_cast<const OdDbViewportTableRecord*>(record.get());
    if (!viewport) throw OdError_NotThatKindOfClass();
    if (!odIsActiveViewportName(viewport->getName())) continue;
    // Remembered before the sort, because afterwards the table's order, which says which record is
    // the active one, is lost.
    if (handles.empty()) first = it->getRecordId();
    handles.push_back(OdUInt64(record->selfId().handle()));
  }
  if (activeId && !handles.empty()) *activeId = first;
  std::sort(handles.begin(), handles.end());
  return handles;
}

namespace {

// Goes from the current space's block to its layout. `mode` applies to the layout alone, the block
// is opened with the default. The class is checked here, so callers may use a static_cast on the
// result.
OdDbObjectPtr openCurrentLayout(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr blockObject = db->currentSpaceBlockId().openReferencedOrThrow();
  const auto* block = dynamic_cast<const OdDbBlockTableRecord*>(blockObject.get());
  if (!block) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr layout = block->getLayoutId().openReferencedOrThrow(mode);
  if (!dynamic_cast<const OdDbLayout*>(layout.get())) throw OdError_NotThatKindOfClass();
  return layout;
}

// A viewport's number as CVPORT gives it: its place among the layout's viewports, -1 for one
// that is off (but the sheet, 1).
OdInt16 reportedNumber(const OdDbViewport* viewport) { return viewport->numberIfOn(); }

}  // namespace

// With TILEMODE on, the number is the active record's position among the sorted handles plus 2. If
// the table gives handles 90, 40, 60 in that order, 90 is active, the sorted list is 40, 60, 90
// and the answer is 4. With no active record the current layout's viewport answers instead.
OdInt16 odCvportValue(OdDbDatabase* db) {
  if (db->getTILEMODE()) {
    OdDbObjectId active;
    const std::vector<OdUInt64> handles = odActiveViewportRecordHandles(db, &active);
    if (!handles.empty()) {
      const auto at = std::find(handles.begin(), handles.end(), OdUInt64(active.handle()));
      if (at != handles.end()) return OdInt16(at - handles.begin() + 2);
    }
  }
  OdDbObjectPtr layoutObject = openCurrentLayout(db);
  const auto* layout = static_cast<const OdDbLayout*>(layoutObject.get());
  OdDbObjectPtr object = layout->currentViewportId().openReferencedOrThrow();
  const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
  if (!viewport) throw OdError_NotThatKindOfClass();
  return reportedNumber(viewport);
}

// Numbers are resolved the same way odCvportValue gives them, so a value read can be set again
// while the handles stay the same. The branch is chosen by the current layout's block, not by
// TILEMODE. The layout is opened for read, and a number that matches nothing throws without
// changing it.
void odSetCvport(OdDbDatabase* db, OdInt16 number) {
  OdDbObjectPtr layoutObject = openCurrentLayout(db);
  auto* layout = static_cast<OdDbLayout*>(layoutObject.get());
  if (layout->getBlockTableRecordId() == db->idOfModelSpaceBlock()) {
    // Tested before the subtraction below: for 1, number - 2 is -1, which as a size_t becomes huge
    // and would be reported as an invalid index instead of invalid input.
    if (number < 2) throw OdError(eInvalidInput);
    OdDbObjectPtr tableObject = db->idOfViewportTable().openReferencedOrThrow(OdDb::kForWrite);
    auto* table = dynamic_cast<OdDbViewportTable*>(tableObject.get());
    if (!table) throw OdError_NotThatKindOfClass();
    const std::vector<OdUInt64> handles = odActiveViewportRecordHandles(db, nullptr);
    if (std::size_t(number - 2) >= handles.size()) throw OdError(eInvalidIndex);
    // With sorted handles 40, 60, 90, number 3 takes index 1 and makes the record with handle 60
    // active.
    table->makeRecordActive(db->getOdDbObjectId(OdDbHandle(handles[std::size_t(number - 2)])));
    return;
  }
  for (const OdDbObjectId& id : layout->activationOrderIds()) {
    OdDbObjectPtr object = id.openReferencedOrThrow();
    const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
    if (!viewport) throw OdError_NotThatKindOfClass();
    if (reportedNumber(viewport) != number) continue;
    // Lets go of the viewport opened for read before the layout makes it current, so this function
    // holds no reader on it during the change. Only now, with a match found, is the layout
    // upgraded for writing.
    object.release();
    layout->upgradeToWrite();
    layout->makeViewportCurrent(id);
    return;
  }
  throw OdError(eInvalidIndex);
}

// TILEMODE is tested first, so the viewport lookup runs only when it is off. There 1 (the sheet)
// and -1 (a viewport that is off) both choose the paper-space copy.
bool odSysVarSpaceIsModel(OdDbDatabase* db) {
  return db->getTILEMODE() || OdInt32(odCvportValue(db)) >= 2;
}

namespace {

int indexOf(const OdString& name) { return odDbHeaderVarIndex(name); }

// The copy of `name` the space rule chooses: the name itself or its "P" twin.
OdString copyOf(OdDbDatabase* db, const OdChar* name) {
  // On the sheet "EXTMIN" becomes "PEXTMIN"; in model space the name is used unchanged.
  return odSysVarSpaceIsModel(db) ? OdString(name) : OdString(u"P") + OdString(name);
}

OdDbHeaderValue valueOf(OdDbDatabase* db, const OdString& name) {
  return odDbHeaderVarValue(db, indexOf(name));
}

// Brings the point-like kinds of header value to one 3D point; a 2D point gets z = 0. A value of
// another kind gives a default point and no error.
OdGePoint3d pointValue(const OdDbHeaderValue& value) {
  if (const auto* p = std::get_if<OdGePoint3d>(&value)) return *p;
  if (const auto* v = std::get_if<OdGeVector3d>(&value)) return OdGePoint3d(v->x, v->y, v->z);
  if (const auto* p = std::get_if<OdGePoint2d>(&value)) return OdGePoint3d(p->x, p->y, 0.0);
  return OdGePoint3d();
}

// The space is chosen at each call of the getter, not at registration, so the value follows the
// user between model and sheet. The lambda keeps the bare `name` pointer, so the text must outlive
// it, as the literals in the table below do.
Getter pointGetter(const OdChar* name, int code) {
  return [name, code](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    return pointBuffer(code, pointValue(valueOf(db, copyOf(db, name))));
  };
}

// The origin is judged by its distance from zero and the axes coordinate by coordinate. An origin
// of (8e-11, 8e-11, 0) is about 1.13e-10 away and so is not the world's, though each of its
// coordinates is within 1e-10.
bool isWorldUcs(const OdGePoint3d& o, const OdGePoint3d& x, const OdGePoint3d& y) {
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-10; };
  return OdGeVector3d(o.x, o.y, o.z).length() <= 1e-10 && near(x.x, 1) && near(x.y, 0) &&
         near(x.z, 0) && near(y.x, 0) && near(y.y, 1) && near(y.z, 0);
}

}  // namespace

OdResBufPtr odWorldUcsValue(const OdGePoint3d& origin, const OdGePoint3d& xAxis,
                            const OdGePoint3d& yAxis) {
  return int16Buffer(isWorldUcs(origin, xAxis, yAxis) ? 1 : 0);
}

// A valid orthographic code wins over the id. Any code outside 1..6, 0 included, falls through to
// the handle, even if the id is null.
OdResBufPtr odUcsNameRawValue(OdInt16 orthographic, const OdDbObjectId& ucsId) {
  if (orthographic >= 1 && orthographic <= 6) return int16Buffer(orthographic);
  return handleBuffer(ucsId);
}

// Rewrites the buffer in place and uses its type to tell the two raw forms apart: 330 is a record
// reference, anything else is read as an orthographic code.
void odUcsNameValueConverter(OdDbDatabase* db, OdResBuf* rb, int mode) {
  if (mode == 1) return;
  if (rb->restype() == 330) {
    const OdDbObjectId id = odSysVarObjectId(rb, db);
    OdString name;
    OdDbObjectPtr object;
    // A null id, a failed open or an object that is not a symbol table record leaves the name
    // empty and raises no error.
    if (!id.isNull() && id.tryOpenReferenced(object, OdDb::kForRead, false) == eOk)
      if (const auto* record = dynamic_cast<const OdDbSymbolTableRecord*>(object.get()))
        name = record->getName();
    rb->setRestype(5005);
    rb->setString(name);
    return;
  }
  static const OdChar* const kViews[] = {u"*TOP*",  u"*BOTTOM*", u"*FRONT*",
                                         u"*BACK*", u"*LEFT*",   u"*RIGHT*"};
  // Read before the buffer is retyped as a string, while it still holds the number. Code 3 picks
  // kViews[2], "*FRONT*"; a code outside 1..6 gives an empty string.
  const OdInt16 code = odSysVarInt16(rb);
  rb->setRestype(5005);
  rb->setString(code >= 1 && code <= 6 ? OdString(kViews[code - 1]) : OdString());
}

// Registers the accessors of one variable and returns true, or returns false without registering
// anything for a name it does not handle. Getters return a null buffer when there is no database.
bool odRegisterSpaceSysVar(const OdString& name) {
  if (name == u"CVPORT") {
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return int16Buffer(odCvportValue(db));
    };
    odSysVarPut(name, getter,
                int16Setter(u"CVPORT", getter, [](OdDbDatabase* db, const OdResBuf* v) {
                  odSetCvport(db, odSysVarInt16(v));
                }));
    return true;
  }
  struct Row {
    const OdChar* name;
    int code;
    bool writable;
  };
  // Each row holds the name, the result type of the buffer and whether a setter is built. A row
  // that is not writable is registered with an empty setter.
  static const Row kPoints[] = {
      {u"EXTMIN", 5009, false},  {u"EXTMAX", 5009, false},  {u"INSBASE", 5009, true},
      {u"LIMMIN", 5002, true},   {u"LIMMAX", 5002, true},   {u"UCSORG", 5009, false},
      {u"UCSXDIR", 5009, false}, {u"UCSYDIR", 5009, false},
  };
  for (const Row& row : kPoints) {
    if (name != row.name) continue;
    const Getter getter = pointGetter(row.name, row.code);
    OdSysVarInfo::Setter setter;
    if (row.writable) {
      // The limits (5002) are compared and stored as 2D points, so a z passed in is dropped;
      // INSBASE (5009) keeps all three coordinates.
      const bool plane = row.code == 5002;
      setter = shaped<OdGePoint3d>(
          row.name, getter, pointOf, plane ? samePoint2d : samePoint3d, {},
          [variable = row.name, plane](OdDbDatabase* db, const OdResBuf* v) {
            const OdGePoint3d p = odSysVarPoint(v);
            const OdDbHeaderValue value =
                plane ? OdDbHeaderValue(OdGePoint2d(p.x, p.y)) : OdDbHeaderValue(p);
            // The copy is chosen when the value is set, by the same rule as the getter, so a write
            // on the sheet goes to "PLIMMIN" and not to "LIMMIN".
            odDbSetHeaderVariable(db, indexOf(copyOf(db, variable)), value);
          });
    }
    odSysVarPut(name, getter, setter);
    return true;
  }
  if (name == u"LIMCHECK") {
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      // std::get throws if the header holds anything but an integer here. Any nonzero value is
      // reported as 1.
      return int16Buffer(std::get<OdInt64>(valueOf(db, copyOf(db, u"LIMCHECK"))) != 0);
    };
    odSysVarPut(name, getter,
                shaped<OdUInt8>(u"LIMCHECK", getter, flagOf, same<OdUInt8>, zeroOrOne(u"LIMCHECK"),
                                [](OdDbDatabase* db, const OdResBuf* v) {
                                  const OdInt64 on = odSysVarInt8(v) != 0 ? 1 : 0;
                                  odDbSetHeaderVariable(db, indexOf(copyOf(db, u"LIMCHECK")), on);
                                }));
    return true;
  }
  if (name == u"UCSNAME") {
    odSysVarPut(
        name,
        [](OdDbDatabase* db) -> OdResBufPtr {
          if (!db) return OdResBufPtr();
          // Both values come from the same space's copies: on the sheet PUCSORTHOVIEW is paired
          // with PUCSNAME. The raw result is turned into text by the converter registered with it.
          const OdDbHeaderValue code = valueOf(db, copyOf(db, u"UCSORTHOVIEW"));
          const OdDbHeaderValue id = valueOf(db, copyOf(db, u"UCSNAME"));
          return odUcsNameRawValue(OdInt16(std::get<OdInt64>(code)), std::get<OdDbObjectId>(id));
        },
        {}, odUcsNameValueConverter);
    return true;
  }
  if (name == u"WORLDUCS") {
    // Computed at each read from the stored origin and axes of the chosen space, and registered
    // with an empty setter.
    odSysVarPut(name,
                [](OdDbDatabase* db) -> OdResBufPtr {
                  if (!db) return OdResBufPtr();
                  return odWorldUcsValue(pointValue(valueOf(db, copyOf(db, u"UCSORG"))),
                                         pointValue(valueOf(db, copyOf(db, u"UCSXDIR"))),
                                         pointValue(valueOf(db, copyOf(db, u"UCSYDIR"))));
                },
                {});
    return true;
  }
  return false;
}

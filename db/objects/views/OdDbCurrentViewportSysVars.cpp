// The variables kept in the active viewport (its grid, snap, UCS icon, view and elevation), in
// the current layout (CTAB), in the plot style of new objects (CPLOTSTYLE), in the drawing's
// file name, in the host system and the clock, and those derived from the current annotation
// scale and dimension style.
#include "db/objects/views/OdDbCurrentViewportSysVars.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbVariableRules.h"
#include "db/objects/views/OdDbActiveViewport.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/symboltables/blocks/OdDbAnnoAllVisible.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdUserName.h"

using namespace odsysvar;

// A backslash is looked for only when the name has no slash. "C:\work\a.dwg" gives "a.dwg", and a
// name without separators is its own result.
OdString odDwgNameOf(const OdString& fileName) {
  int at = fileName.reverseFind(u'/');
  if (at < 0) at = fileName.reverseFind(u'\\');
  return at < 0 ? fileName : fileName.mid(at + 1);
}

// Uses the same search as odDwgNameOf but keeps the separator: "C:\work\a.dwg" gives "C:\work\".
// Where a separator exists, prefix and name join to the whole again.
OdString odDwgPrefixOf(const OdString& fileName) {
  int at = fileName.reverseFind(u'/');
  if (at < 0) at = fileName.reverseFind(u'\\');
  return at < 0 ? fileName : fileName.left(at + 1);
}

// Whole days as the Julian day and the time as a fraction of a day: 06:00 is 21600000 ms and adds
// 0.25.
double odDateValue(const OdTimeStamp& local) {
  return double(local.julianDay()) + double(local.msecsPastMidnight()) / 86400000.0;
}

// Packs the calendar fields into decimal digits, the date before the point and the time after it.
// 5 March 2024 at 14:30:15 exactly gives 20240305.143015.
double odCDateValue(const OdTimeStamp& local) {
  short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
  local.getDate(month, day, year);
  local.getTime(hour, minute, second, msec);
  return double(year) * 10000.0 + double(month) * 100.0 + double(day) + double(hour) * 0.01 +
         double(minute) * 0.0001 + double(second) * 1e-6 + double(msec) * 1e-8;
}

namespace {

// Hides which kind of viewport is active, so that one getter or store serves them all through the
// same interface.
OdDbAbstractViewportDataPtr dataOf(const OdDbObjectPtr& viewport) {
  return odDbAbstractViewportDataOf(viewport.get());
}

// A getter of a value asked of the active viewport.
template <class Value>
Getter viewportGetter(Value value) {
  // The active viewport is opened anew at each call, so the registered getter follows a change of
  // viewport. A null database gives a null buffer.
  return [value](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    OdDbObjectPtr viewport = odOpenActiveViewport(db);
    // The data object is held by a temporary that lasts for this call only, so a value function
    // must not keep the reference.
    return value(viewport.get(), *dataOf(viewport));
  };
}

// A store into the active viewport: open for write only for the store and back to read after
// it, so that a caller's open survives.
template <class Write>
Store viewportStore(Write write) {
  // Unlike the getter, this does not test the database for null. The write function receives the
  // raw buffer and decodes it itself.
  return [write](OdDbDatabase* db, const OdResBuf* value) {
    OdDbObjectPtr viewport = odOpenActiveViewport(db);
    OdDbViewWriteScope writable(viewport.get());
    write(viewport.get(), *dataOf(viewport), value);
  };
}

using Data = OdDbAbstractViewportData;

// One pair of member functions is enough to register an on/off variable. Reading gives 1 or 0, and
// writing checks for zero or one before the store turns any nonzero value into true.
void registerFlag(const OdChar* name, bool (Data::*get)(const OdRxObject*) const,
                  void (Data::*set)(OdRxObject*, bool) const) {
  const Getter getter = viewportGetter(
      [get](OdDbObject* vp, const Data& data) { return int16Buffer((data.*get)(vp) ? 1 : 0); });
  odSysVarPut(
      OdString(name), getter,
      shaped<OdUInt8>(name, getter, flagOf, same<OdUInt8>, zeroOrOne(name),
                      viewportStore([set](OdDbObject* vp, const Data& data, const OdResBuf* value) {
                        (data.*set)(vp, odSysVarInt16(value) != 0);
                      })));
}

// `refuse` checks the point inside the store, before the viewport is opened for write (after
// the will-change notices).
void registerPoint2d(const OdChar* name, std::function<OdGePoint3d(OdDbObject*, const Data&)> get,
                     std::function<void(OdDbObject*, const Data&, const OdGePoint3d&)> set,
                     std::function<void(const OdGePoint3d&)> refuse = {}) {
  const Getter getter = viewportGetter(
      [get](OdDbObject* vp, const Data& data) { return pointBuffer(5002, get(vp, data)); });
  // The value is decoded here once, so the setters passed in deal with points and not with
  // buffers.
  const Store store = viewportStore([set](OdDbObject* vp, const Data& data, const OdResBuf* value) {
    set(vp, data, odSysVarPoint(value));
  });
  odSysVarPut(OdString(name), getter,
              shaped<OdGePoint3d>(name, getter, pointOf, samePoint2d, {},
                                  [refuse, store](OdDbDatabase* db, const OdResBuf* value) {
                                    // An empty function means the variable has no check of its
                                    // own; calling it untested would throw.
                                    if (refuse) refuse(odSysVarPoint(value));
                                    store(db, value);
                                  }));
}

// The empty setter is what makes a variable read-only. The converter is optional and is used only
// where the value has a second form.
void registerReadOnly(const OdChar* name, Getter getter, OdSysVarInfo::Converter converter = {}) {
  odSysVarPut(OdString(name), std::move(getter), {}, std::move(converter));
}

// ---- GRIDDISPLAY, GRIDMAJOR and UCSICON: checked inside their stores ----

OdInt16 gridDisplayOf(const OdRxObject* vp, const Data& data) {
  // Bits 1 and 4 are set when the restriction is absent, bits 2 and 8 when the feature is on. A
  // grid not bound to the limits, adaptive, restricted in subdivision and not following gives 1 +
  // 2 = 3.
  return OdInt16((data.isGridBoundToLimits(vp) ? 0 : 1) + (data.isGridAdaptive(vp) ? 2 : 0) +
                 (data.isGridSubdivisionRestricted(vp) ? 0 : 4) + (data.isGridFollow(vp) ? 8 : 0));
}

// Returns false for a name it does not handle, so that the caller can try the next group.
bool registerGridOrIcon(const OdString& name) {
  if (name == u"GRIDDISPLAY") {
    const Getter display = viewportGetter(
        [](OdDbObject* vp, const Data& data) { return int16Buffer(gridDisplayOf(vp, data)); });
    odSysVarPut(u"GRIDDISPLAY", display,
                int16Setter(u"GRIDDISPLAY", display, [](OdDbDatabase* db, const OdResBuf* value) {
                  const OdInt16 bits = odSysVarInt16(value);
                  // Refused before viewportStore runs, so a value such as 16 leaves the viewport
                  // unopened.
                  if (bits < 0 || bits > 15)
                    throw makeInvalidSysvarIntRangeError(OdString(u"GRIDDISPLAY"), 0, 15);
                  // The store is built and called on the spot. Its own value argument goes unnamed
                  // because the bits are already decoded and captured.
                  viewportStore([bits](OdDbObject* vp, const Data& data, const OdResBuf*) {
                    // Undoes gridDisplayOf bit by bit, with 1 and 4 inverted again: writing 3
                    // clears the bound, sets adaptive, sets the restriction and clears follow. The
                    // two must be changed together.
                    data.setGridBoundToLimits(vp, (bits & 1) == 0);
                    data.setGridAdaptive(vp, (bits & 2) != 0);
                    data.setGridSubdivisionRestricted(vp, (bits & 4) == 0);
                    data.setGridFollow(vp, (bits & 8) != 0);
                  })(db, value);
                }));
  } else if (name == u"GRIDMAJOR") {
    const Getter major = viewportGetter(
        [](OdDbObject* vp, const Data& data) { return int16Buffer(data.gridMajor(vp)); });
    odSysVarPut(u"GRIDMAJOR", major,
                int16Setter(u"GRIDMAJOR", major, [](OdDbDatabase* db, const OdResBuf* value) {
                  const OdInt16 count = odSysVarInt16(value);
                  // Besides keeping the range, this makes the cast to an unsigned value below
                  // lossless.
                  if (count < 1 || count > 100)
                    throw makeInvalidSysvarIntRangeError(OdString(u"GRIDMAJOR"), 1, 100);
                  viewportStore([count](OdDbObject* vp, const Data& data, const OdResBuf*) {
                    data.setGridMajor(vp, OdUInt16(count));
                  })(db, value);
                }));
  } else if (name == u"UCSICON") {
    const Getter icon = viewportGetter([](OdDbObject* vp, const Data& data) {
      // The two bits are independent: 2 alone means an icon that is hidden but placed at the
      // origin, and 3 means both.
      return int16Buffer((data.isUcsIconVisible(vp) ? 1 : 0) +
                         (data.isUcsIconAtOrigin(vp) ? 2 : 0));
    });
    odSysVarPut(u"UCSICON", icon,
                int16Setter(u"UCSICON", icon, [](OdDbDatabase* db, const OdResBuf* value) {
                  const OdInt16 bits = odSysVarInt16(value);
                  // Only two bits are defined, so 4 and above are refused rather than masked off.
                  if (bits < 0 || bits > 3)
                    throw makeInvalidSysvarIntRangeError(OdString(u"UCSICON"), 0, 3);
                  viewportStore([bits](OdDbObject* vp, const Data& data, const OdResBuf*) {
                    data.setUcsIconVisible(vp, (bits & 1) != 0);
                    data.setUcsIconAtOrigin(vp, (bits & 2) != 0);
                  })(db, value);
                }));
  } else {
    return false;
  }
  return true;
}

// ---- the view ----

OdGeVector3d directionInUcs(const OdDbObject* vp) {
  // The Z axis is not stored and is derived from the other two, so parallel or zero axes lead to a
  // singular matrix.
  const OdDbViewportOwnValues own = odViewportOwnValues(vp);
  const OdGeVector3d zAxis = own.ucsXAxis.crossProduct(own.ucsYAxis);
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(own.ucsOrigin, own.ucsXAxis, own.ucsYAxis, zAxis);
  OdGeVector3d direction = odViewOfViewport(vp).direction;
  // A singular frame has no inverse, and the direction is then returned untransformed.
  if (ucs.isSingular()) return direction;
  // The inverse turns the direction into the frame's own coordinates. With the X axis at (0, 1, 0)
  // and the Y axis at (-1, 0, 0), a direction of (0, 1, 0) reads (1, 0, 0).
  return direction.transformBy(ucs.inverse());
}

// Adds up one bit for each mode. Perspective with both clips on, no UCS follow and the front plane
// at the eye gives 1 + 2 + 4 = 7.
OdInt32 viewModeOf(const OdDbObject* vp, const Data& data) {
  const OdDbViewportView view = odViewOfViewport(vp);
  OdInt32 mode = 0;
  if (view.perspective) mode |= 1;
  if (view.frontClipOn) mode |= 2;
  if (view.backClipOn) mode |= 4;
  if (data.isUcsFollowModeOn(vp)) mode |= 8;
  // The one inverted bit: it is set when the front plane is not at the eye, whether or not front
  // clipping is on.
  if (!odViewportOwnValues(vp).frontClipAtEye) mode |= 16;
  return mode;
}

// The viewport table record and the viewport entity are separate classes with their own setters,
// so each is tried in turn and an object of neither class throws.
void setElevationOf(OdDbObject* vp, double elevation) {
  if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(vp))
    record->setElevation(elevation);
  else if (auto* entity = dynamic_cast<OdDbViewport*>(vp))
    entity->setElevation(elevation);
  else
    throw OdError_NotThatKindOfClass();
}

// ---- CTAB ----

OdDbObjectId layoutDictionaryId(OdDbDatabase* db) { return db->idOfLayoutDictionary(true); }

// Rewrites the buffer in place: mode 1 turns a layout's name into its handle, and any other mode
// turns the id back into the name.
void convertCtab(OdDbDatabase* db, OdResBuf* rb, int mode) {
  if (!db) throw OdError(eNoDatabase);
  OdDbObjectPtr object = layoutDictionaryId(db).openReferencedOrThrow();
  const auto* layouts = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!layouts) throw OdError_NotThatKindOfClass();
  if (mode == 1) {
    // The name has to be read before the buffer's type is changed below.
    const OdString name = odSysVarString(rb);
    OdDbObjectId id;
    // An empty name is accepted and becomes handle 0, while a name that is not in the dictionary
    // is an error.
    if (!name.isEmpty()) {
      id = layouts->getAt(name);
      if (id.isNull()) throw OdError(eInvalidInput);
    }
    rb->setRestype(330);
    rb->setHandle(OdDbHandle(id.isNull() ? 0 : id.handle()));
  } else {
    // Read while the buffer still has its incoming type, for the same reason as the name above.
    const OdDbObjectId id = odSysVarObjectId(rb, db);
    rb->setRestype(5005);
    rb->setString(layouts->nameAt(id));
  }
}

// Accepts a layout either by name or by reference, and the buffer's type code decides which.
void setCurrentLayoutFromValue(OdDbDatabase* db, const OdResBuf* value) {
  // A missing buffer counts as code -1, which takes the route by id further down.
  const int code = value ? value->restype() : -1;
  OdDbLayoutManager* manager = odDbLayoutManager();
  if (!manager) throw OdError(eNotInitializedYet);
  // Classifying the code lets every DXF string, name or reference code through without listing
  // them one by one.
  const OdDxfCode::Type type = odDxfGroupCodeType(code);
  if (type == OdDxfCode::kName || type == OdDxfCode::kString) {
    manager->setCurrentLayout(db, odSysVarString(value));
    return;
  }
  if (odDxfCodeTypeIsReference(type)) {
    manager->setCurrentLayoutId(db, odSysVarObjectId(value, db));
    return;
  }
  // The code convertCtab gives to a layout's name, so its output can be stored back directly.
  if (code == 5005) {
    manager->setCurrentLayout(db, odSysVarString(value));
    return;
  }
  if (code == 5006 || code == -1 || code == -2) {
    manager->setCurrentLayoutId(db, odSysVarObjectId(value, db));
    return;
  }
  throw OdError(eInvalidInput);
}

void registerCtab() {
  const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    // The current layout is not stored as such: it is found through the block of the current
    // space, which knows its layout.
    OdDbObjectPtr object = db->currentSpaceBlockId().openReferencedOrThrow();
    const auto* block = dynamic_cast<const OdDbBlockTableRecord*>(object.get());
    if (!block) throw OdError_NotThatKindOfClass();
    return handleBuffer(block->getLayoutId());
  };
  // Looks the id up in this drawing's own layout dictionary, so a null id or the id of some other
  // object is refused.
  const Check<OdDbObjectId> check = [](OdDbDatabase* db, const OdDbObjectId& id) {
    OdDbObjectPtr object = layoutDictionaryId(db).openReferencedOrThrow();
    const auto* layouts = dynamic_cast<const OdDbDictionary*>(object.get());
    if (!layouts) throw OdError_NotThatKindOfClass();
    if (id.isNull() || !layouts->has(id)) throw makeInvalidSysvarValueError(OdString(u"CTAB"));
  };
  // The variable's own value is the layout's id, which is what the check and the comparison work
  // on; convertCtab supplies the form by name.
  odSysVarPut(
      u"CTAB", getter,
      shaped<OdDbObjectId>(u"CTAB", getter, idOf, sameObject, check, setCurrentLayoutFromValue),
      convertCtab);
}

// ---- CPLOTSTYLE ----

int headerIndex(const OdChar* name) { return odDbHeaderVarIndex(OdString(name)); }

OdResBufPtr cplotstyleValue(OdDbDatabase* db) {
  if (!db) return OdResBufPtr();
  // In this mode the plot style follows the colour, so the stored type and id are not consulted at
  // all.
  if (db->getPSTYLEMODE()) {
    OdResBufPtr byColor = textBuffer(OdString(u"ByColor"));
    byColor->setNext(OdResBuf::newRb(5000).get());
    return byColor;
  }
  // The stored type tells how the style is given: 0 by layer, 1 by block, 2 the dictionary's
  // default and 3 a style of its own.
  switch (db->getCEPSNTYPE()) {
    case 0:
      return textBuffer(OdString(u"ByLayer"));
    case 1:
      return textBuffer(OdString(u"ByBlock"));
    case 2:
    case 3: {
      OdDbObjectPtr object = db->idOfPlotStyleNameDictionary(true).openReferencedOrThrow();
      const auto* names = dynamic_cast<const OdDbDictionary*>(object.get());
      if (!names) throw OdError_NotThatKindOfClass();
      OdDbObjectId id = db->getCEPSNID();
      // Type 2 carries no id, so the default is asked of the dictionary now and follows a later
      // change of it.
      if (db->getCEPSNTYPE() == 2) {
        const auto* withDefault = dynamic_cast<const OdDbDictionaryWithDefault*>(names);
        id = withDefault ? withDefault->defaultId() : OdDbObjectId();
      }
      // No id, as when the dictionary has no default, gives an empty text and not an error.
      return textBuffer(id.isNull() ? OdString() : names->nameAt(id));
    }
    default:
      throw OdError(eNotApplicable);
  }
}

// Reverses cplotstyleValue: the text is turned into a type and an id, and both go to the header.
void storeCplotstyle(OdDbDatabase* db, const OdResBuf* value) {
  OdString text = odSysVarString(value);
  // Makes the keywords match in any case, so the getter's "ByLayer" can be written back. A style
  // added below is stored under the upper-case name as well.
  text.makeUpper();
  if (db->getPSTYLEMODE()) {
    // The only value possible in this mode is already in force, so there is nothing to store; any
    // other text is refused.
    if (text == u"BYCOLOR") return;
    throw OdError(eNotApplicable);
  }
  if (text == u"BYCOLOR") throw OdError(eNotApplicable);
  // Assumes a style of its own until a keyword or the default proves otherwise. For types 0, 1 and
  // 2 the id stays or becomes null.
  OdInt64 kind = 3;
  OdDbObjectId id;
  if (text == u"BYLAYER") {
    kind = 0;
  } else if (text == u"BYBLOCK") {
    kind = 1;
  } else {
    // Opened for write even for a lookup, because an unknown name is added to the dictionary
    // further down.
    OdDbObjectPtr object =
        db->idOfPlotStyleNameDictionary(true).openReferencedOrThrow(OdDb::kForWrite);
    auto* names = dynamic_cast<OdDbDictionary*>(object.get());
    if (!names) throw OdError_NotThatKindOfClass();
    const auto* withDefault = dynamic_cast<const OdDbDictionaryWithDefault*>(names);
    id = names->getAt(text);
    // The default is stored as type 2 with a null id, the form in which cplotstyleValue looks it
    // up again.
    if (!id.isNull() && withDefault && id == withDefault->defaultId()) {
      kind = 2;
      id = OdDbObjectId();
    } else if (id.isNull()) {
      // An unknown name is no error: a placeholder is entered under it and its new id is stored.
      OdDbPlaceHolderPtr placeHolder = OdDbPlaceHolder::createObject();
      id = names->setAt(text, placeHolder.get());
    }
  }
  // Type and id are written together in every case. Going from a named style to ByLayer thus also
  // clears the old id.
  odDbSetHeaderVariable(db, headerIndex(u"CEPSNTYPE"), kind);
  odDbSetHeaderVariable(db, headerIndex(u"CEPSNID"), id);
}

// ---- ANNOALLVISIBLE: the header in model space, the layout's mark in paper space ----

OdResBufPtr annoAllVisibleValue(OdDbDatabase* db) {
  if (!db) return OdResBufPtr();
  // TILEMODE on means model space, where the header holds the value and no layout is opened.
  if (db->getTILEMODE())
    return int16Buffer(std::get<OdInt64>(odDbHeaderVarValue(db, headerIndex(u"ANNOALLVISIBLE"))) !=
                       0);
  OdDbObjectPtr layout = odDbPaperSpaceLayoutId(db).openReferencedOrThrow();
  // The class is checked before the flag is read, so an object that is not a layout throws here
  // instead of passing for 0.
  if (!dynamic_cast<const OdDbLayout*>(layout.get())) throw OdError_NotThatKindOfClass();
  return int16Buffer(readAnnoAllVisibleFlag(layout.get()) ? 1 : 0);
}

void storeAnnoAllVisible(OdDbDatabase* db, const OdResBuf* value) {
  const bool on = odSysVarInt16(value) != 0;
  if (db->getTILEMODE()) {
    // Stored as OdInt64 because annoAllVisibleValue reads that very alternative, and std::get
    // throws on another.
    odDbSetHeaderVariable(db, headerIndex(u"ANNOALLVISIBLE"), OdInt64(on ? 1 : 0));
    return;
  }
  // Unlike the getter, this needs the layout open for write, since the flag is kept on the layout
  // itself.
  OdDbObjectPtr layout = odDbPaperSpaceLayoutId(db).openReferencedOrThrow(OdDb::kForWrite);
  if (!dynamic_cast<const OdDbLayout*>(layout.get())) throw OdError_NotThatKindOfClass();
  writeAnnoAllVisibleFlag(layout.get(), on);
}

// ---- the rest ----

OdString fileNameOf(OdDbDatabase* db) { return OdDbDatabaseImpl::getImpl(db)->m_fileName; }

// DATE and CDATE both take their time from here, so both are in local time.
OdTimeStamp localNow() {
  OdTimeStamp now;
  now.getLocalTime();
  return now;
}

bool registerViewportValue(const OdString& name) {
  if (name == u"BACKZ" || name == u"FRONTZ") {
    // Captured by value in the getter, which outlives this function and its name argument.
    const bool back = name == u"BACKZ";
    registerReadOnly(name.c_str(), viewportGetter([back](OdDbObject* vp, const Data&) {
                       const OdDbViewportOwnValues own = odViewportOwnValues(vp);
                       return realBuffer(back ? own.backZ : own.frontZ);
                     }));
  } else if (name == u"ELEVATION") {
    const Getter getter = viewportGetter(
        [](OdDbObject* vp, const Data&) { return realBuffer(odViewportOwnValues(vp).elevation); });
    // No check is passed, so any real number goes on to setElevationOf, which picks the right
    // class of viewport.
    odSysVarPut(name, getter,
                shaped<double>(u"ELEVATION", getter, realOf, same<double>, {},
                               viewportStore([](OdDbObject* vp, const Data&, const OdResBuf* v) {
                                 setElevationOf(vp, odSysVarReal(v));
                               })));
  } else if (name == u"GRIDMODE") {
    // This and the flags below differ only in their member functions; registerFlag supplies the
    // reading, the check and the store.
    registerFlag(u"GRIDMODE", &Data::isGridOn, &Data::setGridOn);
  } else if (name == u"SNAPMODE") {
    registerFlag(u"SNAPMODE", &Data::isSnapOn, &Data::setSnapOn);
  } else if (name == u"SNAPSTYL") {
    registerFlag(u"SNAPSTYL", &Data::isIsometricSnapOn, &Data::setIsometricSnapOn);
  } else if (name == u"UCSFOLLOW") {
    registerFlag(u"UCSFOLLOW", &Data::isUcsFollowModeOn, &Data::setUcsFollowModeOn);
  } else if (name == u"UCSVP") {
    registerFlag(u"UCSVP", &Data::isUcsSavedWithViewport, &Data::setUcsSavedWithViewport);
  } else if (name == u"GRIDUNIT") {
    registerPoint2d(
        u"GRIDUNIT",
        [](OdDbObject* vp, const Data& data) {
          // The pair travels as a point whose z is only a filler: it is read as 0 and dropped
          // again on writing.
          const OdGeVector2d v = data.gridIncrement(vp);
          return OdGePoint3d(v.x, v.y, 0.0);
        },
        [](OdDbObject* vp, const Data& data, const OdGePoint3d& p) {
          data.setGridIncrement(vp, OdGeVector2d(p.x, p.y));
        });
  } else if (name == u"SNAPBASE") {
    registerPoint2d(
        u"SNAPBASE",
        [](OdDbObject* vp, const Data& data) {
          const OdGePoint2d p = data.snapBase(vp);
          return OdGePoint3d(p.x, p.y, 0.0);
        },
        [](OdDbObject* vp, const Data& data, const OdGePoint3d& p) {
          data.setSnapBase(vp, OdGePoint2d(p.x, p.y));
        });
  } else if (name == u"SNAPUNIT") {
    registerPoint2d(
        u"SNAPUNIT",
        [](OdDbObject* vp, const Data& data) {
          const OdGeVector2d v = data.snapIncrement(vp);
          return OdGePoint3d(v.x, v.y, 0.0);
        },
        [](OdDbObject* vp, const Data& data, const OdGePoint3d& p) {
          data.setSnapIncrement(vp, OdGeVector2d(p.x, p.y));
        },
        // Also refuses a coordinate that is not a number.
        [](const OdGePoint3d& p) {
          // Both coordinates must exceed the threshold, so (1, 0) is refused as well as any
          // negative spacing.
          if (!(p.x > 1e-13) || !(p.y > 1e-13))
            throw makeInvalidSysvarValueError(OdString(u"SNAPUNIT"));
        });
  } else if (name == u"SNAPANG") {
    const Getter getter = viewportGetter(
        [](OdDbObject* vp, const Data& data) { return OdResBuf::newRb(5004, data.snapAngle(vp)); });
    odSysVarPut(
        name, getter,
        shaped<double>(u"SNAPANG", getter, realOf, same<double>, {},
                       viewportStore([](OdDbObject* vp, const Data& data, const OdResBuf* v) {
                         data.setSnapAngle(vp, odSysVarReal(v));
                       })));
  } else if (name == u"SNAPISOPAIR") {
    const Getter getter = viewportGetter(
        [](OdDbObject* vp, const Data& data) { return int16Buffer(data.snapIsoPair(vp)); });
    odSysVarPut(name, getter,
                int16Setter(u"SNAPISOPAIR", getter,
                            viewportStore([](OdDbObject* vp, const Data& data, const OdResBuf* v) {
                              data.setSnapIsoPair(vp, OdUInt16(odSysVarInt16(v)));
                            })));
  } else if (name == u"TARGET") {
    registerReadOnly(u"TARGET", viewportGetter([](OdDbObject* vp, const Data&) {
                       return pointBuffer(5009, odViewportOwnValues(vp).storedTarget);
                     }));
  } else if (name == u"VIEWDIR") {
    registerReadOnly(u"VIEWDIR", viewportGetter([](OdDbObject* vp, const Data&) {
                       // The direction is expressed in the viewport's UCS, so it can change with
                       // the UCS although the view has not moved.
                       const OdGeVector3d d = directionInUcs(vp);
                       return pointBuffer(5009, OdGePoint3d(d.x, d.y, d.z));
                     }));
  } else if (name == u"VIEWMODE") {
    registerReadOnly(u"VIEWMODE", viewportGetter([](OdDbObject* vp, const Data& data) {
                       return OdResBuf::newRb(5010, OdInt64(viewModeOf(vp, data)));
                     }));
  } else if (name == u"VIEWSIZE") {
    registerReadOnly(u"VIEWSIZE", viewportGetter([](OdDbObject* vp, const Data&) {
                       return realBuffer(odViewOfViewport(vp).height);
                     }));
  } else if (name == u"VIEWTWIST") {
    registerReadOnly(u"VIEWTWIST", viewportGetter([](OdDbObject* vp, const Data&) {
                       return OdResBuf::newRb(5008, odViewOfViewport(vp).twist);
                     }));
  } else if (name == u"LENSLENGTH") {
    registerReadOnly(u"LENSLENGTH", viewportGetter([](OdDbObject* vp, const Data&) {
                       return realBuffer(odViewOfViewport(vp).lensLength);
                     }));
  } else {
    return false;
  }
  return true;
}

bool registerOtherValue(const OdString& name) {
  if (name == u"CTAB") {
    registerCtab();
  } else if (name == u"CPLOTSTYLE") {
    // No check is passed here because storeCplotstyle refuses texts itself, and which ones depends
    // on the drawing's plot style mode.
    odSysVarPut(name, cplotstyleValue,
                shaped<OdString>(u"CPLOTSTYLE", cplotstyleValue, textOf, same<OdString>, {},
                                 storeCplotstyle));
  } else if (name == u"ANNOALLVISIBLE") {
    // Has the same shape as the flags of registerFlag, but with its own getter and store, since
    // the value is not kept in the viewport.
    odSysVarPut(name, annoAllVisibleValue,
                shaped<OdUInt8>(u"ANNOALLVISIBLE", annoAllVisibleValue, flagOf, same<OdUInt8>,
                                zeroOrOne(u"ANNOALLVISIBLE"), storeAnnoAllVisible));
  } else if (name == u"DWGNAME" || name == u"DWGPREFIX") {
    const bool prefix = name == u"DWGPREFIX";
    registerReadOnly(name.c_str(), [prefix](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      // The file name is read at each query, so the result follows a drawing saved under another
      // name.
      const OdString file = fileNameOf(db);
      return textBuffer(prefix ? odDwgPrefixOf(file) : odDwgNameOf(file));
    });
  } else if (name == u"DWGTITLED") {
    registerReadOnly(u"DWGTITLED", [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      // A drawing counts as titled once it has a file name; nothing else is looked at.
      return int16Buffer(fileNameOf(db).isEmpty() ? 0 : 1);
    });
  } else if (name == u"SYSCODEPAGE") {
    // The code page travels as DWGCODEPAGE's does, and is shown by its name the same way.
    OdSysVarInfoPtr codePage = odSysVarInfo(u"DWGCODEPAGE");
    // The converter is taken from DWGCODEPAGE at the time of registration, and stays empty if that
    // variable has no entry.
    registerReadOnly(
        u"SYSCODEPAGE",
        [](OdDbDatabase* db) -> OdResBufPtr {
          if (!db) return OdResBufPtr();
          OdRxSystemServices* services = odrxSystemServices();
          // The host's services are asked first, and the platform's own code page answers when
          // there are none.
          return int16Buffer(services ? services->systemCodePage() : odSystemCodePage());
        },
        codePage.isNull() ? OdSysVarInfo::Converter() : codePage->converter);
  } else if (name == u"LOGINNAME") {
    registerReadOnly(u"LOGINNAME", [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return textBuffer(odProcessUserName());
    });
  } else if (name == u"DATE" || name == u"CDATE") {
    const bool calendar = name == u"CDATE";
    registerReadOnly(name.c_str(), [calendar](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      // The clock is read once per query, so date and time in one value belong to the same moment.
      const OdTimeStamp now = localNow();
      return realBuffer(calendar ? odCDateValue(now) : odDateValue(now));
    });
  } else if (name == u"CANNOSCALEVALUE") {
    registerReadOnly(u"CANNOSCALEVALUE", [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      // A floating viewport has an annotation scale of its own; model space and the sheet
      // take the drawing's.
      OdRxObjectPtr scale;
      // Only a drawing in paper space can have a floating viewport current, so model space skips
      // the search.
      if (!db->getTILEMODE()) {
        OdDbObjectPtr viewport;
        try {
          viewport = odOpenActiveViewport(db);
        } catch (const OdError&) {
          // No current viewport: the drawing's scale.
        }
        const auto* entity = dynamic_cast<const OdDbViewport*>(viewport.get());
        // Viewport number 1 is the sheet itself, so its own scale is not asked for.
        if (entity && entity->numberIfOn() != 1) scale = entity->annotationScale();
      }
      // Reached in model space, on the sheet, after a failed open and for a viewport without a
      // scale of its own.
      if (scale.isNull()) scale = db->getCANNOSCALE();
      const auto* annotation = dynamic_cast<const OdDbAnnotationScale*>(scale.get());
      // Without a usable annotation scale the factor is 1, which leaves sizes unchanged.
      return realBuffer(annotation ? annotation->scaleFactor() : 1.0);
    });
  } else if (name == u"DIMANNO") {
    registerReadOnly(u"DIMANNO", [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      OdDbObjectPtr style;
      bool annotative = false;
      // A dimension style that cannot be opened, or a record of another class, counts as not
      // annotative and gives 0.
      if (db->getDIMSTYLE().tryOpenReferenced(style, OdDb::kForRead, false) == eOk)
        if (const auto* record = dynamic_cast<const OdDbDimStyleTableRecord*>(style.get()))
          annotative = record->isAnnotative();
      return int16Buffer(annotative ? 1 : 0);
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The groups are tried in turn and stop at the first that knows the name, so a name is registered
// once. False means that none of them handles it.
bool odRegisterCurrentViewportSysVar(const OdString& name) {
  return registerGridOrIcon(name) || registerViewportValue(name) || registerOtherValue(name);
}

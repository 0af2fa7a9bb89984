// PERSPECTIVE and VIEWCTR of the active viewport, DIMUNIT (worked out from DIMLUNIT and DIMFRAC),
// TEXTSTYLE and TEXTSIZE by name, and the viewport's lighting and navigation display settings.
#include "db/objects/views/OdDbViewByNameSysVars.h"
#include <cmath>
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbVariableRules.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/objects/views/OdDbActiveViewport.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

using namespace odsysvar;

// Works in world coordinates until the last step, which moves the point into the UCS. For target
// (3,4,10), direction (0,0,1) and a UCS at (1,1,0) with world axes, t is -10, the line meets the
// plane at (3,4,0) and the result is (2,3,0).
OdGePoint3d odViewCenterInUcs(const OdGePoint3d& target, const OdGeVector3d& direction,
                              const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                              const OdGeVector3d& yAxis) {
  // The cross product is not normalized and need not be for the meeting point: the normal's length
  // stands both above and below the division in t, so it cancels out.
  const OdGeVector3d zAxis = xAxis.crossProduct(yAxis);
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(origin, xAxis, yAxis, zAxis);
  // The line through the target along the direction meets the UCS's XY plane, else its ZX plane.
  const auto meet = [&](const OdGeVector3d& normal, OdGePoint3d& at) {
    const double along = direction.dotProduct(normal);
    // The limit grows with the lengths of the vectors, so a long direction is judged by its angle
    // and not by its size. With a direction of length 100 and a unit normal it is 1e-8; below a
    // product of 1 it stays at 1e-10. A zero direction fails here for both planes, which also
    // keeps the division below from dividing by zero.
    if (std::fabs(along) <= 1e-10 * std::max(1.0, direction.length() * normal.length()))
      return false;
    const double t = (origin - target).dotProduct(normal) / along;
    at = target + direction * t;
    return true;
  };
  OdGePoint3d centre;
  // The ZX plane is tried only when the view runs parallel to the XY plane, as in a front view. A
  // line along the UCS's X axis misses both planes, and the world origin is taken; the step below
  // still converts it, so for a UCS at (1,1,0) with world axes it comes out as (-1,-1,0).
  if (!meet(zAxis, centre) && !meet(yAxis, centre)) centre = OdGePoint3d::kOrigin;
  // Zero or parallel axes give a matrix without an inverse, so the world point is returned as it
  // is.
  if (ucs.isSingular()) return centre;
  return centre.transformBy(ucs.inverse());
}

namespace {

int viewByNameVarIndex(const OdChar* name) { return odDbHeaderVarIndex(OdString(name)); }

OdDbAbstractViewportDataPtr dataOf(const OdDbObject* viewport) {
  return odDbAbstractViewportDataOf(viewport);
}

Getter viewportInt16(
    std::function<OdInt64(const OdDbObject*, const OdDbAbstractViewportData&)> get) {
  // The returned getter opens the active viewport anew at each call, so the value follows a change
  // of viewport. It holds its own copy of get, since it lives on after this function returns.
  // Without a database the answer is a null buffer, not an error.
  return [get](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    OdDbObjectPtr viewport = odOpenActiveViewport(db);
    return int16Buffer(get(viewport.get(), *dataOf(viewport.get())));
  };
}

// ---- PERSPECTIVE ----

bool perspectiveOf(const OdDbObject* viewport) {
  // The active viewport may be a table record or a viewport entity. The two classes have separate
  // accessors, so each is tried by cast and another class raises an error.
  if (const auto* record = dynamic_cast<const OdDbViewportTableRecord*>(viewport))
    return record->perspectiveEnabled();
  if (const auto* entity = dynamic_cast<const OdDbViewport*>(viewport))
    return entity->isPerspectiveOn();
  throw OdError_NotThatKindOfClass();
}

// Turning perspective on may change two more settings: a render mode of 0 becomes 1, and a
// viewport without a usable visual style gets Wireframe. Turning it off changes the flag alone, so
// the render mode and style set earlier stay.
void setPerspective(OdDbDatabase* db, const OdResBuf* value) {
  OdDbObjectPtr viewport = odOpenActiveViewport(db);
  // With TILEMODE off the viewport belongs to a layout, whose overall viewport stands for the
  // sheet itself. The test comes before upgradeToWrite, so a refused change leaves that viewport
  // unopened for write and raises no error.
  if (!db->getTILEMODE()) {
    OdDbObjectPtr layoutObject = odDbPaperSpaceLayoutId(db).openReferencedOrThrow();
    const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
    if (!layout) throw OdError_NotThatKindOfClass();
    // The sheet's own viewport never changes.
    if (layout->overallViewportId() == viewport->selfId()) return;
  }
  viewport->upgradeToWrite();
  dataOf(viewport.get());
  const bool on = odSysVarInt16(value) != 0;
  auto* record = dynamic_cast<OdDbViewportTableRecord*>(viewport.get());
  auto* entity = dynamic_cast<OdDbViewport*>(viewport.get());
  if (record)
    record->setPerspectiveEnabled(on);
  else
    entity->setPerspectiveOn(on);
  if (!on) return;
  // Only mode 0 is replaced; a viewport already in mode 3, for example, keeps it.
  if ((record ? record->renderMode() : entity->renderMode()) == 0) {
    if (record)
      record->setRenderMode(1);
    else
      entity->setRenderMode(1);
  }
  const OdDbObjectId styleId = record ? record->visualStyle() : entity->visualStyleId();
  OdDbObjectPtr style;
  // Starts as true so that a null id, an id that cannot be opened and an object of another class
  // all count as having no style. Only a visual style whose type is not 4 clears it, and such a
  // style is kept.
  bool none = true;
  if (!styleId.isNull() && styleId.tryOpenReferenced(style, OdDb::kForRead, false) == eOk)
    if (const auto* visual = dynamic_cast<const OdDbVisualStyle*>(style.get()))
      none = visual->styleType() == 4;
  if (!none) return;
  OdDbObjectPtr dictionaryObject = db->idOfVisualStyleDictionary(true).openReferencedOrThrow();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(dictionaryObject.get());
  if (!dictionary) throw OdError_NotThatKindOfClass();
  const OdDbObjectId wireframe = dictionary->getAt(OdString(u"Wireframe"));
  // The id is tested here so that a null style is never stored in the viewport.
  if (wireframe.isNull()) throw OdError(eNullObjectId);
  if (record)
    record->setVisualStyle(wireframe);
  else
    entity->setVisualStyleId(wireframe);
}

// ---- TEXTSTYLE ----

void checkTextStyle(OdDbDatabase* db, const OdDbObjectId& id) {
  OdDbObjectPtr tableObject = db->idOfTextStyleTable().openReferencedOrThrow();
  const auto* table = dynamic_cast<const OdDbSymbolTable*>(tableObject.get());
  if (!table) throw OdError_NotThatKindOfClass();
  // Membership in this database's own table is what counts, so an id of some other object is
  // refused with the same error as a null one.
  if (id.isNull() || !table->has(id)) throw makeInvalidSysvarValueError(OdString(u"TEXTSTYLE"));
}

// ---- the viewport's settings ----

void storeInViewport(OdDbDatabase* db,
                     const std::function<void(OdDbObject*, const OdDbAbstractViewportData&)>& set) {
  OdDbObjectPtr viewport = odOpenActiveViewport(db);
  // A named local, so that the scope lasts until the function ends and covers the call to set
  // below.
  OdDbViewWriteScope writable(viewport.get());
  set(viewport.get(), *dataOf(viewport.get()));
}

// Checked before anything is told.
OdSysVarInfo::Setter lightingSetter(const OdChar* name, Getter getter, OdInt16 highest,
                                    std::function<void(OdDbObject*, OdInt16)> set) {
  // Builds the setter shared by the small integer settings, with both ends of the range allowed:
  // for a highest of 3, the value 3 passes and 4 or -1 raises the range error. The lambda keeps
  // the name as a bare pointer, so callers must pass a literal or other text that outlives the
  // setter.
  return shaped<OdInt16>(
      name, getter, int16Of, same<OdInt16>,
      [name, highest](OdDbDatabase*, const OdInt16& value) {
        if (value < 0 || value > highest)
          throw makeInvalidSysvarIntRangeError(OdString(name), 0, highest);
      },
      [set](OdDbDatabase* db, const OdResBuf* value) {
        // The store step receives the raw buffer and not the number already checked, so the value
        // is read from it again. The inner lambda can take wanted and set by reference because
        // storeInViewport calls it before returning.
        const OdInt16 wanted = odSysVarInt16(value);
        storeInViewport(db,
                        [&](OdDbObject* vp, const OdDbAbstractViewportData&) { set(vp, wanted); });
      });
}

bool defaultLightingOf(const OdDbObject* vp) {
  // The cast is to the abstract view record, so each record class derived from it is answered
  // here, and only the viewport entity needs a branch of its own.
  if (const auto* record = dynamic_cast<const OdDbAbstractViewTableRecord*>(vp))
    return record->isDefaultLightingOn();
  if (const auto* entity = dynamic_cast<const OdDbViewport*>(vp))
    return entity->isDefaultLightingOn();
  throw OdError_NotThatKindOfClass();
}

OdUInt8 defaultLightingTypeOf(const OdDbObject* vp) {
  if (const auto* record = dynamic_cast<const OdDbAbstractViewTableRecord*>(vp))
    return record->defaultLightingType();
  if (const auto* entity = dynamic_cast<const OdDbViewport*>(vp))
    return entity->defaultLightingType();
  throw OdError_NotThatKindOfClass();
}

}  // namespace

// Registers the one variable named and returns true, or registers nothing and returns false, which
// lets a caller offer the name elsewhere. The names are compared exactly, in capitals.
bool odRegisterViewByNameSysVar(const OdString& name) {
  if (name == u"PERSPECTIVE") {
    const Getter getter = viewportInt16([](const OdDbObject* vp, const OdDbAbstractViewportData&) {
      return perspectiveOf(vp) ? 1 : 0;
    });
    // The empty braces stand where other entries pass a check: the value becomes a bool first, so
    // there is no range left to test. The getter shows the same state as 1 or 0.
    odSysVarPut(name, getter,
                shaped<bool>(
                    u"PERSPECTIVE", getter,
                    [](OdDbDatabase*, const OdResBuf* rb) { return odSysVarBool(rb); }, same<bool>,
                    {}, setPerspective));
  } else if (name == u"DIMUNIT") {
    // DIMUNIT has no storage of its own here; each read works it out from the current dimension
    // variables.
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return int16Buffer(db->dimensionVariables().legacyDimunit());
    };
    odSysVarPut(name, getter,
                int16Setter(u"DIMUNIT", getter, [](OdDbDatabase* db, const OdResBuf* v) {
                  // The cast to unsigned lets one comparison cover both ends of the range: -1
                  // becomes 65535 and is refused just as 9 is, while 0 to 8 pass.
                  const OdUInt16 wanted = OdUInt16(odSysVarInt16(v));
                  if (wanted > 8) throw makeInvalidSysvarIntRangeError(OdString(u"DIMUNIT"), 0, 8);
                  // Straight into the two variables: no checks or notices of their own.
                  db->dimensionVariables().applyLegacyDimunit(wanted);
                }));
  } else if (name == u"TEXTSTYLE") {
    // Shown by the style's name, as the header's entry showed it.
    OdSysVarInfoPtr header = odSysVarInfo(u"TEXTSTYLE");
    // Taken from the entry registered so far, before odSysVarPut is called for the same name, and
    // handed on to the new one. With no earlier entry an empty converter is used.
    const OdSysVarInfo::Converter converter =
        header.isNull() ? OdSysVarInfo::Converter() : header->converter;
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return handleBuffer(db->getTEXTSTYLE());
    };
    // checkTextStyle sits in the check slot, apart from the store step, which passes the id on
    // through odDbSetHeaderVariable. The variable's index is found by name at each store, so no
    // fixed position is relied on here.
    odSysVarPut(name, getter,
                shaped<OdDbObjectId>(u"TEXTSTYLE", getter, idOf, sameObject, checkTextStyle,
                                     [](OdDbDatabase* db, const OdResBuf* v) {
                                       odDbSetHeaderVariable(db, viewByNameVarIndex(u"TEXTSTYLE"),
                                                             odSysVarObjectId(v, db));
                                     }),
                converter);
  } else if (name == u"TEXTSIZE") {
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return realBuffer(db->getTEXTSIZE());
    };
    // Stored by the same route as TEXTSTYLE, through odDbSetHeaderVariable, and not straight into
    // a field as DIMUNIT is.
    odSysVarPut(name, getter,
                shaped<double>(u"TEXTSIZE", getter, realOf, same<double>, {},
                               [](OdDbDatabase* db, const OdResBuf* v) {
                                 odDbSetHeaderVariable(db, viewByNameVarIndex(u"TEXTSIZE"),
                                                       odSysVarReal(v));
                               }));
  } else if (name == u"VIEWCTR") {
    // The setter is left empty because the value is only derived: it is worked out at each read
    // and there is no field to store it in.
    odSysVarPut(name,
                [](OdDbDatabase* db) -> OdResBufPtr {
                  if (!db) return OdResBufPtr();
                  OdDbObjectPtr viewport = odOpenActiveViewport(db);
                  const OdDbViewportView view = odViewOfViewport(viewport.get());
                  // The target and direction come from the view and the axes from the viewport's
                  // own UCS, so a change to either one moves the result.
                  const OdDbViewportOwnValues own = odViewportOwnValues(viewport.get());
                  return pointBuffer(5009,
                                     odViewCenterInUcs(view.target, view.direction, own.ucsOrigin,
                                                       own.ucsXAxis, own.ucsYAxis));
                },
                {});
  } else {
    return false;
  }
  return true;
}

// Works like odRegisterViewByNameSysVar for three settings of the active viewport. All are read
// through viewportInt16 and stored through lightingSetter; they differ in their accessors and in
// the highest value, 3 for the cube display and 1 for the other two.
bool odRegisterViewportLightingSysVar(const OdString& name) {
  if (name == u"NAVVCUBEDISPLAY") {
    const Getter getter =
        viewportInt16([](const OdDbObject* vp, const OdDbAbstractViewportData& data) {
          // The viewport's data object takes the viewport as an argument, so this setting needs no
          // cast to a record or an entity, unlike the two lighting ones.
          return OdInt64(data.navVcDisplay(vp));
        });
    odSysVarPut(name, getter,
                lightingSetter(u"NAVVCUBEDISPLAY", getter, 3, [](OdDbObject* vp, OdInt16 value) {
                  dataOf(vp)->setNavVcDisplay(vp, OdUInt16(value));
                }));
  } else if (name == u"DEFAULTLIGHTING") {
    const Getter getter = viewportInt16([](const OdDbObject* vp, const OdDbAbstractViewportData&) {
      return defaultLightingOf(vp) ? 1 : 0;
    });
    odSysVarPut(name, getter,
                lightingSetter(u"DEFAULTLIGHTING", getter, 1, [](OdDbObject* vp, OdInt16 value) {
                  if (auto* record = dynamic_cast<OdDbAbstractViewTableRecord*>(vp))
                    record->setDefaultLightingOn(value != 0);
                  else if (auto* entity = dynamic_cast<OdDbViewport*>(vp))
                    entity->setDefaultLightingOn(value != 0);
                }));
  } else if (name == u"DEFAULTLIGHTINGTYPE") {
    const Getter getter = viewportInt16([](const OdDbObject* vp, const OdDbAbstractViewportData&) {
      return OdInt64(defaultLightingTypeOf(vp));
    });
    // lightingSetter has refused everything outside 0 to 1 before the lambda runs, so narrowing
    // the value to OdUInt8 loses nothing.
    odSysVarPut(
        name, getter,
        lightingSetter(u"DEFAULTLIGHTINGTYPE", getter, 1, [](OdDbObject* vp, OdInt16 value) {
          if (auto* record = dynamic_cast<OdDbAbstractViewTableRecord*>(vp))
            record->setDefaultLightingType(OdUInt8(value));
          else if (auto* entity = dynamic_cast<OdDbViewport*>(vp))
            entity->setDefaultLightingType(OdUInt8(value));
        }));
  } else {
    return false;
  }
  return true;
}

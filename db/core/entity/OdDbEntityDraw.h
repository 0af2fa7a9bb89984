// What takes part in an entity's drawing besides the entity: the visibility overrule (kind 9),
// the protocol extension that lets modules apply DGN line-style modifiers, and the extension
// that draws entities carrying stored graphics.
#pragma once

#include "gi/OdGiCommonDraw.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxOverrule.h"

class OdDbEntity;
class OdDbObject;

// Takes over the visibility query and setting of the entities of a class. The defaults answer
// the entity's stored visibility.
class OdDbVisibilityOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVisibilityOverrule);
  bool isApplicable(const OdRxObject*) const override { return false; }
  virtual int visibility(const OdDbEntity* entity);
  virtual OdResult setVisibility(OdDbEntity* entity, int visibility, bool propagate);
};

// Applies the DGN line-style modifiers of an entity (read from its extended data) to the traits;
// answers whether any apply. No class of this program attaches one.
class OdDbDgnLSModifiersPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDgnLSModifiersPE);
  virtual bool apply(const OdDbEntity* entity, OdGiSubEntityTraits* traits) = 0;
};

// Draws an entity from graphics stored with it (proxy graphics and the like).
class OdDbEntityWithGrDataPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntityWithGrDataPE);
  virtual bool worldDraw(const OdDbEntity* entity, OdGiWorldDraw* worldDraw) = 0;
};

// Whether setAttributesForDraw, applied to `entity` right after `previous` (two entities of one
// database, `previous` applied last), would assign every trait as it stands, read off their
// records alone: the same layer, colour, linetype and its scale, lineweight, transparency, plot
// style, material, shadows, visual style and visibility, no thickness (the caller's class
// answers for it), no extended data, and nothing left for the line-style modifiers' step to look
// up. Where true, what that step would record in `entity` is recorded. No overrule may be
// attached: the caller asks that first.
bool odDbTraitsForDrawAsBefore(const OdDbObject* entity, const OdDbObject* previous);

// Registers the three classes above where they are missing; the removal skips those that are not
// registered.
void odDbRegisterEntityDrawClasses();
void odDbUnregisterEntityDrawClasses();

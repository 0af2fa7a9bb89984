/*
 * Stores, files and draws the attribute definitions of a block. World and viewport drawing both
 * ask odAttributeDefinitionDrawDecision whether to show the tag, the value or nothing, and the
 * traits use the same visibility test, so the three have to change together. The DWG reader and
 * writer mirror each other field by field, with the same version gates. On closing, the embedded
 * multiline text is brought into step with the single-line fields, and the kind number that newer
 * DXF files carry is set.
 */
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAttributeDefinition, OdDbText, OdDbAttributeDefinitionImpl,
                          u"AcDbAttributeDefinition")

namespace {
const OdChar* const kAttributeDefinitionSubclass = u"AcDbAttributeDefinition";

// Compares the owner with just the two blocks the database names as model and paper space; any
// other owner, or a null database, answers false.
bool inLayoutSpace(const OdDbObject* definition, OdDbDatabase* db) {
  const OdDbObjectId owner = definition->owningObjectId();
  return db && (owner == db->idOfModelSpaceBlock() || owner == db->idOfPaperSpaceBlock());
}

int drawingAttributeMode(OdDbDatabase* db) {
  // Without a database the mode is 1, which hides only the constants marked invisible.
  return db ? OdDbDatabaseImpl::getImpl(db)->m_header.attmode : 1;
}

// A constant definition inside a block shows under ATTMODE 2, or 1 when it is not invisible.
bool constantShown(const OdDbAttributeImpl* impl, OdDbDatabase* db) {
  // A constant that is also invisible shows under mode 2 but not under 1; under mode 0 neither
  // kind shows.
  if (!impl->hasMode(OdDbAttributeImpl::kConstant)) return false;
  const int mode = drawingAttributeMode(db);
  return mode == 2 || (mode == 1 && !impl->hasMode(OdDbAttributeImpl::kInvisible));
}

// True when the definition's "TEXT" field is to show its value: its "ACFD_FIELDTEXT_ATTDEF"
// datum is missing, not an integer, or 0.
bool showsFieldValue(const OdDbObject* definition) {
  // No field dictionary, or no "TEXT" field in it, means there is no value to show and the tag
  // stays.
  if (!definition->ownsFieldDictionary()) return false;
  OdDbFieldPtr field = OdDbField::cast(definition->openFieldByName(u"TEXT").get());
  if (field.isNull()) return false;
  const OdValue datum = field->fetchData(u"ACFD_FIELDTEXT_ATTDEF");
  OdInt32 value = 0;
  if (!datum.getLong(value)) return true;
  return value == 0;
}

// The database being drawn comes first; the definition's own is the fallback when there is no draw
// object, no context, or a context without a drawing database.
OdDbDatabase* definitionDrawDatabase(const OdGiCommonDraw* draw, const OdDbObject* self) {
  if (draw && draw->drawContext()) {
    if (OdDbDatabase* db = OdDbDatabase::cast(draw->drawContext()->database()).get()) return db;
  }
  return self->hostDatabase();
}
}  // namespace

// The tag stands in for the text wherever the definition is edited as an object of its own:
// outside a database or directly in model or paper space. Unlike the draw decision, this looks at
// neither the field nor the constant mode.
OdString OdDbAttributeDefinitionImpl::displayString(const OdDbObject* self) const {
  OdDbDatabase* db = self->hostDatabase();
  if (!self->isInDatabase() || !db || inLayoutSpace(self, db)) return m_tag;
  return m_text;
}

// Has three outcomes: true means draw the tag; false with `drawValue` set means draw the value;
// false with it clear means draw nothing. A definition without an owner shows its tag.
bool odAttributeDefinitionDrawDecision(const OdDbAttributeDefinition* definition, OdDbDatabase* db,
                                       const OdGiCommonDraw* draw, bool& drawValue) {
  drawValue = false;
  if (definition->owningObjectId().isNull()) return true;
  const auto* impl =
      static_cast<const OdDbAttributeDefinitionImpl*>(OdDbObjectImpl::getImpl(definition));
  if (inLayoutSpace(definition, db)) {
    // Extents are measured on the tag even when a field value is on view, and so is a call without
    // a draw object.
    if (!draw || draw->regenerationKind() == kOdGiForExtents || !showsFieldValue(definition))
      return true;
    drawValue = true;
    return false;
  }
  drawValue = constantShown(impl, db);
  return false;
}

// ---- accessors
// ---------------------------------------------------------------------------------------

OdString OdDbAttributeDefinition::fetchTag() const {
  assertReadEnabled();
  return definitionImpl()->m_tag;
}
void OdDbAttributeDefinition::storeTag(const OdString& tag) {
  assertWriteEnabled();
  definitionImpl()->m_tag = tag;
}
OdString OdDbAttributeDefinition::fetchPrompt() const {
  assertReadEnabled();
  return definitionImpl()->m_prompt;
}
void OdDbAttributeDefinition::storePrompt(const OdString& prompt) {
  assertWriteEnabled();
  definitionImpl()->m_prompt = prompt;
}
bool OdDbAttributeDefinition::fetchInvisible() const {
  assertReadEnabled();
  return definitionImpl()->hasMode(OdDbAttributeImpl::kInvisible);
}
void OdDbAttributeDefinition::storeInvisible(bool on) {
  assertWriteEnabled();
  // Changes one bit and leaves the other modes alone: 0x03 with the invisible bit off becomes
  // 0x02. The cast is needed because the operators widen the byte to int.
  OdUInt8& flags = definitionImpl()->m_attributeFlags;
  flags =
      OdUInt8(on ? flags | OdDbAttributeImpl::kInvisible : flags & ~OdDbAttributeImpl::kInvisible);
}
bool OdDbAttributeDefinition::fetchConstant() const {
  assertReadEnabled();
  return definitionImpl()->hasMode(OdDbAttributeImpl::kConstant);
}
void OdDbAttributeDefinition::storeConstant(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = definitionImpl()->m_attributeFlags;
  flags =
      OdUInt8(on ? flags | OdDbAttributeImpl::kConstant : flags & ~OdDbAttributeImpl::kConstant);
}
bool OdDbAttributeDefinition::isPositionLocked() const {
  assertReadEnabled();
  return definitionImpl()->m_lockPosition;
}
OdInt16 OdDbAttributeDefinition::fetchFieldLength() const {
  assertReadEnabled();
  return definitionImpl()->m_fieldLength;
}

// ---- file fields
// -------------------------------------------------------------------------------------

OdResult OdDbAttributeDefinition::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult text = OdDbText::readDwgFields(filer);
  if (text != eOk) return text;
  OdDbAttributeDefinitionImpl* impl = definitionImpl();
  const OdResult shared = impl->readDwgAttributeData(filer);
  if (shared != eOk) return shared;
  // Has to match the version test in writeDwgFields; otherwise the prompt would be read from the
  // wrong place.
  if (filer->dwgVersion() >= OdDb::vAC24) impl->m_definitionVersion = filer->rdUInt8();
  impl->m_prompt = filer->rdString();
  return eOk;
}

void OdDbAttributeDefinition::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbText::writeDwgFields(filer);
  const OdDbAttributeDefinitionImpl* impl = definitionImpl();
  impl->writeDwgAttributeData(filer, this);
  if (filer->dwgVersion() >= OdDb::vAC24) filer->wrUInt8(impl->m_definitionVersion);
  filer->wrString(impl->m_prompt);
}

OdResult OdDbAttributeDefinition::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // Starts from the entity rather than OdDbText, because the text part is read through the
  // implementation below.
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbAttributeDefinitionImpl* impl = definitionImpl();
  if (filer->atSubclassData(u"AcDbText")) impl->readDxfTextPart(this, filer);
  // A record without this subclass is accepted, and the tag, prompt and modes keep the values they
  // had.
  if (!filer->atSubclassData(kAttributeDefinitionSubclass)) return eOk;
  impl->readDxfAttributeGroups(this, filer, true);
  return eOk;
}

void OdDbAttributeDefinition::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbAttributeDefinitionImpl* impl = definitionImpl();
  impl->writeDxfTextPart(this, filer);
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(kAttributeDefinitionSubclass);
  filer->wrString(3, impl->m_prompt);
  filer->wrString(2, impl->m_tag);
  filer->wrInt16(70, OdInt16(impl->modeFlags()));
  if (version > OdDb::vAC12) {
    // The bag filer gets both values even when they are 0. A file gets only a vertical mode other
    // than baseline, and no field length.
    if (bag) {
      filer->wrInt16(73, impl->m_fieldLength);
      filer->wrInt16(74, impl->m_verticalMode);
    } else if (impl->m_verticalMode != 0) {
      filer->wrInt16(74, impl->m_verticalMode);
    }
    if (version > OdDb::vAC18) filer->wrInt8(280, OdInt8(impl->m_lockPosition ? 1 : 0));
  }
  if (filer->filerType() == OdDb::kFileFiler && version >= OdDb::vAC32) {
    // The kind is the one closeHook last set: 4 with a multiline text, 1 without.
    filer->wrInt16(71, OdInt16(impl->m_attributeKind));
    filer->wrInt16(72, 0);
    filer->wrPoint3d(11, impl->alignmentPointWcs(), 16);
  }
  // Stays last, because the groups of the embedded object follow its own 101 marker and would
  // otherwise swallow those of the definition.
  impl->writeDxfEmbeddedMText(filer);
}

OdResult OdDbAttributeDefinition::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The shared reader gives no result, so this method answers eOk whatever the record held.
  odReadR12AttributeRecord(this, definitionImpl(), filer, true);
  return eOk;
}

void OdDbAttributeDefinition::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbText::writeDxfR12Fields(filer);
  const OdDbAttributeDefinitionImpl* impl = definitionImpl();
  filer->wrString(3, impl->m_prompt);
  filer->wrString(2, impl->m_tag);
  filer->wrInt16(70, OdInt16(impl->modeFlags()));
  if (filer->dwgVersion() >= 14 && impl->m_verticalMode != 0)
    filer->wrInt16(74, impl->m_verticalMode);
}

// ---- drawing and hooks
// -------------------------------------------------------------------------------

OdUInt32 OdDbAttributeDefinition::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  OdUInt32 flags = OdDbText::applyTraitsImpl(traits);
  if (flags & 0x10) return flags;
  OdDbDatabase* db = hostDatabase();
  // Marks a definition inside a block that the draw decision would leave blank. One without an
  // owner, or in model or paper space, still shows something and is not marked.
  if (!owningObjectId().isNull() && db && !inLayoutSpace(this, db) &&
      !constantShown(definitionImpl(), db))
    flags |= 0x10;
  return flags;
}

bool OdDbAttributeDefinition::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbAttributeDefinitionImpl* impl = definitionImpl();
  bool drawValue = false;
  const bool drawTag =
      odAttributeDefinitionDrawDecision(this, definitionDrawDatabase(worldDraw, this), worldDraw, drawValue);
  const bool annotative = impl->isAnnotative(this);
  if (drawTag) {
    // False asks for the viewport pass: an annotative text has a size that depends on the view's
    // scale, so it can't be drawn once for all views. From kOdGiForExplode on it is drawn here at
    // once.
    if (annotative && worldDraw->regenerationKind() < kOdGiForExplode) return false;
    impl->drawTextString(this, worldDraw->worldGeometry(), worldDraw, impl->m_tag);
    return true;
  }
  if (drawValue && impl->isMultiline()) {
    if (annotative && worldDraw->regenerationKind() < kOdGiForExplode) return false;
    return impl->drawMText(worldDraw);
  }
  if (drawValue) return OdDbText::drawInWorldImpl(worldDraw);
  // Nothing is to be shown, and true spares the viewport pass.
  return true;
}

// Repeats the world pass's decision but needs no annotative test, as the view is already known
// here.
void OdDbAttributeDefinition::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const OdDbAttributeDefinitionImpl* impl = definitionImpl();
  bool drawValue = false;
  if (odAttributeDefinitionDrawDecision(this, definitionDrawDatabase(viewportDraw, this), viewportDraw,
                                        drawValue))
    impl->drawTextString(this, viewportDraw->viewportGeometry(), viewportDraw, impl->m_tag);
  else if (drawValue && impl->isMultiline())
    impl->drawMText(viewportDraw);
  else if (drawValue)
    OdDbText::drawInViewportImpl(viewportDraw);
}

void OdDbAttributeDefinition::closeHook() {
  // The steps below run in order: the multiline text takes the single-line fields, the kind
  // follows from whether there is one, and the field's value is put in last so that the sync can't
  // overwrite it. An undo skips the sync.
  OdDbText::closeHook();
  OdDbAttributeDefinitionImpl* impl = definitionImpl();
  OdDbDatabase* db = hostDatabase();
  // Only a change made since opening moves the multiline text; what a file says stays.
  if (impl->isMultiline() && isModified() && !isUndoing() && !isMarkedErased() && db &&
      !db->isBeingLoaded()) {
    try {
      impl->syncMText(this, impl->currentTextRecord());
    } catch (const OdError&) {
      // Closing must not throw.
    }
  }
  // Runs on every close, changed or not, so the kind is also right for a definition that was just
  // read.
  impl->m_attributeKind = impl->isMultiline() ? 4 : 1;
  if (db && !db->isBeingLoaded()) impl->refreshMTextFromField(this);
}

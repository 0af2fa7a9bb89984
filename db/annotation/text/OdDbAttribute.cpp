/*
 * Reads, writes, draws and closes an attribute: a single-line text that also carries a tag, mode
 * flags and, in some records, an embedded multiline text. The entity's methods call the base class
 * and pass the attribute's own part to the implementation object, whose fields they all share. In
 * DWG and DXF alike the text part precedes the attribute part, so readers and writers must agree
 * on order and version tests. The DXF group readers also serve attribute definitions, told apart
 * by a `definition` flag. Closing a changed attribute refreshes its field text first, then its
 * alignment points, then its multiline text.
 */
#include "db/annotation/text/OdDbAttribute.h"
#include <cmath>
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAttribute, OdDbText, OdDbAttributeImpl, u"AcDbAttribute")

namespace {
const OdChar* const kAttributeSubclass = u"AcDbAttribute";

// Only peeks, so the marker that ends the loop stays unread for the caller: 0 opens the next
// object, 100 a subclass, 101 an embedded object. The end tests come first because there may be no
// group left to peek at.
bool atBoundary(OdDbDxfFiler* filer) {
  if (filer->atEndOfObject() || filer->atExtendedData()) return true;
  const int code = filer->peekGroupCode();
  return code < 0 || code == 0 || code == 100 || code == 101;
}

// ATTMODE of the drawing: 0 hides every attribute, 1 the invisible ones, 2 none. 1 without a
// drawing.
int attributeMode(OdDbDatabase* db) {
  return db ? OdDbDatabaseImpl::getImpl(db)->m_header.attmode : 1;
}

// The database of the draw context wins over the attribute's own, which serves when there is no
// context or the context has no database. The caller gets a plain pointer and no reference of its
// own.
OdDbDatabase* attributeDrawDatabase(const OdGiCommonDraw* draw, const OdDbObject* self) {
  if (draw && draw->drawContext()) {
    OdRxObject* object = draw->drawContext()->database();
    if (object) {
      OdDbDatabasePtr db = OdDbDatabase::cast(object);
      if (db.isNull()) throw OdError_NotThatKindOfClass();
      return db.get();
    }
  }
  return self->hostDatabase();
}
}  // namespace

// ---- shared DWG and DXF parts
// ------------------------------------------------------------------------

OdResult OdDbAttributeImpl::readDwgAttributeData(OdDbDwgFiler* filer) {
  // Values that a version does not store are left as they were in the object, so an older record
  // changes neither the record version nor the kind.
  const int version = filer->dwgVersion();
  if (version >= OdDb::vAC24) m_recordVersion = filer->rdUInt8();
  if (version >= OdDb::vAC32) {
    m_attributeKind = filer->rdUInt8();
    // Any kind but 1 puts the multiline text ahead of the tag. If that part fails, the tag cannot
    // be located in the stream, so the error goes straight back.
    if (m_attributeKind != 1) {
      const OdResult embedded = readDwgEmbeddedMText(filer);
      if (embedded != eOk) return embedded;
      m_tag = filer->rdString();
      // Stands where a single-line record has its field length. It is read to keep the stream in
      // step and then dropped, leaving `m_fieldLength` unchanged.
      filer->rdInt16();
      m_attributeFlags = OdUInt8(filer->rdUInt8() & kModeMask);
      m_lockPosition = filer->rdBool();
      return eOk;
    }
    // A record of kind 1 has no multiline text, so one held from before the read is let go.
    m_mtext.release();
  }
  m_tag = filer->rdString();
  m_fieldLength = filer->rdInt16();
  m_attributeFlags = OdUInt8(filer->rdUInt8() & kModeMask);
  if (version > OdDb::vAC18) m_lockPosition = filer->rdBool();
  return eOk;
}

// Mirrors `readDwgAttributeData` value for value; a change to one needs the same change in the
// other. Below vAC32 a multiline attribute goes out in the single-line form, without its multiline
// text. A null `self` is written as kind 2.
void OdDbAttributeImpl::writeDwgAttributeData(OdDbDwgFiler* filer, const OdDbEntity* self) const {
  const int version = filer->dwgVersion();
  if (version >= OdDb::vAC24) filer->wrUInt8(m_recordVersion);
  if (version >= OdDb::vAC32 && isMultiline()) {
    // The kind follows the class, whether or not a close has brought the stored kind up to date.
    filer->wrUInt8(self && self->isKindOf(OdDbAttributeDefinition::desc()) ? 4 : 2);
    writeDwgEmbeddedMText(filer, self);
    filer->wrString(m_tag);
    filer->wrInt16(0);
    filer->wrUInt8(OdUInt8(m_attributeFlags & kModeMask));
    filer->wrBool(m_lockPosition);
    return;
  }
  if (version >= OdDb::vAC32) filer->wrUInt8(1);
  filer->wrString(m_tag);
  filer->wrInt16(m_fieldLength);
  filer->wrUInt8(OdUInt8(m_attributeFlags & kModeMask));
  if (version > OdDb::vAC18) filer->wrBool(m_lockPosition);
}

// Works through two switches. In the first, `continue` means the group is done and `break` passes
// it on to the second, which takes the text groups of an attribute. With `definition` true the
// object must really be a definition, because the prompt is reached by an unchecked cast.
void OdDbAttributeImpl::readDxfAttributeGroups(OdDbEntity* self, OdDbDxfFiler* filer,
                                               bool definition) {
  // Declared outside the loop so that every call of `readDxfGroup` for this record works on the
  // same buffer.
  std::vector<OdUInt8> graphics;
  const bool newest = filer->dwgVersion() >= OdDb::vAC32;
  while (!atBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 2:
        m_tag = filer->rdString();
        continue;
      case 3:
        if (definition) {
          static_cast<OdDbAttributeDefinitionImpl*>(this)->m_prompt = filer->rdString();
          continue;
        }
        break;
      case 11:
        filer->rdPoint3d();  // the alignment point again, in world coordinates
        continue;
      case 70:
        m_attributeFlags = OdUInt8(filer->rdInt16() & kModeMask);
        continue;
      case 71:
        // Groups 71 and 72 change meaning. A 71 of 2 sets the kind to 2 in a definition or from
        // vAC32 on, but in an older attribute it is masked into the text generation flags.
        // Likewise 72 is dropped in the first case and is the horizontal mode in the second.
        if (definition || newest)
          m_attributeKind = OdUInt8(filer->rdInt16());
        else
          m_generationFlags = OdUInt8(filer->rdInt16() & kGenerationMask);
        continue;
      case 72:
        if (definition || newest)
          filer->rdInt16();
        else
          m_horizontalMode = filer->rdInt16();
        continue;
      case 73:
        m_fieldLength = filer->rdInt16();
        continue;
      case 74:
        m_verticalMode = filer->rdInt16();
        continue;
      case 280:
        m_lockPosition = filer->rdInt16() != 0;
        continue;
      default:
        break;
    }
    if (definition) continue;  // a definition's other groups are passed over
    switch (code) {
      case 7:
        resolveStyleName(self, filer->rdString(), filer);
        break;
      case 41:
        m_widthFactor = filer->rdDouble();
        break;
      case 50:
        // DXF gives angles in degrees and the object keeps radians: 90 is stored as about 1.5708.
        m_rotation = filer->rdDouble() * OdaRadiansPerDegree;
        break;
      case 51:
        m_oblique = filer->rdDouble() * OdaRadiansPerDegree;
        break;
      case 210:
        // Read only to get past it; the stored normal is not touched here.
        filer->rdVector3d();
        break;
      default:
        readDxfGroup(self, filer, code, graphics);
        break;
    }
  }
  // The loop may have stopped for several reasons, and only a 101 leads on. The end tests are
  // repeated because peeking makes sense only while groups remain.
  if (filer->atEndOfObject() || filer->atExtendedData() || filer->peekGroupCode() != 101) return;
  const OdDb::FilerType kind = filer->filerType();
  if (kind == OdDb::kFileFiler || kind == OdDb::kBagFiler)
    readDxfEmbeddedMText(self, filer);
  else
    skipEmbeddedObject(filer);
}

// Unlike the group loop, this runs over further 100 and 101 markers and stops only at extended
// data or the end of the object.
void OdDbAttributeImpl::skipEmbeddedObject(OdDbDxfFiler* filer) {
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    filer->nextItem();
  }
}

// ---- accessors
// ---------------------------------------------------------------------------------------

OdString OdDbAttribute::fetchTag() const {
  assertReadEnabled();
  return attributeImpl()->m_tag;
}
void OdDbAttribute::storeTag(const OdString& tag) {
  assertWriteEnabled();
  attributeImpl()->m_tag = tag;
}
bool OdDbAttribute::fetchInvisible() const {
  assertReadEnabled();
  return attributeImpl()->hasMode(OdDbAttributeImpl::kInvisible);
}
void OdDbAttribute::storeInvisible(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = attributeImpl()->m_attributeFlags;
  // The bit operators yield an int, hence the cast back to eight bits. The other mode bits are
  // kept.
  flags =
      OdUInt8(on ? flags | OdDbAttributeImpl::kInvisible : flags & ~OdDbAttributeImpl::kInvisible);
}
bool OdDbAttribute::fetchConstant() const {
  assertReadEnabled();
  return attributeImpl()->hasMode(OdDbAttributeImpl::kConstant);
}
bool OdDbAttribute::needsVerification() const {
  assertReadEnabled();
  return attributeImpl()->hasMode(OdDbAttributeImpl::kVerify);
}
bool OdDbAttribute::fetchPreset() const {
  assertReadEnabled();
  return attributeImpl()->hasMode(OdDbAttributeImpl::kPreset);
}
bool OdDbAttribute::isPositionLocked() const {
  assertReadEnabled();
  return attributeImpl()->m_lockPosition;
}
void OdDbAttribute::storePositionLocked(bool on) {
  assertWriteEnabled();
  attributeImpl()->m_lockPosition = on;
}
OdInt16 OdDbAttribute::fetchFieldLength() const {
  assertReadEnabled();
  return attributeImpl()->m_fieldLength;
}
bool OdDbAttribute::isMultiline() const {
  assertReadEnabled();
  return attributeImpl()->isMultiline();
}

// ---- file fields
// -------------------------------------------------------------------------------------

OdResult OdDbAttribute::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult text = OdDbText::readDwgFields(filer);
  // The attribute data follows the text data directly, so after a failed text read there is no
  // known place to go on from.
  if (text != eOk) return text;
  return attributeImpl()->readDwgAttributeData(filer);
}

void OdDbAttribute::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbText::writeDwgFields(filer);
  attributeImpl()->writeDwgAttributeData(filer, this);
}

OdResult OdDbAttribute::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // Goes to the entity reader, not the one of `OdDbText`, since the text subclass is read by the
  // implementation below.
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbAttributeImpl* impl = attributeImpl();
  if (filer->atSubclassData(u"AcDbText")) impl->readDxfTextPart(this, filer);
  // A record without the attribute subclass is accepted: tag, flags and field length then keep
  // their present values.
  if (!filer->atSubclassData(kAttributeSubclass)) return eOk;
  impl->readDxfAttributeGroups(this, filer, false);
  return eOk;
}

void OdDbAttribute::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbAttributeImpl* impl = attributeImpl();
  impl->writeDxfTextPart(this, filer);
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(kAttributeSubclass);
  filer->wrString(2, impl->m_tag);
  filer->wrInt16(70, OdInt16(impl->modeFlags()));
  // A bag filer gets 73 and 74 whatever they hold, while a file gets 74 only when it is not zero,
  // and no 73.
  if (bag) filer->wrInt16(73, impl->m_fieldLength);
  if (bag || impl->m_verticalMode != 0) filer->wrInt16(74, impl->m_verticalMode);
  if (version > OdDb::vAC18) filer->wrInt8(280, OdInt8(impl->m_lockPosition ? 1 : 0));
  // These are the newer meanings of 71 and 72 that the reader expects from vAC32 on. The kind
  // written is the stored one, which `closeHook` keeps up to date.
  if (filer->filerType() == OdDb::kFileFiler && version >= OdDb::vAC32) {
    filer->wrInt16(71, OdInt16(impl->m_attributeKind));
    filer->wrInt16(72, 0);
    filer->wrPoint3d(11, impl->alignmentPointWcs(), 16);
  }
  // Must come last: on meeting the embedded object the reader leaves its group loop and does not
  // return to it.
  impl->writeDxfEmbeddedMText(filer);
}

void odReadR12AttributeRecord(OdDbEntity* self, OdDbAttributeImpl* impl, OdDbDxfFiler* filer,
                              bool definition) {
  // No case below reads a lock position, so the record starts out unlocked instead of keeping an
  // earlier value.
  impl->m_lockPosition = false;
  // The callback returns true once it has read a group's value. False means the value is still
  // unread and the group is left to `readR12Record`.
  impl->readR12Record(
      self, filer, definition && filer->filerType() == OdDb::kBagFiler, !definition, [&](int code) {
        switch (code) {
          case 2:
            impl->m_tag = filer->rdString();
            return true;
          case 3:
            if (!definition) return false;
            static_cast<OdDbAttributeDefinitionImpl*>(impl)->m_prompt = filer->rdString();
            return true;
          case 67:
            if (definition) return false;
            filer->rdInt16();
            return true;
          case 70:
            impl->m_attributeFlags = OdUInt8(filer->rdInt16() & OdDbAttributeImpl::kModeMask);
            return true;
          case 73:
            impl->m_fieldLength = filer->rdInt16();
            return true;
          case 74:
            impl->m_verticalMode = filer->rdInt16();
            return true;
          default:
            return false;
        }
      });
}

OdResult OdDbAttribute::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  odReadR12AttributeRecord(this, attributeImpl(), filer, false);
  return eOk;
}

void OdDbAttribute::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbText::writeDxfR12Fields(filer);
  const OdDbAttributeImpl* impl = attributeImpl();
  filer->wrString(2, impl->m_tag);
  filer->wrInt16(70, OdInt16(impl->modeFlags()));
  if (filer->dwgVersion() >= 12 && impl->m_verticalMode != 0)
    filer->wrInt16(74, impl->m_verticalMode);
}

// ---- drawing and hooks
// -------------------------------------------------------------------------------

bool OdDbAttribute::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbAttributeImpl* impl = attributeImpl();
  const int mode = attributeMode(attributeDrawDatabase(worldDraw, this));
  // Returning true says that nothing remains for the viewports, so a hidden attribute is not drawn
  // there either. With a mode of 1 an invisible attribute stops here; with 2 it goes on and is
  // drawn.
  if (mode == 0 || (mode == 1 && impl->hasMode(OdDbAttributeImpl::kInvisible))) return true;
  impl->ensureScaleRecords(this);
  const bool perViewport = impl->m_perViewport || impl->isAnnotativeForDraw(this);
  // False hands the drawing over to `drawInViewportImpl`. Kinds from `kOdGiForExplode` up are
  // drawn here at once, even when the appearance depends on the viewport.
  if (perViewport && worldDraw->regenerationKind() < kOdGiForExplode) return false;
  if (impl->isMultiline()) return impl->drawMText(worldDraw);
  // Measured for the extents, it stands where the viewports draw it at the drawing's current
  // annotation scale.
  impl->drawText(this, worldDraw->worldGeometry(), worldDraw,
                 perViewport && worldDraw->regenerationKind() == kOdGiForExtents);
  return true;
}

// Visibility is not tested again, as `drawInWorldImpl` has already returned true for a hidden
// attribute.
void OdDbAttribute::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  const OdDbAttributeImpl* impl = attributeImpl();
  if (impl->isMultiline())
    impl->drawMText(viewportDraw);
  else
    OdDbText::drawInViewportImpl(viewportDraw);
}

void OdDbAttribute::closeHook() {
  OdDbEntity::closeHook();
  OdDbAttributeImpl* impl = attributeImpl();
  OdDbDatabase* db = hostDatabase();
  // Derived data is renewed only after a real edit. During undo or loading the object is being
  // given stored values, which a new calculation would overwrite.
  if (isModified() && !isUndoing() && !isMarkedErased() && db && !db->isBeingLoaded()) {
    if (ownsFieldDictionary()) {
      // The string is taken from the field before anything is measured, because the alignment
      // points depend on it. Without a TEXT field the present string stays.
      OdDbFieldPtr field = OdDbField::cast(openFieldByName(u"TEXT").get());
      if (!field.isNull()) impl->m_text = field->composeFieldCode(2);
    }
    impl->refreshMTextFromField(this);
    try {
      recomputeAlignmentPoints(nullptr);
    } catch (const OdError&) {
      // Closing must not throw; a text that cannot be measured keeps its points.
    }
    // Has a try block of its own, so a failed measurement above does not keep the multiline text
    // from being updated.
    try {
      // The multiline text stands where the changed single line does, at the shown scale.
      if (impl->isMultiline()) impl->syncMText(this, impl->currentTextRecord());
    } catch (const OdError&) {
    }
  }
  // Stands outside the condition, so the kind is set at every close, even of an unmodified
  // attribute.
  impl->m_attributeKind = impl->isMultiline() ? 2 : 1;
}

/*
 * Stores a model definition and its placed reference in DWG and DXF form, and draws the reference
 * as a flat rectangle. Each reader mirrors its writer field by field, so a change to one needs the
 * same change in the other. Reference filers take a short path that carries only object ids.
 * Drawing follows the reference's id to its definition, takes the extents from there, and applies
 * the reference's own scale and matrix.
 */
#include "db/entities/images/OdDbNavisworksModel.h"

#include <algorithm>
#include <array>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbNavisworksDefinition, OdDbObject, OdDbNavisworksDefinitionImpl,
                          u"AcDbNavisworksModelDef")
ODDB_DEFINE_DRAWING_CLASS(OdDbNavisworksReference, OdDbEntity, OdDbNavisworksReferenceImpl,
                          u"AcDbNavisworksModel")

namespace {

const OdChar* const kNavisworksDefinitionSubclass = u"AcDbNavisworksModelDef";
const OdChar* const kNavisworksReferenceSubclass = u"AcDbNavisworksModel";

// The next group must have `code`; false (the read stops) when it has another.
bool nextNavisworksGroup(OdDbDxfFiler* filer, int code) {
  if (filer->atEndOfObject() || filer->peekGroupCode() != code) return false;
  // Peeking only looked at the code; this step makes the group current so that the caller's rd
  // call reads its value.
  filer->nextItem();
  return true;
}

}  // namespace

OdResult OdDbNavisworksDefinition::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  // The definition's own fields hold no object ids, so a reference filer has nothing to read here.
  // The writer returns at the same point, which keeps the two in step.
  if (base != eOk || odDbIsReferenceFiler(filer)) return base;
  OdDbNavisworksDefinitionImpl* impl = definitionImpl();
  // DWG fields carry no codes or names: the order and the type of each call are the whole format
  // and must equal those in writeDwgFields.
  impl->m_group70Value = filer->rdInt16();
  impl->m_sourceFilePath = filer->rdString();
  impl->m_modelShown = filer->rdBool();
  impl->m_extentsMin = filer->rdPoint3d();
  impl->m_extentsMax = filer->rdPoint3d();
  impl->m_auxiliarySwitch = filer->rdBool();
  return eOk;
}

void OdDbNavisworksDefinition::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  if (odDbIsReferenceFiler(filer)) return;
  const OdDbNavisworksDefinitionImpl* impl = definitionImpl();
  filer->wrInt16(impl->m_group70Value);
  filer->wrString(impl->m_sourceFilePath);
  filer->wrBool(impl->m_modelShown);
  filer->wrPoint3d(impl->m_extentsMin);
  filer->wrPoint3d(impl->m_extentsMax);
  filer->wrBool(impl->m_auxiliarySwitch);
}

OdResult OdDbNavisworksDefinition::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the object keeps its current values, and this is not an error.
  if (!filer->atSubclassData(kNavisworksDefinitionSubclass)) return eOk;
  OdDbNavisworksDefinitionImpl* impl = definitionImpl();
  if (!nextNavisworksGroup(filer, 70)) return eMakeMeProxy;
  impl->m_group70Value = filer->rdInt16();
  if (!nextNavisworksGroup(filer, 1)) return eMakeMeProxy;
  impl->m_sourceFilePath = filer->rdString();
  if (!nextNavisworksGroup(filer, 290)) return eMakeMeProxy;
  impl->m_modelShown = filer->rdBool();
  if (!nextNavisworksGroup(filer, 10)) return eMakeMeProxy;
  impl->m_extentsMin = filer->rdPoint3d();
  if (!nextNavisworksGroup(filer, 11)) return eMakeMeProxy;
  impl->m_extentsMax = filer->rdPoint3d();
  // Group 290 occurs twice and only its position tells the two apart: the first is m_modelShown,
  // this one m_auxiliarySwitch.
  if (!nextNavisworksGroup(filer, 290)) return eMakeMeProxy;
  impl->m_auxiliarySwitch = filer->rdBool();
  return eOk;
}

// The reader accepts these groups in just this order, 70, 1, 290, 10, 11, 290; moving one would
// make it answer eMakeMeProxy for files written here.
void OdDbNavisworksDefinition::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbNavisworksDefinitionImpl* impl = definitionImpl();
  filer->wrSubclassMarker(kNavisworksDefinitionSubclass);
  filer->wrInt16(70, impl->m_group70Value);
  filer->wrString(1, impl->m_sourceFilePath);
  filer->wrBool(290, impl->m_modelShown);
  filer->wrPoint3d(10, impl->m_extentsMin);
  filer->wrPoint3d(11, impl->m_extentsMax);
  filer->wrBool(290, impl->m_auxiliarySwitch);
}

OdResult OdDbNavisworksReference::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbNavisworksReferenceImpl* impl = referenceImpl();
  // A reference filer sees the definition id alone, as writeDwgFields writes it. Reading any other
  // field here would put the two out of step.
  if (odDbIsReferenceFiler(filer)) {
    impl->m_definitionId = filer->rdHardPointerId();
    return eOk;
  }
  impl->m_group70Value = filer->rdInt16();
  impl->m_definitionId = filer->rdHardPointerId();
  // The entries go row by row, the column changing fastest, with no count in front of them.
  for (auto& row : impl->m_modelMatrix.entry)
    for (double& value : row) value = filer->rdDouble();
  impl->m_modelScale = filer->rdDouble();
  return eOk;
}

void OdDbNavisworksReference::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbNavisworksReferenceImpl* impl = referenceImpl();
  // Must test the same condition as the reader, since the id comes first here but second, after
  // the 16-bit value, in the full form.
  if (odDbIsReferenceFiler(filer)) {
    filer->wrHardPointerId(impl->m_definitionId);
    return;
  }
  filer->wrInt16(impl->m_group70Value);
  filer->wrHardPointerId(impl->m_definitionId);
  for (const auto& row : impl->m_modelMatrix.entry)
    for (double value : row) filer->wrDouble(value);
  filer->wrDouble(impl->m_modelScale);
}

OdResult OdDbNavisworksReference::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // As with the definition, data without the marker leaves the fields as they are and succeeds.
  if (!filer->atSubclassData(kNavisworksReferenceSubclass)) return eOk;
  OdDbNavisworksReferenceImpl* impl = referenceImpl();
  if (!nextNavisworksGroup(filer, 70)) return eMakeMeProxy;
  impl->m_group70Value = filer->rdInt16();
  if (!nextNavisworksGroup(filer, 340)) return eMakeMeProxy;
  impl->m_definitionId = filer->rdObjectId();
  // The 4 x 4 matrix takes sixteen groups of code 40 and the scale is a seventeenth with the same
  // code, so only the count separates them. If a group is missing, the entries already read stay
  // changed.
  for (auto& row : impl->m_modelMatrix.entry) {
    for (double& value : row) {
      if (!nextNavisworksGroup(filer, 40)) return eMakeMeProxy;
      value = filer->rdDouble();
    }
  }
  if (!nextNavisworksGroup(filer, 40)) return eMakeMeProxy;
  impl->m_modelScale = filer->rdDouble();
  return eOk;
}

void OdDbNavisworksReference::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbNavisworksReferenceImpl* impl = referenceImpl();
  filer->wrSubclassMarker(kNavisworksReferenceSubclass);
  filer->wrInt16(70, impl->m_group70Value);
  filer->wrObjectId(340, impl->m_definitionId);
  // Row by row, as the reader fills it; the scale must follow the last entry directly.
  for (const auto& row : impl->m_modelMatrix.entry)
    for (double value : row) filer->wrDouble(40, value);
  filer->wrDouble(40, impl->m_modelScale);
}

bool OdDbNavisworksReference::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbNavisworksReferenceImpl* impl = referenceImpl();
  const OdDbObjectPtr object = impl->m_definitionId.openObject(OdDb::kForRead);
  // A definition that cannot be opened draws nothing. True is still returned, because there is no
  // viewport drawing to fall back on.
  if (object.isNull()) return true;
  const OdDbNavisworksDefinitionPtr definition = OdDbNavisworksDefinition::cast(object.get());
  // An id that leads to an object of another class is an error, unlike one that leads to no
  // object.
  if (definition.isNull()) throw OdError_NotThatKindOfClass();
  const OdDbNavisworksDefinitionImpl* model = definition->definitionImpl();
  if (!model->m_modelShown) return true;
  // The box of the eight corners, scaled about the origin and placed.
  OdGePoint3d low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
  // The bits of `corner` choose minimum or maximum for x, y and z: corner 5, binary 101, is
  // maximum x, minimum y, maximum z. All eight are needed because a rotation can make any of them
  // the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const OdGePoint3d p((corner & 1 ? model->m_extentsMax : model->m_extentsMin).x,
                        (corner & 2 ? model->m_extentsMax : model->m_extentsMin).y,
                        (corner & 4 ? model->m_extentsMax : model->m_extentsMin).z);
    const double s = impl->m_modelScale;
    // The scale is applied before the matrix, so the matrix's translation is not scaled: with
    // scale 2 and a shift of 10 along x, x = 3 lands at 16, not 26.
    const OdGePoint3d placed = impl->m_modelMatrix * OdGePoint3d(p.x * s, p.y * s, p.z * s);
    low = OdGePoint3d(std::min(low.x, placed.x), std::min(low.y, placed.y), std::min(low.z, placed.z));
    high = OdGePoint3d(std::max(high.x, placed.x), std::max(high.y, placed.y), std::max(high.z, placed.z));
  }
  // The rectangle is parallel to the world axes even when the model is turned. Extents from (0, 0,
  // 0) to (2, 1, 1) turned 90 degrees about z cover x from -1 to 0 and y from 0 to 2. The z range
  // is dropped.
  const std::array<OdGePoint3d, 4> rectangle = {OdGePoint3d(low.x, low.y, 0), OdGePoint3d(high.x, low.y, 0),
                                                OdGePoint3d(high.x, high.y, 0), OdGePoint3d(low.x, high.y, 0)};
  worldDraw->worldGeometry().drawPolygon(4, rectangle.data());
  return true;
}

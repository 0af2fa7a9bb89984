/*
 * Brings the annotation classes into the runtime at module start, takes their registrations and
 * attachments back at module end, and fills two style records of a new database. Start-up binds
 * the classes first, then registers the rows of one shared table, then adds context records,
 * protocol extensions and field evaluators that build on the bound classes. Shutdown walks the
 * steps after the bindings in reverse order. The two style functions stand apart from this: they
 * write into a record the caller has already made.
 */
#include "db/annotation/OdDbAnnotationModule.h"
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/OdDbAnnotationContextPEs.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/leaders/OdDbAnnotativeMLeaderPE.h"
#include "db/annotation/text/OdDbArcAlignedText.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbDimAssoc.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdDbFieldEvaluator.h"
#include "db/annotation/fields/OdDbFieldList.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderRecomputePE.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/text/OdDbRText.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/annotation/OdDbScale.h"
#include "db/annotation/text/OdDbShape.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextRecords.h"
#include "db/annotation/text/OdDbTextHatchBoundary.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"

namespace {
// Both the init and the uninit function loop over this table, so a class added here is registered
// and unregistered without a further line in either. Registration takes the whole row, removal
// only its name, so each name may stand here once.
const OdDbExtraClassRow kExtraClasses[] = {
    {u"AcDbScale", u"AcDbObject", u"SCALE", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbField", u"AcDbObject", u"FIELD", u"ObjectDBX Classes", 25, 0, 1152, 384},
    {u"AcDbFieldList", u"AcDbObject", u"FIELDLIST", u"ObjectDBX Classes", 25, 0, 1152, 384},
    {u"AcDbArcAlignedText", u"AcDbEntity", u"ARCALIGNEDTEXT", u"ATEXT|Express Tool|Kestrix", 21, 0,
     0, 387},
    {u"RText", u"AcDbEntity", u"RTEXT", u"RText|Express Tool|Kestrix", 23, 0, 0, 387},
    // The dimension kinds that came after the classic seven register themselves.
    {u"AcDbArcDimension", u"AcDbDimension", u"ARC_DIMENSION", u"ObjectDBX Classes", 25, 0, 1025, 387},
    {u"AcDbRadialDimensionLarge", u"AcDbDimension", u"LARGE_RADIAL_DIMENSION", u"ObjectDBX Classes", 25, 0,
     1025, 387},
    {u"AcDbMLeader", u"AcDbEntity", u"MULTILEADER", u"ACDB_MLEADER_CLASS", 27, 25, 1025, 387},
};

}  // namespace

// The caller must pass a text style record, since the generic pointer is turned into one before
// the first setter. Every property listed here is set explicitly, so the result does not depend on
// what the record held in them before.
void odSetUpStandardTextStyle(OdDbObject* record, int measurement) {
  OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecordPtr(record);
  style->setXScale(1.0);
  style->setObliquingAngle(0.0);
  style->setIsBackwards(false);
  style->setIsUpsideDown(false);
  // Size 0 means the style fixes no height, and each text brings its own. The last height used is
  // then merely the value offered for the next text.
  style->setTextSize(0.0);
  // Any nonzero measurement counts as metric: 1 gives 2.5, 0 gives 0.2.
  style->setLastHeightUsed(measurement ? 2.5 : 0.2);
  style->setFileName(u"txt");
}

// The text style id is stored as it comes, with no check here, so the caller answers for its being
// the style that is meant.
void odSetUpDefaultDimStyle(OdDbObject* record, int measurement, const OdDbObjectId& textStyleId) {
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecordPtr(record);
  // The defaults go in first, because they cover the record's variables as a whole; the text style
  // written afterwards then stands, whatever the defaults put in its place.
  style->setDefaults(measurement);
  // Straight into the variables: the default content is made before the text style table can
  // be asked whether it holds the style.
  OdDbDimStyleTableRecordImpl::getImpl(record)->m_vars.dimtxsty = textStyleId;
}

namespace {
// The scale factor (paper units per drawing unit) of the current annotation scale, by which
// linetypes are scaled in model space.
}  // namespace

// The bindings run by class name, not base first: OdDbAttribute comes before OdDbText, from which
// it derives. The list therefore relies on rxInitClass accepting a class whose base has its own
// line further down.
void odDbAnnotationInitClasses() {
  OdDb2LineAngularDimension::rxInitClass();
  OdDb3PointAngularDimension::rxInitClass();
  OdDbAlignedDimension::rxInitClass();
  OdDbArcAlignedText::rxInitClass();
  OdDbArcDimension::rxInitClass();
  OdDbAttribute::rxInitClass();
  OdDbAttributeDefinition::rxInitClass();
  OdDbDiametricDimension::rxInitClass();
  OdDbDimStyleTableRecord::rxInitClass();
  OdDbDimension::rxInitClass();
  OdDbFcf::rxInitClass();
  OdDbField::rxInitClass();
  OdDbFieldList::rxInitClass();
  OdDbLeader::rxInitClass();
  OdDbMLeader::rxInitClass();
  OdDbMText::rxInitClass();
  OdDbOrdinateDimension::rxInitClass();
  OdDbRadialDimension::rxInitClass();
  OdDbRadialDimensionLarge::rxInitClass();
  OdDbRotatedDimension::rxInitClass();
  RText::rxInitClass();
  OdDbScale::rxInitClass();
  OdDbShape::rxInitClass();
  OdDbText::rxInitClass();
  OdDbTextStyleTableRecord::rxInitClass();
  // From here on each step has its opposite in odDbAnnotationUninitClasses. A step added here
  // needs its partner there at the mirrored position.
  for (const OdDbExtraClassRow& row : kExtraClasses) odDbRegisterExtraClass(row);
  odDbTextContextRecordsInitClasses();
  odDbAnnotationContextRecordsInitClasses();
  odDbAttachTextHatchBoundaries();
  odDbDimensionRecomputePEInitClass();
  // Protocol extensions hang on class descriptors, so these attachments have to follow the
  // bindings above.
  odDbAttachAnnotationContextPEs();
  odDbAttachAnnotativeMLeaderPE();
  odDbBreakDataInitClasses();
  odDbDimAssocInitClasses();
  odDbMLeaderRecomputePEInitClass();
  odDbRegisterFieldEvaluators();
}

// Last in, first out: the field evaluators were registered last and go first, so no step is undone
// while a later one that may lean on it is still in place.
void odDbAnnotationUninitClasses() {
  odDbUnregisterFieldEvaluators();
  odDbMLeaderRecomputePEUninitClass();
  odDbDimAssocUninitClasses();
  odDbBreakDataUninitClasses();
  odDbDetachAnnotativeMLeaderPE();
  odDbDetachAnnotationContextPEs();
  odDbDimensionRecomputePEUninitClass();
  odDbDetachTextHatchBoundaries();
  odDbAnnotationContextRecordsUninitClasses();
  odDbTextContextRecordsUninitClasses();
  // The rows go last because they were registered before all the other steps undone here. Among
  // themselves they are removed in table order, each by its name.
  for (const OdDbExtraClassRow& row : kExtraClasses) odDbUnregisterExtraClass(row.name);
}

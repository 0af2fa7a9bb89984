/*
 * Brings the entity and record classes of this library into the runtime class registry and takes
 * them out again. Start-up first binds the entity classes, then the context data records and the
 * section classes, whose names are entered from the rows below before their own rxInitClass calls
 * run. The object context and annotative parts come last, ending with the save hook. Shutdown
 * undoes these later stages in reverse, so nothing is withdrawn while something registered after
 * it still builds on it. The two functions have to be changed together.
 */
#include "db/entities/OdDbEntitiesModule.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/OdDbAnnotativeObjectPE.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbAnnotativeDecomposition.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/blockrefs/OdDbBlockBegin.h"
#include "db/entities/blockrefs/OdDbBlockEnd.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/images/OdDbEmbeddedPicture.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/images/OdDbFrame.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchBoundaryPE.h"
#include "db/entities/hatches/OdDbHatchContextData.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/entities/OdDbObjectContextPE.h"
#include "db/entities/images/OdDbOle2Frame.h"
#include "db/entities/images/OdDbOleFrame.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolygonMeshVertex.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/images/OdDbRasterImage.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionManager.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/hatches/OdDbHatchPE.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbTrace.h"
#include "db/entities/polylines/OdDbVertex.h"
#include "db/entities/images/OdDbWipeout.h"
#include "db/entities/curves/OdDbXline.h"
#include "db/entities/hatches/OdHatchPatternManager.h"
#include "db/entities/images/OdOleItemHandler.h"

namespace {
// The per-scale records of the annotative entities of this library.
const OdDbExtraClassRow kEntityContextRecordClasses[] = {
    {u"AcDbBlkRefObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbHatchScaleContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_HATCHSCALECONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbHatchViewContextData", u"AcDbHatchScaleContextData",
     u"ACDB_HATCHVIEWCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};
// A single row rather than a table, so it is registered and unregistered by direct calls instead
// of a loop.
const OdDbExtraClassRow kSectionSettingsClass = {u"AcDbSectionSettings", u"AcDbObject",
                                                 u"SECTION_SETTINGS", u"ObjectDBX Classes",
                                                 26, 0, 1024, 384};
// The section entity and the manager its close hook makes.
const OdDbExtraClassRow kSectionClasses[] = {
    {u"AcDbSection", u"AcDbEntity", u"SECTIONOBJECT", u"ObjectDBX Classes", 26, 0, 1025, 387},
    {u"AcDbSectionManager", u"AcDbObject", u"SECTION_MANAGER", u"ObjectDBX Classes", 26, 0, 1024,
     384},
};
}  // namespace

// Meant to be paired with odDbEntitiesUninitClasses; a class added here that the comment above
// that function does not cover needs its own line there.
void odDbEntitiesInitClasses() {
  OdDb2dPolyline::rxInitClass();
  OdDb2dVertex::rxInitClass();
  OdDb3dPolyline::rxInitClass();
  OdDb3dPolylineVertex::rxInitClass();
  OdDbArc::rxInitClass();
  OdDbBlockBegin::rxInitClass();
  OdDbBlockEnd::rxInitClass();
  OdDbBlockReference::rxInitClass();
  OdDbCircle::rxInitClass();
  OdDbEllipse::rxInitClass();
  OdDbFace::rxInitClass();
  OdDbFaceRecord::rxInitClass();
  OdDbFrame::rxInitClass();
  OdDbHatch::rxInitClass();
  OdHatchPatternManager::rxInitClass();
  OdDbLine::rxInitClass();
  OdDbMInsertBlock::rxInitClass();
  OdDbMline::rxInitClass();
  OdDbMPolygon::rxInitClass();
  OdDbOle2Frame::rxInitClass();
  OdDbOleFrame::rxInitClass();
  OdOleItemHandler::rxInitClass();
  OdOleItemHandlerBase::rxInitClass();
  OdOleItemSimplestHandler::rxInitClass();
  OdDbPoint::rxInitClass();
  OdDbPolyFaceMesh::rxInitClass();
  OdDbPolyFaceMeshVertex::rxInitClass();
  OdDbPolygonMesh::rxInitClass();
  OdDbPolygonMeshVertex::rxInitClass();
  OdDbPolyline::rxInitClass();
  OdDbImage::rxInitClass();
  OdDbRasterImage::rxInitClass();
  OdDbRay::rxInitClass();
  OdDbSequenceEnd::rxInitClass();
  OdDbSolid::rxInitClass();
  OdDbSpline::rxInitClass();
  // The spline and hatch extensions come after OdDbSpline and OdDbHatch have been initialised, as
  // they belong to those classes.
  odRegisterSplinePE();
  odRegisterHatchPEClass();
  OdDbTrace::rxInitClass();
  OdDbVertex::rxInitClass();
  OdDbWipeout::rxInitClass();
  OdDbXline::rxInitClass();
  OdDbEmbeddedPicture::rxInitClass();
  odDbHatchBoundaryInitClass();
  // Has to run before the loop below, because the rows name AcDbAnnotScaleObjectContextData, the
  // base record, as their parent.
  odDbContextDataRecordInitClasses();
  // The rows go in table order, parent before child: AcDbHatchViewContextData names
  // AcDbHatchScaleContextData, the row just before it, as its parent. A new row must stand below
  // the one it derives from.
  for (const OdDbExtraClassRow& row : kEntityContextRecordClasses) odDbRegisterExtraClass(row);
  OdDbBlkRefContextRecord::rxInitClass();
  // The scale record comes before the view record for the same reason as their rows: the second is
  // filed as a class derived from the first.
  OdDbHatchScaleContextRecord::rxInitClass();
  OdDbHatchViewContextRecord::rxInitClass();
  // The row is entered first, so that the name and its file data are known when the class itself
  // is initialised.
  odDbRegisterExtraClass(kSectionSettingsClass);
  OdDbSectionSettings::rxInitClass();
  for (const OdDbExtraClassRow& row : kSectionClasses) odDbRegisterExtraClass(row);
  OdDbSection::rxInitClass();
  OdDbSectionManager::rxInitClass();
  odDbObjectContextInitClasses();
  odDbAnnotativeObjectInitClasses();
  // Done last, when the classes and protocols that saving annotative objects may touch are in
  // place.
  odDbAttachAnnotativeSave();
}

// The drawing classes' holders are cleared when the classes are unregistered; the pattern
// manager, the hatch boundary protocol, the spline and hatch extensions, the in-memory embedded
// picture and the OLE item handlers are no drawing classes of the file formats and go by
// themselves.
void odDbEntitiesUninitClasses() {
  // The save hook goes first, before the classes it works with start to disappear.
  odDbDetachAnnotativeSave();
  odDbAnnotativeObjectUninitClasses();
  odDbObjectContextUninitClasses();
  // The manager and the section are taken down before their rows, the reverse of the start-up
  // order.
  OdDbSectionManager::rxUninitClass();
  OdDbSection::rxUninitClass();
  // The start index is the last row of kSectionClasses (two rows, so 1 then 0). It is written by
  // hand: a row added to the table without raising it would stay registered.
  for (int i = 1; i >= 0; --i) odDbUnregisterExtraClass(kSectionClasses[i].name);
  OdDbSectionSettings::rxUninitClass();
  odDbUnregisterExtraClass(kSectionSettingsClass.name);
  // Derived record first, then its parent, then the block reference record; the shared base goes
  // further down.
  OdDbHatchViewContextRecord::rxUninitClass();
  OdDbHatchScaleContextRecord::rxUninitClass();
  OdDbBlkRefContextRecord::rxUninitClass();
  // Runs from row 2 down to 0, so the hatch view row leaves before the hatch scale row it names as
  // parent. As above, the index has to follow the table's size.
  for (int i = 2; i >= 0; --i) odDbUnregisterExtraClass(kEntityContextRecordClasses[i].name);
  // The base record can go now that the three classes derived from it are gone.
  odDbContextDataRecordUninitClasses();
  // The handlers are withdrawn in the reverse of their start-up order, from the simplest handler
  // back to OdOleItemHandler.
  OdOleItemSimplestHandler::rxUninitClass();
  OdOleItemHandlerBase::rxUninitClass();
  OdOleItemHandler::rxUninitClass();
  OdDbEmbeddedPicture::rxUninitClass();
  OdHatchPatternManager::rxUninitClass();
  odDbHatchBoundaryUninitClass();
  odUnregisterSplinePE();
  odUnregisterHatchPEClass();
}

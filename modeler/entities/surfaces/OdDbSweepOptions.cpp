/*
 * Moves the sweep options between memory and file in two forms. The DWG pair depends on position
 * alone, so readDwg and writeDwg must take the fields in the same order, while the DXF pair goes
 * by group code. The DXF form has no subclass marker of its own: it is the tail of the owning
 * surface's groups, so its reader runs until that subclass ends. The members marked as unfiled
 * keep their values through both reads.
 */
#include "modeler/entities/surfaces/OdDbSweepOptions.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

void OdDbSweepOptions::readDwg(OdDbDwgFiler* filer) {
  draftAngle = filer->rdDouble();
  startDraftDistance = filer->rdDouble();
  endDraftDistance = filer->rdDouble();
  twistAngle = filer->rdDouble();
  scaleFactor = filer->rdDouble();
  bankAngle = filer->rdDouble();
  solid = filer->rdBool();
  alignment = filer->rdInt16();
  secondOption = filer->rdInt16();
  alignStart = filer->rdBool();
  bank = filer->rdBool();
  basePointSet = filer->rdBool();
  twistReferenceVector = filer->rdVector3d();
  sweepTransformComputed = filer->rdBool();
  pathTransformComputed = filer->rdBool();
  sweepEntityOptionTransform = odReadMatrixDwg(filer);
  pathEntityOptionTransform = odReadMatrixDwg(filer);
}

void OdDbSweepOptions::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrDouble(draftAngle);
  filer->wrDouble(startDraftDistance);
  filer->wrDouble(endDraftDistance);
  filer->wrDouble(twistAngle);
  filer->wrDouble(scaleFactor);
  filer->wrDouble(bankAngle);
  filer->wrBool(solid);
  filer->wrInt16(alignment);
  filer->wrInt16(secondOption);
  filer->wrBool(alignStart);
  filer->wrBool(bank);
  filer->wrBool(basePointSet);
  filer->wrVector3d(twistReferenceVector);
  filer->wrBool(sweepTransformComputed);
  filer->wrBool(pathTransformComputed);
  odWriteMatrixDwg(filer, sweepEntityOptionTransform);
  odWriteMatrixDwg(filer, pathEntityOptionTransform);
}

OdResult OdDbSweepOptions::readDxf(OdDbDxfFiler* filer) {
  // The caller has already taken the first item; giving it back lets the loop meet it as an
  // ordinary group. Without this the draft angle in an opening group 42 would be lost.
  filer->pushBackItem();
  while (!odDxfAtSubclassEnd(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 11: twistReferenceVector = filer->rdVector3d(); break;
      case 42: draftAngle = filer->rdDouble(); break;
      case 43: startDraftDistance = filer->rdDouble(); break;
      case 44: endDraftDistance = filer->rdDouble(); break;
      case 45: twistAngle = filer->rdDouble(); break;
      case 46:
        // This first 46 holds element [0][0], and the call takes the other fifteen too. Its result
        // can go unread because a lenient read returns eOk in each case; a short run ends the
        // matrix early and the loop goes on with the next code.
        odReadMatrixDxf(filer, 46, sweepEntityOptionTransform, false);
        break;
      case 47:
        odReadMatrixDxf(filer, 47, pathEntityOptionTransform, false);
        break;
      case 48: scaleFactor = filer->rdDouble(); break;
      case 49: bankAngle = filer->rdDouble(); break;
      case 70: alignment = filer->rdInt16(); break;
      case 71: secondOption = filer->rdInt16(); break;
      case 290: solid = filer->rdBool(); break;
      case 292: alignStart = filer->rdBool(); break;
      case 293: bank = filer->rdBool(); break;
      case 294: basePointSet = filer->rdBool(); break;
      case 295: sweepTransformComputed = filer->rdBool(); break;
      case 296: pathTransformComputed = filer->rdBool(); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbSweepOptions::writeDxf(OdDbDxfFiler* filer) const {
  // The 42 has to come first: OdDbSweptSurface hands over to readDxf at that code, and options
  // written before it would be passed over.
  filer->wrDouble(42, draftAngle);
  filer->wrDouble(43, startDraftDistance);
  filer->wrDouble(44, endDraftDistance);
  filer->wrDouble(45, twistAngle);
  filer->wrDouble(48, scaleFactor);
  filer->wrDouble(49, bankAngle);
  odWriteMatrixDxf(filer, 46, sweepEntityOptionTransform);
  odWriteMatrixDxf(filer, 47, pathEntityOptionTransform);
  filer->wrBool(290, solid);
  filer->wrInt16(70, alignment);
  filer->wrInt16(71, secondOption);
  filer->wrBool(292, alignStart);
  filer->wrBool(293, bank);
  filer->wrBool(294, basePointSet);
  filer->wrBool(295, sweepTransformComputed);
  filer->wrBool(296, pathTransformComputed);
  filer->wrVector3d(11, twistReferenceVector);
}

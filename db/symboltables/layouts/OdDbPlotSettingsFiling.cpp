// DXF and DWG fields of plot settings.
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

OdResult OdDbPlotSettings::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbPlotSettings")) return eOk;
  auto* s = static_cast<OdDbPlotSettingsImpl*>(OdDbObjectImpl::getImpl(this));
  s->m_shadePlotMode = 0;
  s->m_shadePlotResolutionLevel = 2;
  s->m_shadePlotCustomDpi = 300;
  OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
  // Names read from a file join the drawing's file dependencies now.
  const bool fromFile = filer->filerType() == OdDb::kFileFiler;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 1: s->m_plotSettingsName = filer->rdString(); break;
      case 2:
        if (fromFile)
          s->takePlotDeviceName(filer->rdString(), db);
        else
          s->m_plotDeviceName = filer->rdString();
        break;
      case 4: s->m_mediaName = filer->rdString(); break;
      case 6: {
        const OdString name = filer->rdString();
        s->m_plotViewId = OdDbObjectId();
        OdDbObjectPtr table;
        if (db && db->idOfViewTable().tryOpenReferenced(table, OdDb::kForRead, false) == eOk)
          if (const OdDbRecordTable* views = odDbRecordTable(table.get())) s->m_plotViewId = views->recordId(name);
        break;
      }
      case 7:
        if (fromFile)
          s->takeStyleSheet(filer->rdString(), db);
        else
          s->m_currentStyleSheet = filer->rdString();
        break;
      case 40: s->m_leftMargin = filer->rdDouble(); break;
      case 41: s->m_bottomMargin = filer->rdDouble(); break;
      case 42: s->m_rightMargin = filer->rdDouble(); break;
      case 43: s->m_topMargin = filer->rdDouble(); break;
      case 44: s->m_paperWidth = filer->rdDouble(); break;
      case 45: s->m_paperHeight = filer->rdDouble(); break;
      case 46: s->m_plotOrigin.x = filer->rdDouble(); break;
      case 47: s->m_plotOrigin.y = filer->rdDouble(); break;
      case 48: s->m_plotWindowLowerLeft.x = filer->rdDouble(); break;
      case 49: s->m_plotWindowLowerLeft.y = filer->rdDouble(); break;
      case 140: s->m_plotWindowUpperRight.x = filer->rdDouble(); break;
      case 141: s->m_plotWindowUpperRight.y = filer->rdDouble(); break;
      case 142: s->m_customScaleNumerator = filer->rdDouble(); break;
      case 143: s->m_customScaleDenominator = filer->rdDouble(); break;
      case 147: s->m_standardScaleFactor = filer->rdDouble(); break;
      case 148: s->m_paperImageOrigin.x = filer->rdDouble(); break;
      case 149: s->m_paperImageOrigin.y = filer->rdDouble(); break;
      case 70: s->m_flags = OdUInt16(filer->rdInt16()); break;
      case 72: s->m_plotPaperUnits = filer->rdInt16(); break;
      case 73: s->m_plotRotation = filer->rdInt16(); break;
      case 74: s->m_plotType = filer->rdInt16(); break;
      case 75: s->m_standardScaleType = filer->rdInt16(); break;
      case 76: s->m_shadePlotMode = filer->rdInt16(); break;
      case 77: s->m_shadePlotResolutionLevel = filer->rdInt16(); break;
      case 78: s->m_shadePlotCustomDpi = filer->rdInt16(); break;
      case 333: s->m_shadePlotId = filer->rdObjectId(); break;
      default: break;  // groups the settings do not keep
    }
  }
  return eOk;
}

OdResult OdDbPlotSettings::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  auto* s = static_cast<OdDbPlotSettingsImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  // Copies and undo keep the media name last given to the settings; files do not.
  if (filer->filerType() != OdDb::kFileFiler) s->m_mediaDisplayName = filer->rdString();
  s->m_plotSettingsName = filer->rdString();
  // Names read from a file join the drawing's file dependencies now; copies and undo only carry
  // the names.
  const bool fromFile = filer->filerType() == OdDb::kFileFiler;
  OdDbDatabase* dependencies = fromFile ? OdDbStyleFiling::databaseOf(filer, this) : nullptr;
  if (fromFile)
    s->takePlotDeviceName(filer->rdString(), dependencies);
  else
    s->m_plotDeviceName = filer->rdString();
  s->m_flags = OdUInt16(filer->rdInt16());
  s->m_leftMargin = filer->rdDouble();
  s->m_bottomMargin = filer->rdDouble();
  s->m_rightMargin = filer->rdDouble();
  s->m_topMargin = filer->rdDouble();
  s->m_paperWidth = filer->rdDouble();
  s->m_paperHeight = filer->rdDouble();
  s->m_mediaName = filer->rdString();
  s->m_plotOrigin.x = filer->rdDouble();
  s->m_plotOrigin.y = filer->rdDouble();
  s->m_plotPaperUnits = filer->rdInt16();
  s->m_plotRotation = filer->rdInt16();
  s->m_plotType = filer->rdInt16();
  s->m_plotWindowLowerLeft.x = filer->rdDouble();
  s->m_plotWindowLowerLeft.y = filer->rdDouble();
  s->m_plotWindowUpperRight.x = filer->rdDouble();
  s->m_plotWindowUpperRight.y = filer->rdDouble();
  if (version <= OdDb::vAC15) {
    const OdString viewName = filer->rdString();
    s->m_plotViewId = OdDbObjectId();
    OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
    OdDbObjectPtr table;
    if (!viewName.isEmpty() && db && db->idOfViewTable().tryOpenReferenced(table, OdDb::kForRead, false) == eOk)
      if (const OdDbRecordTable* views = odDbRecordTable(table.get())) s->m_plotViewId = views->recordId(viewName);
  } else {
    s->m_plotViewId = filer->rdHardPointerId();
  }
  s->m_customScaleNumerator = filer->rdDouble();
  s->m_customScaleDenominator = filer->rdDouble();
  if (fromFile)
    s->takeStyleSheet(filer->rdString(), dependencies);
  else
    s->m_currentStyleSheet = filer->rdString();
  s->m_standardScaleType = filer->rdInt16();
  s->m_standardScaleFactor = filer->rdDouble();
  s->m_paperImageOrigin.x = filer->rdDouble();
  s->m_paperImageOrigin.y = filer->rdDouble();
  if (version > OdDb::vAC15) {
    s->m_shadePlotMode = filer->rdInt16();
    s->m_shadePlotResolutionLevel = filer->rdInt16();
    s->m_shadePlotCustomDpi = filer->rdInt16();
  } else {
    s->m_shadePlotMode = 0;
    s->m_shadePlotResolutionLevel = 2;
    s->m_shadePlotCustomDpi = 300;
  }
  if (version > OdDb::vAC18) s->m_shadePlotId = filer->rdSoftPointerId();
  return eOk;
}

void OdDbPlotSettings::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const auto* s = static_cast<const OdDbPlotSettingsImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(u"AcDbPlotSettings");
  filer->wrString(1, s->m_plotSettingsName);
  filer->wrName(2, s->m_plotDeviceName);
  filer->wrString(4, s->m_mediaName);
  filer->wrName(6, odDbRecordNameOf(s->m_plotViewId));
  filer->wrDouble(40, s->m_leftMargin);
  filer->wrDouble(41, s->m_bottomMargin);
  filer->wrDouble(42, s->m_rightMargin);
  filer->wrDouble(43, s->m_topMargin);
  filer->wrDouble(44, s->m_paperWidth);
  filer->wrDouble(45, s->m_paperHeight);
  filer->wrDouble(46, s->m_plotOrigin.x);
  filer->wrDouble(47, s->m_plotOrigin.y);
  filer->wrDouble(48, s->m_plotWindowLowerLeft.x);
  filer->wrDouble(49, s->m_plotWindowLowerLeft.y);
  filer->wrDouble(140, s->m_plotWindowUpperRight.x);
  filer->wrDouble(141, s->m_plotWindowUpperRight.y);
  filer->wrDouble(142, s->m_customScaleNumerator);
  filer->wrDouble(143, s->m_customScaleDenominator);
  filer->wrInt16(70, OdInt16(s->m_flags));
  filer->wrInt16(72, s->m_plotPaperUnits);
  filer->wrInt16(73, s->m_plotRotation);
  filer->wrInt16(74, s->m_plotType);
  filer->wrName(7, s->m_currentStyleSheet);
  filer->wrInt16(75, s->m_standardScaleType);
  if (version > OdDb::vAC15) {
    filer->wrInt16(76, s->m_shadePlotMode);
    filer->wrInt16(77, s->m_shadePlotResolutionLevel);
    filer->wrInt16(78, s->m_shadePlotCustomDpi);
  }
  filer->wrDouble(147, s->m_standardScaleFactor);
  filer->wrDouble(148, s->m_paperImageOrigin.x);
  filer->wrDouble(149, s->m_paperImageOrigin.y);
  if (version > OdDb::vAC18 && !s->m_shadePlotId.isNull()) filer->wrObjectId(333, s->m_shadePlotId);
}

void OdDbPlotSettings::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const auto* s = static_cast<const OdDbPlotSettingsImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  if (filer->filerType() != OdDb::kFileFiler) filer->wrString(s->m_mediaDisplayName);
  filer->wrString(s->m_plotSettingsName);
  filer->wrString(s->m_plotDeviceName);
  filer->wrInt16(OdInt16(s->m_flags));
  filer->wrDouble(s->m_leftMargin);
  filer->wrDouble(s->m_bottomMargin);
  filer->wrDouble(s->m_rightMargin);
  filer->wrDouble(s->m_topMargin);
  filer->wrDouble(s->m_paperWidth);
  filer->wrDouble(s->m_paperHeight);
  filer->wrString(s->m_mediaName);
  filer->wrDouble(s->m_plotOrigin.x);
  filer->wrDouble(s->m_plotOrigin.y);
  filer->wrInt16(s->m_plotPaperUnits);
  filer->wrInt16(s->m_plotRotation);
  filer->wrInt16(s->m_plotType);
  filer->wrDouble(s->m_plotWindowLowerLeft.x);
  filer->wrDouble(s->m_plotWindowLowerLeft.y);
  filer->wrDouble(s->m_plotWindowUpperRight.x);
  filer->wrDouble(s->m_plotWindowUpperRight.y);
  // Files up to AC1015 name the view; later ones point at it.
  if (version <= OdDb::vAC15)
    filer->wrString(odDbRecordNameOf(s->m_plotViewId));
  else
    filer->wrHardPointerId(s->m_plotViewId);
  filer->wrDouble(s->m_customScaleNumerator);
  filer->wrDouble(s->m_customScaleDenominator);
  filer->wrString(s->m_currentStyleSheet);
  filer->wrInt16(s->m_standardScaleType);
  filer->wrDouble(s->m_standardScaleFactor);
  filer->wrDouble(s->m_paperImageOrigin.x);
  filer->wrDouble(s->m_paperImageOrigin.y);
  if (version > OdDb::vAC15) {
    filer->wrInt16(s->m_shadePlotMode);
    filer->wrInt16(s->m_shadePlotResolutionLevel);
    filer->wrInt16(s->m_shadePlotCustomDpi);
  }
  if (version > OdDb::vAC18) filer->wrSoftPointerId(s->m_shadePlotId);
}

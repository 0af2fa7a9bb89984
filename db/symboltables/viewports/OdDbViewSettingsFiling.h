// What a viewport entity and a viewport table record file alike: the default-lighting fields
// (on, kind, brightness, contrast, ambient colour) in the order both files hold them, the DXF
// groups of their shared view settings, and the small conversions both readers need.
#pragma once

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace OdDbViewSettingsFiling {

// Render modes beyond the known ones (0 to 6) read as 2D wireframe.
inline OdUInt8 validRenderMode(int mode) { return mode >= 0 && mode <= 6 ? OdUInt8(mode) : OdUInt8(0); }
inline OdGeVector2d asVector(const OdGePoint2d& p) { return OdGeVector2d(p.x, p.y); }
inline OdGePoint2d asPoint(const OdGeVector2d& v) { return OdGePoint2d(v.x, v.y); }

template <class ViewData>
void readDwg(OdDbDwgFiler* filer, ViewData& s) {
  s.m_defaultLightingOn = filer->rdBool();
  s.m_defaultLightingType = filer->rdUInt8();
  s.m_brightness = filer->rdDouble();
  s.m_contrast = filer->rdDouble();
  s.m_ambientColor.readDwgColor(filer);
}

template <class ViewData>
void writeDwg(OdDbDwgFiler* filer, const ViewData& s) {
  filer->wrBool(s.m_defaultLightingOn);
  filer->wrUInt8(s.m_defaultLightingType);
  filer->wrDouble(s.m_brightness);
  filer->wrDouble(s.m_contrast);
  s.m_ambientColor.writeDwgColor(filer);
}

template <class ViewData>
void writeDxf(OdDbDxfFiler* filer, const ViewData& s) {
  filer->wrBool(292, s.m_defaultLightingOn);
  filer->wrInt8(282, OdInt8(s.m_defaultLightingType));
  filer->wrDouble(141, s.m_brightness);
  filer->wrDouble(142, s.m_contrast);
  s.m_ambientColor.writeDxfColor(filer, 1);
}

// Reads one DXF group of the settings both keep (UCS, elevation, render mode, lighting,
// background, visual style, sun); false for a group that is not one of them.
template <class ViewData>
bool readDxfGroup(OdDbDxfFiler* filer, int code, ViewData& s) {
  switch (code) {
    case 63:
      filer->pushBackItem();
      s.m_ambientColor.readDxfColor(filer, 1);
      return true;
    case 79: s.m_orthographicUcsType = filer->rdInt16(); return true;
    case 110: s.m_ucsOrigin = filer->rdPoint3d(); return true;
    case 111: s.m_ucsXAxis = filer->rdVector3d(); return true;
    case 112: s.m_ucsYAxis = filer->rdVector3d(); return true;
    case 141: s.m_brightness = filer->rdDouble(); return true;
    case 142: s.m_contrast = filer->rdDouble(); return true;
    case 146: s.m_elevation = filer->rdDouble(); return true;
    case 281: s.m_renderMode = validRenderMode(filer->rdInt8()); return true;
    case 282: s.m_defaultLightingType = OdUInt8(filer->rdInt8()); return true;
    case 292: s.m_defaultLightingOn = filer->rdBool(); return true;
    case 332: s.m_backgroundId = filer->rdObjectId(); return true;
    case 345: s.m_namedUcsId = filer->rdObjectId(); return true;
    case 346: s.m_baseUcsId = filer->rdObjectId(); return true;
    case 348: s.m_visualStyleId = filer->rdObjectId(); return true;
    case 361: s.m_sunId = filer->rdObjectId(); return true;
    default: return false;
  }
}

}  // namespace OdDbViewSettingsFiling

// The default-lighting fields that a viewport entity and a viewport table record both keep
// (on, kind, brightness, contrast, ambient colour), in the order both files hold them.
#pragma once

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace OdDbViewLightingFiling {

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

}  // namespace OdDbViewLightingFiling

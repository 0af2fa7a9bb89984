// Text services for tests below the fonts: every character a unit square of the style's height
// and width factor, nothing drawn. Registered for the lifetime of the scope, so drawings whose
// text is measured (extents of text entities) can be walked without the font library.
#pragma once

#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace kxtest {

class StandInTextServices : public OdGiTextServices {
 public:
  void loadStyleFonts(OdGiTextStyle&, OdRxObject*) override {}
  void drawTextToSink(OdGiContext&, OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                      const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle&,
                      const OdGeVector3d*) override {}
  void drawTextInContext(OdGiContext&, OdGiCommonDraw&, OdGePoint3d& endPosition, const OdChar*,
                         OdInt32 length, const OdGiTextStyle&, OdUInt32) override {
    endPosition.set(double(length), 0.0, 0.0);
  }
  void measureTextBox(OdGiContext&, const OdGiTextStyle& style, const OdChar*, OdInt32 length,
                      OdUInt32, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition) override {
    const double width = length * style.textSize() * style.xScale();
    minPoint.set(0.0, 0.0, 0.0);
    maxPoint.set(width, style.textSize(), 0.0);
    if (endPosition) endPosition->set(width, 0.0, 0.0);
  }
  void measureCharBox(OdGiContext&, const OdGiTextStyle& style, OdUInt16, OdGePoint3d& minPoint,
                      OdGePoint3d& maxPoint) override {
    minPoint.set(0.0, 0.0, 0.0);
    maxPoint.set(style.textSize() * style.xScale(), style.textSize(), 0.0);
  }
};

class StandInTextServicesScope {
 public:
  StandInTextServicesScope() { odrxPutService(OdString(u"OdDbFontServices"), &m_services); }
  ~StandInTextServicesScope() { odrxRemoveService(OdString(u"OdDbFontServices")); }
  StandInTextServicesScope(const StandInTextServicesScope&) = delete;
  StandInTextServicesScope& operator=(const StandInTextServicesScope&) = delete;

 private:
  OdStaticRxObject<StandInTextServices> m_services;
};

}  // namespace kxtest

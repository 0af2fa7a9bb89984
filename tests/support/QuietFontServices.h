// Font services that answer nothing and draw nothing: tests derive from it and give the few
// answers they are about.
#pragma once

#include <vector>
#include "db/core/database/OdDbHostAppServicesFonts.h"

// Each override ignores its input and returns at once with an empty string, a null pointer, false
// or zero, so a derived class replaces just the answers its test needs. No state is kept between
// calls.
class KxQuietFontServices : public OdDbFontServices {
 public:
  void loadStyleFonts(OdGiTextStyle&, OdRxObject*) override {}
  void drawTextToSink(OdGiContext&, OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                      const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle&,
                      const OdGeVector3d*) override {}
  void drawTextInContext(OdGiContext&, OdGiCommonDraw&, OdGePoint3d&, const OdChar*, OdInt32,
                         const OdGiTextStyle&, OdUInt32) override {}
  // The box corners are left as the caller set them, so code that reads them after this call sees
  // whatever they held before.
  void measureTextBox(OdGiContext&, const OdGiTextStyle&, const OdChar*, OdInt32, OdUInt32,
                      OdGePoint3d&, OdGePoint3d&, OdGePoint3d*) override {}
  void measureCharBox(OdGiContext&, const OdGiTextStyle&, OdUInt16, OdGePoint3d&,
                      OdGePoint3d&) override {}
  OdString fontFilePath(const OdGiTextStyle&, OdRxObject*) override { return OdString(); }
  OdString bigFontFilePath(const OdGiTextStyle&, OdRxObject*) override { return OdString(); }
  // False comes back with the vector untouched; entries the caller already had in it stay.
  bool supportPathsFromEnvironment(std::vector<OdString>&) override { return false; }
  OdDbHostFontPtr loadTrueTypeFont(const OdDbTrueTypeFace&, OdDbDatabase*) override {
    return OdDbHostFontPtr();
  }
  bool trueTypeFileFor(const OdDbObject*, OdString&) override { return false; }
  OdString mappedFontName(const OdString&) override { return OdString(); }
  OdString shapeNameByNumber(const OdGiTextStyle&, OdRxObject*, OdUInt16) override {
    return OdString();
  }
  // Zero is returned for any name, so a caller gets the same number whichever shape it asks about.
  OdUInt16 shapeNumberByName(const OdGiTextStyle&, OdRxObject*, const OdString&) override {
    return 0;
  }
};

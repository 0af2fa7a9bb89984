// The host services' font operations: each asks the font services, when they are registered.
#include "db/core/database/OdDbHostAppServicesFonts.h"

#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdRxDictionary.h"

OdDbFontServicesPtr odDbFontServices() {
  OdRxObjectPtr service = odrxGetService(OdString(u"OdDbFontServices"));
  // A service registered under this name but of another class casts to null, and so counts as no
  // font services.
  return OdDbFontServicesPtr(dynamic_cast<OdDbFontServices*>(service.get()));
}

bool OdDbHostAppServices::trueTypeFileFor(const OdDbObject* textStyle, OdString& fileName) {
  OdDbFontServicesPtr fonts = odDbFontServices();
  // Without font services the call stops at the first test and leaves fileName as it was.
  return !fonts.isNull() && fonts->trueTypeFileFor(textStyle, fileName);
}

OdString OdDbHostAppServices::mappedFontName(const OdString& fontName, int fontKind) const {
  if (fontKind == 3) return OdString();
  OdDbFontServicesPtr fonts = odDbFontServices();
  return fonts.isNull() ? OdString() : fonts->mappedFontName(fontName);
}

OdString OdDbHostAppServices::fontFileFor(const OdDbHostFont* font, OdUInt32 code, OdDbDatabase* database) {
  if (!font) return OdString();
  // Arial stands in for the characters a font lacks.
  OdDbTrueTypeFace arialFace;
  arialFace.typeface = OdString(u"Arial");
  arialFace.pitchAndFamily = 34;
  OdDbFontServicesPtr fonts = odDbFontServices();
  OdDbHostFontPtr arial = fonts.isNull() ? OdDbHostFontPtr() : fonts->loadTrueTypeFont(arialFace, database);

  // This branch is final: a font with the flag is not asked acceptsSubstitute, and its own
  // proposal is returned even when empty. Flags 0x21 take it, flags 0x01 do not.
  if (font->fontFlags() & OdDbHostFont::kProposesFonts) {
    if (!arial.isNull() && arial->hasCharacter(code)) return arial->typeface();
    return font->proposedFontFor(code);
  }
  // For a font without the flag, Arial itself comes first and Arial's proposal second. A font that
  // accepts no substitute, or an Arial that could not be loaded, falls through to empty text.
  if (font->acceptsSubstitute() && !arial.isNull()) {
    if (arial->hasCharacter(code)) return arial->typeface();
    if (arial->fontFlags() & OdDbHostFont::kProposesFonts) return arial->proposedFontFor(code);
  }
  return OdString();
}

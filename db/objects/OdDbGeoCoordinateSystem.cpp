/*
 * Registers the plug-in classes for coordinate systems and finds the provider through the class
 * descriptor. A provider attaches its extension to the descriptor of OdDbGeoCoordinateSystem; the
 * lookup fetches it and hands the definition over. The classes must be registered before a lookup
 * can succeed.
 */
#include "db/objects/OdDbGeoCoordinateSystem.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystemCategoryPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystemPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystemTransformerPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystemCategory, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystem, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoCoordinateSystemTransformer, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeoDataPE, OdRxObject)

OdResult odDbCreateGeoCoordinateSystem(const OdString& definition,
                                       OdDbGeoCoordinateSystemPtr& coordinateSystem) {
  const OdRxClass* kind = OdDbGeoCoordinateSystem::desc();
  // Either descriptor is null while the classes are not registered; that gives the same answer as
  // having no provider.
  if (!kind || !OdDbGeoCoordinateSystemPE::desc()) return eNullPtr;
  const OdRxObjectPtr extension = kind->getX(OdDbGeoCoordinateSystemPE::desc());
  if (extension.isNull()) return eNullPtr;
  // The extension comes back as a general object, so its real class is checked before the call.
  const OdDbGeoCoordinateSystemPE* provider =
      dynamic_cast<const OdDbGeoCoordinateSystemPE*>(extension.get());
  if (!provider) throw OdError_NotThatKindOfClass();
  return provider->createCoordinateSystem(definition, coordinateSystem);
}

void odDbGeoCoordinateSystemInitClasses() {
  OdDbGeoCoordinateSystemCategoryPE::rxInitClass();
  OdDbGeoCoordinateSystemPE::rxInitClass();
  OdDbGeoCoordinateSystemTransformerPE::rxInitClass();
  OdDbGeoCoordinateSystemCategory::rxInitClass();
  OdDbGeoCoordinateSystem::rxInitClass();
  OdDbGeoCoordinateSystemTransformer::rxInitClass();
  OdDbGeoDataPE::rxInitClass();
}

// Takes the classes down in exactly the reverse of the order in which they were registered; a
// class added above belongs at the mirrored place here.
void odDbGeoCoordinateSystemUninitClasses() {
  OdDbGeoDataPE::rxUninitClass();
  OdDbGeoCoordinateSystemTransformer::rxUninitClass();
  OdDbGeoCoordinateSystem::rxUninitClass();
  OdDbGeoCoordinateSystemCategory::rxUninitClass();
  OdDbGeoCoordinateSystemTransformerPE::rxUninitClass();
  OdDbGeoCoordinateSystemPE::rxUninitClass();
  OdDbGeoCoordinateSystemCategoryPE::rxUninitClass();
}

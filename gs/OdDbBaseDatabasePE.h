// How the graphics system reads a drawing without linking to the database classes: protocol
// extensions that the database module attaches to its classes and that the graphics system finds
// by class name ("OdDbBaseDatabasePE", "OdDbBaseLayerPE", ...). Every operation receives the
// object as an OdRxObject; another class than the one served raises OdError_NotThatKindOfClass.
// Ids travel as OdDbStub pointers (null for none).
#pragma once

#include <vector>

#include "gi/OdGiContext.h"
#include "gi/OdGiLinetype.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbStub;
class OdGsView;

class OdDbBaseDatabasePE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseDatabasePE);

  virtual OdRxObject* hostServicesOf(const OdRxObject* database) const = 0;
  virtual OdString fileNameOf(const OdRxObject* database) const = 0;
  // A new drawing context bound to the database.
  virtual OdSmartPtr<OdGiContext> makeGiContext(OdRxObject* database) const = 0;
  // One name and two corners (upper right, lower left) per named view of the layout.
  virtual void collectNamedViews(OdRxObject* database, OdDbStub* layoutId, std::vector<OdString>& names,
                                 std::vector<OdGePoint3d>& corners) const = 0;
  virtual OdDbStub* layoutIdByName(OdRxObject* database, const OdString& name) const = 0;
  virtual OdDbStub* modelLayoutId(OdRxObject* database) const = 0;
  virtual OdInt16 insertionUnits(OdRxObject* database) const = 0;
  virtual OdInt16 measurementSystem(OdRxObject* database) const = 0;
  // Fills the dash description of a linetype; false when the id is not a linetype.
  virtual bool fillLinetype(OdRxObject* database, OdDbStub* linetypeId, OdGiLinetype& description) const = 0;
  virtual OdDbStub* entityIdOf(const OdRxObject* object) const = 0;
  virtual OdDbStub* idForHandle(OdRxObject* database, OdUInt64 handle) const = 0;
  virtual OdUInt64 handleOfId(OdDbStub* id) const = 0;
  virtual OdRxObject* databaseOfId(OdDbStub* id) const = 0;
  virtual OdUInt32 idFlags(OdDbStub* id) const = 0;
  virtual OdDbStub* modelSpaceId(OdRxObject* database) const = 0;
  virtual OdDbStub* paperSpaceId(OdRxObject* database) const = 0;
  // The object of the id opened for read, or null.
  virtual OdRxObjectPtr openObjectById(OdDbStub* id) const = 0;
  virtual OdUInt32 currentLongTransaction(OdDbStub* id) const = 0;
};
using OdDbBaseDatabasePEPtr = OdSmartPtr<OdDbBaseDatabasePE>;

class OdDbBaseLayerPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseLayerPE);
  // A null layer answers an empty name and false; the setters then do nothing.
  virtual OdString layerName(const OdRxObject* layer) const = 0;
  virtual bool isOff(const OdRxObject* layer) const = 0;
  virtual bool isFrozen(const OdRxObject* layer) const = 0;
  virtual void setOff(OdRxObject* layer, bool off) const = 0;
  virtual void setFrozen(OdRxObject* layer, bool frozen) const = 0;
  virtual bool fillLayerLinetype(const OdRxObject* layer, OdGiLinetype& description) const = 0;
};

class OdDbBaseBlockRefPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseBlockRefPE);
  virtual OdDbStub* insertedBlockId(const OdRxObject* blockReference) const = 0;
  virtual void insertionTransform(OdGeMatrix3d& xform, const OdRxObject* blockReference) const = 0;
  virtual bool isAttribute(const OdRxObject* object) const = 0;
  virtual bool isBlockReference(const OdRxObject* object) const = 0;
  virtual bool isMInsert(const OdRxObject* object) const = 0;
  virtual bool isPlainBlockReference(const OdRxObject* object) const = 0;
};

class OdDbBaseLayoutPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseLayoutPE);
  virtual OdString layoutName(const OdRxObject* layout) const = 0;
  virtual bool isModelLayout(const OdRxObject* layout) const = 0;
  virtual OdDbStub* blockRecordId(const OdRxObject* layout) const = 0;
  // True when the extents copied out are valid (minimum at most maximum on every axis).
  virtual bool drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const = 0;
};

class OdDbBaseMaterialPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseMaterialPE);
  virtual OdString materialName(const OdRxObject* material) const = 0;
  // "ByBlock", "ByLayer" or "Global" of the material's database.
  virtual bool isDefaultMaterial(const OdRxObject* material) const = 0;
};

// The view of a view, a viewport or a saved view, read and written alike.
class OdAbstractViewPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdAbstractViewPE);
  virtual OdGePoint3d target(const OdRxObject* view) const = 0;
  virtual OdGeVector3d direction(const OdRxObject* view) const = 0;
  virtual OdGeVector3d upVector(const OdRxObject* view) const = 0;
  virtual double fieldWidth(const OdRxObject* view) const = 0;
  virtual double fieldHeight(const OdRxObject* view) const = 0;
  // Zooms the view to the extents, widened by `factor`.
  virtual void zoomExtents(OdRxObject* view, const OdGeExtents3d& extents, double factor) const = 0;
};

// Registration of the interface classes above.
void odgsRegisterDatabasePEClasses();
void odgsUnregisterDatabasePEClasses();

// The graphics system's protocol extensions of the drawing database: one static instance of
// each, attached to its class by odDbAttachGraphicsExtensions (and taken off again).
#pragma once

#include "gs/OdDbBaseDatabasePE.h"

class OdGsView;

class OdDbDatabasePE : public OdDbBaseDatabasePE {
 public:
  OdRxObject* hostServicesOf(const OdRxObject* database) const override;
  OdString fileNameOf(const OdRxObject* database) const override;
  OdSmartPtr<OdGiContext> makeGiContext(OdRxObject* database) const override;
  void collectNamedViews(OdRxObject* database, OdDbStub* layoutId, std::vector<OdString>& names,
                         std::vector<OdGePoint3d>& corners) const override;
  OdDbStub* layoutIdByName(OdRxObject* database, const OdString& name) const override;
  OdDbStub* modelLayoutId(OdRxObject* database) const override;
  OdInt16 insertionUnits(OdRxObject* database) const override;
  OdInt16 measurementSystem(OdRxObject* database) const override;
  bool fillLinetype(OdRxObject* database, OdDbStub* linetypeId, OdGiLinetype& description) const override;
  OdDbStub* entityIdOf(const OdRxObject* object) const override;
  OdDbStub* idForHandle(OdRxObject* database, OdUInt64 handle) const override;
  OdUInt64 handleOfId(OdDbStub* id) const override;
  OdRxObject* databaseOfId(OdDbStub* id) const override;
  OdUInt32 idFlags(OdDbStub* id) const override;
  OdDbStub* modelSpaceId(OdRxObject* database) const override;
  OdDbStub* paperSpaceId(OdRxObject* database) const override;
  OdRxObjectPtr openObjectById(OdDbStub* id) const override;
  OdUInt32 currentLongTransaction(OdDbStub* id) const override;
};

class OdDbBaseLayerPEImpl : public OdDbBaseLayerPE {
 public:
  OdString layerName(const OdRxObject* layer) const override;
  bool isOff(const OdRxObject* layer) const override;
  bool isFrozen(const OdRxObject* layer) const override;
  void setOff(OdRxObject* layer, bool off) const override;
  void setFrozen(OdRxObject* layer, bool frozen) const override;
  bool fillLayerLinetype(const OdRxObject* layer, OdGiLinetype& description) const override;
};

class OdDbBaseBlockRefPEImpl : public OdDbBaseBlockRefPE {
 public:
  OdDbStub* insertedBlockId(const OdRxObject* blockReference) const override;
  void insertionTransform(OdGeMatrix3d& xform, const OdRxObject* blockReference) const override;
  bool isAttribute(const OdRxObject* object) const override;
  bool isBlockReference(const OdRxObject*) const override { return true; }
  bool isMInsert(const OdRxObject* object) const override;
  bool isPlainBlockReference(const OdRxObject* object) const override;
};

class OdDbBaseLayoutPEImpl : public OdDbBaseLayoutPE {
 public:
  OdString layoutName(const OdRxObject* layout) const override;
  bool isModelLayout(const OdRxObject* layout) const override;
  OdDbStub* blockRecordId(const OdRxObject* layout) const override;
  bool drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const override;
};

class OdDbBaseMaterialPEImpl : public OdDbBaseMaterialPE {
 public:
  OdString materialName(const OdRxObject* material) const override;
  bool isDefaultMaterial(const OdRxObject* material) const override;
};

// The margin by which zooming to extents widens them: with options bit 0, (m + 0.5) / m for the
// larger field size m of the view, at most 1.001 (1.001 also without a view); otherwise 1.02.
double odDbZoomExtentsFactor(const OdGsView* view, OdUInt32 options);

// Registers the interface classes where missing and attaches the extensions to the database,
// layer, block reference, layout and material classes; detaching takes them off again.
void odDbAttachGraphicsExtensions();
void odDbDetachGraphicsExtensions();

// The graphics system's protocol extensions of the drawing database: one static instance of
// each, attached to its class by odDbAttachGraphicsExtensions (and taken off again).
#pragma once

#include "gs/OdDbBaseDatabasePE.h"

class OdGsView;

// The database's own extension. It declares no fields, so one instance serves any number of
// databases; the database or id comes with each call. Ids cross this interface as stubs, and the
// lookups by name or block answer null when nothing is found.
class OdDbDatabasePE : public OdDbBaseDatabasePE {
 public:
  OdRxObject* hostServicesOf(const OdRxObject* database) const override;
  OdString fileNameOf(const OdRxObject* database) const override;
  OdSmartPtr<OdGiContext> makeGiContext(OdRxObject* database) const override;
  // Gives views only when `layoutId` is the model layout; for other layouts the lists come back as
  // they were passed in.
  void collectNamedViews(OdRxObject* database, OdDbStub* layoutId, std::vector<OdString>& names,
                         std::vector<OdGePoint3d>& corners) const override;
  OdDbStub* layoutIdByName(OdRxObject* database, const OdString& name) const override;
  OdDbStub* modelLayoutId(OdRxObject* database) const override;
  OdInt16 insertionUnits(OdRxObject* database) const override;
  OdInt16 measurementSystem(OdRxObject* database) const override;
  // False means that the id is not a linetype; the description is then usable but has no pattern.
  // On success, dash lengths may already include the current annotation scale, so callers must not
  // apply it again.
  bool fillLinetype(OdRxObject* database, OdDbStub* linetypeId, OdGiLinetype& description) const override;
  // Accepts any object, null included; whatever is not an entity gives null.
  OdDbStub* entityIdOf(const OdRxObject* object) const override;
  OdDbStub* idForHandle(OdRxObject* database, OdUInt64 handle) const override;
  OdUInt64 handleOfId(OdDbStub* id) const override;
  OdRxObject* databaseOfId(OdDbStub* id) const override;
  OdUInt32 idFlags(OdDbStub* id) const override;
  OdDbStub* modelSpaceId(OdRxObject* database) const override;
  OdDbStub* paperSpaceId(OdRxObject* database) const override;
  // The object comes back open for read; a caller that wants to change it has to upgrade it first.
  OdRxObjectPtr openObjectById(OdDbStub* id) const override;
  OdDbStub* currentLongTransaction(OdDbStub* id) const override;

  // transactions, header values, iterators, caching (OdDbDatabasePEQueries.cpp)
  void beginTransaction(OdRxObject* database) const override;
  void finishTransaction(OdRxObject* database) const override;
  OdRxIteratorPtr makeLayerIterator(OdRxObject* database) const override;
  OdRxIteratorPtr makeVisualStyleIterator(OdRxObject* database) const override;
  OdRxIteratorPtr makeLayoutIterator(OdRxObject* database) const override;
  OdDbStub* visualStyleIdByName(OdRxObject* database, const OdString& name) const override;
  OdTimeStamp creationTime(OdRxObject* database) const override;
  OdTimeStamp updateTime(OdRxObject* database) const override;
  OdString fingerprintGuid(OdRxObject* database) const override;
  OdString versionGuid(OdRxObject* database) const override;
  OdCodePageId drawingCodePage(OdRxObject* database) const override;
  OdDbStub* referenceHostId(OdRxObject* database) const override;
  bool fillTextStyle(OdDbStub* textStyleId, OdGiTextStyle& textStyle) const override;
  OdDbTextIteratorPtr makeTextIterator(OdRxObject* database, const OdChar* text, int length,
                                       bool raw, const OdGiTextStyle* textStyle) const override;
  void setMultiThreadedMode(OdRxObject* database, bool on) const override;
  bool entityStatusBit(const OdRxObject* object) const override;
  bool annotationScalesOf(OdDbStub* id, std::vector<OdRxObjectPtr>& scales, OdRxObjectPtr& defaultScale) const override;
  OdRxObjectPtr attachXrefUnloadReactor(OdRxObject* database, OdRxObject* existing,
                                        DatabaseUnloadReactor* callback) const override;
  void detachReactor(OdRxObject* database, OdRxObject* reactor) const override;
  void unsupported() const override;

  // layouts, devices and views (OdDbDatabasePELayouts.cpp)
  OdSmartPtr<OdGsDevice> setupActiveLayoutDevice(OdGsDevice* device, OdGiContext* context) const override;
  OdSmartPtr<OdGsDevice> setupLayoutDevice(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId) const override;
  bool applyLayoutPalette(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId,
                          OdUInt32 backgroundColor) const override;
  // Always a null pointer here. The view extensions are attached to the view and viewport classes
  // themselves, under OdAbstractViewPE, and are found there.
  OdRxObjectPtr abstractViewOf(const OdRxObject*, OdGsView*) const override { return OdRxObjectPtr(); }
  void setupPlotViews(OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database, OdUInt32 flags,
                      OdUInt32 dotsPerInch) const override;
  void zoomToExtents(const OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database, OdGeExtents3d& extents,
                     OdUInt32 options) const override;
  void loadLayoutPlotStyleTable(OdGiContext* context, OdRxObject* database) const override;
  void activateLayoutByName(OdRxObject* database, const OdString& name) const override;
  OdRxObjectPtr openLayoutByName(OdRxObject* database, const OdString& name) const override;
  OdDbStub* layoutIdOfViewport(OdRxObject* database, OdDbStub* viewportId) const override;
  OdDbStub* paperSpaceLayoutId(OdRxObject* database) const override;
};

// Each method tolerates a null layer: the questions answer false or an empty name, and the setters
// do nothing.
class OdDbBaseLayerPEImpl : public OdDbBaseLayerPE {
 public:
  OdString layerName(const OdRxObject* layer) const override;
  bool isOff(const OdRxObject* layer) const override;
  bool isFrozen(const OdRxObject* layer) const override;
  // The layer may be open for read or for write; it is left in the mode in which it came.
  void setOff(OdRxObject* layer, bool off) const override;
  void setFrozen(OdRxObject* layer, bool frozen) const override;
  // Two cases give false: a null layer leaves the description untouched, while a layer whose
  // linetype does not open has the pattern cleared.
  bool fillLayerLinetype(const OdRxObject* layer, OdGiLinetype& description) const override;
};

// The tests isAttribute, isMInsert and isPlainBlockReference take any object and answer false for
// null. The methods that read the insertion or its attributes need a real block reference.
class OdDbBaseBlockRefPEImpl : public OdDbBaseBlockRefPE {
 public:
  OdDbStub* insertedBlockId(const OdRxObject* blockReference) const override;
  void insertionTransform(OdGeMatrix3d& xform, const OdRxObject* blockReference) const override;
  bool isAttribute(const OdRxObject* object) const override;
  // True without looking at the argument: the extension is attached to the block reference class,
  // so whoever reached it through an object's class already has a block reference. It cannot be
  // used to sort out arbitrary objects.
  bool isBlockReference(const OdRxObject*) const override { return true; }
  bool isMInsert(const OdRxObject* object) const override;
  bool isPlainBlockReference(const OdRxObject* object) const override;
  OdRxIteratorPtr makeAttributeIterator(const OdRxObject* blockReference, bool skipErased) const override;
};

// Passes a layout's plot settings and extents on to the graphics system. Unlike the layer
// extension it has no fallback answers for a null layout, so callers must pass an OdDbLayout.
// Values are returned as the layout stores them, with no conversion of units here.
class OdDbBaseLayoutPEImpl : public OdDbBaseLayoutPE {
 public:
  OdString layoutName(const OdRxObject* layout) const override;
  bool isModelLayout(const OdRxObject* layout) const override;
  OdDbStub* blockRecordId(const OdRxObject* layout) const override;
  // False when the stored box is inverted on some axis, which must be checked before the box is
  // used.
  bool drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const override;
  bool printsLineweights(const OdRxObject* layout) const override;
  bool showsPlotStyles(const OdRxObject* layout) const override;
  OdString paperName(const OdRxObject* layout) const override;
  void paperSize(const OdRxObject* layout, double& width, double& height) const override;
  OdInt16 plotRotation(const OdRxObject* layout) const override;
  double topMargin(const OdRxObject* layout) const override;
  double rightMargin(const OdRxObject* layout) const override;
  double bottomMargin(const OdRxObject* layout) const override;
  double leftMargin(const OdRxObject* layout) const override;
  bool lacksOverallViewport(const OdRxObject* layout) const override;
  // Reports failure by result code, not by exception, when the layout's block does not open:
  // eInvalidExtents, with the extents reset.
  OdResult blockExtents(const OdRxObject* layout, OdGeExtents3d& extents) const override;
  bool usesStandardScale(const OdRxObject* layout) const override;
  double standardScaleFactor(const OdRxObject* layout) const override;
  void customScale(const OdRxObject* layout, double& numerator, double& denominator) const override;
  OdInt16 plotType(const OdRxObject* layout) const override;
  OdString plotViewName(const OdRxObject* layout) const override;
  void plotWindow(const OdRxObject* layout, OdGePoint2d& min, OdGePoint2d& max) const override;
  void plotOrigin(const OdRxObject* layout, double& x, double& y) const override;
  OdInt16 paperUnits(const OdRxObject* layout) const override;
  bool scalesLinetypesInPaper(const OdRxObject* layout) const override;
};

// Both methods accept a null material, answering with an empty name and false.
class OdDbBaseMaterialPEImpl : public OdDbBaseMaterialPE {
 public:
  OdString materialName(const OdRxObject* material) const override;
  // Goes by the names ByBlock, ByLayer and Global, in any case, so a material that is renamed to
  // or from one of them changes the answer.
  bool isDefaultMaterial(const OdRxObject* material) const override;
};

// Answers for block table records; as with layouts, the block must not be null.
class OdDbBaseBlockPEImpl : public OdDbBaseBlockPE {
 public:
  bool hasReferenceList(const OdRxObject* block) const override;
  bool isExternalReference(const OdRxObject* block) const override;
  // Null for a block that is not an external reference. The pointer is a plain one and gives the
  // caller no reference of its own.
  OdRxObject* referencedDatabase(const OdRxObject* block) const override;
  OdDbStub* layoutIdOf(const OdRxObject* block) const override;
};

// All three methods accept a null style: an empty name, or false.
class OdDbBaseVisualStylePEImpl : public OdDbBaseVisualStylePE {
 public:
  // The style must be open for read, because the name is found through its owner.
  OdString styleName(const OdRxObject* visualStyle) const override;
  bool isInternalUseOnly(const OdRxObject* visualStyle) const override;
  bool copyVisualStyle(const OdRxObject* visualStyle, OdGiVisualStyle& target) const override;
};

// Except for isHatch, which tests any object, the methods need the hatch open for read and answer
// 0 or false for a null one.
class OdDbBaseHatchPEImpl : public OdDbBaseHatchPE {
 public:
  int loopCount(const OdRxObject* hatch) const override;
  // The index must be below loopCount and not negative, or eInvalidIndex is thrown; a null hatch
  // answers 0 before the index is looked at.
  OdInt32 loopType(const OdRxObject* hatch, int index) const override;
  OdInt16 hatchStyle(const OdRxObject* hatch) const override;
  bool isGradient(const OdRxObject* hatch) const override;
  bool isSolidFill(const OdRxObject* hatch) const override;
  // Also true for classes derived from the hatch class; false for null or while the hatch class is
  // not registered.
  bool isHatch(const OdRxObject* object) const override;
};

// The margin by which zooming to extents widens them: with options bit 0, (m + 0.5) / m for the
// larger field size m of the view, at most 1.001 (1.001 also without a view); otherwise 1.02.
double odDbZoomExtentsFactor(const OdGsView* view, OdUInt32 options);

// Registers the interface classes where missing and attaches the extensions to the database,
// layer, block, block reference, layout, visual style, material and hatch classes, and
// the view extension to the view and viewport classes; detaching takes them off again.
void odDbAttachGraphicsExtensions();
// To be called while the drawing database classes are still registered, since entries whose class
// descriptor is already null are passed over.
void odDbDetachGraphicsExtensions();

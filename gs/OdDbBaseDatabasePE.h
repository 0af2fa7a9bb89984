// How the graphics system reads a drawing without linking to the database classes: protocol
// extensions that the database module attaches to its classes and that the graphics system finds
// by class name ("OdDbBaseDatabasePE", "OdDbBaseLayerPE", ...). Every operation receives the
// object as an OdRxObject; another class than the one served raises OdError_NotThatKindOfClass.
// Ids travel as OdDbStub pointers (null for none).
#pragma once

#include <vector>
#include "gi/OdDbTextIterator.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiLinetype.h"
#include "gs/OdAbstractViewPE.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbStub;
class OdGiTextStyle;
class OdGiVisualStyle;
class OdGsDevice;
class OdGsView;
struct OdGsDCRect;

class OdDbBaseDatabasePE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseDatabasePE);

  virtual OdRxObject* hostServicesOf(const OdRxObject* database) const = 0;
  virtual OdString fileNameOf(const OdRxObject* database) const = 0;
  // A new drawing context bound to the database.
  virtual OdSmartPtr<OdGiContext> makeGiContext(OdRxObject* database) const = 0;
  // One name and two corners (upper right, lower left) per named view of the layout.
  virtual void collectNamedViews(OdRxObject* database, OdDbStub* layoutId,
                                 std::vector<OdString>& names,
                                 std::vector<OdGePoint3d>& corners) const = 0;
  virtual OdDbStub* layoutIdByName(OdRxObject* database, const OdString& name) const = 0;
  virtual OdDbStub* modelLayoutId(OdRxObject* database) const = 0;
  virtual OdInt16 insertionUnits(OdRxObject* database) const = 0;
  virtual OdInt16 measurementSystem(OdRxObject* database) const = 0;
  // Fills the dash description of a linetype; false when the id is not a linetype.
  virtual bool fillLinetype(OdRxObject* database, OdDbStub* linetypeId,
                            OdGiLinetype& description) const = 0;
  virtual OdDbStub* entityIdOf(const OdRxObject* object) const = 0;
  virtual OdDbStub* idForHandle(OdRxObject* database, OdUInt64 handle) const = 0;
  virtual OdUInt64 handleOfId(OdDbStub* id) const = 0;
  virtual OdRxObject* databaseOfId(OdDbStub* id) const = 0;
  virtual OdUInt32 idFlags(OdDbStub* id) const = 0;
  virtual OdDbStub* modelSpaceId(OdRxObject* database) const = 0;
  virtual OdDbStub* paperSpaceId(OdRxObject* database) const = 0;
  // The object of the id opened for read, or null.
  virtual OdRxObjectPtr openObjectById(OdDbStub* id) const = 0;
  // The long transaction current in the drawing of the id, as the long-transaction manager
  // answers; null for a null id or without a manager.
  virtual OdDbStub* currentLongTransaction(OdDbStub* id) const = 0;

  // The graphics cache's callback when an external drawing is unloaded.
  class DatabaseUnloadReactor {
   public:
    virtual ~DatabaseUnloadReactor() = default;
    virtual void onUnloadXref(const OdRxObject* database) = 0;
  };

  // ---- transactions ----
  virtual void beginTransaction(OdRxObject* database) const = 0;
  // Ends the innermost transaction; 192 "No active transactions" without one.
  virtual void finishTransaction(OdRxObject* database) const = 0;

  // ---- layouts and devices ----
  // The device wrapped in the layout helper of the active layout (or of the given one).
  virtual OdSmartPtr<OdGsDevice> setupActiveLayoutDevice(OdGsDevice* device,
                                                         OdGiContext* context) const = 0;
  virtual OdSmartPtr<OdGsDevice> setupLayoutDevice(OdGsDevice* device, OdGiContext* context,
                                                   OdDbStub* layoutId) const = 0;
  // Palette and background of the device for a paper or model layout (the context must be a
  // database drawing context); the device's answer to the background.
  virtual bool applyLayoutPalette(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId,
                                  OdUInt32 backgroundColor) const = 0;
  // Null for every object.
  virtual OdRxObjectPtr abstractViewOf(const OdRxObject* object, OdGsView* view) const = 0;
  // Places the plotted area of the paper layout's plot settings on the printable part of the
  // paper and answers that part, in pixels, in outputRect.
  virtual void setupPlotViews(OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database,
                              OdUInt32 flags, OdUInt32 dotsPerInch) const = 0;
  // Resizes the device and zooms its active view to the extents of the active viewport's
  // content, which are copied (widened by the zoom factor) to `extents`.
  virtual void zoomToExtents(const OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database,
                             OdGeExtents3d& extents, OdUInt32 options) const = 0;
  // Loads the plot style table the current layout names into the context (when it plots with
  // plot styles and the context is set for plotting).
  virtual void loadLayoutPlotStyleTable(OdGiContext* context, OdRxObject* database) const = 0;
  // Makes the named layout current; 228 "Setting active Layout failed" for an unknown name.
  virtual void activateLayoutByName(OdRxObject* database, const OdString& name) const = 0;
  virtual OdRxObjectPtr openLayoutByName(OdRxObject* database, const OdString& name) const = 0;
  // The layout whose content a viewport object shows (the model layout for a floating one).
  virtual OdDbStub* layoutIdOfViewport(OdRxObject* database, OdDbStub* viewportId) const = 0;
  virtual OdDbStub* paperSpaceLayoutId(OdRxObject* database) const = 0;

  // ---- iterators (each object() answers the current entry's object opened for read) ----
  virtual OdRxIteratorPtr makeLayerIterator(OdRxObject* database) const = 0;
  virtual OdRxIteratorPtr makeVisualStyleIterator(OdRxObject* database) const = 0;
  virtual OdRxIteratorPtr makeLayoutIterator(OdRxObject* database) const = 0;
  virtual OdDbStub* visualStyleIdByName(OdRxObject* database, const OdString& name) const = 0;

  // ---- header values ----
  virtual OdTimeStamp creationTime(OdRxObject* database) const = 0;
  virtual OdTimeStamp updateTime(OdRxObject* database) const = 0;
  virtual OdString fingerprintGuid(OdRxObject* database) const = 0;
  virtual OdString versionGuid(OdRxObject* database) const = 0;
  virtual OdCodePageId drawingCodePage(OdRxObject* database) const = 0;
  // The id an external-reference load kept for the graphics system; null for a drawing opened
  // by itself.
  virtual OdDbStub* referenceHostId(OdRxObject* database) const = 0;
  // False when the id is not a text style.
  virtual bool fillTextStyle(OdDbStub* textStyleId, OdGiTextStyle& textStyle) const = 0;
  // A walk through the characters of `text` in the fonts the style holds (the text services'
  // iterator: `text` must outlive it, `length` -1 walks to the terminating 0, `raw` leaves the
  // "%%" codes alone), decoding in the style's code page, or the drawing's DWGCODEPAGE when the
  // style (or a null one) names none; null while no text services are registered.
  virtual OdDbTextIteratorPtr makeTextIterator(OdRxObject* database, const OdChar* text, int length,
                                               bool raw, const OdGiTextStyle* textStyle) const = 0;

  // ---- caching and regeneration ----
  // Nothing for a null database.
  virtual void setMultiThreadedMode(OdRxObject* database, bool on) const = 0;
  virtual bool entityStatusBit(const OdRxObject* object) const = 0;
  // The annotation scales of an annotative entity, in the order of its per-scale data, with its
  // default one; false when the object is no annotative entity.
  virtual bool annotationScalesOf(OdDbStub* id, std::vector<OdRxObjectPtr>& scales,
                                  OdRxObjectPtr& defaultScale) const = 0;
  // Adds a reactor that tells `callback` when the database is unloaded (a new one when
  // `existing` is null) and answers it.
  virtual OdRxObjectPtr attachXrefUnloadReactor(OdRxObject* database, OdRxObject* existing,
                                                DatabaseUnloadReactor* callback) const = 0;
  virtual void detachReactor(OdRxObject* database, OdRxObject* reactor) const = 0;
  // 3 "Not implemented yet".
  virtual void unsupported() const = 0;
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

class OdDbBaseBlockPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseBlockPE);
  // An inserting block reference has been recorded with the block.
  virtual bool hasReferenceList(const OdRxObject* block) const = 0;
  virtual bool isExternalReference(const OdRxObject* block) const = 0;
  // The loaded drawing of an external reference, else null.
  virtual OdRxObject* referencedDatabase(const OdRxObject* block) const = 0;
  // The block's layout, or null.
  virtual OdDbStub* layoutIdOf(const OdRxObject* block) const = 0;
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
  // The attributes the block reference owns (erased ones only when skipErased is false).
  virtual OdRxIteratorPtr makeAttributeIterator(const OdRxObject* blockReference,
                                                bool skipErased) const = 0;
};

class OdDbBaseLayoutPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseLayoutPE);
  virtual OdString layoutName(const OdRxObject* layout) const = 0;
  virtual bool isModelLayout(const OdRxObject* layout) const = 0;
  virtual OdDbStub* blockRecordId(const OdRxObject* layout) const = 0;
  // True when the extents copied out are valid (minimum at most maximum on every axis).
  virtual bool drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const = 0;
  // The plot settings the graphics system reads.
  virtual bool printsLineweights(const OdRxObject* layout) const = 0;
  virtual bool showsPlotStyles(const OdRxObject* layout) const = 0;
  virtual OdString paperName(const OdRxObject* layout) const = 0;
  virtual void paperSize(const OdRxObject* layout, double& width, double& height) const = 0;
  virtual OdInt16 plotRotation(const OdRxObject* layout) const = 0;
  virtual double topMargin(const OdRxObject* layout) const = 0;
  virtual double rightMargin(const OdRxObject* layout) const = 0;
  virtual double bottomMargin(const OdRxObject* layout) const = 0;
  virtual double leftMargin(const OdRxObject* layout) const = 0;
  // The overall viewport is null or erased.
  virtual bool lacksOverallViewport(const OdRxObject* layout) const = 0;
  // The extents of the layout block's entities; 35 "Invalid extents" when it holds none.
  virtual OdResult blockExtents(const OdRxObject* layout, OdGeExtents3d& extents) const = 0;
  virtual bool usesStandardScale(const OdRxObject* layout) const = 0;
  virtual double standardScaleFactor(const OdRxObject* layout) const = 0;
  virtual void customScale(const OdRxObject* layout, double& numerator,
                           double& denominator) const = 0;
  virtual OdInt16 plotType(const OdRxObject* layout) const = 0;
  virtual OdString plotViewName(const OdRxObject* layout) const = 0;
  virtual void plotWindow(const OdRxObject* layout, OdGePoint2d& min, OdGePoint2d& max) const = 0;
  virtual void plotOrigin(const OdRxObject* layout, double& x, double& y) const = 0;
  virtual OdInt16 paperUnits(const OdRxObject* layout) const = 0;
  virtual bool scalesLinetypesInPaper(const OdRxObject* layout) const = 0;
};

class OdDbBaseVisualStylePE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseVisualStylePE);
  // The name the style is entered under in its dictionary; empty for a null object.
  virtual OdString styleName(const OdRxObject* visualStyle) const = 0;
  virtual bool isInternalUseOnly(const OdRxObject* visualStyle) const = 0;
  // Copies the object's type, properties and operations into `target` as a whole-style copy
  // does; false, `target` untouched, for a null object.
  virtual bool copyVisualStyle(const OdRxObject* visualStyle, OdGiVisualStyle& target) const = 0;
};

class OdDbBaseSortEntsPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseSortEntsPE);
  // The block whose entities the table orders.
  virtual OdDbStub* sortedBlockId(const OdRxObject* sortEntsTable) const = 0;
};

class OdDbBaseLongTransactionPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseLongTransactionPE);
  virtual OdDbStub* originId(const OdRxObject* transaction) const = 0;
  virtual OdRxObject* databaseOf(const OdRxObject* transaction) const = 0;
  virtual bool workSetHas(const OdRxObject* transaction, OdDbStub* id) const = 0;
  virtual OdRxIteratorPtr makeWorkSetIterator(const OdRxObject* transaction) const = 0;
};

class OdDbBaseHatchPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseHatchPE);
  // Each answers 0 or false for a null hatch.
  virtual int loopCount(const OdRxObject* hatch) const = 0;
  // OdError_InvalidIndex for an index at or beyond the count.
  virtual OdInt32 loopType(const OdRxObject* hatch, int index) const = 0;
  virtual OdInt16 hatchStyle(const OdRxObject* hatch) const = 0;
  virtual bool isGradient(const OdRxObject* hatch) const = 0;
  virtual bool isSolidFill(const OdRxObject* hatch) const = 0;
  virtual bool isHatch(const OdRxObject* object) const = 0;
};

class OdDbBaseMaterialPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseMaterialPE);
  virtual OdString materialName(const OdRxObject* material) const = 0;
  // "ByBlock", "ByLayer" or "Global" of the material's database.
  virtual bool isDefaultMaterial(const OdRxObject* material) const = 0;
};


// Registration of the interface classes above.
void odgsRegisterDatabasePEClasses();
void odgsUnregisterDatabasePEClasses();

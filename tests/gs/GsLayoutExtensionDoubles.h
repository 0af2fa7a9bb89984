// Database and layout extensions that answer nothing but which block is model space and which
// block a layout shows: enough for the graphics cache to find the lists a layout switch keeps.
#pragma once

#include "gi/OdGiContext.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDevice.h"
#include "platform/kernel/OdRxObjectImpl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Stands in for a drawing database and its layouts so that a test can decide which block is model
// space and which block a layout shows. A test fills the public pointer fields, and the overrides
// read them back at each call, so a change takes effect at the next query. The remaining overrides
// ignore their arguments and return an empty value or do nothing. The database double and the
// layout double share no state: each has its own model space pointer, and both must be given the
// same id for their answers to agree.
class KxModelSpaceDatabasePE : public OdStaticRxObject<OdDbBaseDatabasePE> {
 public:
  // Borrowed and never freed here. While it is null, the database reports that it has no model
  // space block.
  OdDbStub* modelSpace = nullptr;
  OdRxObject* hostServicesOf(const OdRxObject* database) const override { return {}; }
  OdString fileNameOf(const OdRxObject* database) const override { return {}; }
  OdSmartPtr<OdGiContext> makeGiContext(OdRxObject* database) const override { return {}; }
  // Appends nothing and clears nothing: both vectors come back exactly as the caller passed them
  // in.
  void collectNamedViews(OdRxObject* database, OdDbStub* layoutId, std::vector<OdString>& names,
                         std::vector<OdGePoint3d>& corners) const override {}
  OdDbStub* layoutIdByName(OdRxObject* database, const OdString& name) const override { return {}; }
  // Stays null even when `modelSpace` is set, so the model layout cannot be reached from the
  // database through this double; a test has to hold the layout object itself.
  OdDbStub* modelLayoutId(OdRxObject* database) const override { return {}; }
  OdInt16 insertionUnits(OdRxObject* database) const override { return {}; }
  OdInt16 measurementSystem(OdRxObject* database) const override { return {}; }
  // False here, and in the other fill methods, comes with an untouched output object. A caller
  // that reads the description anyway sees its own earlier contents.
  bool fillLinetype(OdRxObject* database, OdDbStub* linetypeId,
                    OdGiLinetype& description) const override {
    return {};
  }
  OdDbStub* entityIdOf(const OdRxObject* object) const override { return {}; }
  OdDbStub* idForHandle(OdRxObject* database, OdUInt64 handle) const override { return {}; }
  OdUInt64 handleOfId(OdDbStub* id) const override { return {}; }
  OdRxObject* databaseOfId(OdDbStub* id) const override { return {}; }
  OdUInt32 idFlags(OdDbStub* id) const override { return {}; }
  // The database argument is not looked at, so one instance gives the same block for every
  // database it is asked about.
  OdDbStub* modelSpaceId(OdRxObject* database) const override { return modelSpace; }
  OdDbStub* paperSpaceId(OdRxObject* database) const override { return {}; }
  // Opens nothing, not even the id held in `modelSpace`. That id serves as an identity and needs
  // no real block record behind it.
  OdRxObjectPtr openObjectById(OdDbStub* id) const override { return {}; }
  OdDbStub* currentLongTransaction(OdDbStub* id) const override { return {}; }
  // Neither this nor `finishTransaction` keeps a count, so unbalanced calls go unnoticed in a test
  // that uses this double.
  void beginTransaction(OdRxObject* database) const override {}
  void finishTransaction(OdRxObject* database) const override {}
  // Returns null rather than handing back the device passed in, so a caller cannot draw through
  // the result.
  OdSmartPtr<OdGsDevice> setupActiveLayoutDevice(OdGsDevice* device,
                                                 OdGiContext* context) const override {
    return {};
  }
  OdSmartPtr<OdGsDevice> setupLayoutDevice(OdGsDevice* device, OdGiContext* context,
                                           OdDbStub* layoutId) const override {
    return {};
  }
  bool applyLayoutPalette(OdGsDevice* device, OdGiContext* context, OdDbStub* layoutId,
                          OdUInt32 backgroundColor) const override {
    return {};
  }
  OdRxObjectPtr abstractViewOf(const OdRxObject* object, OdGsView* view) const override {
    return {};
  }
  void setupPlotViews(OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database,
                      OdUInt32 flags, OdUInt32 dotsPerInch) const override {}
  void zoomToExtents(const OdGsDCRect& outputRect, OdGsDevice* device, OdRxObject* database,
                     OdGeExtents3d& extents, OdUInt32 options) const override {}
  void loadLayoutPlotStyleTable(OdGiContext* context, OdRxObject* database) const override {}
  void activateLayoutByName(OdRxObject* database, const OdString& name) const override {}
  OdRxObjectPtr openLayoutByName(OdRxObject* database, const OdString& name) const override {
    return {};
  }
  OdDbStub* layoutIdOfViewport(OdRxObject* database, OdDbStub* viewportId) const override {
    return {};
  }
  OdDbStub* paperSpaceLayoutId(OdRxObject* database) const override { return {}; }
  // The iterator methods return a null pointer, not an iterator over nothing. Code that calls a
  // method on the result without a null check would fail here.
  OdRxIteratorPtr makeLayerIterator(OdRxObject* database) const override { return {}; }
  OdRxIteratorPtr makeVisualStyleIterator(OdRxObject* database) const override { return {}; }
  OdRxIteratorPtr makeLayoutIterator(OdRxObject* database) const override { return {}; }
  OdDbStub* visualStyleIdByName(OdRxObject* database, const OdString& name) const override {
    return {};
  }
  OdTimeStamp creationTime(OdRxObject* database) const override { return {}; }
  OdTimeStamp updateTime(OdRxObject* database) const override { return {}; }
  OdString fingerprintGuid(OdRxObject* database) const override { return {}; }
  OdString versionGuid(OdRxObject* database) const override { return {}; }
  OdCodePageId drawingCodePage(OdRxObject* database) const override { return {}; }
  OdDbStub* referenceHostId(OdRxObject* database) const override { return {}; }
  bool fillTextStyle(OdDbStub* textStyleId, OdGiTextStyle& textStyle) const override { return {}; }
  OdDbTextIteratorPtr makeTextIterator(OdRxObject* database, const OdChar* text, int length,
                                       bool raw, const OdGiTextStyle* textStyle) const override {
    return {};
  }
  void setMultiThreadedMode(OdRxObject* database, bool on) const override {}
  bool entityStatusBit(const OdRxObject* object) const override { return {}; }
  bool annotationScalesOf(OdDbStub* id, std::vector<OdRxObjectPtr>& scales,
                          OdRxObjectPtr& defaultScale) const override {
    return {};
  }
  // The callback is not stored, so it is never called from here, and `detachReactor` has nothing
  // to undo.
  OdRxObjectPtr attachXrefUnloadReactor(OdRxObject* database, OdRxObject* existing,
                                        DatabaseUnloadReactor* callback) const override {
    return {};
  }
  void detachReactor(OdRxObject* database, OdRxObject* reactor) const override {}
  void unsupported() const override {}
};

// `modelLayout` is the model layout, showing `modelSpace`; any other layout shows `paperSpace`.
class KxTwoBlockLayoutPE : public OdStaticRxObject<OdDbBaseLayoutPE> {
 public:
  // Compared by address only and never dereferenced. While it is null, a null layout counts as the
  // model layout, because the two pointers are equal.
  const OdRxObject* modelLayout = nullptr;
  OdDbStub* modelSpace = nullptr;
  OdDbStub* paperSpace = nullptr;
  OdString layoutName(const OdRxObject* layout) const override { return {}; }
  // Uses the same comparison as `blockRecordId`. Keep the two in step, or a layout could call
  // itself model while showing the paper block.
  bool isModelLayout(const OdRxObject* layout) const override { return layout == modelLayout; }
  // With `modelLayout` set to layout A, asking for A gives `modelSpace`, while asking for another
  // layout B, or for null, gives `paperSpace`. No layout is rejected, so an unknown one is not
  // reported as an error.
  OdDbStub* blockRecordId(const OdRxObject* layout) const override {
    return layout == modelLayout ? modelSpace : paperSpace;
  }
  bool drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const override {
    return {};
  }
  bool printsLineweights(const OdRxObject* layout) const override { return {}; }
  bool showsPlotStyles(const OdRxObject* layout) const override { return {}; }
  OdString paperName(const OdRxObject* layout) const override { return {}; }
  // Leaves width and height unwritten, as the other void getters here do with their outputs. A
  // caller must initialise its variables before the call.
  void paperSize(const OdRxObject* layout, double& width, double& height) const override {}
  OdInt16 plotRotation(const OdRxObject* layout) const override { return {}; }
  double topMargin(const OdRxObject* layout) const override { return {}; }
  double rightMargin(const OdRxObject* layout) const override { return {}; }
  double bottomMargin(const OdRxObject* layout) const override { return {}; }
  double leftMargin(const OdRxObject* layout) const override { return {}; }
  bool lacksOverallViewport(const OdRxObject* layout) const override { return {}; }
  // Returns the zero value of the result code and leaves the extents as they were, so the code
  // says nothing about whether the extents hold data.
  OdResult blockExtents(const OdRxObject* layout, OdGeExtents3d& extents) const override {
    return {};
  }
  bool usesStandardScale(const OdRxObject* layout) const override { return {}; }
  // Yields 0.0, not a neutral scale of 1. Code that multiplies by it collapses to zero, and code
  // that divides by it gets no finite value.
  double standardScaleFactor(const OdRxObject* layout) const override { return {}; }
  void customScale(const OdRxObject* layout, double& numerator,
                   double& denominator) const override {}
  OdInt16 plotType(const OdRxObject* layout) const override { return {}; }
  OdString plotViewName(const OdRxObject* layout) const override { return {}; }
  void plotWindow(const OdRxObject* layout, OdGePoint2d& min, OdGePoint2d& max) const override {}
  void plotOrigin(const OdRxObject* layout, double& x, double& y) const override {}
  OdInt16 paperUnits(const OdRxObject* layout) const override { return {}; }
  bool scalesLinetypesInPaper(const OdRxObject* layout) const override { return {}; }
};

#pragma GCC diagnostic pop

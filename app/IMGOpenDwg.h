// CIMGOpenDwg: the program's settings record and its per-drawing converter in one object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>
#include "app/ColorTable.h"
#include "app/ConverterSettings.h"
#include "app/DrawingConverter.h"
#include "app/DrawingOmissionReport.h"
#include "app/MyServices.h"
#include "app/Omissions.h"
#include "app/OutputSurface.h"
#include "app/SurfaceWorker.h"
#include "devices/ExConverterRoutines.h"
#include "devices/ExGsWin32DevicePDF.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "gi/OdGiConversion.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PixelView.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdTimeBudget.h"

class OdDbDatabase;
class OdDbLayout;
namespace TD_DWF_IMPORT {
struct DwfImportHeld;
}
class OdDbObjectId;
class OdGiContextForDbDatabase;
class OdGsDevice;

// CIMGOpenDwg ("open a drawing into an image"): the settings, the per-drawing conversion
// (ConvertFile.cpp) and the drawing routines the picture device calls (DrawingRoutines.cpp).
class CIMGOpenDwg : public DrawingConverter, public ExConverterRoutines, public ConverterSettings {
 public:
  CIMGOpenDwg();
  ~CIMGOpenDwg() override;
  CIMGOpenDwg(const CIMGOpenDwg&) = delete;
  CIMGOpenDwg& operator=(const CIMGOpenDwg&) = delete;

  // The settings are the ConverterSettings part (public: the pages and the configuration file
  // fill them directly).

  // The system and host services handed to the kernel and to every drawing; they live as long
  // as the record.
  MyServices services;

  // The drawing state the graphics device writes before each primitive (currentColor,
  // currentColorIndex, currentLineweight, fillPolygonFlag, outlineGlyphs) is the device's
  // ExConverterRoutines part; these answer what the device reads.
  std::uint32_t aciColor(std::uint16_t index) const override;
  int colorMode() const override { return BackMode; }
  double pixelsPerMillimetre() const override { return pixelsPerMm; }

  // ---- Setters and getters of the wizard pages and the batch ----
  void setInputSettings(int convertType, int subFolder, const std::string& converFolder, int dwg,
                        int dxf);
  void getInputSettings(int& convertType, int& subFolder, std::string& converFolder, int& dwg,
                        int& dxf) const;
  void setAreaType(int areaType);
  void setLayoutChoice(int spaceType, const std::string& spaceName);
  void getAreaSettings(int& areaType, int& spaceType, std::string& spaceName) const;
  void setQualities(int arcQuality, int boundaryQuality);
  void getQualities(int& arcQuality, int& boundaryQuality) const;
  void setColorOptions(int backColor, int backMode, double pixelsPerMillimetre);
  void setBackColor(int colorIndex);
  void getColorOptions(int& backColor, int& backMode) const;
  void setOutputFormat(int outOptions, int outputType, int dpi, double areaWidth, double areaHeight,
                       int outPutPx, int pixelWidth, int pixelHeight);
  void getOutputFormat(int& outOptions, int& outputType, int& dpi, double& areaWidth,
                       double& areaHeight, int& outPutPx, int& pixelWidth, int& pixelHeight) const;
  void pixelSize(int& width, int& height) const;
  void setPenWidth(int colorIndex, double widthMm);
  double penWidth(int colorIndex) const;
  void setUseDefaultWidth(int flag);
  int useDefaultWidth() const;
  void setFontSettings(const std::vector<std::string>& folders, int useTrueType);
  void getFontSettings(std::vector<std::string>& folders, int& useTrueType) const;
  void setOutputName(const std::string& outputFolder, int outputFileType);
  void getOutputName(std::string& outputFolder, int& outputFileType) const;
  void markFinishPageReached();

  // pixelsPerMm from DPI, and the pixel size from the millimetre size
  // unless it is typed in: what reading an output-format section ends with.
  void deriveOutputSize();

  // ---- Configuration file (".kxc") ----
  // Both report whether the file could be opened; a file that cannot be read changes nothing.
  bool writeConfiguration(const std::string& path) const;
  bool readConfiguration(const std::string& path);

  // ---- "OffLayers.txt" beside the program ----
  static std::string offLayersFilePath();
  void readOffLayers();
  void readOffLayersFrom(const std::string& path);

  // ---- Opening and preparing a drawing ----
  // The drawing read from a DWG or DXF file, or recovered when the plain read fails, or
  // imported from a DWF file (".dwf", ".w2d"; the importer tells the kind by the first bytes);
  // null with failure_ set when none works.
  OdSmartPtr<OdDbDatabase> openDrawing(const std::string& inputPath);
  OdSmartPtr<OdDbDatabase> importDwf(const std::string& inputPath, const std::string& cannotOpen);
  // Switches off every layer whose name is listed (case-insensitively); names from "OffLayers.txt".
  static void switchOffLayers(OdDbDatabase* database, const std::vector<std::string>& names);
  static bool isListedLayer(const std::string& layerName, const std::vector<std::string>& names);
  // Adds the "*Active" viewport record a drawing without one (the oldest DXF files) lacks, so
  // its model space has a view to draw; changes nothing when there is one.
  static void giveModelView(OdDbDatabase* database);
  // Makes the layout SpaceType asks for current; never fails (the current layout then stays).
  void chooseLayout(OdDbDatabase* database) const;
  // Makes the named layout current; a name no layout has raises "Setting active Layout failed".
  // A drawing without layouts shows its model space as "Model".
  static void makeLayoutCurrent(OdDbDatabase* database, const std::string& layoutName);
  // Appends, in the layout dictionary's order, the names of the layouts with something to draw.
  static void collectLayoutNames(OdDbDatabase* database, std::vector<std::string>& names);
  // Whether the layout's block holds an entity other than its first viewport (the sheet's own).
  static bool layoutHasContent(const OdDbLayout* layout);
  static bool blockHasContent(const OdDbObjectId& blockId);
  // The name of model space's layout, and of the one picture of a drawing without layouts.
  static constexpr const char* kModelLayoutName = "Model";
  // Fits the picture's view around what the layout shows; a view the extents cannot give
  // (nothing drawn, infinite or NaN extents) keeps the drawing's own view or a unit one.
  void zoomToExtents(OdGsDevice* device, OdDbDatabase* database) const;
  void zoomToExtentsCopy(OdGsDevice* device, OdDbDatabase* database) const;
  // Creates the picture device, sets up the current layout's views on the context, zooms and
  // draws them through the drawing routines. Throws when the device cannot draw the picture.
  void renderDrawing(OdDbDatabase* database, OdGiContextForDbDatabase& context);
  // Gives the context the current layout's plot style table when the layout and the context ask
  // for plot styles; a table that is missing, cannot be opened or is bad leaves the default
  // styles with one line on the console, and never fails the drawing.
  static void loadPlotStyles(OdDbDatabase* database, OdGiContextForDbDatabase& context);
  // Sets every view's lineweight scale: the picture's pixels per hundredth of a millimetre when
  // the drawing shows lineweights (LWDISPLAY) or is plotted, else none.
  void showLineweights(OdGsDevice* device, OdDbDatabase* database,
                       const OdGiContextForDbDatabase& context) const;

  // The state of one conversion (OdGiConversion), in force on this thread while it lives: the
  // report of what its pictures leave out (counted in omissions()) and its memory budget.
  // convertFile holds one; so does whoever reads and draws a drawing through openDrawing and
  // drawAndSave.
  OdGiConversion startConversion();
  // Binds a drawing context to the database, renders its current layout onto the surface and
  // saves the picture under outputName plus the output type's extension. Within the conversion
  // of startConversion (without one, in a conversion of its own).
  void drawAndSave(OdDbDatabase* database, OutputSurface& surface, std::string& outputName);

  // ---- "All Layout" (SpaceType 4) ----
  // Reads the drawing once and writes outputFolder + base name + "_" + layout name + extension
  // for every layout with content. False (failure_ set) when the drawing cannot be read; errors
  // of a layout raise, and the pictures already written stay.
  bool convertAllLayouts(const std::string& inputPath, const std::string& outputFolder);
  void convertOneLayout(OdDbDatabase* database, const std::string& layoutName,
                        const std::string& outputName);

  // ---- Drawing routines (the device's geometry output calls them for every primitive) ----
  // Each draws on the raster surface canvas.sharedGraphics, or, for WMF and EMF output, hands the
  // call to its metafile twin, which draws on metafileDc.
  void drawPolyline(std::span<const DevicePoint> points) override;
  // On the picture the pen is worked out once for the whole run.
  void drawPolylines(std::span<const DevicePoint> points, std::span<const int> counts) override;
  void drawPolylineMetafile(std::span<const DevicePoint> points);
  void drawExtrudedPolyline(std::span<const DevicePoint> points,
                            const DevicePoint& extrusion) override;
  void drawExtrudedPolylineMetafile(std::span<const DevicePoint> points,
                                    const DevicePoint& extrusion);
  void drawPolygonOutline(std::span<const DevicePoint> points) override;
  void drawPolygonOutlineMetafile(std::span<const DevicePoint> points);
  void fillPolygon(std::span<const DevicePoint> points) override;
  void fillPolygonMetafile(std::span<const DevicePoint> points);
  void fillBackgroundPolygon(std::span<const DevicePoint> points) override;
  void fillBackgroundPolygonMetafile(std::span<const DevicePoint> points);
  void fillDevicePolygon(std::span<const DevicePointI> points) override;
  void fillDevicePolygonMetafile(std::span<const DevicePointI> points);
  // On the raster surface in one fill, with the colour of the first (unless the colour rule
  // would give the next another); elsewhere one by one.
  void fillTriangles(std::span<const DevicePoint> corners) override;
  // Clip push: saveClip, then clipToPolygons with the loops (points of all loops in sequence,
  // loopCounts the points of each). Clip pop: resetClip. Raster output only.
  int saveClip() override;
  void clipToPolygons(std::span<const DevicePointI> points, std::span<const int> loopCounts,
                      bool clip) override;
  int resetClip() override;
  // Raster images (and OLE frames) the device met, drawn after the render.
  void notePicture(const COleDataCentent& item) override;
  void drawRasterImage(const DeviceRasterImage& image) override;
  // The most pixels a picture file may have to be drawn into this output: four times the
  // output's own, and never less than 16 megapixels.
  unsigned long long pictureBudget() const;
  // Draws each noted raster image's file stretched into its rectangle on the raster surface;
  // a file that is missing or unreadable leaves its area as drawn. Nothing on metafile output.
  void drawCollectedPictures(const std::string& drawingFolder);
  std::vector<COleDataCentent> oleItems;

  // The pen rule.
  ColorRef outputColor() const;        // the colour rule applied to currentColor
  double penWidthMillimetres() const;  // pen-width table or lineweight
  float rasterPenWidth() const;        // in pixels, unrounded
  void penForCurrentColor(ColorRef& colour, int& width) const;  // metafile pens

  // The raster surface being drawn and the batch's discarding metafile context: this
  // converter's alone.
  ConversionCanvas canvas;
  // Per-conversion metafile of WMF and EMF output; empty between conversions.
  std::unique_ptr<kx::gfx::Metafile> metafileDc;
  // Clips saved by clip pushes, innermost last (pushed and popped by the surface's worker).
  std::vector<kx::gfx::ClipRegion> savedClip;
  // Whether the raster picture may be painted on a thread of its own (tests choose; the
  // program paints on one when the conversion runs alone).
  SurfaceThreadUse surfaceThreadUse = SurfaceThreadUse::WhenAlone;

  // ---- Output surface and save ----
  // The batch's metafile, kept for the graphics device for the whole batch.
  void createBatchMetafile();
  void deleteBatchMetafile();
  // Makes the raster surface (BMP to TIFF) or the metafile (WMF, EMF) of the output size,
  // cleared to the background. Throws GfxError (with a message fit for the log) for a size,
  // resolution or output type that cannot be made. `clearLater` leaves a raster surface's clear
  // to OutputSurface::readyToDraw(): a drawing that cannot be read never writes the picture's
  // memory, which is most of what making it costs.
  OutputSurface makeOutputSurface(bool clearLater = false);
  // The metafile's first drawing: the whole picture in the background colour.
  void fillMetafileBackground();
  // Appends the output type's extension to outputName and writes the picture; throws on
  // failure, leaving no partial file.
  void savePicture(OutputSurface& surface, std::string& outputName);
  // TIFF with LZW, or with CCITT Group 4 (one bit) when OutOptions is 1.
  void saveTiffLzw(const kx::gfx::PixelView& pixels, const std::string& outputName);
  void saveTiffCcitt4(const kx::gfx::PixelView& pixels, const std::string& outputName);

  // ---- DrawingConverter ----
  // The same settings, services of its own (the font folders, the password prompt), its own
  // canvas, and a discarding metafile context of its own when this one has one.
  std::unique_ptr<DrawingConverter> workerConverter() const override;
  void setThreadShare(ThreadShare* share) override { threadShare_ = share; }
  // The threads the conversion under way may use for work it can split, its own included.
  std::size_t threadsAvailable() const;
  // The memory budget of one conversion: its share of the machine among those running beside it.
  std::uint64_t memoryBudget() const;
  // The time one conversion may take (OdTimeBudget::kDefault unless set; tests set less). A
  // batch's workers take it with the settings.
  void setTimeBudget(std::chrono::milliseconds limit) { timeBudget_ = limit; }
  std::chrono::milliseconds timeBudget() const { return timeBudget_; }
  // Whether the conversion runs alone, with cores to spare: no batch converts other drawings
  // beside it. Only then does it start the font lookup's preparation on a thread of its own.
  bool runsAlone() const;
  // Whether the conversion may start a thread for its painting now: alone, or on a batch's
  // worker while the batch leaves cores idle (its workers out of drawings), which the share
  // tells at each moment.
  bool hasCoresToSpare() const;
  bool convertFile(const std::string& inputPath, std::string& outputName) override;
  std::string failureReason() const override { return failure_; }
  std::string pictureExtension() const override;
  void setPictureBaseName(const std::string& baseName) override { pictureBaseName_ = baseName; }
  void setBatchPictureBases(const std::set<std::string>* bases) override {
    batchPictureBases_ = bases;
  }
  bool takesLateNames(const LateNames& names) override {
    lateNames_ = names;
    return true;
  }
  void clearMissingFonts() override {
    services.missingFonts.clear();
    services.refusedFiles.clear();
  }
  std::string missingFonts() const override { return services.missingFonts; }
  std::vector<std::string> refusedFiles() const override { return services.refusedFiles; }
  std::optional<std::vector<WrittenPicture>> picturesWritten() const override { return written_; }
  std::vector<std::string> pictureRenames() const override { return pictureRenames_; }
  std::string notDrawn() const override { return omissions_.text(); }
  bool notDrawnChangesPictures() const override { return omissions_.picturesLackSomething(); }
  std::string recoveredBecause() const override { return omissions_.recoveredBecause(); }
  std::string fontsSubstituted() const override { return omissions_.substitutedFonts(); }
  // What the drawing being converted leaves out so far (the reads, the draw and the pictures
  // count into it).
  Omissions& omissions() { return omissions_; }

  // Set when the process ends right after its batch, as on the command line: the drawing read
  // last is then kept until the next one is read and left to the process's end instead of
  // being taken apart, which for a big drawing is a good part of its time. Sanitizer builds
  // take everything apart all the same, so that their leak checks see it.
  bool leaveLastDrawingAtExit = false;
  // Whether the picture device records each entity into its cache node and plays the
  // recording, or draws the entities at display: the same pictures either way (the device's
  // "KeepRecordings", whose default a conversion keeps; tests and benchmarks run both).
  bool keepRecordings = OdCommonDeviceProps::kKeepRecordingsByDefault;
  bool keepsLastDrawing() const;
  void releaseLastDrawing();

  // A conversion alone whose drawing file has at least this many bytes has fontconfig read its
  // configuration on another thread while the drawing is read, unless the answers kept by an
  // earlier process serve (a drawing that small converts in about the time that takes, and
  // would wait for it at its end). Tests set 0 (always) or the
  // largest size (never) to run both paths.
  static constexpr std::uintmax_t kFontLookupWarmupBytes = 256 * 1024;
  void setFontLookupWarmupBytes(std::uintmax_t bytes) { fontLookupWarmupBytes_ = bytes; }
  // Starts that thread for the drawing file at `inputPath` when the conversion may have one and
  // none runs: the program calls it as soon as it knows a single drawing's path, before the
  // kernel starts and the settings are read, and openDrawing calls it again.
  void startReadWarmup(const std::string& inputPath);
  // Ends it: the thread is joined.
  void finishReadWarmup();

 private:
  // The pixel size that the millimetre size gives at the current resolution.
  void pixelSizeFromArea();
  // Write-back of the colour rule for fills and clips.
  void keepMappedColor();
  // Counts a primitive of the layout that reached the picture (nothing for no points).
  void notePrimitive(std::size_t points);
  // The fill of fillPolygon and fillDevicePolygon once the points are pixels.
  void fillRasterPolygon(const std::vector<kx::gfx::PointI>& pixels);
  void fillMetafilePolygon(const std::vector<kx::gfx::PointI>& pixels);

  // The settings record of a batch's worker, copied from another: the off layers come with the
  // settings, so "OffLayers.txt" is not read again.
  explicit CIMGOpenDwg(const ConverterSettings& settings);

  std::string failure_;
  // The drawing was imported from a DWF file: its pictures show the layout the import left
  // current (the last sheet), whatever the settings' space.
  bool importedDwf_ = false;
  Omissions omissions_;
  DrawingOmissionReport drawReport_{omissions_};
  OdSmartPtr<OdDbDatabase> lastDrawing_;
  // What the entities of an imported drawing hold from the conversion's memory budget, held as
  // long as the drawing is.
  OdMemoryClaim importedMemory_;
  // The embedded fonts the text styles of an imported drawing name, held as long as it is.
  std::shared_ptr<const TD_DWF_IMPORT::DwfImportHeld> importedHeld_;
  std::vector<WrittenPicture> written_;      // by the conversion under way or the last one
  std::vector<std::string> pictureRenames_;  // of the conversion under way or the last one
  // Primitives (and pictures of raster images) that reached the picture being drawn: none means
  // nothing of the layout could be drawn.
  std::size_t primitivesDrawn_ = 0;
  std::string pictureBaseName_;
  const std::set<std::string>* batchPictureBases_ = nullptr;
  // The names the batch gives while the drawing is read, until they are taken (awaitNames).
  std::optional<LateNames> lateNames_;
  // Waits for the names of the drawing under way, when the batch gives them while it is read,
  // and takes them; called once the drawing is read, before any of them is used.
  void awaitNames();
  ThreadShare* threadShare_ = nullptr;
  std::chrono::milliseconds timeBudget_ = OdTimeBudget::kDefault;
  std::string drawingFolder_;  // of the drawing being converted: picture files are looked for there
                               // // "All Layout" names start with it; empty: the drawing's name
  std::uintmax_t fontLookupWarmupBytes_ = kFontLookupWarmupBytes;
  // Started by startReadWarmup, joined when the conversion ends (drawAndSave, convertFile).
  OdSystemFontLookupWarmup fontLookupWarmup_;
};

// trunc(v) as a pixel count, without the undefined behaviour of converting a double that does
// not fit: out-of-range values saturate, NaN gives 0.
int truncatedPixels(double v);

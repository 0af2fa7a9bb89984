/*
 * Holds the settings of a conversion and hands them to the wizard pages, the batch and the
 * workers. Setters store values and keep the derived ones in step: the background colour follows
 * its index, and the pixel size follows the millimetre size unless it is typed in. A worker is a
 * new converter built from the settings part alone, with the few other things it needs passed on
 * one by one. The thread share, when there is one, decides how many threads and how much memory a
 * conversion may take.
 */
#include "app/IMGOpenDwg.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include "app/ColorTable.h"
#include "app/ProcessSettings.h"
#include "app/ThreadShare.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "platform/startup/ProcessEnd.h"

int truncatedPixels(double v) {
  // Must come first: NaN fails both range comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(v);  // truncates toward zero
}

namespace {
// The wizard's background list offers every entry of the colour table (the eight named colours,
// then 8 to 255); an index outside the table is never used to read past it: below the table it
// takes black, past it white.
int validBackColor(int index) {
  if (index < 0) return 0;
  return index < kColorTableSize ? index : 7;
}
}  // namespace

CIMGOpenDwg::CIMGOpenDwg() : CIMGOpenDwg(ConverterSettings{}) { readOffLayers(); }

// The services get the addresses of this object's own font folders and omissions, so a worker's
// services refer to the worker's members and not to those of the record it was copied from.
CIMGOpenDwg::CIMGOpenDwg(const ConverterSettings& settings) : ConverterSettings(settings) {
  services.setFontFolders(&fontFolders);
  services.setOmissions(&omissions_);
  outlineGlyphs = 0;
}

CIMGOpenDwg::~CIMGOpenDwg() {
  // A conversion that threw before its end leaves the warm-up thread to be joined here.
  finishReadWarmup();
  // Detaching gives up the pointer without releasing the drawing, so the destruction of the
  // members that follows does not take it apart.
  if (keepsLastDrawing()) (void)lastDrawing_.detach();
  deleteBatchMetafile();
}

std::unique_ptr<DrawingConverter> CIMGOpenDwg::workerConverter() const {
  // The cast selects the private constructor that takes settings; the converter itself cannot be
  // copied, and std::make_unique could not reach that constructor.
  std::unique_ptr<CIMGOpenDwg> worker(
      new CIMGOpenDwg(static_cast<const ConverterSettings&>(*this)));
  worker->services.setPasswordPrompt(services.passwordPrompt());
  worker->leaveLastDrawingAtExit = leaveLastDrawingAtExit;
  worker->setTimeBudget(timeBudget_);
  // Only the presence of the context is taken over: the worker makes its own, since each converter
  // deletes its own at its end.
  if (canvas.batchMetafileDc) worker->createBatchMetafile();
  return worker;
}

bool CIMGOpenDwg::runsAlone() const {
  return threadsAvailable() > 1 && odThreadsCounter().count() < 2;
}

// With a share the answer can change while the batch runs, so ask at the moment a thread is wanted
// and do not keep the result.
bool CIMGOpenDwg::hasCoresToSpare() const {
  return threadShare_ ? threadShare_->threadsForOneConversion() > 1 : runsAlone();
}

std::size_t CIMGOpenDwg::threadsAvailable() const {
  return threadShare_ ? threadShare_->threadsForOneConversion() : ThreadShare::machineCores();
}

// Without a share the conversion counts as the only one.
std::uint64_t CIMGOpenDwg::memoryBudget() const {
  return OdMemoryBudget::forOneOf(threadShare_ ? threadShare_->conversionsSharing() : 1);
}

bool CIMGOpenDwg::keepsLastDrawing() const {
  return leaveLastDrawingAtExit && !odTearsDownAtExit();
}

// The drawing goes first: the memory claim and the embedded fonts belong to its entities and must
// last as long as it does.
void CIMGOpenDwg::releaseLastDrawing() {
  lastDrawing_ = nullptr;
  importedMemory_.release();
  importedHeld_.reset();
}

void CIMGOpenDwg::setInputSettings(int convertType, int subFolder, const std::string& converFolder,
                                   int dwg, int dxf) {
  ConvertType = convertType;
  SubFolder = subFolder;
  ConverFolder = converFolder;
  DWG = dwg;
  DXF = dxf;
}

void CIMGOpenDwg::getInputSettings(int& convertType, int& subFolder, std::string& converFolder,
                                   int& dwg, int& dxf) const {
  convertType = ConvertType;
  subFolder = SubFolder;
  converFolder = ConverFolder;
  dwg = DWG;
  dxf = DXF;
}

void CIMGOpenDwg::setAreaType(int areaType) { AreaType = areaType; }

void CIMGOpenDwg::setLayoutChoice(int spaceType, const std::string& spaceName) {
  SpaceType = spaceType;
  SpaceName = spaceName;
}

void CIMGOpenDwg::getAreaSettings(int& areaType, int& spaceType, std::string& spaceName) const {
  areaType = AreaType;
  spaceType = SpaceType;
  spaceName = SpaceName;
}

void CIMGOpenDwg::setQualities(int arcQuality, int boundaryQuality) {
  ArcQuality = arcQuality;
  BoundaryQuality = boundaryQuality;
}

void CIMGOpenDwg::getQualities(int& arcQuality, int& boundaryQuality) const {
  arcQuality = ArcQuality;
  boundaryQuality = BoundaryQuality;
}

// The index is stored through setBackColor as well, because that also works out backgroundColor.
// The pixel size is not recomputed here for the new resolution.
void CIMGOpenDwg::setColorOptions(int backColor, int backMode, double pixelsPerMillimetre) {
  BackColor = validBackColor(backColor);
  BackMode = backMode;
  pixelsPerMm = pixelsPerMillimetre;
  setBackColor(backColor);
}

// The index is brought into the table before the lookup, so -1 reads entry 0 and an index past the
// end reads entry 7. BackColor keeps the corrected index, which is what getColorOptions then
// returns.
void CIMGOpenDwg::setBackColor(int colorIndex) {
  BackColor = validBackColor(colorIndex);
  backgroundColor = opaqueArgb(colorTable[static_cast<std::size_t>(BackColor)]);
}

void CIMGOpenDwg::getColorOptions(int& backColor, int& backMode) const {
  backColor = BackColor;
  backMode = BackMode;
}

// Fractions of a pixel are dropped, and a product too large for an int saturates.
void CIMGOpenDwg::pixelSizeFromArea() {
  OutPixWidth = truncatedPixels(AreaWidth * pixelsPerMm);
  OutPixHeight = truncatedPixels(AreaHeight * pixelsPerMm);
}

// At 254 DPI this gives 10 pixels per millimetre, so a width of 210 mm becomes 2100 pixels. The
// resolution must be set before the size is worked out from it.
void CIMGOpenDwg::deriveOutputSize() {
  pixelsPerMm = DPI / kMillimetresPerInch;
  if (OutPutPx == 0) pixelSizeFromArea();
}

// Stores the DPI without deriving pixelsPerMm from it: the millimetre size is converted with the
// resolution already in force, so that has to be set beforehand, for example by setColorOptions.
void CIMGOpenDwg::setOutputFormat(int outOptions, int outputType, int dpi, double areaWidth,
                                  double areaHeight, int outPutPx, int pixelWidth,
                                  int pixelHeight) {
  OutOptions = outOptions;
  OutputType = outputType;
  DPI = dpi;
  AreaWidth = areaWidth;
  AreaHeight = areaHeight;
  OutPutPx = outPutPx;
  // A typed pixel size is taken as given; the millimetre size is still stored but has no effect on
  // it.
  if (OutPutPx) {
    OutPixWidth = pixelWidth;
    OutPixHeight = pixelHeight;
  } else {
    pixelSizeFromArea();
  }
}

void CIMGOpenDwg::getOutputFormat(int& outOptions, int& outputType, int& dpi, double& areaWidth,
                                  double& areaHeight, int& outPutPx, int& pixelWidth,
                                  int& pixelHeight) const {
  outOptions = OutOptions;
  outputType = OutputType;
  dpi = DPI;
  areaWidth = AreaWidth;
  areaHeight = AreaHeight;
  outPutPx = OutPutPx;
  pixelWidth = OutPixWidth;
  pixelHeight = OutPixHeight;
}

void CIMGOpenDwg::pixelSize(int& width, int& height) const {
  width = OutPixWidth;
  height = OutPixHeight;
}

// An index outside the table is ignored without a report, and penWidth answers 0.0 for it.
void CIMGOpenDwg::setPenWidth(int colorIndex, double widthMm) {
  if (colorIndex < 0 || colorIndex >= kColorTableSize) return;
  penWidthTable[static_cast<std::size_t>(colorIndex)] = widthMm;
}

double CIMGOpenDwg::penWidth(int colorIndex) const {
  if (colorIndex < 0 || colorIndex >= kColorTableSize) return 0.0;
  return penWidthTable[static_cast<std::size_t>(colorIndex)];
}

void CIMGOpenDwg::setUseDefaultWidth(int flag) { UseDefaultWidth = flag; }
int CIMGOpenDwg::useDefaultWidth() const { return UseDefaultWidth; }

void CIMGOpenDwg::setFontSettings(const std::vector<std::string>& folders, int useTrueType) {
  // Assigned in place: the services were given this vector's address at construction, and it stays
  // the same.
  fontFolders = folders;
  UseTrueType = useTrueType;
}

void CIMGOpenDwg::getFontSettings(std::vector<std::string>& folders, int& useTrueType) const {
  folders = fontFolders;
  useTrueType = UseTrueType;
}

void CIMGOpenDwg::setOutputName(const std::string& outputFolder, int outputFileType) {
  OutputFolder = outputFolder;
  OutputFileType = outputFileType;
}

void CIMGOpenDwg::getOutputName(std::string& outputFolder, int& outputFileType) const {
  outputFolder = OutputFolder;
  outputFileType = OutputFileType;
}

// Only ever sets the flag; nothing here clears it.
void CIMGOpenDwg::markFinishPageReached() { finishPageReached = 1; }

// Opening one drawing file into a database: a plain read first, one recover read when that
// fails, and a clear reason when neither gives a drawing.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include "app/IMGOpenDwg.h"
#include "app/ThreadShare.h"
#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/OdDwfImport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxVariant.h"

namespace {

// The lower-cased text after the last "."; the whole lower-cased path when there is none.
std::string extensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  extension.erase(extension.begin(), std::find_if_not(extension.begin(), extension.end(), blank));
  extension.erase(std::find_if_not(extension.rbegin(), extension.rend(), blank).base(),
                  extension.end());
  return extension;
}

}  // namespace

// Only a conversion alone: a batch's workers share the cores, and its main thread prepares
// the lookup before they start. Only while the answers an earlier process kept do not serve:
// when they do, fontconfig is not read at all, and a thread that would only read them costs
// more than it saves (a drawing with text reads them on the main thread anyway). (The text
// shaping library, which fewer drawings need, costs more beside the read than it saves, and so
// does the picture's clear: the render makes it.) The size asked follows links and fails for
// anything but a regular file, which openDrawing then refuses.
void CIMGOpenDwg::startReadWarmup(const std::string& inputPath) {
  if (fontLookupWarmup_.started() || !runsAlone() || odSystemFontLookupPrepared()) return;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(inputPath, error);
  if (error || size < fontLookupWarmupBytes_ || odSystemFontAnswersKept()) return;
  fontLookupWarmup_.start();
}

void CIMGOpenDwg::finishReadWarmup() { fontLookupWarmup_.finish(); }

OdSmartPtr<OdDbDatabase> CIMGOpenDwg::openDrawing(const std::string& inputPath) {
  const std::string cannotOpen = "Can not open drawing " + inputPath + ": ";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(inputPath, error);
  if (!std::filesystem::exists(status)) {
    failure_ = cannotOpen + "no such file";
    return {};
  }
  // The input may be a link the user made, but only to a regular file: a FIFO would stop the
  // batch, a device or a file the kernel makes up (a link to /proc/self/mem) is no drawing. The
  // reads open it the same way again, so what is swapped in since is caught there.
  if (!std::filesystem::is_regular_file(status) ||
      odRegularFileKind(inputPath) == OdFileKind::kNotRegular) {
    failure_ = cannotOpen + "not a regular file";
    return {};
  }
  // The program may have started the thread already, as soon as it knew its input; the picture
  // did not exist then.
  startReadWarmup(inputPath);
  drawingFolder_ = std::filesystem::path(inputPath).parent_path().string();
  services.setPictureSearch(drawingFolder_, pictureBudget());
  services.setConversionFolders(ConvertType == 0 ? ConverFolder : std::string());
  importedDwf_ = false;
  const std::string extension = extensionOf(inputPath);
  if (extension == "dwf" || extension == "w2d" || extension == "dwfx")
    return importDwf(inputPath, cannotOpen);
  const OdString path = OdString::fromUtf8(inputPath.c_str());
  // The drawing before goes before this one is read: one drawing in memory at a time.
  releaseLastDrawing();
  try {
    lastDrawing_ = services.loadDrawingFile(path, false, false, Oda::kShareDenyNo, OdString());
    return lastDrawing_;
  } catch (const OdError& readError) {
    try {
      // What a recovered drawing leaves out is counted anew: the failed read may have told some
      // of it already. Its repairs are not listed, but its line says it was recovered and why:
      // the reader's words for what it found, else why the plain read failed.
      omissions_.forgetRead();
      AuditInfo audit;
      OdStreamBufPtr stream =
          services.createFile(path, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
      lastDrawing_ = services.salvageDrawingFile(stream.get(), &audit, OdString());
      omissions_.readRecovered(readError.description().toUtf8());
      return lastDrawing_;
    } catch (const OdError&) {
      failure_ = cannotOpen + readError.description().toUtf8();
      return {};
    }
  }
}

OdSmartPtr<OdDbDatabase> CIMGOpenDwg::importDwf(const std::string& inputPath,
                                                const std::string& cannotOpen) {
  releaseLastDrawing();
  OdDbDatabasePtr database = services.newDatabase(true, 1);
  // The import is the module's, found by its name in the module table.
  TD_DWF_IMPORT::OdDwfImportPtr importer;
  try {
    const OdRxModulePtr module = odrxLoadModule(OdString(u"TD_Dwf7Import"), true);
    if (auto* dwfModule = dynamic_cast<TD_DWF_IMPORT::OdDwfImportModule*>(module.get()))
      importer = dwfModule->createImporter();
  } catch (const OdError&) {
  }
  if (importer.isNull()) {
    failure_ = cannotOpen + "the DWF import module is not available";
    return {};
  }
  const OdRxDictionaryPtr properties = importer->properties();
  properties->putAt(u"Database", database.get());
  properties->putAt(u"DwfPath", OdRxVariantValue(OdString::fromUtf8(inputPath.c_str())));
  // The converter has no password to give: a protected package fails with its reason.
  properties->putAt(u"Password", OdRxVariantValue(OdString()));
  properties->putAt(u"PaperWidth", OdRxVariantValue(297.0));
  properties->putAt(u"PaperHeight", OdRxVariantValue(210.0));
  properties->putAt(u"PreserveColorIndices", OdRxVariantValue(false));
  properties->putAt(u"LayoutNumber", OdRxVariantValue(OdInt32(-1)));
  properties->putAt(u"ImportW3d", OdRxVariantValue(true));
  // The pictures a sheet carries are written to a folder of this conversion, drawn from there
  // by the picture pass, and removed with it after the pictures are written.
  std::string noImageFolder;
  const std::string imageFolder =
      services.newConversionFolder(MyServices::kDwfSheetFolderPrefix, &noImageFolder);
  properties->putAt(u"ImageFolder", OdRxVariantValue(OdString::fromUtf8(imageFolder.c_str())));
  // The sheet's pictures are drawn from there: a folder of the program's own.
  if (!imageFolder.empty()) services.allowNamedFileFolder(imageFolder);
  const int result = importer->import();
  if (result != TD_DWF_IMPORT::kDwfImportOk) {
    failure_ = cannotOpen + importer->failure();
    return {};
  }
  // The pictures that could not be written to the folder are counted with the reason.
  const int notWritten = importer->imagesNotWritten();
  omissions_.notImported({"embedded image", "embedded images"},
                         static_cast<std::size_t>(importer->imagesNotDrawn() - notWritten));
  const std::string whyNotWritten =
      importer->imageWriteFailure().empty() ? noImageFolder : importer->imageWriteFailure();
  omissions_.notImported({"embedded image not written: " + whyNotWritten,
                          "embedded images not written: " + whyNotWritten},
                         static_cast<std::size_t>(notWritten));
  omissions_.notImported({"W2D object not read", "W2D objects not read"},
                         static_cast<std::size_t>(importer->opcodesNotRead()));
  omissions_.notImported({"DWF page stopped at a fault", "DWF pages stopped at a fault"},
                         importer->sheetErrors().size());
  omissions_.notImported({"embedded font not loaded", "embedded fonts not loaded"},
                         static_cast<std::size_t>(importer->fontsNotLoaded()));
  // A sheet whose stream stopped at a fault keeps what was read before it: the drawing is
  // recovered, for the first such fault. The sheets' errors are logged after the drawing, with
  // the files refused.
  if (!importer->firstFault().empty()) omissions_.readRecovered(importer->firstFault());
  for (const std::string& error : importer->sheetErrors())
    services.refusedFiles.push_back(inputPath + ": " + error + ".");
  importedDwf_ = true;
  lastDrawing_ = database;
  importedMemory_ = importer->takeMemory();
  importedHeld_ = importer->takeHeld();
  return lastDrawing_;
}

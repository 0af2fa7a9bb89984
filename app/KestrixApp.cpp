#include "app/KestrixApp.h"
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include "app/CommandLine.h"
#include "app/FinishPage.h"
#include "app/LogSink.h"
#include "app/SettingsFileCheck.h"
#include "app/StaticModules.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/entities/sections/OdIdViewObjModule.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "fonts/OdFontServicesModule.h"
#include "modeler/entities/OdModelerDatabaseModule.h"
#include "modeler/entities/surfaces/AutoSurfServicesModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/startup/OdHugePagesChoice.h"

namespace {

// The drawing-database module and the font services are linked into the program; they are
// listed apart from the table of the optional modules because the program cannot run without
// them (no text would reach any picture).
const OdStaticModuleEntry kDatabaseModule[] = {
    {kOdDbModuleName, &odModelerCreateDatabaseModule},
    {kOdFontServicesModuleName, &OdRxStaticModule<OdFontServicesModule>::create},
    ODRX_END_STATIC_MODULE_MAP(),
};

// What makes the paths of a complete command line unusable, before anything is read.
std::string commandLineInputProblem(const CommandLineRequest& request) {
  std::error_code error;
  if (request.folderMode == 0 && std::filesystem::is_directory(request.inputPath, error))
    return request.inputPath + " is a directory; /D converts the drawings of a folder";
  using namespace kx::config;
  if (request.configurationFile.empty()) return {};  // no /C: the built-in defaults
  const SettingsFileState state = checkSettingsFile(request.configurationFile);
  return settingsFileProblem(request.configurationFile, state);
}

}  // namespace

CKestrixApp::CKestrixApp(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), drawingConverter_(&converter) {}

CKestrixApp::~CKestrixApp() { StopKernel(); }

void CKestrixApp::StartKernel() {
  if (kernelStarted_) return;
  odrxInitStaticModuleMap(kestrixStaticModules);
  odrxInitStaticModuleMap(kDatabaseModule);
  odInitialize(&converter.services);
  kernelStarted_ = true;
  // Without the drawing database nothing can be converted: a failure here stops the program.
  databaseModule_ = odrxLoadModule(kOdDbModuleName, false);
  fontServicesModule_ = odrxLoadModule(kOdFontServicesModuleName, false);
  // The drawing-view classes are registered before any drawing is read, so that drawings
  // holding them read them as themselves, not as proxies.
  idViewModule_ = odrxLoadModule(kIdViewObjModuleName, false);
  // So are the surfacing application's bodies (ASSURFACE).
  autoSurfModule_ = odrxLoadModule(kAutoSurfServicesModuleName, false);
  odDbAttachGraphicsExtensions();
  modulesOfStart_ = OdRxDynamicLinker::loadedModuleNames().size();
}

void CKestrixApp::StopKernel() {
  if (!kernelStarted_) return;
  kernelStarted_ = false;
  // No worker and no drawing outlives the kernel.
  idleBatchWorkers_.reset();
  converter.releaseLastDrawing();
  try {
    // Modules loaded on demand while drawings were converted (the dimension rebuild, plot
    // styles) put extensions on the database's classes, some of which outlive the kernel: they
    // stop first, newest first, while those classes and their protocols are still there to take
    // the extensions back. Stopped after the database, they would leave extensions keyed by
    // freed protocol classes, which a later kernel could find again.
    const std::vector<OdString> loaded = OdRxDynamicLinker::loadedModuleNames();
    for (std::size_t i = loaded.size(); i > modulesOfStart_; --i)
      OdRxDynamicLinker::unloadModule(loaded[i - 1]);
    if (!autoSurfModule_.isNull()) {
      autoSurfModule_ = OdRxModulePtr();
      odrxUnloadModule(kAutoSurfServicesModuleName);
    }
    if (!idViewModule_.isNull()) {
      idViewModule_ = OdRxModulePtr();
      odrxUnloadModule(kIdViewObjModuleName);
    }
    if (!fontServicesModule_.isNull()) {
      fontServicesModule_ = OdRxModulePtr();
      odrxUnloadModule(kOdFontServicesModuleName);
    }
    if (!databaseModule_.isNull()) {
      odDbDetachGraphicsExtensions();
      databaseModule_ = OdRxModulePtr();
      odrxUnloadModule(kOdDbModuleName);
    }
    odUninitialize();
  } catch (const std::exception& error) {
    err_ << "kestrix: " << error.what() << '\n';
  }
}

bool CKestrixApp::InitInstance(const std::vector<std::string>& args) {
  const CommandLineRequest request = parseCommandLine(args);
  const bool convert = request.kind == CommandLineRequest::Kind::Convert;
  const std::size_t workers =
      convert && request.folderMode != 0 ? batchJobs(std::numeric_limits<std::size_t>::max()) : 1;
  // A conversion of one drawing at a time (a single drawing, or a batch of one worker) makes
  // threads beside the one converting that hold little each. A batch of several workers keeps
  // every thread's first span whole, as the wizard's batches do.
  if (convert && workers <= 1) odLaterThreadsCommitFirstSpansAsTouched();
  // The warm-up thread of a single drawing needs nothing of the kernel or the settings, and
  // their start (some 4 ms, most of it fresh memory touched) is time it has on another core.
  if (convert && request.folderMode == 0) converter.startReadWarmup(request.inputPath);
  // A folder batch's workers, as many as a batch of any size would have, are made on other
  // cores meanwhile; a batch of one worker (KESTRIX_JOBS=1) makes none.
  if (workers > 1) batchThreadsAhead_ = std::make_unique<BatchThreadsAhead>(workers);
  try {
    StartKernel();
  } catch (const std::exception& error) {
    err_ << "kestrix: the drawing kernel did not start: " << error.what() << '\n';
    exitStatus_ = kExitFailed;
    return false;
  }
  CMyCommandlineInfo info;
  // No switches: the program shows its wizard once this returns (the wizard stands above
  // this library), with the kernel still up.
  if (HandleCommandLine(info, args) == 0) wizardRequested_ = true;
  return false;
}

int CKestrixApp::ExitInstance() {
  StopKernel();
  return exitStatus_;
}

void CKestrixApp::reportUsageError(const std::string& problem) {
  // The problem names the switch or path at fault; the hint says where the usage is.
  err_ << "kestrix: " << problem << " (kestrix /? shows the usage)\n";
  exitStatus_ = kExitUsage;
}

int CKestrixApp::HandleCommandLine(CMyCommandlineInfo& /*info*/,
                                   const std::vector<std::string>& args) {
  const CommandLineRequest request = parseCommandLine(args);
  switch (request.kind) {
    case CommandLineRequest::Kind::Empty:
      return 0;
    case CommandLineRequest::Kind::Help:
      out_ << kUsageText << '\n';
      exitStatus_ = kExitConverted;
      return 1;
    case CommandLineRequest::Kind::Invalid:
      reportUsageError(request.problem);
      return 1;
    case CommandLineRequest::Kind::Convert:
      break;
  }

  if (const std::string problem = commandLineInputProblem(request); !problem.empty()) {
    reportUsageError(problem);
    return 1;
  }

  // Without a wizard page nothing has turned the default 297 x 210 mm at 100 DPI into pixels
  // yet; a configuration file without an output-format section would otherwise leave a
  // 0 x 0 picture that fails every drawing.
  converter.deriveOutputSize();
  // The switches win over the configuration file: input, output and the single-file choice
  // always come from the command line.
  if (!request.configurationFile.empty() &&
      !converter.readConfiguration(request.configurationFile)) {
    err_ << "kestrix: no settings file " << request.configurationFile
         << "; using the default settings\n";
  }
  converter.ConverFolder = request.inputPath;
  converter.OutputFolder = withTrailingSlash(request.outputFolder);
  converter.ConvertType = request.folderMode == 0 ? 1 : 0;
  commandLineMode = 1;
  // An output folder that does not exist yet is made, rather than failing every drawing at its
  // save, after all the work of reading and drawing it.
  if (const std::string problem = makeOutputFolder(converter.OutputFolder); !problem.empty()) {
    reportUsageError("cannot make the output folder " + converter.OutputFolder + ": " + problem);
    return 1;
  }

  // The progress line only makes sense on a terminal; in a log file it would be noise.
  const bool errorsOnTerminal = &err_ == &std::cerr && ::isatty(STDERR_FILENO) == 1;
  StreamLogSink log(out_, err_, errorsOnTerminal);
  CFinishPage finishPage(converter, *drawingConverter_, log,
                         [this](const std::string& message) { err_ << message << '\n'; });
  finishPage.setThreadsAhead(batchThreadsAhead_.get());
  const BatchOutcome outcome = finishPage.RunBatchWithoutUi();
  idleBatchWorkers_ = finishPage.takeIdleWorkers();
  exitStatus_ = outcome.allConverted() ? kExitConverted : kExitFailed;
  return 1;
}

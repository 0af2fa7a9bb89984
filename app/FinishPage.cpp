#include "app/FinishPage.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <latch>
#include <optional>
#include <system_error>
#include <utility>
#include "app/AppMessages.h"
#include "app/BatchWorkers.h"
#include "app/IMGOpenDwg.h"
#include "app/ProcessSettings.h"

namespace fs = std::filesystem;

namespace {

std::string rightTrimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

bool hasExtension(const fs::path& file, const std::string& extension) {
  const std::string name = file.extension().string();
  return name.size() == extension.size() &&
         std::equal(name.begin(), name.end(), extension.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// The entries of one folder, sorted by name, without following symbolic links to folders
// (a link back up the tree would otherwise walk forever). Unreadable folders give nothing.
// Every other entry is a file: one that is no regular file (a FIFO, a device, a link to one)
// fails with its own line when it is opened, rather than being left out unsaid.
FolderEntries listFolder(const fs::path& folder) {
  FolderEntries entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return entries;
  entries.readable = true;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::error_code statusError;
    const fs::file_status linkStatus = it->symlink_status(statusError);
    if (statusError) continue;
    if (fs::is_directory(linkStatus)) {
      entries.folders.push_back(it->path());
    } else if (!fs::is_directory(it->status(statusError))) {
      entries.files.push_back(it->path());
    }
  }
  std::sort(entries.files.begin(), entries.files.end());
  std::sort(entries.folders.begin(), entries.folders.end());
  return entries;
}

}  // namespace

std::string withTrailingSlash(std::string folder) {
  folder = rightTrimmed(std::move(folder));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string makeOutputFolder(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || fs::is_directory(folder, error)) return "";
  fs::create_directories(folder, error);
  return error ? error.message() : "";
}

CFinishPage::CFinishPage(CIMGOpenDwg& settings, DrawingConverter& converter, LogSink& log,
                         MessageHandler showMessage)
    : settings_(settings), converter_(converter), log_(log), showMessage_(std::move(showMessage)) {}

std::string CFinishPage::outputBaseName(const std::string& inputPath, const std::string& folder,
                                        const std::string& postfix) {
  const std::size_t slash = inputPath.rfind('/');
  std::string base = slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  return folder + base + postfix;
}

void CFinishPage::AppendLog(const std::string& line) { log_.appendLine(line); }

void CFinishPage::GatherSettings() {
  // The wizard pages store their values into the settings record before this runs.
  outputFolder = settings_.OutputFolder;
  usePostfix = settings_.OutputFileType;
  CollectFiles();
  settings_.createBatchMetafile();
  postfix.clear();
  if (usePostfix != 0) {
    int width = 0;
    int height = 0;
    settings_.pixelSize(width, height);
    postfix = std::to_string(width) + "X" + std::to_string(height);
  }
}

void CFinishPage::PrepareCommandLineBatch() { GatherSettings(); }

void CFinishPage::CollectFiles() {
  if (settings_.ConvertType == 1) {
    fileList.push_back(settings_.ConverFolder);
    return;
  }
  std::string folderText = rightTrimmed(settings_.ConverFolder);
  while (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
  const fs::path folder(folderText.empty() ? "." : folderText);
  std::error_code error;
  const FolderEntries entries =
      fs::is_directory(folder, error) ? listFolder(folder) : FolderEntries{};
  if (!entries.readable) {
    showMessage_(kx::msg::kGetFolderFailed);
    return;
  }
  AddFolderFiles(entries, folderText);
}

void CFinishPage::AddFolderFiles(const FolderEntries& entries, const std::string& folderText) {
  const auto addFilesOf = [&](const std::string& extension) {
    for (const fs::path& file : entries.files) {
      if (!hasExtension(file, extension)) continue;
      const std::string name = file.filename().string();
      if (folderText.empty()) {
        fileList.push_back(name);
      } else if (folderText.back() == '/') {
        fileList.push_back(folderText + name);
      } else {
        fileList.push_back(folderText + "/" + name);
      }
    }
  };
  if (settings_.DWG) addFilesOf(".dwg");
  if (settings_.DXF) addFilesOf(".dxf");
  if (settings_.DWF) addFilesOf(".dwf");
  if (!settings_.SubFolder) return;
  // Depth first: a folder's own drawings come before those of its subfolders.
  for (const fs::path& sub : entries.folders) {
    const std::string name = sub.filename().string();
    std::string subText;
    if (folderText.empty())
      subText = name;
    else if (folderText.back() == '/')
      subText = folderText + name;
    else
      subText = folderText + "/" + name;
    AddFolderFiles(listFolder(sub), subText);
  }
}

namespace {

// The kind of a drawing as a name part: "plan.DXF" gives "dxf", a name without one "drawing".
std::string kindOf(const std::string& inputPath) {
  std::string kind = fs::path(inputPath).extension().string();
  if (!kind.empty()) kind.erase(0, 1);
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kind.empty() ? "drawing" : kind;
}

// The pictures of one drawing for its line: "out/a.png", or several separated by ", ", each
// that nothing reached marked so.
std::string picturesText(const std::vector<WrittenPicture>& pictures) {
  if (pictures.empty()) return kx::msg::kNoLayoutToDraw;
  std::string text;
  for (const WrittenPicture& picture : pictures) {
    if (!text.empty()) text += ", ";
    text += picture.file;
    if (picture.empty) text += std::string(" (") + kx::msg::kPictureEmpty + ")";
  }
  return text;
}

}  // namespace

std::string CFinishPage::pictureBaseFor(const std::string& inputPath, const std::string& postfix,
                                        const std::string& extension) const {
  const std::string base = outputBaseName(inputPath, "", "");
  const auto taken = [&](const std::string& candidate) {
    const std::string picture = comparablePaths_.of(outputFolder + candidate + postfix + extension);
    return takenPictures_.count(picture) != 0 || batchInputs_.count(picture) != 0;
  };
  if (!taken(base)) return base;
  // plan.dwg and plan.dxf side by side: the first keeps "plan", the second becomes "plan_dxf",
  // and a third of the same kind "plan_dxf2".
  const std::string kinded = base + "_" + kindOf(inputPath);
  if (!taken(kinded)) return kinded;
  for (int n = 2;; ++n) {
    const std::string numbered = kinded + std::to_string(n);
    if (!taken(numbered)) return numbered;
  }
}

void CFinishPage::logDrawing(const std::string& counter, const std::string& path,
                             const DrawingOutcome& drawing, BatchOutcome& outcome) {
  const std::vector<WrittenPicture>& pictures = drawing.pictures;
  for (const std::string& renamed : drawing.pictureRenames) AppendLog(renamed);
  for (const WrittenPicture& picture : pictures)
    AppendLog(" \tfile " + picture.file +
              (picture.empty ? std::string(": ") + kx::msg::kPictureEmpty : std::string()));
  // The notes of the drawing, each a log line of its own and a part of its line: why it was
  // recovered, what was not drawn, the fonts drawn through a substitute.
  std::string notesPart;
  const auto note = [&](const char* label, const std::string& text) {
    if (text.empty()) return;
    AppendLog(std::string(" \t") + label + ": " + text);
    notesPart += std::string(" (") + label + ": " + text + ")";
  };
  note(kx::msg::kRecovered, drawing.recovered);
  note(kx::msg::kNotDrawn, drawing.notDrawn);
  note(kx::msg::kFontsSubstituted, drawing.fontsSubstituted);
  if (drawing.converted) {
    ++outcome.converted;
    const bool nothingDrawn = std::all_of(pictures.begin(), pictures.end(),
                                          [](const WrittenPicture& p) { return p.empty; });
    // A recovered drawing lacks what the damage took, whatever the draw could tell; a font
    // substituted leaves nothing out.
    if (nothingDrawn)
      ++outcome.empty;
    else if (drawing.picturesLack || !drawing.recovered.empty() ||
             std::any_of(pictures.begin(), pictures.end(),
                         [](const WrittenPicture& p) { return p.empty; }))
      ++outcome.withOmissions;
    if (pictures.empty()) AppendLog(std::string(" \t") + kx::msg::kNoLayoutToDraw);
    AppendLog(" \tconverted in " + drawing.took);
    log_.drawingDone(counter + path + ": converted in " + drawing.took + " => " +
                     picturesText(pictures) + notesPart);
  } else {
    ++outcome.failed;
    log_.appendFailure(std::string(kx::msg::kConvertFile) + " " + path + " " + kx::msg::kFailed);
    if (!drawing.reason.empty()) log_.appendFailure(" \t" + drawing.reason);
    AppendLog(" \tfailed in " + drawing.took);
    log_.drawingDone(counter + path + ": failed in " + drawing.took +
                     (pictures.empty() ? std::string() : " => " + picturesText(pictures)) +
                     notesPart);
  }
  if (!drawing.raised) {
    for (const std::string& refused : drawing.refusedFiles) AppendLog(refused);
    if (!drawing.missingFonts.empty())
      AppendLog("Can not find font " + drawing.missingFonts + " in font path.");
  }
}

BatchOutcome CFinishPage::convertEach(const std::string& postfixOfNames,
                                      BatchWorkers::WhenIdle whenIdle) {
  BatchOutcome outcome;
  takenPictures_.clear();
  batchInputs_.clear();
  comparablePaths_ = {};
  const std::string total = std::to_string(fileList.size());
  log_.batchStarted(fileList.size());

  // Every picture's name, in input order: a name depends on the names before it alone, not on
  // how their drawings convert. The workers start their drawings before the names are given
  // (the largest drawing, which the batch waits for, needs its own only once it is read), and
  // each waits for them once it needs them.
  std::vector<std::string> bases(fileList.size());
  std::vector<std::string> outputNames(fileList.size());  // each worker's drawing's own
  std::set<std::string> batchBases;
  std::latch namesGiven(1);
  bool namesWhole = false;

  // Several drawings at once when the converter can be copied for other threads. What they
  // print while they convert is held back and printed here, in the drawings' order.
  const std::size_t jobs = batchJobs(fileList.size());
  std::unique_ptr<DrawingConverter> firstWorker = jobs > 1 ? converter_.workerConverter() : nullptr;
  std::optional<ConsoleRouting> routing;
  std::unique_ptr<BatchWorkers> workers;
  {
    // The names are given however this ends: a worker waiting for them is never left waiting,
    // and one whose names could not all be given fails its drawing rather than writing it
    // under another name.
    struct NamesGiven {
      std::latch& given;
      ~NamesGiven() { given.count_down(); }
    } const giveNames{namesGiven};
    if (firstWorker) {
      routing.emplace();
      workers = std::make_unique<BatchWorkers>(
          std::move(firstWorker), jobs, [this] { return converter_.workerConverter(); },
          mostWorkFirst(fileList), stop_,
          [&](DrawingConverter& converter, std::size_t index) {
            return convertDrawingNamedLate(
                converter, fileList[index],
                LateNames{&namesGiven, &namesWhole, &bases[index], &batchBases},
                outputNames[index]);
          },
          whenIdle, threadsAhead_);
    }
    for (const std::string& path : fileList) batchInputs_.insert(comparablePaths_.of(path));
    const std::string extension = converter_.pictureExtension();
    for (std::size_t index = 0; index < fileList.size(); ++index) {
      bases[index] = pictureBaseFor(fileList[index], postfixOfNames, extension);
      outputNames[index] = outputFolder + bases[index] + postfixOfNames;
      takenPictures_.insert(comparablePaths_.of(outputNames[index] + extension));
    }
    // "All Layout" pictures add layout names to these, so each drawing keeps clear of the names
    // the others can give.
    batchBases.insert(bases.begin(), bases.end());
    namesWhole = true;
  }
  if (workers) workers->openWhatDrawingsShare();

  std::size_t numbered = 0;    // the drawings the batch came to
  std::size_t notStarted = 0;  // those a stop left out
  for (std::size_t index = 0; index < fileList.size(); ++index) {
    const std::string& path = fileList[index];
    const std::string& base = bases[index];
    if (!workers && stop_ && stop_->load()) {
      notStarted = fileList.size() - index;
      break;
    }
    const std::string counter = "[" + std::to_string(index + 1) + "/" + total + "] ";
    statusLine =
        std::string(kx::msg::kConverting) + " " + path + "," + kx::msg::kPleaseWait + " ...";
    log_.showProgress(counter + statusLine);
    std::optional<DrawingOutcome> drawing;
    if (workers) {
      // What the log holds is written out while the batch waits, not line by line.
      if (!workers->done(index)) log_.flush();
      drawing = workers->take(index);  // waits until it is done
      if (!drawing) {
        ++notStarted;
        continue;
      }
    }
    ++numbered;
    AppendLog(std::string(kx::msg::kConvertFile) + " " + path + " => ...");
    if (base != outputBaseName(path, "", "")) {
      AppendLog(" \tthe name " + outputBaseName(path, "", "") +
                " is taken by another drawing of this batch; the picture is named " + base);
    }
    if (drawing)
      printCaptured(drawing->console);
    else {
      // The drawing may print on either stream as it converts: the log's lines go first.
      log_.flush();
      drawing =
          convertDrawing(converter_, path, base, outputFolder + base + postfixOfNames, &batchBases);
    }
    logDrawing(counter, path, *drawing, outcome);
  }
  // Every drawing has been taken: an idle worker converts nothing more, so what the conversion
  // above takes by reference is not used by the workers kept for the process's end.
  if (whenIdle == BatchWorkers::WhenIdle::kWaitForProcessEnd) idleWorkers_ = std::move(workers);
  workers.reset();
  routing.reset();
  if (notStarted > 0) {
    outcome.stopped = true;
    AppendLog(std::string(kx::msg::kConversionStopped) + ": " + std::to_string(notStarted) +
              " drawing(s) not converted.");
  }
  converter_.setPictureBaseName("");
  converter_.setBatchPictureBases(nullptr);
  if (numbered > 0) log_.batchSummary(summaryLine(outcome));
  log_.flush();
  return outcome;
}

std::string summaryLine(const BatchOutcome& outcome) {
  const int whole = outcome.converted - outcome.withOmissions - outcome.empty;
  return "Summary: " + std::to_string(whole) + " converted, " +
         std::to_string(outcome.withOmissions) + " converted with omissions, " +
         std::to_string(outcome.empty) + " empty, " + std::to_string(outcome.failed) + " failed";
}

void CFinishPage::FinishBatch() {
  settings_.deleteBatchMetafile();
  // The wizard goes on after its batch: the last drawing read is not kept for it.
  if (!settings_.leaveLastDrawingAtExit) settings_.releaseLastDrawing();
  fileList.clear();
}

BatchOutcome CFinishPage::OnConvertNow() {
  GatherSettings();
  BatchOutcome outcome;
  if (fileList.empty()) {
    AppendLog(kx::msg::kNoFilesToConvert);
    outcome.noFiles = true;
  }
  outputFolder = withTrailingSlash(outputFolder);
  // The wizard goes on after its batch: its workers end with it.
  BatchOutcome converted = convertEach(postfix, BatchWorkers::WhenIdle::kEndThread);
  converted.noFiles = outcome.noFiles;
  outcome = converted;
  FinishBatch();
  statusLine = outcome.stopped ? kx::msg::kConversionStopped : kx::msg::kConversionDone;
  return outcome;
}

BatchOutcome CFinishPage::RunBatchWithoutUi() {
  PrepareCommandLineBatch();
  BatchOutcome outcome;
  if (fileList.empty()) {
    showMessage_(kx::msg::kNoFilesToConvert);
    outcome.noFiles = true;
  }
  outputFolder = withTrailingSlash(outputFolder);
  // When the process ends right after the batch, its worker threads wait for that end once they
  // run out of drawings, as the drawings they read last are left to it: threads that end give
  // back their caches, their pictures' mappings and their stacks, changing the process's memory
  // map under the conversions still running, and the last of them held up the batch's end
  // while it was joined.
  const BatchWorkers::WhenIdle whenIdle = settings_.keepsLastDrawing()
                                              ? BatchWorkers::WhenIdle::kWaitForProcessEnd
                                              : BatchWorkers::WhenIdle::kEndThread;
  BatchOutcome converted;
  if (settings_.ConvertType == 1) {
    // One drawing named on the command line: its picture carries no size postfix.
    settings_.nameSuffix.clear();
    if (!fileList.empty()) {
      fileList.resize(1);
      converted = convertEach("", whenIdle);
    }
  } else {
    settings_.nameSuffix = postfix;
    converted = convertEach(postfix, whenIdle);
  }
  converted.noFiles = outcome.noFiles;
  converted.stopped = false;
  outcome = converted;
  FinishBatch();
  return outcome;
}

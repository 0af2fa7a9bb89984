// CFinishPage: the batch that converts every drawing of one run, with its log. The wizard's
// finish page runs it from "Convert Now!"; the command line runs it without a window.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "app/BatchWorkers.h"
#include "app/ComparablePaths.h"
#include "app/DrawingConverter.h"
#include "app/LogSink.h"

class CIMGOpenDwg;
struct DrawingOutcome;

// The files and folders of one folder, by name.
struct FolderEntries {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;
  bool readable = false;
};

// How a batch ended, so the command line can set the exit status.
struct BatchOutcome {
  int converted = 0;      // every drawing that converted, those below included
  int withOmissions = 0;  // converted, but something of the drawing was not drawn or was recovered
  int empty = 0;          // converted, but nothing of it reached its pictures
  int failed = 0;
  bool noFiles = false;
  bool stopped = false;  // the user stopped the batch; the drawings after the current were left
  bool allConverted() const { return !noFiles && failed == 0; }
};

// CFinishPage: the batch, named after the wizard's last page, which runs it: collects the
// drawings, converts each through the converter, logs every result.
class CFinishPage {
 public:
  // showMessage takes the texts the program shows in a message box (standard error on the
  // command line).
  using MessageHandler = std::function<void(const std::string&)>;

  CFinishPage(CIMGOpenDwg& settings, DrawingConverter& converter, LogSink& log,
              MessageHandler showMessage);

  // "Convert Now!": gathers the settings, converts every drawing and logs each one.
  BatchOutcome OnConvertNow();
  // The command-line batch: same drawings and names, log to the given sink.
  BatchOutcome RunBatchWithoutUi();
  // The worker threads of a command-line batch after which the process ends (the settings keep
  // the last drawing), left waiting for that end rather than ended and joined one by one: the
  // caller keeps them until then. Empty after any other batch.
  std::unique_ptr<BatchWorkers> takeIdleWorkers() { return std::move(idleWorkers_); }

  // A batch stops before its next drawing once *stop is true (the wizard's Cancel); the drawings
  // being converted are finished first, so no half-written picture is left.
  void setStopRequest(const std::atomic<bool>* stop) { stop_ = stop; }
  // The threads made as the program started for the workers of its batch (null: the batch makes
  // its own); they outlive the batch.
  void setThreadsAhead(BatchThreadsAhead* ahead) { threadsAhead_ = ahead; }

  void GatherSettings();
  void PrepareCommandLineBatch();
  void CollectFiles();
  void AppendLog(const std::string& line);
  void FinishBatch();

  // The output path without extension of one drawing: folder + base name + postfix.
  static std::string outputBaseName(const std::string& inputPath, const std::string& folder,
                                    const std::string& postfix);

  std::string statusLine;
  std::string outputFolder;
  int usePostfix = 0;
  std::vector<std::string> fileList;
  std::string postfix;

 private:
  // The drawings of the kinds chosen in one listed folder, then, when subfolders are chosen,
  // those of its subfolders.
  void AddFolderFiles(const FolderEntries& entries, const std::string& folderText);
  // Converts fileList, several drawings at once when the converter gives workers (see
  // batchJobs), logging each drawing in input order as a serial batch would.
  BatchOutcome convertEach(const std::string& postfixOfNames, BatchWorkers::WhenIdle whenIdle);
  // The lines of one converted (or failed) drawing after its "Convert file" line, counted into
  // the outcome.
  void logDrawing(const std::string& counter, const std::string& path,
                  const DrawingOutcome& drawing, BatchOutcome& outcome);
  // The drawing's base name, or, when a picture of this batch or an input already has that
  // name, base + "_" + the drawing's kind (then a number), so nothing is overwritten.
  std::string pictureBaseFor(const std::string& inputPath, const std::string& postfix,
                             const std::string& extension) const;

  CIMGOpenDwg& settings_;
  DrawingConverter& converter_;
  LogSink& log_;
  MessageHandler showMessage_;
  const std::atomic<bool>* stop_ = nullptr;
  BatchThreadsAhead* threadsAhead_ = nullptr;
  std::set<std::string> takenPictures_;  // pictures of this batch so far, as full paths
  std::set<std::string> batchInputs_;    // the drawings of this batch, as full paths
  // The folders this batch resolved (a cache, forgotten when a batch starts).
  mutable ComparablePaths comparablePaths_;
  std::unique_ptr<BatchWorkers> idleWorkers_;  // see takeIdleWorkers
};

// "Summary: 150 converted, 30 converted with omissions, 5 empty, 5 failed": each drawing counted
// once, under the first of those it is ("converted" counts the drawings drawn whole).
std::string summaryLine(const BatchOutcome& outcome);

// Right-trims a folder and ends it with "/" (an empty folder stays empty: the current one).
std::string withTrailingSlash(std::string folder);

// Makes the output folder, with the folders above it, when it does not exist yet. Answers why
// it cannot be made, or "" when it is there (an empty folder is the current one).
std::string makeOutputFolder(const std::string& folder);

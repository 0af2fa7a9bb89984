// CKestrixApp: the one application object. It owns the settings record and converter for the
// whole process, brings the drawing kernel up and down, and runs either the command line or
// the wizard.
#pragma once

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include "app/BatchThreadsAhead.h"
#include "app/BatchWorkers.h"
#include "app/DrawingConverter.h"
#include "app/IMGOpenDwg.h"
#include "platform/kernel/OdRxModule.h"

// The command line's own object of the start routine; it holds nothing the handler uses.
class CMyCommandlineInfo {
 public:
  virtual ~CMyCommandlineInfo() = default;
  virtual void ParseParam(const char* /*param*/, bool /*flag*/, bool /*last*/) {}
};

// CKestrixApp: the program: starts the kernel, handles the command line (the batch) or asks
// for the wizard, and gives the exit status.
class CKestrixApp {
 public:
  // Exit statuses of a command-line run.
  static constexpr int kExitConverted = 0;
  static constexpr int kExitFailed = 1;
  static constexpr int kExitUsage = 2;

  explicit CKestrixApp(std::ostream& out = std::cout, std::ostream& err = std::cerr);
  ~CKestrixApp();
  CKestrixApp(const CKestrixApp&) = delete;
  CKestrixApp& operator=(const CKestrixApp&) = delete;

  // The start routine: kernel up, then the command line (or, when there is none, a request for
  // the wizard: see wizardRequested).
  // Always false: the process ends once the command line or the wizard is done.
  bool InitInstance(const std::vector<std::string>& args);
  // Takes the kernel down; answers the process's exit status.
  int ExitInstance();

  // Answers 0 when nothing follows the program's name (the wizard's turn), 1 otherwise.
  int HandleCommandLine(CMyCommandlineInfo& info, const std::vector<std::string>& args);

  // Lets a stand-in do the per-drawing conversion (tests); the settings stay the converter's.
  void useDrawingConverter(DrawingConverter& drawingConverter) {
    drawingConverter_ = &drawingConverter;
  }

  int exitStatus() const { return exitStatus_; }
  // Set by InitInstance when the command line held no switches: the wizard's turn.
  bool wizardRequested() const { return wizardRequested_; }
  void setExitStatus(int status) { exitStatus_ = status; }

  int commandLineMode = 0;
  CIMGOpenDwg converter;

 private:
  // The kernel runs with the converter's system services and the static module table.
  void StartKernel();
  void StopKernel();
  // A command line that cannot be used: one line on stderr naming what is wrong, exit status 2.
  void reportUsageError(const std::string& problem);

  std::ostream& out_;
  std::ostream& err_;
  DrawingConverter* drawingConverter_;
  int exitStatus_ = kExitConverted;
  bool kernelStarted_ = false;
  bool wizardRequested_ = false;
  // The worker threads of the command line's batch, waiting for the process's end
  // (CFinishPage::takeIdleWorkers); ended before the kernel stops when the process goes on.
  std::unique_ptr<BatchWorkers> idleBatchWorkers_;
  // The threads of a folder batch's workers, made while the kernel starts (BatchThreadsAhead).
  std::unique_ptr<BatchThreadsAhead> batchThreadsAhead_;
  OdRxModulePtr databaseModule_;  // held while the kernel runs
  OdRxModulePtr fontServicesModule_;
  OdRxModulePtr idViewModule_;
  OdRxModulePtr autoSurfModule_;
  // How many modules the kernel's start loaded; those after them were loaded on demand.
  std::size_t modulesOfStart_ = 0;
};

// The public face of the DWF import: the module "TD_Dwf7Import" of the static module table and
// the importers it makes. A caller loads the module by name, asks it for an importer, writes the
// importer's settings by name into its property dictionary and runs the import once:
//   OdRxModulePtr loaded = odrxLoadModule(u"TD_Dwf7Import");
//   auto* module = dynamic_cast<OdDwfImportModule*>(loaded.get());
//   OdDwfImportPtr importer = module->createImporter();
//   importer->properties()->putAt(u"DwfPath", OdRxVariantValue(path));
//   importer->import();
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"

namespace TD_DWF_IMPORT {

// What an import keeps alive for as long as the caller keeps its drawing: the package's
// embedded fonts, which the drawing's text styles name.
struct DwfImportHeld;

class OdDwfImport : public OdRxObject {
 public:
  // Reads its input into the database, all from the properties at the time of the call; the
  // result code (0 success, 1 package not read or no such sheet, 3 not a DWF input or no file,
  // 4 no database, 5 a streaming page, or the first failure of a stream).
  virtual int import() = 0;
  // The settings by name (a reference added).
  virtual OdRxDictionaryPtr properties() = 0;

  // What the last import could not carry over, for the drawing's log line: the reason it
  // failed (empty after a success), the pages stopped at a fault (each with its reason), the
  // first such fault (the drawing is recovered from it), pictures and W2D objects not drawn,
  // and the package's fonts that could not be loaded.
  virtual const std::string& failure() const = 0;
  virtual const std::vector<std::string>& sheetErrors() const = 0;
  virtual const std::string& firstFault() const = 0;
  virtual int imagesNotDrawn() const = 0;
  // Of those, the pictures that could not be written to the image folder (there was none, or
  // a write failed), and why the first write failed (empty when there was no folder).
  virtual int imagesNotWritten() const = 0;
  virtual const std::string& imageWriteFailure() const = 0;
  virtual int opcodesNotRead() const = 0;
  virtual int fontsNotLoaded() const = 0;
  // The memory the entities hold from the budget, for the caller to hold as long as it keeps
  // the database (the importer gives it back when it goes, otherwise).
  virtual OdMemoryClaim takeMemory() = 0;
  // The embedded fonts the drawing's text styles name, for the caller to keep as long as the
  // database (they are forgotten when the last holder lets them go).
  virtual std::shared_ptr<const DwfImportHeld> takeHeld() = 0;
};
using OdDwfImportPtr = OdSmartPtr<OdDwfImport>;

class OdDwfImportModule : public OdRxModule {
 public:
  // A new importer with its own properties and state.
  virtual OdDwfImportPtr createImporter() = 0;
};
using OdDwfImportModulePtr = OdSmartPtr<OdDwfImportModule>;

// The module: makes importers; it registers no command, the program having no command stack.
class Dwf7ImportModule : public OdDwfImportModule {
 public:
  void initApp() override;
  void uninitApp() override;
  OdDwfImportPtr createImporter() override;
  // The module while it runs (null otherwise).
  static Dwf7ImportModule* running();
};

}  // namespace TD_DWF_IMPORT

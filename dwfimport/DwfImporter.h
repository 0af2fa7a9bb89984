// DwfImporter: fills a database with the content of a DWF input. The first twelve bytes decide
// the kind: a DWF 6 package ("(DWF V06.00)" and up) is walked sheet by sheet, each ePlot sheet
// becoming a layout (an existing layout of the sheet's "Layout Name", such as "Model", is
// filled; else a new paper-space layout named after it); a single W2D stream ("(W2D V06.00)" and
// up, or a DWF file before 6.00) goes into the current space. Each W2D stream is read twice:
// once for its extents, once to build the entities.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfProperties.h"

namespace TD_DWF_IMPORT {

class DwfPackage;
class W2dCoordinateMapper;
class W2dEntityWriter;
class W3dModelWriter;
struct DwfSection;

// Result codes of import.
enum DwfImportResult : int {
  kDwfImportOk = 0,
  kDwfImportFailed = 1,        // the package cannot be read, or no such sheet
  kDwfImportUnrecognised = 3,  // not a DWF or W2D input (or it cannot be opened)
  kDwfImportNoDatabase = 4,
  kDwfImportStreamingW2d = 5,  // an "application/x-w2d-s" page, which is not read
};

// The kind of an input from its first twelve bytes.
enum class DwfInputKind {
  kPackage = 0,
  kW2dStream = 2,
  kOldDwfStream = 3,
  kZipPackage = 4,
  kUnknown = 5
};
DwfInputKind classifyDwfInput(const std::uint8_t* bytes, std::size_t size);

class DwfImporter {
 public:
  DwfImporter();
  ~DwfImporter();

  DwfProperties& properties() { return m_properties; }

  // The import asks the memory budget of the conversion on this thread (OdMemoryBudget)
  // before it grows: the input it reads, the entries it inflates, the XML it parses, the
  // entities it makes. Past the budget it fails with odMemoryBudgetMessage.
  int import();
  // The memory the entities of the last import hold from the budget, for the caller to hold as
  // long as it keeps the database (the importer gives it back when it goes, otherwise).
  OdMemoryClaim takeMemory();

  // The reason the last import failed (empty after a success; a package that drew nothing
  // because its pages were refused fails with the first page's reason), and what it could not carry
  // over: sheets whose W2D stream stopped at a fault (each with its reason), images not drawn,
  // extended binary opcodes passed over unread.
  const std::string& failure() const { return m_failure; }
  const std::vector<std::string>& sheetErrors() const { return m_sheetErrors; }
  // The first fault of the file the import went past, keeping what it had read before (a
  // damaged stream or package entry, as in sheetErrors); empty when it met none. What the import
  // does not read at all (streaming models and pages) is no fault.
  const std::string& firstFault() const { return m_firstFault; }
  int imagesNotDrawn() const { return m_imagesNotDrawn; }
  int opcodesNotRead() const { return m_opcodesNotRead; }
  const std::vector<std::string>& layoutNames() const { return m_layoutNames; }

 private:
  int importInput();
  int importW2dStream(const std::vector<std::uint8_t>& bytes);
  int importPackage(const std::vector<std::uint8_t>& bytes);
  // The W3D model of an eModel section into model space; a fault ends that model alone. False
  // when the section gave no model to read.
  bool importW3dSection(DwfPackage& package, const DwfSection& section);
  // The sheet's raster overlays; the number placed.
  int importRasterOverlays(DwfPackage& package, const DwfSection& section, W2dEntityWriter& writer);
  void selectSheetLayout(const std::string& name);
  std::string sheetLayoutName(const DwfSection& section) const;
  // A fault the import went past: a sheet error, and the first fault when it is.
  void noteFault(const std::string& error);

  DwfProperties m_properties;
  std::string m_failure;
  std::vector<std::string> m_sheetErrors;
  std::string m_firstFault;
  std::vector<std::string> m_layoutNames;
  // The same names, looked up once a sheet: a package may hold thousands.
  std::unordered_set<std::string> m_layoutNamesUsed;
  int m_imagesNotDrawn = 0;
  int m_opcodesNotRead = 0;
  int m_layoutCounter = 1;
  // What the entities made hold from the memory budget.
  DwfMemoryAccount m_memory;
  // The segments of every model read, kept for the importer's life.
  std::unique_ptr<W3dModelWriter> m_w3dWriter;
};

}  // namespace TD_DWF_IMPORT

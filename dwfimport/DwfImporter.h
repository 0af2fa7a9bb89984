// DwfImporter: fills a database with the content of a DWF input. The first twelve bytes decide
// the kind: a DWF 6 package ("(DWF V06.00)" and up) is walked sheet by sheet, each ePlot sheet
// becoming a layout (an existing layout of the sheet's "Layout Name", such as "Model", is
// filled; else a new paper-space layout named after it); a single W2D stream ("(W2D V06.00)" and
// up, or a DWF file before 6.00) goes into the current space. Each W2D stream is read twice:
// once for its extents, once to build the entities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>
#include "dwfimport/DwfImportProgress.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfProperties.h"
#include "dwfimport/OdDwfImport.h"
#include "dwfimport/W2dFontManager.h"
#include "fonts/OdEmbeddedFonts.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace TD_DWF_IMPORT {

class DwfPackage;
class W2dCoordinateMapper;
class W2dEntityWriter;
struct W2dOmissions;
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

// What an import leaves for the drawing to hold: the embedded fonts its text styles name.
struct DwfImportHeld {
  std::vector<OdEmbeddedFontHandle> fonts;
};

// Made by the module (createImporter), or as OdStaticRxObject<DwfImporter> by a caller that
// keeps it on its stack.
class DwfImporter : public OdDwfImport {
 public:
  DwfImporter();
  ~DwfImporter() override;

  OdRxDictionaryPtr properties() override { return OdRxDictionaryPtr(m_properties.get()); }
  // The same settings as fields, for callers in the program.
  DwfProperties& settings() { return *m_properties; }

  // The import asks the memory budget of the conversion on this thread (OdMemoryBudget)
  // before it grows: the input it reads, the entries it inflates, the XML it parses, the
  // entities it makes. Past the budget it fails with odMemoryBudgetMessage.
  int import() override;
  OdMemoryClaim takeMemory() override;
  std::shared_ptr<const DwfImportHeld> takeHeld() override;

  // The reason the last import failed (empty after a success; a package that drew nothing
  // because its pages were refused fails with the first page's reason), and what it could not carry
  // over: sheets whose W2D stream stopped at a fault (each with its reason), images not drawn,
  // extended binary opcodes passed over unread, embedded fonts of a kind not read.
  const std::string& failure() const override { return m_failure; }
  const std::vector<std::string>& sheetErrors() const override { return m_sheetErrors; }
  // The first fault of the file the import went past, keeping what it had read before (a
  // damaged stream or package entry, as in sheetErrors); empty when it met none. What the import
  // does not read at all (streaming models and pages) is no fault.
  const std::string& firstFault() const override { return m_firstFault; }
  int imagesNotDrawn() const override { return m_imagesNotDrawn; }
  int imagesNotWritten() const override { return m_imagesNotWritten; }
  const std::string& imageWriteFailure() const override { return m_imageWriteFailure; }
  int opcodesNotRead() const override { return m_opcodesNotRead; }
  int fontsNotLoaded() const override { return m_fontsNotLoaded; }
  // Why the first of them was not.
  const std::string& fontFailure() const { return m_fontFailure; }
  const std::vector<std::string>& layoutNames() const { return m_layoutNames; }
  // The package's embedded fonts by logfont name, each with the typeface it was loaded as.
  const std::map<std::string, W2dEmbeddedFont>& embeddedFonts() const { return m_embeddedFonts; }

 private:
  int importInput();
  int importW2dStream(const std::vector<std::uint8_t>& bytes);
  int importPackage(const std::vector<std::uint8_t>& bytes);
  // The W3D model of an eModel section into model space; a fault ends that model alone. False
  // when the section gave no model to read.
  // The meter moves over the model's share (`progress`, its size set here) as it is read.
  bool importW3dSection(DwfPackage& package, const DwfSection& section,
                        DwfProgressShare progress = {});
  // The sheet's font resources into memory, each known by its logfont name (a later one of a
  // name takes its place); one of a kind not read is counted.
  void loadEmbeddedFonts(DwfPackage& package, const DwfSection& section);
  // The sheet's raster overlays; the number placed.
  int importRasterOverlays(DwfPackage& package, const DwfSection& section, W2dEntityWriter& writer);
  void selectSheetLayout(const std::string& name);
  std::string sheetLayoutName(const DwfSection& section) const;
  // A fault the import went past: a sheet error, and the first fault when it is.
  void noteFault(const std::string& error);

  DwfPropertiesPtr m_properties;
  std::map<std::string, W2dEmbeddedFont> m_embeddedFonts;
  std::shared_ptr<DwfImportHeld> m_held;
  int m_fontsNotLoaded = 0;
  std::string m_fontFailure;
  std::string m_failure;
  std::vector<std::string> m_sheetErrors;
  std::string m_firstFault;
  std::vector<std::string> m_layoutNames;
  // The same names, looked up once a sheet: a package may hold thousands.
  std::unordered_set<std::string> m_layoutNamesUsed;
  int m_imagesNotDrawn = 0;
  int m_imagesNotWritten = 0;
  std::string m_imageWriteFailure;
  // Adds what the writer of a stream or sheet left out to the import's counts.
  void countOmissions(const W2dOmissions& omissions);
  int m_opcodesNotRead = 0;
  int m_layoutCounter = 1;
  // What the entities made hold from the memory budget.
  DwfMemoryAccount m_memory;
  // The segments of every model read, kept for the importer's life.
  std::unique_ptr<W3dModelWriter> m_w3dWriter;
};

}  // namespace TD_DWF_IMPORT

// The import entry, the single W2D stream path and the walk over the sheets of a package.
#include "dwfimport/DwfImporter.h"
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "dwfimport/DwfEmbeddedFont.h"
#include "dwfimport/DwfImportProgress.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfPackage.h"
#include "dwfimport/W2dCoordinateMapper.h"
#include "dwfimport/W2dEntityWriter.h"
#include "dwfimport/W2dReader.h"
#include "dwfimport/W2dSheetPaper.h"
#include "dwfimport/W3dModelWriter.h"
#include "dwfimport/W3dReader.h"
#include "dwfimport/XamlPageReader.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace TD_DWF_IMPORT {

namespace {

constexpr const char* kEPlotSection = "com.autodesk.dwf.ePlot";
constexpr const char* kEModelSection = "com.autodesk.dwf.eModel";
// The largest input read (the whole input is held in memory while it is imported).
constexpr std::uintmax_t kDwfImporterMaxInput = std::uintmax_t{2} << 30;

// The file's bytes, asked of the memory budget first (held in `held`). Only a regular file is
// read, by an open that never waits (a FIFO swapped in for the input). Throws
// DwfMemoryBudgetError.
bool dwfImporterReadFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                         OdMemoryClaim& held) {
  const int fd = odOpenRegularFileForReading(path);
  if (fd < 0) return false;
  struct ClosesTheInput {
    int fd;
    ~ClosesTheInput() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<std::uintmax_t>(info.st_size) > kDwfImporterMaxInput)
    return false;
  held = dwfClaimMemory(static_cast<std::uint64_t>(info.st_size));
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == bytes.size();
}

// The rest of a stream from its start, asked of the memory budget first.
bool dwfImporterReadStream(OdStreamBuf& stream, std::vector<std::uint8_t>& bytes,
                           OdMemoryClaim& held) {
  try {
    const OdUInt64 length = stream.length();
    if (length > kDwfImporterMaxInput) return false;
    held = dwfClaimMemory(length);
    bytes.resize(static_cast<std::size_t>(length));
    stream.rewind();
    if (length > 0) stream.getBytes(bytes.data(), static_cast<OdUInt32>(length));
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// The picture file extension of a raster overlay: its href's own when it names a picture kind,
// else its MIME type's.
const char* dwfOverlayExtension(const DwfResource& resource) {
  std::string name = resource.href;
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* known : {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".bmp", ".gif"})
    if (ext == known) return known;
  if (resource.mime == "image/png") return ".png";
  if (resource.mime == "image/jpeg" || resource.mime == "image/jpg") return ".jpg";
  if (resource.mime == "image/bmp") return ".bmp";
  if (resource.mime == "image/gif") return ".gif";
  return ".tif";
}

}  // namespace

// The sheet's raster overlays, before any entity of its pages: each picture's pixel size is its
// extents' size, and it lies along the frame of its transform (the toolkit stores the matrix
// with the translation in the last four numbers: the origin is numbers 12 to 14, the x axis
// numbers 0 to 2, the y axis numbers 4 to 6), each axis times the extents' size.
int DwfImporter::importRasterOverlays(DwfPackage& package, const DwfSection& section,
                                      W2dEntityWriter& writer) {
  const std::string sheetName = section.title.empty() ? section.name : section.title;
  int placed = 0;
  for (const DwfResource& resource : section.resources) {
    if (resource.role != "raster overlay" || !resource.imageExtents) continue;
    const auto& e = *resource.imageExtents;
    const double width = std::fabs(e[2] - e[0]), height = std::fabs(e[3] - e[1]);
    const std::array<double, 16> t = resource.transform.value_or(
        std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Pixel sizes past the 16-bit range a picture may have are not pictures of a sheet.
    const bool sized = std::isfinite(width) && std::isfinite(height) && width < 65536.0 &&
                       height < 65536.0;
    DwfEntryBytes bytes;
    try {
      if (sized) bytes = package.extractHeld(resource.href);
    } catch (const DwfPackageError& error) {
      noteFault(sheetName + ": " + error.what());
    } catch (const DwfMemoryBudgetError&) {
      // A picture the budget has no room for is left out, and counted with those.
    }
    // An overlay left out is counted among the writer's omitted images.
    const int omittedBefore = writer.omissions().images;
    writer.rasterOverlay(bytes.bytes, dwfOverlayExtension(resource),
                         sized ? static_cast<int>(width) : 0, sized ? static_cast<int>(height) : 0,
                         OdGePoint3d(t[12], t[13], t[14]), OdGeVector3d(t[0], t[1], t[2]) * width,
                         OdGeVector3d(t[4], t[5], t[6]) * height);
    if (writer.omissions().images == omittedBefore) ++placed;
  }
  return placed;
}

DwfInputKind classifyDwfInput(const std::uint8_t* bytes, std::size_t size) {
  if (size >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4)
    return DwfInputKind::kZipPackage;
  if (size < 12) return DwfInputKind::kUnknown;
  const W2dHeader header = parseW2dHeader(std::span<const std::uint8_t>(bytes, 12));
  if (header.version == 0) return DwfInputKind::kUnknown;
  if (header.isW2d)
    return header.version >= 600 ? DwfInputKind::kW2dStream : DwfInputKind::kUnknown;
  return header.version >= 600 ? DwfInputKind::kPackage : DwfInputKind::kOldDwfStream;
}

DwfImporter::DwfImporter()
    : m_properties(OdRxObjectImpl<DwfProperties>::createObject()),
      m_held(std::make_shared<DwfImportHeld>()) {}

bool DwfImporter::importW3dSection(DwfPackage& package, const DwfSection& section,
                                   DwfProgressShare progress) {
  const std::string name = section.title.empty() ? section.name : section.title;
  const auto model =
      std::find_if(section.resources.begin(), section.resources.end(),
                   [](const DwfResource& r) { return r.role == "3d streaming graphics"; });
  if (model == section.resources.end()) {
    m_sheetErrors.push_back(name + ": the model has no 3D graphics");
    return false;
  }
  if (model->mime == "application/x-w3d-s") {
    m_sheetErrors.push_back(name + ": streaming W3D models are not read");
    return false;
  }
  if (!m_w3dWriter)
    m_w3dWriter = std::make_unique<W3dModelWriter>(m_properties->Database.get(), m_memory);
  bool read = false;
  try {
    const DwfEntryBytes stream = package.extractHeld(model->href);
    read = true;
    W3dReader reader(stream.bytes, *m_w3dWriter);
    progress.size = stream.bytes.size();
    if (progress.progress) reader.setProgress(progress);
    reader.read();
  } catch (const DwfPackageError& e) {
    noteFault(name + ": " + e.what());
  } catch (const W3dFormatError& e) {
    noteFault(name + ": " + e.what());
  } catch (const OdError& e) {
    // An object the database refused (a segment whose block name is taken) ends the model;
    // what was built before it stays.
    noteFault(name + ": W3D stream: " + e.description().toUtf8());
  }
  m_w3dWriter->endModel();
  return read;
}
DwfImporter::~DwfImporter() = default;

void DwfImporter::loadEmbeddedFonts(DwfPackage& package, const DwfSection& section) {
  const std::string sheetName = section.title.empty() ? section.name : section.title;
  for (const DwfResource& resource : section.resources) {
    if (resource.role != "font") continue;
    std::string why;
    try {
      const DwfEntryBytes bytes = package.extractHeld(resource.href);
      if (std::optional<DwfEmbeddedFace> face = dwfReadEmbeddedFont(bytes.bytes, why)) {
        // The face stays in memory as long as the drawing that names it.
        m_memory.take(face->bytes.size());
        OdEmbeddedFontHandle font = odRegisterEmbeddedFont(std::move(face->bytes));
        // A font without a logfont name is known by its family.
        const std::string name =
            resource.logfontName.empty() ? face->typeface : resource.logfontName;
        m_embeddedFonts[name] = {face->typeface, odEmbeddedFontPath(font)};
        m_held->fonts.push_back(std::move(font));
        continue;
      }
    } catch (const DwfPackageError& e) {
      why = e.what();
    } catch (const DwfMemoryBudgetError&) {
      why = "the memory budget has no room for it";
    }
    // Its text is drawn in the font the system has of that name, or a substitute; the
    // drawing's line counts it.
    ++m_fontsNotLoaded;
    if (m_fontFailure.empty())
      m_fontFailure = sheetName + ": the embedded font " +
                      (resource.logfontName.empty() ? resource.href : resource.logfontName) +
                      " was not loaded: " + why;
  }
}

void DwfImporter::countOmissions(const W2dOmissions& omissions) {
  m_imagesNotDrawn += omissions.images;
  m_imagesNotWritten += omissions.imagesNotWritten;
  if (m_imageWriteFailure.empty()) m_imageWriteFailure = omissions.imageWriteFailure;
  m_opcodesNotRead += omissions.opcodes;
}

void DwfImporter::noteFault(const std::string& error) {
  if (m_firstFault.empty()) m_firstFault = error;
  m_sheetErrors.push_back(error);
}

int DwfImporter::import() {
  // What this import fills the database with is asked of the budget of the conversion that
  // runs it.
  m_memory = DwfMemoryAccount();
  try {
    return importInput();
  } catch (const DwfMemoryBudgetError& e) {
    m_failure = e.what();
    return kDwfImportFailed;
  } catch (const OdTimeBudgetError& e) {
    m_failure = e.what();
    return kDwfImportFailed;
  } catch (const std::bad_alloc&) {
    // The system refused an allocation before the budget did: the import fails as it would
    // at the budget, with what it holds given back.
    m_failure = odOutOfMemoryError("the DWF import").description().toUtf8();
    return kDwfImportFailed;
  }
}

OdMemoryClaim DwfImporter::takeMemory() { return m_memory.handOver(); }

std::shared_ptr<const DwfImportHeld> DwfImporter::takeHeld() {
  return std::exchange(m_held, std::make_shared<DwfImportHeld>());
}

int DwfImporter::importInput() {
  m_failure.clear();
  m_sheetErrors.clear();
  m_firstFault.clear();
  m_imagesNotDrawn = 0;
  m_imagesNotWritten = 0;
  m_imageWriteFailure.clear();
  m_opcodesNotRead = 0;
  m_fontsNotLoaded = 0;
  m_fontFailure.clear();
  if (m_properties->Database.isNull()) {
    m_failure = "no database to import into";
    return kDwfImportNoDatabase;
  }
  std::vector<std::uint8_t> file;
  OdMemoryClaim fileHeld;
  const std::vector<std::uint8_t>* input = &m_properties->StreamBytes;
  if (!m_properties->Stream.isNull()) {
    if (!dwfImporterReadStream(*m_properties->Stream, file, fileHeld)) {
      m_failure = "the stream cannot be read";
      return kDwfImportUnrecognised;
    }
    input = &file;
  } else if (m_properties->StreamBytes.empty()) {
    if (!dwfImporterReadFile(m_properties->DwfPath, file, fileHeld)) {
      m_failure = "the file cannot be read";
      return kDwfImportUnrecognised;
    }
    input = &file;
  }
  switch (classifyDwfInput(input->data(), input->size())) {
    case DwfInputKind::kPackage:
    case DwfInputKind::kZipPackage:
      return importPackage(*input);
    case DwfInputKind::kW2dStream:
    case DwfInputKind::kOldDwfStream:
      return importW2dStream(*input);
    case DwfInputKind::kUnknown:
      break;
  }
  m_failure = "not a DWF or W2D file";
  return kDwfImportUnrecognised;
}

int DwfImporter::importW2dStream(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabase* db = m_properties->Database.get();
  const OdDbObjectId blockId =
      db->tileMode() ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
  W2dCoordinateMapper mapper;
  mapper.reset();
  W2dEntityWriter writer(db, mapper, m_memory);
  writer.setPreserveColorIndices(m_properties->PreserveColorIndices);
  writer.setProcessGradients(m_properties->ProcessGradients);
  writer.setImageFolder(m_properties->ImageFolder);
  writer.setTargetBlock(blockId);
  writer.setExtentsPass(true);
  try {
    W2dReader(bytes, writer).read();
  } catch (const W2dFormatError& e) {
    noteFault(e.what());
    m_failure = e.what();
    return kDwfImportFailed;
  }
  applyPaperToLayout(db, blockId, mapper, m_properties->PaperWidth, m_properties->PaperHeight,
                     true);
  mapper.computeSheetTransform();
  writer.setExtentsPass(false);
  // The build pass moves the meter with the share of the stream read.
  DwfImportProgress progress(db);
  try {
    W2dReader reader(bytes, writer);
    reader.setProgress({&progress, 0, 100.0, bytes.size()});
    reader.read();
    // What a stream cut at an opcode's end held is drawn, and the cut said.
    if (const std::string cut = reader.cutShort(); !cut.empty()) noteFault(cut);
  } catch (const W2dFormatError& e) {
    noteFault(e.what());
  } catch (const OdError& e) {
    noteFault("W2D stream: " + e.description().toUtf8());
  }
  countOmissions(writer.omissions());
  return kDwfImportOk;
}

std::string DwfImporter::sheetLayoutName(const DwfSection& section) const {
  const DwfProperty* p = section.property("Layout Name", "");
  if (!p) p = section.property("Layout Name", "AutoCAD Drawing");
  if (!p) return {};
  std::string name = p->value.empty() ? section.title : p->value;
  const auto used = [&](const std::string& n) { return m_layoutNamesUsed.count(n) != 0; };
  if (used(name)) name = section.name;
  if (used(name)) return {};
  return name;
}

void DwfImporter::selectSheetLayout(const std::string& wanted) {
  OdDbDatabase* db = m_properties->Database.get();
  std::string name = wanted;
  const auto used = [&](const std::string& n) { return m_layoutNamesUsed.count(n) != 0; };
  OdDbObjectId layoutId;
  if (!name.empty() && !used(name))
    layoutId = OdDbLayoutManager::findLayoutNamed(db, OdString::fromUtf8(name.c_str()));
  if (layoutId.isNull()) {
    if (name.empty() || used(name)) {
      do {
        name = "Layout" + std::to_string(m_layoutCounter++);
      } while (!OdDbLayoutManager::findLayoutNamed(db, OdString::fromUtf8(name.c_str())).isNull());
    }
    try {
      layoutId = odDbLayoutManager()->createLayout(db, OdString::fromUtf8(name.c_str()));
    } catch (const OdError&) {
      // A name a layout may not have (a forbidden character): a generated one.
      do {
        name = "Layout" + std::to_string(m_layoutCounter++);
      } while (!OdDbLayoutManager::findLayoutNamed(db, OdString::fromUtf8(name.c_str())).isNull());
      layoutId = odDbLayoutManager()->createLayout(db, OdString::fromUtf8(name.c_str()));
    }
  }
  odDbLayoutManager()->setCurrentLayoutId(db, layoutId);
  m_layoutNames.push_back(name);
  m_layoutNamesUsed.insert(name);
}

int DwfImporter::importPackage(const std::vector<std::uint8_t>& bytes) {
  OdDbDatabase* db = m_properties->Database.get();
  std::unique_ptr<DwfPackage> package;
  try {
    package = std::make_unique<DwfPackage>(bytes, m_properties->Password);
  } catch (const DwfPackageError& e) {
    m_failure = e.what();
    return kDwfImportFailed;
  }
  const std::vector<DwfSection>& sections = package->sections();
  const auto sheets = static_cast<std::int32_t>(std::count_if(
      sections.begin(), sections.end(),
      [](const DwfSection& s) { return s.type == kEPlotSection || s.type == kEModelSection; }));
  if (m_properties->LayoutNumber > sheets) {
    m_failure = "the package has no sheet " + std::to_string(m_properties->LayoutNumber);
    return kDwfImportFailed;
  }
  W2dCoordinateMapper mapper;
  W2dEntityWriter writer(db, mapper, m_memory);
  writer.setPreserveColorIndices(m_properties->PreserveColorIndices);
  writer.setProcessGradients(m_properties->ProcessGradients);
  writer.setImageFolder(m_properties->ImageFolder);
  // The 100 steps of the meter are shared among the sheets; a sheet's build pass moves its
  // share with the bytes of its pages read.
  DwfImportProgress progress(db);
  const double sheetShare = sheets > 0 ? 100.0 / sheets : 100.0;
  int sheetsWalked = 0;
  const auto sheetDone = [&] {
    ++sheetsWalked;
    progress.advanceTo(static_cast<int>(std::lround(sheetShare * sheetsWalked)));
  };
  writer.fonts().setEmbeddedFonts(package->isDwfx() ? nullptr : &m_embeddedFonts);
  int ePlotIndex = 0;
  // A package that draws nothing because its pages were refused fails with the first page's
  // reason, as a single W2D stream refused in its extents pass does.
  bool drewSomething = false;
  std::string firstRefusal;
  // The layout of the last sheet that drew, and whether the last sheet had pages that were all
  // refused.
  OdDbObjectId lastDrawnLayout;
  bool lastSheetRefused = false;
  const auto refusePage = [&](const std::string& reason, bool fault) {
    if (fault)
      noteFault(reason);
    else
      m_sheetErrors.push_back(reason);
    if (firstRefusal.empty()) firstRefusal = reason;
  };
  // A page the document names but the package lacks is no sheet; the drawing's line counts it.
  for (const std::string& page : package->missingPages())
    refusePage((page.empty() ? std::string("a page") : page) + ": the package has no such page",
               true);
  for (const DwfSection& section : sections) {
    if (section.type == kEModelSection) {
      // The model's share of the meter, counted by its bytes read and truncated.
      const DwfProgressShare share{&progress, progress.position(), sheetShare, 0, true};
      if (m_properties->ImportW3d && importW3dSection(*package, section, share))
        drewSomething = true;
      sheetDone();
      continue;
    }
    if (section.type != kEPlotSection) continue;
    if (m_properties->LayoutNumber != -1 && m_properties->LayoutNumber != ePlotIndex++) {
      sheetDone();
      continue;
    }
    if (!package->isDwfx()) loadEmbeddedFonts(*package, section);
    const std::uint32_t c = section.paperColor;
    m_properties->Background =
        static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    selectSheetLayout(sheetLayoutName(section));
    const OdDbObjectId layoutId = OdDbLayoutManager::currentLayoutId(db);
    OdDbObjectPtr layoutObject = layoutId.openObject(OdDb::kForRead);
    const OdDbLayout* layout = OdDbLayout::cast(layoutObject.get()).get();
    if (!layout) throw OdError(eNotThatKindOfClass);
    const OdDbObjectId sheetBlockId = layout->getBlockTableRecordId();
    writer.setTargetBlock(sheetBlockId);
    layoutObject.release();

    const std::string sheetName = section.title.empty() ? section.name : section.title;
    std::vector<const DwfResource*> pages;
    for (const char* role : {"2d streaming graphics", "2d vector overlay", "2d vector markup"})
      for (const DwfResource& r : section.resources)
        if (r.role == role) pages.push_back(&r);
    mapper.reset();
    writer.resetSheet();
    bool sheetDrew = importRasterOverlays(*package, section, writer) > 0;
    // Extents of every page, then the mapping, then the entities.
    struct Page {
      DwfEntryBytes bytes;
      DwfEntryBytes extension;  // the W2X stream of a DWFx page
      bool xaml = false;
      std::string part;  // a DWFx page's part name, that its pictures are named from
      // The pictures a DWFx page names, each extracted once for both passes.
      std::map<std::string, DwfEntryBytes> pictures;
    };
    const auto extensionOf =
        std::find_if(section.resources.begin(), section.resources.end(),
                     [](const DwfResource& r) { return r.role == "2d extension"; });
    // The build pass's stretch of the meter: the sheet's share over the bytes of its pages.
    struct SheetShare {
      DwfImportProgress* progress = nullptr;
      int base = 0;
      double span = 0.0;
      std::size_t total = 0, before = 0;  // bytes of all pages, and of those read before
      DwfProgressShare forPage(std::size_t size) const {
        const double each = total ? span / static_cast<double>(total) : 0.0;
        return {progress, base + static_cast<int>(std::lround(each * static_cast<double>(before))),
                each * static_cast<double>(size), size};
      }
      void pageRead(std::size_t size) const { forPage(size).bytesRead(size); }
    } share;
    const auto readPage = [&](Page& page) {
      // A picture the package lacks, or cannot give, or the budget has no room for, is
      // counted as left out by the sink.
      const auto picture = [&](const std::string& source) {
        const auto known = page.pictures.find(source);
        if (known != page.pictures.end()) return known->second.bytes;
        DwfEntryBytes bytes;
        const std::string entry = DwfPackage::referencedEntryName(page.part, source);
        try {
          if (!entry.empty()) bytes = package->extractHeld(entry);
        } catch (const DwfPackageError&) {
        } catch (const DwfMemoryBudgetError&) {
        }
        return (page.pictures[source] = std::move(bytes)).bytes;
      };
      if (page.xaml) {
        XamlPageReader(page.bytes.bytes, page.extension.bytes, writer, picture).read();
        share.pageRead(page.bytes.bytes.size());
      } else {
        W2dReader reader(page.bytes.bytes, writer);
        if (share.progress) reader.setProgress(share.forPage(page.bytes.bytes.size()));
        reader.read();
        // Said once, by the pass that builds the page.
        if (const std::string cut = reader.cutShort(); !cut.empty() && !writer.extentsPass())
          throw W2dFormatError(cut);
      }
    };
    std::vector<Page> streams;
    bool failed = false;
    for (const DwfResource* page : pages) {
      if (page->mime == "application/x-w2d-s") {
        refusePage(sheetName + ": streaming W2D pages are not read", false);
        failed = true;
        break;
      }
      bool extracted = false;
      try {
        Page read;
        read.xaml = page->mime == kDwfxPageMime;
        read.part = page->href;
        read.bytes = package->extractHeld(page->href);
        if (read.xaml && extensionOf != section.resources.end())
          read.extension = package->extractHeld(extensionOf->href);
        streams.push_back(std::move(read));
        extracted = true;
        writer.setExtentsPass(true);
        readPage(streams.back());
      } catch (const DwfPackageError& e) {
        if (std::string(e.what()).find("password") != std::string::npos) {
          noteFault(sheetName + ": " + e.what());
          m_failure = e.what();
          return kDwfImportFailed;
        }
        refusePage(sheetName + ": " + e.what(), true);
        if (extracted) streams.pop_back();
      } catch (const W2dFormatError& e) {
        refusePage(sheetName + ": " + e.what(), true);
        streams.pop_back();
      }
    }
    if (!streams.empty() && !failed) sheetDrew = true;
    lastSheetRefused = !sheetDrew && !pages.empty();
    if (sheetDrew) {
      drewSomething = true;
      lastDrawnLayout = layoutId;
    }
    if (failed) {
      sheetDone();
      continue;
    }
    const double toMm = section.paperMillimetres ? 1.0 : 25.4;
    applyPaperToLayout(db, sheetBlockId, mapper, section.paperWidth * toMm,
                       section.paperHeight * toMm, true);
    mapper.computeSheetTransform();
    writer.setExtentsPass(false);
    std::size_t pageBytes = 0;
    for (const Page& stream : streams) pageBytes += stream.bytes.bytes.size();
    const int sheetBase = progress.position();
    std::size_t pagesRead = 0;
    for (Page& stream : streams) {
      share = {&progress, sheetBase, sheetShare, pageBytes, pagesRead};
      pagesRead += stream.bytes.bytes.size();
      try {
        readPage(stream);
      } catch (const W2dFormatError& e) {
        noteFault(sheetName + ": " + e.what());
      } catch (const DwfPackageError& e) {
        noteFault(sheetName + ": " + e.what());
      } catch (const OdError& e) {
        // An object the database refused ends its page; the entities made before it stay.
        noteFault(sheetName + ": W2D stream: " + e.description().toUtf8());
      }
    }
    share = {};
    countOmissions(writer.omissions());
    sheetDone();
  }
  if (!drewSomething && !firstRefusal.empty()) {
    m_failure = firstRefusal;
    return kDwfImportFailed;
  }
  // A last sheet whose pages were all refused would leave an empty sheet current, and the
  // drawing shown empty beside a sheet that drew: the last sheet that drew stays current.
  if (!lastDrawnLayout.isNull() && lastSheetRefused)
    odDbLayoutManager()->setCurrentLayoutId(db, lastDrawnLayout);
  return kDwfImportOk;
}

}  // namespace TD_DWF_IMPORT

#include "app/DwfUnderlayContent.h"
#include <memory>
#include <string>
#include <vector>
#include "app/MyServices.h"
#include "app/UnderlayContentModules.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/DwfPackage.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/gfx/TemporaryFiles.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The folder the embedded pictures of one item are written to. The picture pass draws them
// from their files after the render, so under the converter's services it is a folder of the
// conversion, removed once the drawing's pictures are written (the item itself may outlive the
// conversion, with the drawing the program leaves to the system at its end); under any other
// services it is the item's own, removed with the item.
class DwfUnderlayImageFolder {
 public:
  explicit DwfUnderlayImageFolder(OdDbHostAppServices* services) {
    if (auto* converterServices = dynamic_cast<MyServices*>(services)) {
      m_path = converterServices->newConversionFolder(MyServices::kDwfUnderlayFolderPrefix);
    } else {
      m_own = std::make_unique<kx::gfx::TemporaryFolder>(MyServices::kDwfUnderlayFolderPrefix);
      m_path = m_own->path();
    }
  }
  const std::string& path() const { return m_path; }

 private:
  std::unique_ptr<kx::gfx::TemporaryFolder> m_own;
  std::string m_path;
};

class DwfUnderlaySheet : public OdDbUnderlayItem {
 public:
  // Imports the sheet (-1: the single stream) into a database of its own; false when nothing
  // could be imported.
  bool load(OdDbDatabase* host, const std::vector<std::uint8_t>& bytes, const OdString& password,
            int sheet) {
    OdDbHostAppServices* services = host ? host->appServices() : nullptr;
    if (!services) return false;
    m_folder = std::make_unique<DwfUnderlayImageFolder>(services);
    // The sheet's pictures are drawn from there: a folder of the program's own.
    if (!m_folder->path().empty()) services->allowNamedFileFolder(m_folder->path());
    m_database = services->newDatabase(true, 1);
    OdStaticRxObject<TD_DWF_IMPORT::DwfImporter> importer;
    TD_DWF_IMPORT::DwfProperties& p = importer.settings();
    p.Database = m_database;
    p.StreamBytes = bytes;
    p.Password = password.toUtf8();
    p.LayoutNumber = sheet;
    p.ImportW3d = false;
    p.ImageFolder = m_folder->path();
    if (importer.import() != TD_DWF_IMPORT::kDwfImportOk) {
      // A sheet the conversion's memory budget has no room for (its pages refused, or the
      // import stopped) is too costly rather than unreadable.
      const std::shared_ptr<OdMemoryBudget> budget = odMemoryBudget();
      m_refusedAsTooCostly = budget && importer.failure() == odMemoryBudgetMessage(budget->limit());
      return false;
    }
    m_memory = importer.takeMemory();
    m_held = importer.takeHeld();
    // The sheet went to the current layout (model space for a single stream).
    const OdDbObjectId layoutId = OdDbLayoutManager::currentLayoutId(m_database);
    OdDbObjectPtr layout = layoutId.openObject();
    const OdDbLayout* l = OdDbLayout::cast(layout.get()).get();
    m_block = l ? l->getBlockTableRecordId() : m_database->idOfModelSpaceBlock();
    OdDbObjectPtr object = m_block.openObject();
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
    if (!block) return false;
    OdGeExtents3d extents;
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdGeExtents3d e;
      if (it->entity()->geometricExtents(e) == eOk) extents.addExt(e);
    }
    if (!extents.isValidExtents()) return false;
    m_lowerLeft = OdGePoint2d(extents.minPoint().x, extents.minPoint().y);
    m_upperRight = OdGePoint2d(extents.maxPoint().x, extents.maxPoint().y);
    return true;
  }

  // After a load that failed: whether the memory budget refused the sheet.
  bool refusedAsTooCostly() const { return m_refusedAsTooCostly; }

  bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft = m_lowerLeft;
    upperRight = m_upperRight;
    return true;
  }

  bool drawItemInWorld(OdGiWorldDraw*, const OdUnderlayDrawRecord&) const override { return false; }

  void drawItemInViewport(OdGiViewportDraw* viewportDraw,
                          const OdUnderlayDrawRecord&) const override {
    OdDbObjectPtr object = m_block.openObject();
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
    if (!block) return;
    // The sheet's entities set their own traits; the reference draws its frame after them in
    // its own.
    OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
    const OdCmEntityColor color = traits.currentTrueColor();
    OdDbStub* const layer = traits.currentLayer();
    OdDbStub* const linetype = traits.currentLineType();
    const OdGiFillType fill = traits.currentFillType();
    const OdInt32 lineweight = traits.currentLineWeight();
    const double linetypeScale = traits.currentLineTypeScale();
    const OdUInt32 transparency = traits.currentTransparency();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      viewportDraw->viewportGeometry().drawNested(it->entity().get());
    traits.assignTrueColor(color);
    traits.assignLayer(layer);
    traits.assignLineType(linetype);
    traits.assignFillType(fill);
    traits.assignLineWeight(lineweight);
    traits.assignLineTypeScale(linetypeScale);
    traits.assignTransparency(transparency);
  }

 private:
  std::unique_ptr<DwfUnderlayImageFolder> m_folder;
  OdDbDatabasePtr m_database;
  // What the sheet's entities hold from the memory budget of the conversion that loaded it.
  OdMemoryClaim m_memory;
  // The embedded fonts its text styles name.
  std::shared_ptr<const TD_DWF_IMPORT::DwfImportHeld> m_held;
  OdDbObjectId m_block;
  OdGePoint2d m_lowerLeft, m_upperRight;
  bool m_refusedAsTooCostly = false;
};

class DwfUnderlayFile : public OdDbUnderlayFile {
 public:
  void set(OdDbDatabase* host, std::vector<std::uint8_t> bytes, const OdString& password,
           std::vector<std::string> sheetNames, bool package) {
    m_host = host;
    m_bytes = std::move(bytes);
    m_password = password;
    m_sheetNames = std::move(sheetNames);
    m_package = package;
  }

  OdDbUnderlayItemPtr itemByName(const OdString& name) const override {
    m_lastTooCostly = false;
    int sheet = -1;
    if (m_package) {
      const std::string wanted = name.toUtf8();
      for (std::size_t i = 0; i < m_sheetNames.size() && sheet < 0; ++i) {
        // Each sheet answers to its title, section name and layout name, "|"-separated.
        std::string names = "|" + m_sheetNames[i] + "|";
        if (!wanted.empty() && names.find("|" + wanted + "|") != std::string::npos) sheet = int(i);
      }
      if (sheet < 0 && (wanted.empty() || m_sheetNames.size() == 1) && !m_sheetNames.empty())
        sheet = 0;
      if (sheet < 0) return OdDbUnderlayItemPtr();
    }
    OdSmartPtr<OdRxObjectImpl<DwfUnderlaySheet>> item(new OdRxObjectImpl<DwfUnderlaySheet>(),
                                                      kOdRxObjAttach);
    if (!item->load(m_host, m_bytes, m_password, sheet)) {
      m_lastTooCostly = item->refusedAsTooCostly();
      return OdDbUnderlayItemPtr();
    }
    return OdDbUnderlayItemPtr(item.get());
  }

  bool lastItemTooCostly() const override { return m_lastTooCostly; }

 private:
  OdDbDatabase* m_host = nullptr;
  std::vector<std::uint8_t> m_bytes;
  OdString m_password;
  std::vector<std::string> m_sheetNames;
  bool m_package = false;
  mutable bool m_lastTooCostly = false;
};

class DwfUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase* database, const OdString& path, const OdString& password,
                            OdDbUnderlayFilePtr& file) const override {
    OdResult failure = eOk;
    const std::string text = readUnderlayFile(path, failure, kMaxDwfUnderlayBytes);
    if (failure != eOk) return failure;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const TD_DWF_IMPORT::DwfInputKind kind =
        TD_DWF_IMPORT::classifyDwfInput(bytes.data(), bytes.size());
    std::vector<std::string> sheets;
    const bool package = kind == TD_DWF_IMPORT::DwfInputKind::kPackage ||
                         kind == TD_DWF_IMPORT::DwfInputKind::kZipPackage;
    if (kind == TD_DWF_IMPORT::DwfInputKind::kUnknown) return eFileAccessErr;
    if (package) {
      try {
        TD_DWF_IMPORT::DwfPackage reader(bytes, password.toUtf8());
        for (const TD_DWF_IMPORT::DwfSection& s : reader.sections()) {
          if (s.type != "com.autodesk.dwf.ePlot") continue;
          const TD_DWF_IMPORT::DwfProperty* layout = s.property("Layout Name", "AutoCAD Drawing");
          if (!layout) layout = s.property("Layout Name", "");
          sheets.push_back(s.title + "|" + s.name + "|" + (layout ? layout->value : std::string()));
        }
      } catch (const TD_DWF_IMPORT::DwfPackageError& e) {
        return std::string(e.what()).find("password") != std::string::npos ? eInvalidPassword
                                                                           : eFileAccessErr;
      } catch (const TD_DWF_IMPORT::DwfMemoryBudgetError&) {
        return eFileAccessErr;
      }
    }
    OdSmartPtr<OdRxObjectImpl<DwfUnderlayFile>> opened(new OdRxObjectImpl<DwfUnderlayFile>(),
                                                       kOdRxObjAttach);
    opened->set(database, std::move(bytes), password, std::move(sheets), package);
    file = OdDbUnderlayFilePtr(opened.get());
    return eOk;
  }
};

}  // namespace

OdSmartPtr<OdDbUnderlayHostPE> newDwfUnderlayHost() {
  return OdSmartPtr<OdDbUnderlayHostPE>(new OdRxObjectImpl<DwfUnderlayHost>(), kOdRxObjAttach);
}

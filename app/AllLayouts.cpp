// "All Layout": one picture of every layout that holds something, from one reading of the
// drawing.
#include <filesystem>
#include <optional>
#include <set>
#include "app/FinishPage.h"
#include "app/IMGOpenDwg.h"
#include "app/OutputNames.h"
#include "app/OutputSurface.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

bool CIMGOpenDwg::layoutHasContent(const OdDbLayout* layout) {
  return layout != nullptr && blockHasContent(layout->blockRecordId());
}

bool CIMGOpenDwg::blockHasContent(const OdDbObjectId& blockId) {
  OdDbObjectPtr object = blockId.openReferencedOrThrow();
  const auto* block = dynamic_cast<const OdDbBlockTableRecord*>(object.get());
  if (block == nullptr) return false;
  bool sheetViewportSeen = false;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(true, true); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity();
    if (entity.isNull()) continue;
    // A paper layout's first viewport is the sheet itself, not something drawn on it.
    if (!sheetViewportSeen && dynamic_cast<const OdDbViewport*>(entity.get()) != nullptr) {
      sheetViewportSeen = true;
      continue;
    }
    return true;
  }
  return false;
}

void CIMGOpenDwg::collectLayoutNames(OdDbDatabase* database, std::vector<std::string>& names) {
  // A drawing from before layouts has model space alone.
  if (database->idOfLayoutDictionary(false).isNull()) {
    if (blockHasContent(database->idOfModelSpaceBlock())) names.push_back(kModelLayoutName);
    return;
  }
  OdDbObjectPtr object = database->idOfLayoutDictionary(false).openReferencedOrThrow();
  const OdDbEntryDictionary* layouts = odDbEntryDictionary(object.get());
  if (layouts == nullptr) throw OdError(eWrongObjectType);
  // Dictionary order, the order the layouts were added, as the pictures are written.
  // An erased layout (one whose block a read could not find) is passed over.
  for (const auto& [key, id] : layouts->entriesNotErased()) {
    OdDbObjectPtr entry = id.openReferencedOrThrow();
    if (layoutHasContent(dynamic_cast<const OdDbLayout*>(entry.get())))
      names.push_back(key.toUtf8());
  }
}

namespace {
const std::set<std::string> kNoBases;
}  // namespace

bool CIMGOpenDwg::convertAllLayouts(const std::string& inputPath, const std::string& outputFolder) {
  const std::string folder = withTrailingSlash(outputFolder);
  OdDbDatabasePtr database = openDrawing(inputPath);
  if (database.isNull()) return false;
  awaitNames();
  giveModelView(database.get());
  switchOffLayers(database.get(), offLayers);
  std::vector<std::string> names;
  collectLayoutNames(database.get(), names);
  // The batch may have renamed this drawing's pictures so they do not replace another's.
  const std::string baseName = pictureBaseName_.empty()
                                   ? std::filesystem::path(inputPath).stem().string()
                                   : pictureBaseName_;
  const std::vector<std::string> pictures =
      layoutPictureNames(baseName, names, batchPictureBases_ ? *batchPictureBases_ : kNoBases);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string asked = baseName + "_" + layoutFileNamePart(names[i]);
    if (pictures[i] != asked)
      pictureRenames_.push_back(
          " \tthe name " + asked +
          " is taken by another picture of this batch; the picture is named " + pictures[i]);
  }
  // A layout that cannot be made current must not cost the pictures of the layouts after it:
  // the run goes on and the drawing fails at its end, naming what was left out.
  std::string notDrawn;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    try {
      convertOneLayout(database.get(), name, folder + pictures[i]);
    } catch (const OdError& error) {
      if (error.code() != eSetActiveLayoutFailed) throw;
      notDrawn += (notDrawn.empty() ? "" : ", ") + name;
    }
  }
  if (!notDrawn.empty())
    throw OdError(eSetActiveLayoutFailed,
                  OdString::fromUtf8("Setting active Layout failed: " + notDrawn));
  return true;
}

void CIMGOpenDwg::convertOneLayout(OdDbDatabase* database, const std::string& layoutName,
                                   const std::string& outputName) {
  // Each layout has a surface of its own; only the database and its current layout carry over.
  OutputSurface surface = makeOutputSurface();
  if (database == nullptr) return;
  makeLayoutCurrent(database, layoutName);
  std::string name = outputName;
  drawAndSave(database, surface, name);
}

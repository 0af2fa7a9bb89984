// The prompts of the command "dwfIn" and the import they configure.
#include "dwfimport/DwfImportCommand.h"
#include <cstdio>
#include "dwfimport/DwfImporter.h"

namespace TD_DWF_IMPORT {

std::optional<int> DwfImportCommand::execute(DwfImportUserIO& io,
                                             const OdDbDatabasePtr& database) const {
  std::string path;
  try {
    path = io.getFilePath(
        "Enter file name:", "Dwf file to load", "dwf",
        "Design Web Format (*.dwf)|*.dwf|DWF 2d sheet (*.w2d)|*.w2d|DWFx (*.dwfx)|*.dwfx||");
  } catch (const DwfImportCancel&) {
    return std::nullopt;
  }
  // An empty path ends the command like a cancel, before the other prompts.
  if (path.empty()) return std::nullopt;
  const std::string password = io.getString("password <>:");
  OdStaticRxObject<DwfImporter> importer;
  DwfProperties& p = importer.settings();
  p.Database = database;
  p.DwfPath = path;
  p.Password = password;
  // The paper size is used just for a single W2D stream; the sheets of a package bring their own.
  p.PaperWidth = io.getReal("Paper width <297>:", 297.0);
  p.PaperHeight = io.getReal("Paper height <210>:", 210.0);
  // The answer is an index into "Yes No", so 0 means Yes; the 3D prompt below defaults to 1, which
  // is No.
  p.PreserveColorIndices =
      io.getKeyword("Preserve color indices [Yes/No] <Yes>:", "Yes No", 0) == 0;
  const std::variant<int, std::string> sheet =
      io.getInteger("Select layout to import <All>:", "All", 0);
  // A keyword answer leaves LayoutNumber as the settings start with it.
  if (std::holds_alternative<int>(sheet)) p.LayoutNumber = std::get<int>(sheet);
  p.ImportW3d = io.getKeyword("Import 3d DWF (HSF) model? [Yes/No] <No>:", "Yes No", 1) == 0;
  const int result = importer.import();
  char message[32];
  // Shown whatever the result. The text needs at most 22 bytes: 13 characters, 8 hex digits and
  // the terminator.
  std::snprintf(message, sizeof message, "Background = %x", static_cast<unsigned>(p.Background));
  io.putMessage(message);
  return result;
}

}  // namespace TD_DWF_IMPORT

// The settings of one import, with the values a new importer starts with, and the sheet's paper
// colour the import reports back ("Background", 0x00BBGGRR, -1 until an ePlot sheet is read).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "db/core/OdDbDatabase.h"

namespace TD_DWF_IMPORT {

struct DwfProperties {
  std::string DwfPath;
  std::string Password;
  double PaperWidth = 297.0;   // millimetres, for a single W2D stream
  double PaperHeight = 210.0;
  OdDbDatabasePtr Database;
  std::int32_t Background = -1;
  bool PreserveColorIndices = true;
  std::int32_t LayoutNumber = -1;  // -1 every ePlot sheet, n the sheet of index n
  bool ImportW3d = true;
  // In place of DwfPath: the bytes of the input, when set.
  std::vector<std::uint8_t> Stream;
  bool UseStableImageNames = true;
  bool ProcessGradients = true;
  // Where embedded pictures are written to be drawn from (the caller makes the folder and
  // removes it once the pictures are written); empty: they are left out and counted.
  std::string ImageFolder;
  // 256 colours (0x00BBGGRR is not assumed: red in the low byte), empty for none.
  std::vector<std::uint32_t> DwgPalette;
};

}  // namespace TD_DWF_IMPORT

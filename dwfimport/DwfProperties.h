// The settings of one import, with the values a new importer starts with, and the sheet's paper
// colour the import reports back ("Background", 0x00BBGGRR, -1 until an ePlot sheet is read).
// The object is the importer's property dictionary: a caller reads and writes the settings by
// name, each boxed as an OdRxVariant ("Database" and "Stream" as the objects themselves); the
// import itself reads the fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdRxDispatchImpl.h"
#include "platform/kernel/OdStreamBuf.h"

namespace TD_DWF_IMPORT {

class DwfProperties : public OdRxDispatchImpl<OdRxDictionary> {
 public:
  // The descriptors, in the order the dictionary lists them: "DwfPath", "Password",
  // "PaperWidth", "PaperHeight", "Database", "Background", "PreserveColorIndices",
  // "LayoutNumber", "ImportW3d", "Stream", "UseStableImageNames", "ProcessGradients",
  // "DwgPalette", then the program's own "ImageFolder". A value that is no variant (or no
  // database, no stream) is not that kind of class; a variant of another kind an invalid
  // variant type; the field keeps its value then.
  OdRxDictionaryPtr propertiesMap() const override;

  std::string DwfPath;
  std::string Password;
  double PaperWidth = 297.0;  // millimetres, for a single W2D stream
  double PaperHeight = 210.0;
  OdDbDatabasePtr Database;
  std::int32_t Background = -1;
  bool PreserveColorIndices = true;
  std::int32_t LayoutNumber = -1;  // -1 every ePlot sheet, n the sheet of index n
  bool ImportW3d = true;
  // In place of DwfPath: the input read from this stream, when set.
  OdStreamBufPtr Stream;
  // In place of both, for callers in the program that hold the bytes already.
  std::vector<std::uint8_t> StreamBytes;
  bool UseStableImageNames = true;
  bool ProcessGradients = true;
  // Where embedded pictures are written to be drawn from (the caller makes the folder and
  // removes it once the pictures are written); empty: they are left out and counted.
  std::string ImageFolder;
  // 256 colours (0x00BBGGRR is not assumed: red in the low byte), empty for none. By name it
  // is written as the address of such a table (0: none): on this platform an address takes a
  // 64-bit integer, which the property takes besides the narrower ones.
  std::vector<std::uint32_t> DwgPalette;
};
using DwfPropertiesPtr = OdSmartPtr<DwfProperties>;

}  // namespace TD_DWF_IMPORT

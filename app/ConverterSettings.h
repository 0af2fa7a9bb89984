// Every setting of a conversion in one copyable record: what the wizard's pages and the
// configuration file fill, and what a converter on another thread of a batch takes over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "app/ColorTable.h"

struct ConverterSettings {
  std::string nameSuffix;  // appended to the base name by the command-line folder batch
  int AreaType = 0;        // 0 "Zoom Extents", 1 "Last saved view", 2 "Zoom All"
  int SpaceType = 0;       // 0 model, 1 paper, 2 active, 3 by name, 4 all layouts
  std::string SpaceName;   // layout name for SpaceType 3
  std::uint32_t backgroundColor = 0xFF000000u;  // ARGB, opaque form of colorTable[BackColor]
  // Output pixels per millimetre; 0 until a resolution is set (the drawing routines then draw
  // pens one pixel wide).
  double pixelsPerMm = 0.0;
  int OutPixWidth = 0;  // output size in pixels
  int OutPixHeight = 0;
  int BackColor = 0;                     // background colour index into colorTable, kept within it
  int BackMode = 0;                      // 0 "256 Colors/True Colors", 1 "256Gray", 2 "White/Black"
  std::vector<std::string> fontFolders;  // SHX font folders, in search order
  // Pen width in millimetres per colour index.
  std::array<double, kColorTableSize> penWidthTable = defaultPenWidths();
  int ConvertType = 0;  // 1: ConverFolder names one drawing; 0: a folder
  int SubFolder = 1;
  std::string ConverFolder;  // the drawing or folder to convert (the settings key's spelling)
  int DWG = 1;
  int DXF = 0;
  int OutOptions = 2;  // TIFF: 0 LZW, 1 CCITT Group 4, 2-5 the encoder's default
  int OutputType = 2;  // 0 BMP, 1 JPEG, 2 GIF, 3 PNG, 4 TIFF, 5 WMF, 6 EMF
  int DPI = 100;
  double AreaWidth = 297.0;  // millimetres
  double AreaHeight = 210.0;
  int OutPutPx = 0;         // 1: pixel size typed in; 0: from the millimetre size
  int UseDefaultWidth = 0;  // "Use Default Width": pens always take the lineweight
  int UseTrueType = 0;      // "Use True Type"
  std::string OutputFolder;
  int OutputFileType = 0;    // 1: output name carries the "%dX%d" size postfix
  int ArcQuality = 10;       // "Arc Quality"
  int BoundaryQuality = 10;  // "Boundary Quality"
  int finishPageReached = 0;
  int DWF = 0;
  std::vector<std::string> offLayers;
};

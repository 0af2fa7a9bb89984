// Drawings of the first releases ("AC1.40", "AC1.50"), in either of their two forms: the binary
// drawing file and the exchange file without group codes (each entry a line "NAME,layer" and
// lines of values). Both hold the same items: a few settings, and entities on numbered layers
// whose colours come from a table of 128. The builder turns those items into what an R12 DXF file
// holds, so that the DXF loader makes the objects as for any other drawing.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>
#include "platform/dxf/OdDxfFileContents.h"

// One item as both forms hold it: numbers in the exchange file's order (angles in degrees),
// then its texts.
struct OdDxfR1Item {
  OdString kind;  // "LINE", "EXTENTS", ...
  int layer = 0;
  std::vector<double> numbers;
  std::vector<OdString> texts;
  OdUInt64 where = 0;  // line or byte offset, for messages
};

// How many numbers and texts an item of this kind holds; false for a kind the format does not
// have. `setting` tells the drawing's settings from its entities.
bool odDxfR1ItemShape(const OdString& kind, std::size_t& numbers, std::size_t& texts,
                      bool& setting);

class OdDxfR1Builder {
 public:
  OdDxfR1Builder(const OdString& acadVer, int version);

  // A setting ("EXTENTS", "LAYERC", ...) or an entity, in file order. A block inside a block, or
  // the end of one that was not begun, raises eDwgNeedsRecovery.
  void add(const OdDxfR1Item& item);
  // The contents, and the entities that have no database form (repeat markers) by kind.
  OdDxfFileContents finish(std::vector<std::pair<OdString, int>>& omitted);

 private:
  void setting(const OdDxfR1Item& item);
  void entity(const OdDxfR1Item& item);
  static OdString layerName(int layer);

  OdDxfFileContents m_contents;
  std::vector<OdDxfRecord> m_shapeFiles;
  std::vector<int> m_layerColors;  // by layer number, from the colour table
  std::vector<bool> m_layerUsed;
  double m_textSize = 0.2;  // the style's last height, from the settings
  bool m_inBlock = false;
  std::vector<std::pair<OdString, int>> m_omitted;
};

// The column settings of a multiline text: the text keeps its own, and each per-scale record of
// an annotative text keeps the ones of its scale.
#pragma once

#include <vector>
#include "platform/kernel/OdTypes.h"

struct OdMTextColumnSettings {
  // 0 none, 1 static, 2 dynamic.
  OdInt16 m_columnType = 0;
  OdInt32 m_columnCount = 0;
  double m_columnWidth = 0.0;
  double m_gutter = 0.0;
  bool m_autoHeight = false;
  bool m_flowReversed = false;
  std::vector<double> m_columnHeights;
};

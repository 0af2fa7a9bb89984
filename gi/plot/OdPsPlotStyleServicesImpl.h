// The module "PlotStyleServices": makes plot style tables and reads and writes their CTB and
// STB files.
#pragma once

#include "gi/plot/OdPsPlotStyles.h"

class OdPsPlotStyleServicesImpl : public OdPsPlotStyleServices {
 public:
  void initApp() override;
  void uninitApp() override;
  OdPsPlotStyleTablePtr newPlotStyleTable() override;
  // Null when the file cannot be read; the reason is printed on the console, and the drawing
  // is drawn with the default plot styles.
  OdPsPlotStyleTablePtr readPlotStyleTable(OdStreamBuf* stream) override;
  // A table with the colour-index flag is written as CTB, any other as STB.
  void writePlotStyleTable(OdStreamBuf* stream, OdPsPlotStyleTable* table) override;
};

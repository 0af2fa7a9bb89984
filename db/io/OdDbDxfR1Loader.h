// The loader of the first releases' exchange files (no group codes): the whole file is read into
// what an R12 DXF file holds, and loaded as one (odDbLoadDxfContents). Entities with no database
// form (repeat markers) are counted as not read.
#pragma once

#include "db/io/OdDbFileLoader.h"

class OdDbDxfR1Loader : public OdDbFileLoader {
 public:
  // The stream must outlive the loader's readDatabase.
  explicit OdDbDxfR1Loader(OdStreamBuf* stream) : m_stream(stream) {}

  Kind kind() const override { return kDxfLoader; }
  void readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) override;
  int version(int* maintenance = nullptr) const override;

 private:
  OdStreamBuf* m_stream;
  int m_version = -1;
};

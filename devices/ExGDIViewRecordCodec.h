// The picture view's own records in a graphics cache file: TrueType text on and off, the kind
// of drawable, highlighting on and off and traits applied again, each a code and its value; read
// back as records acting on the view that reads them. The TrueType box switch and device-space
// text (which point into their recording, or hold a loaded font) are not written: a recording
// holding them fails the save.
#pragma once

#include "devices/ExGDIViewRecords.h"
#include "gi/metafile/OdGiMetafileStreams.h"

class ExGDIViewRecordCodec final : public OdGiForeignRecordCodec {
 public:
  explicit ExGDIViewRecordCodec(ExGDIViewRecordTarget& target) : m_target(target) {}
  bool writeRecord(const OdGiGeometryMetafile::Record& record, OdGiRecordWriter& out) override;
  OdGiGeometryMetafile::Record* readRecord(OdUInt8 code, OdGiRecordReader& in) override;

 private:
  ExGDIViewRecordTarget& m_target;
};

/*
 * Passes a recording's records between the geometry layer and the cache file. The writer and
 * reader adapters turn that layer's byte and object-reference calls into calls on one filer, so
 * the record layout stays with odGiWriteMetafileRecords and odGiReadMetafileRecords. The filer is
 * held by reference and must outlive the adapter, which here lasts for a single call.
 */
#include "gs/cache/filer/OdGsRecordingContents.h"
#include "gs/cache/filer/OdGsFiler.h"

namespace {

class FilerRecordWriter final : public OdGiRecordWriter {
 public:
  explicit FilerRecordWriter(OdGsFiler& filer) : m_filer(filer) {}
  void putBytes(const void* bytes, std::size_t count) override {
    m_filer.writeRawData(bytes, static_cast<OdUInt32>(count));
  }
  void putStub(OdDbStub* id) override { m_filer.writeHandle(id); }

 private:
  OdGsFiler& m_filer;
};

class FilerRecordReader final : public OdGiRecordReader {
 public:
  explicit FilerRecordReader(OdGsFiler& filer) : m_filer(filer) {}
  void getBytes(void* bytes, std::size_t count) override {
    // Tested before the cast to 32 bits below, so an overlong count is refused under the
    // recording's own message.
    if (count > m_filer.bytesLeft()) refuse("a recording runs past the end of the file");
    m_filer.readRawData(bytes, static_cast<OdUInt32>(count));
  }
  OdDbStub* getStub() override { return m_filer.readHandle(); }
  OdUInt64 bytesLeft() const override { return m_filer.bytesLeft(); }
  const char* refusalContext() const override { return "graphics cache file: "; }

 private:
  OdGsFiler& m_filer;
};

}  // namespace

bool odgsSaveRecordingContents(const OdGiGeometryMetafile& metafile, OdGsFiler& filer,
                               OdGiForeignRecordCodec* codec) {
  FilerRecordWriter out(filer);
  return odGiWriteMetafileRecords(metafile, out, codec);
}

OdGiGeometryMetafilePtr odgsLoadRecordingContents(OdGsFiler& filer, OdGiForeignRecordCodec* codec) {
  FilerRecordReader in(filer);
  return odGiReadMetafileRecords(in, codec);
}

/*
 * Converts the parameters of granite, marble and wood materials to and from a flat block of reals
 * and integers. Reader and writer wrap a memory stream in a flat filer, and each material type
 * visits its fields in the same order both ways, as the block carries no tags. A factory picks the
 * material class from the type name, after which the virtual read fills in its fields. Any change
 * to the order or width of a field must be made in both directions.
 */
#include "legacyrender/OdAveProceduralMaterials.h"
#include "platform/kernel/OdFlatFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

// These define the runtime class functions that the module's start and stop call, with
// OdAveMaterial as the parent of each class.
ODRX_CONS_DEFINE_MEMBERS(OdAveGraniteMaterial, OdAveMaterial, OdAveGraniteMaterial)
ODRX_CONS_DEFINE_MEMBERS(OdAveMarbleMaterial, OdAveMaterial, OdAveMarbleMaterial)
ODRX_CONS_DEFINE_MEMBERS(OdAveWoodMaterial, OdAveMaterial, OdAveWoodMaterial)

namespace {

// Reads a parameter block in place; a value past its end raises OdError_EndOfFile (46).
class BlockReader {
 public:
  // The stream reads straight from the vector's memory, so the vector must outlive the reader and
  // keep its size meanwhile.
  explicit BlockReader(const std::vector<OdUInt8>& bytes)
      : m_stream(OdFlatMemStream::createNew(bytes.data(), bytes.size())), m_filer(m_stream.get()) {}
  double real() { return m_filer.rdDouble(); }
  OdInt32 integer() { return m_filer.rdInt32(); }
  void color(OdAveColor& color) {
    for (double& channel : color) channel = real();
  }
  template <std::size_t N>
  void reals(std::array<double, N>& values) {
    for (double& value : values) value = real();
  }

 private:
  // Declared before the filer because members are initialised in declaration order and the filer
  // is built from this stream.
  OdStreamBufPtr m_stream;
  OdFlatFiler m_filer;
};

class BlockWriter {
 public:
  BlockWriter() : m_stream(OdMemoryStream::createNew()), m_filer(m_stream.get()) {}
  void real(double value) { m_filer.wrDouble(value); }
  void integer(OdInt32 value) { m_filer.wrInt32(value); }
  void color(const OdAveColor& color) {
    for (double channel : color) real(channel);
  }
  template <std::size_t N>
  void reals(const std::array<double, N>& values) {
    for (double value : values) real(value);
  }
  // Call this last: it sizes the output from the stream's length at that moment, then rewinds,
  // because writing left the position at the end. Earlier contents of the output are replaced.
  void finish(OdAveProceduralData& data, const OdChar* typeName) {
    data.typeName = typeName;
    data.bytes.resize(std::size_t(m_stream->length()));
    m_stream->rewind();
    if (!data.bytes.empty()) m_stream->getBytes(data.bytes.data(), OdUInt32(data.bytes.size()));
  }

 private:
  OdSmartPtr<OdMemoryStream> m_stream;
  OdFlatFiler m_filer;
};

}  // namespace

// The block holds 4 x 32 bytes of colours with their values, 40 of factors, 24 for the triple and
// 8 for two integers, 200 in all. Fields are overwritten as they are read, so a 130-byte block
// fills the colours and then throws at the first factor. odAveReadMaterial drops such a
// half-filled object.
void OdAveGraniteMaterialImpl::readProceduralData(const OdAveProceduralData& data) {
  BlockReader in(data.bytes);
  for (std::size_t i = 0; i < 4; ++i) {
    in.color(colors[i]);
    colorValues[i] = in.real();
  }
  in.reals(factors);
  in.reals(tailTriple);
  // The two closing integers are read and discarded, which makes a block lacking them fail as too
  // short.
  in.integer();
  in.integer();
}

void OdAveGraniteMaterialImpl::writeProceduralData(OdAveProceduralData& data) const {
  BlockWriter out;
  for (std::size_t i = 0; i < 4; ++i) {
    out.color(colors[i]);
    out.real(colorValues[i]);
  }
  out.reals(factors);
  out.reals(tailTriple);
  out.integer(1);
  out.integer(0);
  out.finish(data, u"GRANITE");
}

void OdAveMarbleMaterialImpl::readProceduralData(const OdAveProceduralData& data) {
  BlockReader in(data.bytes);
  for (std::size_t i = 0; i < 2; ++i) {
    in.color(colors[i]);
    colorValues[i] = in.real();
  }
  // The colours take 64 bytes, so the count is at offset 64, a discarded integer at 68 and the
  // factor at 72.
  count = in.integer();
  in.integer();
  factor1 = in.real();
  in.reals(tailTriple);
  in.integer();
  in.integer();
}

void OdAveMarbleMaterialImpl::writeProceduralData(OdAveProceduralData& data) const {
  BlockWriter out;
  for (std::size_t i = 0; i < 2; ++i) {
    out.color(colors[i]);
    out.real(colorValues[i]);
  }
  out.integer(count);
  out.integer(0);
  out.real(factor1);
  out.reals(tailTriple);
  out.integer(1);
  out.integer(0);
  out.finish(data, u"MARBLE");
}

void OdAveWoodMaterialImpl::readProceduralData(const OdAveProceduralData& data) {
  BlockReader in(data.bytes);
  for (std::size_t i = 0; i < 2; ++i) {
    in.color(colors[i]);
    colorValues[i] = in.real();
  }
  in.reals(factors);
  // Three reals at offsets 96 to 119 are not kept. They must still be consumed, or the triple at
  // 120 would be read from the wrong place.
  std::array<double, 3> fixed{};
  in.reals(fixed);
  in.reals(tailTriple);
  in.integer();
  in.integer();
}

void OdAveWoodMaterialImpl::writeProceduralData(OdAveProceduralData& data) const {
  BlockWriter out;
  for (std::size_t i = 0; i < 2; ++i) {
    out.color(colors[i]);
    out.real(colorValues[i]);
  }
  out.reals(factors);
  out.reals(std::array<double, 3>{0.0, 0.0, 0.0});
  out.reals(tailTriple);
  // The closing pair here is 0 then 1, the reverse of granite and marble, so the tails cannot be
  // shared as they stand.
  out.integer(0);
  out.integer(1);
  out.finish(data, u"WOOD");
}

// Letter case is ignored, so "Granite" and "GRANITE" give the same class, while the writers
// produce capitals.
OdAveMaterialPtr odAveCreateProceduralMaterial(const OdString& typeName) {
  if (typeName.iCompare(u"GRANITE") == 0)
    return OdAveMaterialPtr(OdAveGraniteMaterial::createObject().get());
  if (typeName.iCompare(u"MARBLE") == 0)
    return OdAveMaterialPtr(OdAveMarbleMaterial::createObject().get());
  if (typeName.iCompare(u"WOOD") == 0)
    return OdAveMaterialPtr(OdAveWoodMaterial::createObject().get());
  return OdAveMaterialPtr();
}

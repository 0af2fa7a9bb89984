#pragma once
// Token streams over test texts for the curve-geometry tests: a SAT or SAB input over bytes
// held in memory, and a SAT or SAB output to collect what is written.
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "modeler/model/stream/AcisByteSource.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"
#include "platform/kernel/OdMemoryStream.h"

namespace curvetest {

class InputOver {
 public:
  InputOver(const std::string& bytes, bool binary, int version, bool standardForm = true)
      : m_buffer(OdMemoryStream::createNew()) {
    m_buffer->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    m_buffer->rewind();
    m_source = std::make_unique<ACIS::AUXStreamBufODInImpl>(*m_buffer, binary ? 1 : 0);
    if (binary)
      m_in = std::make_unique<ACIS::AUXStreamInBinaryOD>(*m_source);
    else
      m_in = std::make_unique<ACIS::AUXStreamInTextOD>(*m_source);
    m_in->setVersion(version);
    m_in->setStandardForm(standardForm);
  }
  ACIS::AUXStreamIn& operator*() { return *m_in; }
  ACIS::AUXStreamIn* operator->() { return m_in.get(); }

 private:
  OdMemoryStreamPtr m_buffer;
  std::unique_ptr<ACIS::AUXStreamBufODInImpl> m_source;
  std::unique_ptr<ACIS::AUXStreamIn> m_in;
};

inline std::unique_ptr<ACIS::AUXStreamOut> outputFor(bool binary, int version) {
  if (binary) return std::make_unique<ACIS::AUXStreamOutBinaryOD>(version, 1e-6);
  return std::make_unique<ACIS::AUXStreamOutTextOD>(version, 1e-6);
}

// The blank-separated words of a SAT text.
inline std::vector<std::string> satWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace curvetest

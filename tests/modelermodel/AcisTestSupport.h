// Reading and writing model texts in the solid model tests.
#pragma once

#include <memory>
#include <string>
#include "modeler/model/topology/AcisFile.h"
#include "platform/kernel/OdMemoryStream.h"

namespace acistest {

// Returns null when readStream reports failure, so a test can check a broken model simply as
// false. The caller owns the file.
inline std::unique_ptr<ACIS::File> readModel(const std::string& bytes, bool singleBody = false,
                                             std::uint32_t* typeWord = nullptr) {
  auto file = std::make_unique<ACIS::File>();
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  if (!file->readStream(stream.get(), typeWord, true, singleBody)) return nullptr;
  return file;
}

inline std::string writeModel(ACIS::File& file, std::uint32_t typeWord) {
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  // The marker cannot equal a model's text, so a failed write shows up as a mismatch in the
  // comparing test.
  if (!file.writeStream(*stream, typeWord, true)) return "<write failed>";
  std::string bytes(std::size_t(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty()) stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

// The records of a SAT text: everything after its three header lines.
inline std::string satRecords(const std::string& text) {
  // Each pass moves just behind the next "\r\n": in "a\r\nb\r\nc\r\nbody" the position goes 3, 6,
  // 9. A text with fewer than three line ends gives an empty string.
  std::size_t at = 0;
  for (int line = 0; line < 3 && at != std::string::npos; ++line) {
    at = text.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace acistest

// Reads and writes plain little-endian values on a stream: the byte layout of proxy graphics,
// metafile records and the other flat binary records of the drawing layers.
#pragma once

#include "platform/kernel/OdStreamBuf.h"

class OdFlatFiler {
 public:
  OdFlatFiler() = default;
  explicit OdFlatFiler(OdStreamBuf* stream) : m_stream(stream) {}

  void setStream(OdStreamBuf* stream) { m_stream = stream; }
  OdStreamBuf* stream() const { return m_stream.get(); }

  // Reads raise what the stream raises (OdError_EndOfFile past the end); with no stream every
  // operation raises eNullObjectPointer.
  OdUInt8 rdUInt8();
  OdInt8 rdInt8() { return OdInt8(rdUInt8()); }
  bool rdBool() { return rdUInt8() != 0; }
  OdInt16 rdInt16();
  OdUInt16 rdUInt16() { return OdUInt16(rdInt16()); }
  OdInt32 rdInt32();
  OdUInt32 rdUInt32() { return OdUInt32(rdInt32()); }
  OdInt64 rdInt64();
  double rdDouble();
  void rdBytes(void* buffer, OdUInt32 count);

  void wrUInt8(OdUInt8 value);
  void wrInt8(OdInt8 value) { wrUInt8(OdUInt8(value)); }
  void wrBool(bool value) { wrUInt8(value ? 1 : 0); }
  void wrInt16(OdInt16 value);
  void wrUInt16(OdUInt16 value) { wrInt16(OdInt16(value)); }
  void wrInt32(OdInt32 value);
  void wrUInt32(OdUInt32 value) { wrInt32(OdInt32(value)); }
  void wrInt64(OdInt64 value);
  void wrDouble(double value);
  void wrBytes(const void* buffer, OdUInt32 count);

  OdUInt64 tell();
  OdUInt64 seek(OdInt64 offset, int origin);

 private:
  OdStreamBuf& requireStream();
  OdStreamBufPtr m_stream;
};

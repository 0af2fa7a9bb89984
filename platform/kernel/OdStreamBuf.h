// Byte streams: the interface through which files and memory blocks are read and written.
//
// Positions and lengths are 64-bit. A read that would pass the end raises OdError_EndOfFile
// (46 "Unexpected end of file") without consuming anything: the position stays where it was.
// Operations a stream does not support raise eNotImplementedYet.
#pragma once

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdStreamBuf : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdStreamBuf);

  // Origins of seek().
  enum SeekOrigin { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

  // The name of the file behind the stream; empty for memory streams.
  virtual OdString fileName();
  virtual bool isEof();
  virtual OdUInt64 tell();
  virtual OdUInt64 length();
  // Ends the stream at the current position.
  virtual void truncate();
  // Moves to position 0.
  virtual void rewind();
  // Moves by `offset` from the origin and answers the new position.
  virtual OdUInt64 seek(OdInt64 offset, int origin);
  virtual OdUInt8 getByte();
  virtual void getBytes(void* buffer, OdUInt32 count);
  virtual void putByte(OdUInt8 value);
  virtual void putBytes(const void* buffer, OdUInt32 count);
  // Writes the bytes from `start` to `end` of this stream to `dest`. Start and end both 0 mean
  // from the current position to the end; an empty or inverted range copies nothing. The
  // position ends at `end`. A null destination raises eNullObjectPointer.
  virtual void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0);
  // The share value the stream was opened with; 0 when it has none.
  virtual OdUInt32 getShareMode();
};
using OdStreamBufPtr = OdSmartPtr<OdStreamBuf>;

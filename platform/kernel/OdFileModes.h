// Access, sharing and creation values of file streams (OdRxSystemServices::createFile).
#pragma once

#include "platform/kernel/OdTypes.h"

namespace Oda {
// Bits of the access argument; both may be set.
enum FileAccessMode : OdUInt32 {
  kFileRead = 0x80000000u,
  kFileWrite = 0x40000000u,
  // With kFileRead alone: a file a drawing names, by the path the named-file rule resolved. It
  // is opened without following a link anywhere on the path (odOpenResolvedFileForReading).
  kFileNoLinks = 0x00100000u
};

// What other openers of the same file may do. Kept for the interface; Linux has no mandatory
// file sharing, so file streams store the value and answer it from getShareMode() only.
enum FileShareMode : OdUInt32 {
  kShareDenyReadWrite = 0x10,
  kShareDenyWrite = 0x20,
  kShareDenyRead = 0x30,
  kShareDenyNo = 0x40
};

enum FileCreationDisposition : OdUInt32 {
  kCreateNew = 1,         // fails when the file exists
  kCreateAlways = 2,      // creates, or empties an existing file
  kOpenExisting = 3,      // fails when the file does not exist
  kOpenAlways = 4,        // opens, creating the file when missing
  kTruncateExisting = 5   // empties an existing file; fails when it does not exist
};
}  // namespace Oda

// Where a client gets a cache filer: the protocol extension the graphics module attaches to the
// device class. A filer made for writing has written the header; one made for reading has read
// and checked it, and none is made for a stream that is no cache file.
#pragma once

#include "gs/cache/filer/OdGsFiler.h"

class OdGsFilerCreatorPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsFilerCreatorPE);
  // Null when the stream, read, does not start with a cache file header.
  virtual OdGsFilerPtr createFiler(OdStreamBuf* stream, bool write, OdRxObject* database) = 0;
};
using OdGsFilerCreatorPEPtr = OdSmartPtr<OdGsFilerCreatorPE>;

// The name under which a provider of database hashes would register; nothing provides one.
class OdGsFilerDbHashPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsFilerDbHashPE);
};

// The module's static creator, attached to the device class while the module runs.
OdGsFilerCreatorPE* odgsFilerCreatorPE();

// A filer for the stream: the database link, version 200, then the header written or read.
OdGsFilerPtr odgsCreateFiler(OdStreamBuf* stream, bool write, OdRxObject* database);

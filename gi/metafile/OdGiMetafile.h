// Recorded geometry a device plays back on its own (a picture file drawn as vectors).
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGiMetafile : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMetafile);
};

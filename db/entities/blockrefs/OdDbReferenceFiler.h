// Filers that only gather or translate references (id translation, id and purge filers): an
// entity's file fields other than its ids are neither read from nor written to them.
#pragma once

#include "platform/filers/OdDbFiler.h"

inline bool odDbIsReferenceFiler(const OdDbFiler* filer) {
  const OdDb::FilerType type = filer->filerType();
  return type == OdDb::kIdXlateFiler || type == OdDb::kIdFiler || type == OdDb::kPurgeFiler;
}

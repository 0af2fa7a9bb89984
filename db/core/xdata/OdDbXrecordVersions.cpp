// What an xrecord becomes when it is saved in an older file version.
#include "db/core/xdata/OdDbXrecord.h"

namespace {
constexpr int kXrecordR12 = 16;
constexpr int kXrecordR2000Beta = 22;
constexpr int kXrecordR2000 = 23;
}  // namespace

// Below 22 the codes 290 to 299 and 370 to 998 do not fit; from 22 on only 420 to 998 do not. A
// 290 therefore fits version 22 but not 21. A record without data fits.
bool OdDbXrecordImpl::dataFitsVersion(int version) const {
  for (const OdResBuf* item = data().get(); item; item = item->next()) {
    const int code = item->restype();
    if (version >= kXrecordR2000Beta) {
      if (code >= 420 && code <= 998) return false;
    } else if ((code >= 290 && code <= 299) || (code >= 370 && code <= 998)) {
      return false;
    }
  }
  return true;
}

void OdDbXrecordImpl::convertForSaveVersion(OdDbObject* xrecord, int /*format*/, int version,
                                            bool saveRoundTrip) {
  if (version <= kXrecordR12) {
    xrecord->setErasedState(true);
    return;
  }
  // The version is tested first, which spares walking the data for later versions.
  if (version > kXrecordR2000 || dataFitsVersion(version)) return;
  if (!saveRoundTrip) xrecord->setErasedState(true);
}

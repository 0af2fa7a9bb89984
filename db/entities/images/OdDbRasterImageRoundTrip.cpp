// The load side of an image's or wipeout's inverted clip saved for an older version.
#include "db/entities/images/OdDbInvertedClipRoundTrip.h"
#include "db/entities/images/OdDbRasterImageFields.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

void OdDbRasterImageImpl::restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) {
  OdDbEntityImpl::restoreFromExtDictAfterLoad(object, format, version);
  // The load's closing step hands the entity over closed: it is opened for write only when
  // there is a round-trip xrecord to take back.
  OdDbObjectPtr opened;
  if (!OdDbRoundTrip::openToTakeBack(object, objectId(), rare().m_xDictionaryId, opened)) return;
  std::vector<OdGePoint2d> clip;
  if (!odReadInvertedClipRoundtrip(object, m_clipBoundary, true, clip)) return;
  keepInvertedClipPolygon(m_clipBoundary);
  m_clipBoundary = clip;
  m_clipInverted = true;
}

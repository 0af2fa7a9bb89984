/*
 * Restores an inverted clip from the round-trip record, provided the outline saved with it still
 * equals the clip the entity holds now. The record is split at its two markers into clip and
 * outline, the outline is compared, and the record is then erased or left for later.
 */
#include "db/entities/images/OdDbInvertedClipRoundTrip.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/ge/OdGePoint3d.h"

namespace {
constexpr const OdChar* kClipMarker = u"ACAD_INVERTEDCLIP_ROUNDTRIP";
constexpr const OdChar* kCompareMarker = u"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";

// The clip's points after the first marker and the saved outline's after the second; false
// when the chain does not have that shape.
bool splitChain(const OdResBuf* chain, std::vector<OdGePoint2d>& clip,
                std::vector<OdGePoint3d>& saved) {
  if (!chain || chain->restype() != 102 || chain->getString() != OdString(kClipMarker))
    return false;
  const OdResBuf* item = chain->next();
  for (; item && item->restype() == 10; item = item->next()) {
    const OdGePoint3d p = item->getPoint3d();
    // The clip is planar, so z is dropped; the saved outline keeps it for the comparison.
    clip.emplace_back(p.x, p.y);
  }
  if (!item || item->restype() != 102 || item->getString() != OdString(kCompareMarker))
    return false;
  for (item = item->next(); item && item->restype() == 10; item = item->next())
    saved.push_back(item->getPoint3d());
  return true;
}
}  // namespace

bool odReadInvertedClipRoundtrip(OdDbObject* entity, const std::vector<OdGePoint2d>& storedClip,
                                 bool eraseAlways, std::vector<OdGePoint2d>& clip) {
  clip.clear();
  if (OdDbRoundTrip::xrecordId(entity).isNullOrErased()) return false;
  const OdResBufPtr chain = OdDbRoundTrip::readItems(entity);
  std::vector<OdGePoint2d> own;
  std::vector<OdGePoint3d> saved;
  // Equal counts are required first, which keeps the index into storedClip below in range.
  bool matches =
      splitChain(chain.get(), own, saved) && !own.empty() && saved.size() == storedClip.size();
  for (std::size_t i = 0; matches && i < saved.size(); ++i)
    matches = saved[i].isEqualTo(OdGePoint3d(storedClip[i].x, storedClip[i].y, 0.0));
  if (matches) clip = own;
  // Runs after the chain has been copied into the vectors. A mismatch without eraseAlways keeps
  // the record.
  if (matches || eraseAlways) OdDbRoundTrip::storeOrErase(entity, nullptr);
  return matches;
}

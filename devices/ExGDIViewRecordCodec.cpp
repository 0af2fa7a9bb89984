/*
 * Turns the view's own records into a code byte followed by at most one value byte, and back
 * again. writeRecord picks the code from the record's dynamic type; readRecord builds the matching
 * record around m_target, whichever view recorded it. Both must agree on the bytes after each
 * code, or the reader loses its place.
 */
#include "devices/ExGDIViewRecordCodec.h"

namespace {

// The values are written to the cache file, so a code inserted between these would change what
// saved files mean.
enum ViewRecordCode : OdUInt8 {
  kCodeTrueType = OdGiForeignRecordCodec::kFirstForeignCode,
  kCodeDrawableKind,
  kCodeHighlight,
  kCodeTraitsAgain,
};

bool readSwitch(OdGiRecordReader& in) {
  const auto on = in.get<OdUInt8>();
  if (on > 1) in.refuse("a view record's switch is neither on nor off");
  return on != 0;
}

}  // namespace

bool ExGDIViewRecordCodec::writeRecord(const OdGiGeometryMetafile::Record& record,
                                       OdGiRecordWriter& out) {
  if (const auto* r = dynamic_cast<const exgdi::RecTTF*>(&record)) {
    out.put(OdUInt8(kCodeTrueType));
    out.put(OdUInt8(r->on() ? 1 : 0));
  } else if (const auto* r = dynamic_cast<const exgdi::RecDrawableKind*>(&record)) {
    out.put(OdUInt8(kCodeDrawableKind));
    out.put(static_cast<OdUInt8>(r->kind()));
  } else if (dynamic_cast<const exgdi::RecHighlight::RecTM*>(&record)) {
    out.put(OdUInt8(kCodeTraitsAgain));
  } else if (const auto* r = dynamic_cast<const exgdi::RecHighlight*>(&record)) {
    out.put(OdUInt8(kCodeHighlight));
    out.put(OdUInt8(r->on() ? 1 : 0));
  } else {
    return false;
  }
  return true;
}

OdGiGeometryMetafile::Record* ExGDIViewRecordCodec::readRecord(OdUInt8 code, OdGiRecordReader& in) {
  using Kind = ExGiGDIGeometryPDF::DrawableKind;
  switch (code) {
    case kCodeTrueType:
      return new exgdi::RecTTF(m_target, readSwitch(in));
    case kCodeDrawableKind: {
      const auto kind = in.get<OdUInt8>();
      // writeRecord does not check the kind, so this bound has to move when a kind is added after
      // kMLeader.
      if (kind > static_cast<OdUInt8>(Kind::kMLeader)) in.refuse("a drawable kind is unknown");
      return new exgdi::RecDrawableKind(m_target, static_cast<Kind>(kind));
    }
    case kCodeHighlight:
      return new exgdi::RecHighlight(m_target, readSwitch(in));
    case kCodeTraitsAgain:
      return new exgdi::RecHighlight::RecTM(m_target);
    default:
      return nullptr;
  }
}

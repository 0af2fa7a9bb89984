/*
 * Implements what the recorded view changes do at playback, and the recorder calls that append
 * them. A record ignores the geometry and context it is handed and acts on its target, to which it
 * holds only a pointer, so the view must still exist when the recording is played.
 */
#include "devices/ExGDITxvViewRecords.h"
#include <cmath>

namespace exgdi {

void RecLineTyper::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  target().moveLinetypeRedirection(m_value != 0);
}

void RecSelectionMarker::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  const int kind = target().recordPassKind();
  // A display pass also applies the traits, a selection pass only assigns the marker, and other
  // passes leave it alone.
  if (kind == 0 || kind == 1) target().setRecordSelectionMarker(m_marker, kind == 0);
}

RecLineweightOverride::RecLineweightOverride(ExGDITxvRecordTarget& target,
                                             const ExGDITxvRecordTarget::LineweightOverride& record)
    : TxvRecord(target), m_record(record) {
  using Override = ExGDITxvRecordTarget::LineweightOverride;
  if (m_record.flags & Override::kScaleGiven) {
    const double perUnit = target.recordPixelsPerUnit();
    // Both scales take the same value: a scale of 2 recorded at 4 pixels per unit is stored as
    // 0.5, and played at 8 it becomes 4.
    m_record.scale = m_record.pixelScale = record.scale / perUnit;
  }
}

void RecLineweightOverride::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  using Override = ExGDITxvRecordTarget::LineweightOverride;
  // Ending comes before the test of the flags, so a record with flags 0 serves to close the
  // override before it.
  if (target().recordLineweightOverrideActive()) target().endRecordLineweightOverride();
  if (m_record.flags == 0) return;
  if (m_record.flags & Override::kScaleGiven) {
    // The stored record stays per pixel, because it may be played again at another zoom.
    Override scaled = m_record;
    const double perUnit = target().recordPixelsPerUnit();
    scaled.scale = scaled.pixelScale = m_record.scale * perUnit;
    target().beginRecordLineweightOverride(scaled);
    return;
  }
  target().beginRecordLineweightOverride(m_record);
}

bool RecTTFTextBegin::showsBox(const OdGeVector3d& deviceSize) const {
  const double onScreen = std::hypot(deviceSize.x, deviceSize.y);
  // The comparison is strict, so a text exactly at the minimum is drawn, and a minimum of 0 never
  // gives a box.
  return m_txv->recordMinTextSize() > onScreen && !m_txv->recordPlotGenerating();
}

void RecTTFTextCsh::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  if (m_text.key.fontId == 0 || m_text.codes.empty()) return;
  target().playCachedText(m_text);
}

}  // namespace exgdi

void ExGDITxvViewRecorder::lineTyper(bool value) { append(new exgdi::RecLineTyper(m_txv, value)); }

void ExGDITxvViewRecorder::selectionMarker(OdInt32 marker) {
  append(new exgdi::RecSelectionMarker(m_txv, marker));
}

void ExGDITxvViewRecorder::lineweightOverride(
    const ExGDITxvRecordTarget::LineweightOverride& record) {
  append(new exgdi::RecLineweightOverride(m_txv, record));
}

void ExGDITxvViewRecorder::cachedText(const OdTtfPreparedText& text) {
  append(new exgdi::RecTTFTextCsh(m_txv, text));
}

/*
 * Records that change the output or the view while a recording plays, and the recorder that puts
 * them between the geometry. A text is laid out as begin record, jumper, box, jumper, text
 * records. At each playback the begin record arms one of the jumpers, so that either the box or
 * the text is skipped. beginText and endText must be paired and not nested, as m_afterBox holds
 * one text at a time.
 */
#include "devices/ExGDIViewRecords.h"
#include <memory>
#include "devices/ExGiGDIGeometryPDF.h"
#include "platform/kernel/OdError.h"

namespace exgdi {

void RecTTF::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  target().recordOutput().setTrueTypeText(m_on != 0);
}

void RecDrawableKind::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  target().recordOutput().setPlayedDrawableKind(m_kind);
}

void RecHighlight::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  target().setRecordHighlight(m_on != 0);
}

void RecHighlight::RecTM::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  target().reapplyTraits();
}

// Keeps the true successor in m_target and links past the part to skip. playInto puts the link
// back, so the detour lasts for one pass, and the player must have read next() before it plays the
// jumper.
void RecTTFTextJumper::arm(Record* skipTo) const {
  auto* self = const_cast<RecTTFTextJumper*>(this);
  m_target = next();
  m_armed = 1;
  self->setNext(skipTo);
}

void RecTTFTextJumper::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  if (!m_armed) return;
  const_cast<RecTTFTextJumper*>(this)->setNext(m_target);
  m_armed = 0;
  m_target = nullptr;
}

void RecTTFTextBeginPDF::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  auto* firstJumper = dynamic_cast<RecTTFTextJumper*>(next());
  // A list not made by the recorder is played as it stands.
  if (!firstJumper || !m_afterBox || !m_endOfText) return;
  // The box is followed by a jump over the text; otherwise the first jumper leaps over the box.
  // The successor of m_endOfText is read only now, because records after the text are appended
  // after endText.
  if (showsBox(target().recordWorldToDevice() * m_height))
    m_afterBox->arm(m_endOfText->next());
  else
    firstJumper->arm(m_afterBox->next());
}

// A text 0.6 pixels high shows its box, one of exactly 1.0 its glyphs; plotting always takes the
// glyphs.
bool RecTTFTextBeginPDF::showsBox(const OdGeVector3d& deviceHeight) const {
  return deviceHeight.length() < 1.0 && !target().recordPlotGenerating();
}

void RecTTFTextDc::playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const {
  const OdGeMatrix3d toDevice = target().recordModelToDevice();
  const OdGePoint3d position = toDevice * m_position;
  const OdGeVector3d u = toDevice * m_u;
  const OdGeVector3d v = toDevice * m_v;
  ExGiGDIGeometryPDF& output = target().recordOutput();
  if (target().recordHighlighted())
    output.drawText(position, u, v, m_text.c_str(), m_text.getLength(), m_raw != 0, &m_style);
  else
    output.drawTextThroughSimplifier(position, u, v, m_text.c_str(), m_text.getLength(), m_raw != 0,
                                     &m_style);
}

}  // namespace exgdi

// Takes ownership at once, so the record is freed if the view is not recording.
void ExGDIViewRecorder::append(OdGiGeometryMetafile::Record* record) {
  std::unique_ptr<OdGiGeometryMetafile::Record> owned(record);
  if (!m_metafiler.currentMetafile())
    throw OdError(eNotInitializedYet, OdString(u"the view is not recording"));
  // Geometry still buffered was drawn before this record and must play before it.
  m_metafiler.flushBuffers(false);
  m_metafiler.appendRecord(owned.release());
}

void ExGDIViewRecorder::highlight(bool on) { append(new exgdi::RecHighlight(m_target, on)); }

void ExGDIViewRecorder::traitsModified() { append(new exgdi::RecHighlight::RecTM(m_target)); }

void ExGDIViewRecorder::trueType(bool on) { append(new exgdi::RecTTF(m_target, on)); }

void ExGDIViewRecorder::drawableKind(ExGiGDIGeometryPDF::DrawableKind kind) {
  append(new exgdi::RecDrawableKind(m_target, kind));
}

void ExGDIViewRecorder::textInDeviceSpace(const OdGePoint3d& position, const OdString& text,
                                          bool raw, const OdGiTextStyle& style,
                                          const OdGeVector3d& u, const OdGeVector3d& v,
                                          const OdGePoint3d& extents) {
  append(new exgdi::RecTTFTextDc(m_target, position, text, raw, style, u, v, extents));
}

exgdi::RecTTFTextBeginPDF* ExGDIViewRecorder::beginText(exgdi::RecTTFTextBeginPDF* begin,
                                                        std::span<const OdGePoint3d> box) {
  std::unique_ptr<exgdi::RecTTFTextBeginPDF> owned(begin);
  auto* geometry = dynamic_cast<OdGiConveyorGeometry*>(&m_metafiler);
  if (!geometry) throw OdError(eNotThatKindOfClass);
  // The list owns the record from here on; begin stays usable as a plain pointer.
  append(owned.release());
  append(new exgdi::RecTTFTextJumper);
  if (!box.empty()) geometry->drawPolygon(OdInt32(box.size()), box.data());
  auto* afterBox = new exgdi::RecTTFTextJumper;
  // Appending flushes the buffered polygon first, which keeps the box between the two jumpers.
  append(afterBox);
  begin->setAfterBox(afterBox);
  m_afterBox = afterBox;
  return begin;
}

void ExGDIViewRecorder::endText(exgdi::RecTTFTextBeginPDF* begin) {
  // Without this flush, buffered glyph geometry would land behind the record taken as the last. A
  // text without records ends at the second jumper itself.
  m_metafiler.flushBuffers(false);
  // The text's records follow the second jumper; the last of them ends the text.
  OdGiGeometryMetafile::Record* last = m_afterBox;
  while (last && last->next()) last = last->next();
  begin->setEndOfText(last);
  m_afterBox = nullptr;
}

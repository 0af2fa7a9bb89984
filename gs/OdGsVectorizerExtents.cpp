#include <algorithm>
#include "gi/OdGiModelToViewProc.h"
#include "gi/OdGiXform.h"
#include "gs/OdGsBaseVectorizer.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

OdGsExtAccum* OdGsBaseVectorizer::extentsAccumulator() {
  if (m_extAccum.isNull()) {
    // Registered by the graphics module: without it (the graphics system's tests alone) nothing
    // is measured, and the drawables' own extents stand.
    if (!OdGsExtAccum::desc()) return nullptr;
    OdRxObjectPtr made = OdRxMembers::create(OdGsExtAccum::desc());
    OdGsExtAccumPtr accumulator = OdGsExtAccum::cast(made.get());
    if (accumulator.isNull()) throw OdError(eNotThatKindOfClass);
    OdRxObjectPtr xform = OdRxMembers::create(OdGiXform::desc());
    OdGiXformPtr frame = OdGiXform::cast(xform.get());
    if (frame.isNull()) throw OdError(eNotThatKindOfClass);
    accumulator->attachConveyorContext(this);
    frame->setDrawContext(this);
    accumulator->inputSide().attachSource(frame->outputSide());
    m_measureFrame = std::move(frame);
    m_extAccum = std::move(accumulator);
  }
  return m_extAccum.get();
}

void OdGsBaseVectorizer::plugExtentsAccumulator(bool on) {
  if (on == m_accumulatorPlugged) return;
  OdGiConveyorOutput& world = modelToViewProc().worldOutput();
  if (on)
    m_measureFrame->inputSide().attachSource(world);
  else
    m_measureFrame->inputSide().detachSource(world);
  m_accumulatorPlugged = on;
}

namespace {

// The box that holds `box` carried by `xform`: its eight corners' box.
OdGeExtents3d carriedBox(const OdGeExtents3d& box, const OdGeMatrix3d& xform) {
  OdGeExtents3d carried;
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  for (int corner = 0; corner < 8; ++corner)
    carried.addPoint(xform * OdGePoint3d((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                         (corner & 4) ? hi.z : lo.z));
  return carried;
}

}  // namespace

OdGsBaseVectorizer::EnclosingMeasurement OdGsBaseVectorizer::beginExtentsMeasurement() {
  EnclosingMeasurement enclosing;
  OdGsExtAccum* const made = extentsAccumulator();
  if (!made) return enclosing;
  // Measured in the coordinates the drawable draws in, as its own extents are given: a block's
  // entities drawn for an insert keep boxes in the block's coordinates.
  const OdGeMatrix3d frame = modelToViewProc().modelToWorldTransform();
  OdGeMatrix3d worldToFrame;
  if (!frame.inverse(worldToFrame, 1e-12)) return enclosing;  // a flattened placement
  OdGsExtAccum& accumulator = *made;
  if (m_measuring) {
    enclosing.running = true;
    enclosing.valid = accumulator.getExtents(enclosing.extents);
    enclosing.maxLineweight = accumulator.maxLineweight();
    enclosing.frame = m_frame;
  }
  enclosing.measured = true;
  m_frame = frame;
  m_measureFrame->assignTransform(worldToFrame);
  accumulator.resetExtents();
  // Lineweights and point sizes widen what the picture shows; other regenerations (explode,
  // extents) measure the bare geometry.
  const OdGiRegenType kind = regenerationKind();
  const bool shown =
      kind == kOdGiStandardDisplay || kind == kOdGiHideOrShadeCommand || kind == kOdGiRenderCommand;
  accumulator.setLineweightView(shown ? boundView() : nullptr);
  m_measuring = true;
  plugExtentsAccumulator((effectiveTraits().drawFlags & kDrawFlagNoExtents) == 0);
  return enclosing;
}

OdGsBaseVectorizer::ExtentsMeasurement OdGsBaseVectorizer::endExtentsMeasurement(
    const EnclosingMeasurement& enclosing) {
  ExtentsMeasurement measured;
  if (!enclosing.measured) return measured;
  OdGsExtAccum& accumulator = *m_extAccum;
  measured.valid = accumulator.getExtents(measured.extents);
  measured.maxLineweight = accumulator.maxLineweight();
  if (!enclosing.running) {
    plugExtentsAccumulator(false);
    m_measuring = false;
    return measured;
  }
  // The enclosing measurement goes on in its own coordinates, this one's box carried there.
  const OdGeMatrix3d toEnclosing = enclosing.frame.inverse() * m_frame;
  m_frame = enclosing.frame;
  m_measureFrame->assignTransform(m_frame.inverse());
  accumulator.resetExtents();
  if (enclosing.valid) accumulator.addExtents(enclosing.extents);
  if (measured.valid) accumulator.addExtents(carriedBox(measured.extents, toEnclosing));
  accumulator.raiseMaxLineweight(std::max(enclosing.maxLineweight, measured.maxLineweight));
  return measured;
}

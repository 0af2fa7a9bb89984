#include "db/entities/hatches/OdDbHatchContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbHatchScaleContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbHatchScaleContextDataImpl, u"AcDbHatchScaleContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbHatchViewContextRecord, OdDbHatchScaleContextRecord,
                          OdDbHatchScaleContextDataImpl, u"AcDbHatchViewContextData")

namespace {
const OdChar kHatchRecordMarker[] = u"AcDbHatchObjectContextData";
// In a record's loop, the polyline loop's geometry follows only with this flag.
constexpr OdInt32 kRecordLoopPolylineFollows = 0x200;

// Reads one boundary loop of the record's own form (flags, a no-geometry flag, then a polyline
// or the edges) and lets it go: the record keeps no loops, but what follows must be read in step.
void passOverRecordLoop(OdDbDwgFiler* filer) {
  OdDbHatchLoop loop;
  loop.flags = filer->rdInt32();
  if (filer->rdBool()) return;
  if (loop.isPolyline()) {
    if (loop.flags & kRecordLoopPolylineFollows) odDbReadHatchPolyline(filer, loop);
    return;
  }
  const unsigned edges = odDbCheckedDwgCount(filer, filer->rdInt32(), 8);
  for (unsigned i = 0; i < edges; ++i) {
    OdDbHatchEdge edge;
    edge.kind = filer->rdUInt8();
    odDbReadHatchEdge(filer, edge);  // an edge of another kind carries no data
  }
}
}  // namespace

OdHatchPattern OdDbHatchScaleContextRecord::patternLines() const {
  assertReadEnabled();
  return hatchRecordImpl()->m_patternLines;
}
void OdDbHatchScaleContextRecord::setPatternLines(const OdHatchPattern& lines) {
  assertWriteEnabled();
  hatchRecordImpl()->m_patternLines = lines;
}
double OdDbHatchScaleContextRecord::patternScale() const {
  assertReadEnabled();
  return hatchRecordImpl()->m_patternScale;
}
void OdDbHatchScaleContextRecord::setPatternScale(double scale) {
  assertWriteEnabled();
  hatchRecordImpl()->m_patternScale = scale;
}

OdDbObjectContextDataPtr OdDbHatchScaleContextRecord::makeMemoryRecord() const {
  OdDbHatchScaleContextDataPtr record = OdRxObjectImpl<OdDbHatchScaleContextData>::createObject();
  const OdDbHatchScaleContextDataImpl* rec = hatchRecordImpl();
  record->m_patternLines = rec->m_patternLines;
  record->m_patternScale = rec->m_patternScale;
  record->m_direction = rec->m_direction;
  return OdDbObjectContextDataPtr(record.get());
}

OdResult OdDbHatchScaleContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbHatchScaleContextDataImpl* rec = hatchRecordImpl();
  rec->m_patternLines.clear();
  // A line takes at least five reals and a count.
  const unsigned lines = odDbCheckedDwgCount(filer, filer->rdInt16(), 5 * 2 + 2);
  for (unsigned i = 0; i < lines; ++i) rec->m_patternLines.append(odDbReadDwgPatternLine(filer));
  rec->m_patternScale = filer->rdDouble();
  rec->m_direction = filer->rdVector3d();
  // The boundary loops are read, since the record is written with their count, but not kept
  // (nor a file's view values after them).
  const unsigned loops = odDbCheckedDwgCount(filer, filer->rdInt32(), 3);
  for (unsigned i = 0; i < loops; ++i) passOverRecordLoop(filer);
  return eOk;
}

void OdDbHatchScaleContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbHatchScaleContextDataImpl* rec = hatchRecordImpl();
  filer->wrInt16(OdInt16(rec->m_patternLines.size()));
  for (const OdHatchPatternLine& line : rec->m_patternLines) {
    filer->wrDouble(line.angle);
    filer->wrDouble(line.baseX);
    filer->wrDouble(line.baseY);
    filer->wrDouble(line.offsetX);
    filer->wrDouble(line.offsetY);
    filer->wrInt16(OdInt16(line.dashes.size()));
    for (double dash : line.dashes) filer->wrDouble(dash);
  }
  filer->wrDouble(rec->m_patternScale);
  filer->wrVector3d(rec->m_direction);
  filer->wrInt32(0);
}

OdResult OdDbHatchScaleContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  odDbSkipContextSection(filer);
  if (!filer->atSubclassData(kHatchRecordMarker)) return eOk;
  OdDbHatchScaleContextDataImpl* rec = hatchRecordImpl();
  rec->m_patternLines.clear();
  // The groups of the pattern come first; from the first loop (90) on, group 10 belongs to the
  // boundary.
  bool inLoops = false;
  OdHatchPatternLine* line = nullptr;
  while (!odDbAtContextSectionEnd(filer)) {
    const int code = filer->nextItem();
    if (inLoops) continue;
    switch (code) {
      case 53:
        rec->m_patternLines.append(OdHatchPatternLine());
        line = &rec->m_patternLines[rec->m_patternLines.size() - 1];
        line->angle = filer->rdDouble() * OdaPI / 180.0;
        break;
      case 43:
        if (line) line->baseX = filer->rdDouble();
        break;
      case 44:
        if (line) line->baseY = filer->rdDouble();
        break;
      case 45:
        if (line) line->offsetX = filer->rdDouble();
        break;
      case 46:
        if (line) line->offsetY = filer->rdDouble();
        break;
      case 49:
        if (line) line->dashes.append(filer->rdDouble());
        break;
      case 40:
        rec->m_patternScale = filer->rdDouble();
        break;
      case 10:
        rec->m_direction = filer->rdVector3d();
        break;
      case 90:
        inLoops = true;
        break;
      default:
        break;
    }
  }
  // A view record's own section (viewport and view values) is passed over.
  while (filer->peekGroupCode() > 0 && filer->peekGroupCode() != 1001) filer->nextItem();
  return eOk;
}

void OdDbHatchScaleContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbHatchScaleContextDataImpl* rec = hatchRecordImpl();
  filer->wrSubclassMarker(kHatchRecordMarker);
  filer->wrInt16(78, OdInt16(rec->m_patternLines.size()));
  for (const OdHatchPatternLine& line : rec->m_patternLines) {
    filer->wrDouble(53, line.angle * 180.0 / OdaPI);
    filer->wrDouble(43, line.baseX);
    filer->wrDouble(44, line.baseY);
    filer->wrDouble(45, line.offsetX);
    filer->wrDouble(46, line.offsetY);
    filer->wrInt16(79, OdInt16(line.dashes.size()));
    for (double dash : line.dashes) filer->wrDouble(49, dash);
  }
  filer->wrDouble(40, rec->m_patternScale);
  filer->wrVector3d(10, rec->m_direction);
  filer->wrInt32(90, 0);
}

OdHatchPattern odDbScaleHatchPatternLines(const OdHatchPattern& lines, double factor) {
  if (lines.empty()) return lines;
  OdHatchPattern scaled = lines;
  const double originX = lines[0].baseX, originY = lines[0].baseY;
  for (unsigned i = 0; i < scaled.size(); ++i) {
    OdHatchPatternLine& line = scaled[i];
    line.baseX = originX + (line.baseX - originX) * factor;
    line.baseY = originY + (line.baseY - originY) * factor;
    line.offsetX *= factor;
    line.offsetY *= factor;
    for (unsigned d = 0; d < line.dashes.size(); ++d) line.dashes[d] *= factor;
  }
  return scaled;
}

OdResult OdDbHatchImpl::applyContextForDecomposition(OdDbObject* /*entity*/,
                                                     OdDbObjectContextData* context,
                                                     OdDbObjectContextData* /*reference*/) {
  const auto* record = dynamic_cast<const OdDbHatchScaleContextData*>(context);
  if (!context) return eOk;
  if (!record) throw OdError_NotThatKindOfClass();
  if (!record->m_patternLines.empty()) m_patternLines = record->m_patternLines;
  return eOk;
}

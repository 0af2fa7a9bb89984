// The file forms of a feature control frame: its DWG fields and its "AcDbFcf" DXF groups.
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
// Shared by the writer and the reader, so the marker that is written is the one looked for when
// reading.
const OdChar* const kFcfSubclass = u"AcDbFcf";

// A DXF string holds no line break of its own: the frame's row breaks (line feeds) are written
// as "^J", the file's notation for that control character.
OdString rowBreaksFromDxf(const OdString& text) {
  // Text without the mark comes back unchanged. Otherwise each mark becomes a line feed, so "A^JB"
  // gives two rows, A and B.
  if (text.find(u"^J") < 0) return text;
  OdString rows = text;
  rows.replace(u"^J", u"\n");
  return rows;
}

// Needed for DXF only: the DWG methods store m_text with its line feeds as they are.
OdString rowBreaksForDxf(const OdString& text) {
  if (text.find(u'\n') < 0) return text;
  OdString written = text;
  written.replace(u"\n", u"^J");
  return written;
}
}  // namespace

// DWG values carry no tags, so their order and types must stay in step with readDwgFields; one
// value more or less shifts everything read after it.
void OdDbFcf::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbFcfImpl* frame = OdDbFcfImpl::getImpl(this);
  if (filer->dwgVersion() <= OdDb::vAC14) {
    // Up to vAC14 three values stand before the location. The object keeps only the middle one, so
    // the outer two are written as zero.
    filer->wrInt16(0);
    filer->wrDouble(frame->m_legacyGap);
    filer->wrDouble(0.0);
  }
  filer->wrPoint3d(frame->m_location);
  filer->wrVector3d(frame->m_direction);
  odDwgWriteNormal(filer, frame->m_normal);
  filer->wrString(frame->m_text);
  filer->wrHardPointerId(frame->m_dimStyleId);
}

OdResult OdDbFcf::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbFcfImpl* frame = OdDbFcfImpl::getImpl(this);
  if (filer->dwgVersion() <= OdDb::vAC14) {
    // The value is dropped, but it has to be read to bring the stream to the legacy gap.
    filer->rdInt16();
    frame->m_legacyGap = filer->rdDouble();
    filer->rdDouble();
  }
  frame->m_location = filer->rdPoint3d();
  frame->m_direction = filer->rdVector3d();
  frame->m_normal = odDwgReadNormal(filer);
  frame->m_text = filer->rdString();
  frame->m_dimStyleId = filer->rdHardPointerId();
  return eOk;
}

void OdDbFcf::writeDxfFields(OdDbDxfFiler* filer) const {
  // Below vAC10 nothing is written, not even the groups of the base entity.
  if (filer->dwgVersion() < OdDb::vAC10) return;
  OdDbEntity::writeDxfFields(filer);
  const OdDbFcfImpl* frame = OdDbFcfImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kFcfSubclass));
  filer->wrName(3, odDimStyleNameOf(frame->m_dimStyleId));
  filer->wrPoint3d(10, frame->m_location);
  filer->wrString(1, rowBreaksForDxf(frame->m_text));
  // Normal and direction are left out when they equal their default axis; a reader that meets no
  // 210 or 11 leaves those members as they were.
  if (frame->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, frame->m_normal);
  if (frame->m_direction != OdGeVector3d::kXAxis) filer->wrVector3d(11, frame->m_direction);
}

OdResult OdDbFcf::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass section the frame keeps its values, and the checks after the loop are
  // skipped too.
  if (!filer->atSubclassData(kFcfSubclass)) return eOk;
  OdDbFcfImpl* frame = OdDbFcfImpl::getImpl(this);
  // The code is only peeked at, so a following subclass marker (100) is still there for whoever
  // reads next.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: frame->m_text = rowBreaksFromDxf(filer->rdString()); break;
      case 3: frame->m_dimStyleId = odDimStyleIdByName(filer->database(), filer->rdString()); break;
      case 10: frame->m_location = filer->rdPoint3d(); break;
      case 11: frame->m_direction = filer->rdVector3d(); break;
      case 210: frame->m_normal = filer->rdVector3d(); break;
      default: break;
    }
  }
  // A normal too short to mean a direction is the default; any other is made unit.
  if (frame->m_normal.length() < 2e-8)
    frame->m_normal = OdGeVector3d::kZAxis;
  else
    frame->m_normal.normalize();
  // Unlike the normal, the direction keeps its length: (3, 0, 0) stays (3, 0, 0), and only a zero
  // vector is replaced.
  if (frame->m_direction.isZeroLength()) frame->m_direction = OdGeVector3d::kXAxis;
  return eOk;
}

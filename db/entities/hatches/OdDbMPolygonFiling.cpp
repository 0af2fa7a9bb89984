// The file forms of an MPolygon: its version, the embedded hatch's plane, pattern, gradient and
// loops, the fill colour, the origin offset and the count of degenerate loops.
#include <algorithm>
#include <cmath>
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

namespace {

const OdChar* const kMPolygonSubclass = u"AcDbMPolygon";
// Used for loop vertices and bulges only; the other reals go out with the filer's default
// precision.
constexpr int kMPolygonRealPrecision = 16;

// Decides by value, not by the size of the array. A loop whose bulges are all zero is filed as
// straight and comes back without bulges.
bool hasBulges(const OdDbHatchLoop& loop) {
  return std::any_of(loop.bulges.begin(), loop.bulges.end(),
                     [](double b) { return std::fabs(b) > OdGeDefaultTol; });
}

// A loop read from a file: closed, a repeated first vertex dropped.
void finishLoop(OdDbHatchLoop& loop) {
  // Adds the polyline bit to the flags and keeps those already read from a DXF file.
  loop.flags |= OdDbHatchLoop::kPolyline;
  loop.closed = true;
  if (loop.vertices.size() > 1 && loop.vertices.back().isEqualTo(loop.vertices.front())) {
    loop.vertices.pop_back();
    // Removes a bulge only when there is one for the dropped vertex; a straight loop has none.
    if (loop.bulges.size() > loop.vertices.size()) loop.bulges.pop_back();
  }
  loop.hasBulges = hasBulges(loop);
}

// Gives a unit vector, so (0, 0, 2) becomes (0, 0, 1). A vector with almost no length or a length
// that is not finite gives the Z axis, which avoids dividing by it.
OdGeVector3d validNormal(const OdGeVector3d& n) {
  const double length = n.length();
  return length > 1e-10 && std::isfinite(length) ? n / length : OdGeVector3d::kZAxis;
}

}  // namespace

// DWG values carry no codes, so each is known only by its position. The sequence and the
// conditions must match writeDwgFields exactly, or everything after the first difference is
// misread.
OdResult OdDbMPolygon::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // A reference filer gets only what the base class files; writeDwgFields stops at the same place.
  if (base != eOk || odDbIsReferenceFiler(filer)) return base;
  OdDbMPolygonImpl* impl = mpolygonImpl();
  OdDbHatchImpl& fill = impl->fill();
  impl->m_version = filer->rdInt16();
  if (filer->dwgVersion() > OdDb::vAC15) {
    fill.m_gradient = filer->rdInt32() != 0;
    // The writer puts a 0 here. It is read and dropped to keep the position right.
    filer->rdInt32();
    // A pattern fill reads its angle again further down and that later value stays. For a solid
    // fill this is the only angle in the stream.
    fill.m_patternAngle = filer->rdDouble();
    fill.m_gradientShift = filer->rdDouble();
    fill.m_gradientOneColor = filer->rdInt32() != 0;
    fill.m_gradientTint = filer->rdDouble();
    // The count comes from the file, so it goes through odDbCheckedDwgCount before it drives the
    // loop, as the other counts here do.
    const unsigned stops = odDbCheckedDwgCount(filer, filer->rdInt32(), 8);
    fill.m_gradientValues.clear();
    fill.m_gradientColors.clear();
    for (unsigned i = 0; i < stops; ++i) {
      fill.m_gradientValues.push_back(filer->rdDouble());
      OdCmColor color;
      color.readDwgColor(filer);
      fill.m_gradientColors.push_back(color);
    }
    fill.m_gradientName = filer->rdString();
  }
  fill.m_elevation = filer->rdDouble();
  fill.m_normal = odDwgReadNormal(filer);
  fill.m_patternName = filer->rdString();
  fill.m_solidFill = filer->rdBool();
  const unsigned loops = odDbCheckedDwgCount(filer, filer->rdInt32(), 3);
  fill.m_loops.clear();
  // Cleared with the loops and refilled one per loop, so marker i belongs to loop i.
  impl->m_loopMarkers.clear();
  for (unsigned i = 0; i < loops; ++i) {
    OdDbHatchLoop loop;
    impl->m_loopMarkers.push_back(filer->rdBool());
    const bool bulged = filer->rdBool();
    const unsigned vertices = odDbCheckedDwgCount(filer, filer->rdInt32(), bulged ? 6 : 4);
    for (unsigned v = 0; v < vertices; ++v) {
      loop.vertices.push_back(filer->rdPoint2d());
      // Bulges alternate with the vertices and do not follow as a block: x, y, bulge, x, y, bulge.
      if (bulged) loop.bulges.push_back(filer->rdDouble());
    }
    finishLoop(loop);
    fill.m_loops.push_back(std::move(loop));
  }
  fill.m_loopCount = int(fill.m_loops.size());
  // The DWG form does not hold a hatch style, so it is set to the constructor's value.
  fill.m_hatchStyle = 0;
  fill.m_patternType = filer->rdInt16();
  // Cleared for solid fills too, so that lines from an earlier state do not survive the read.
  fill.m_patternLines.clear();
  if (!fill.m_solidFill) {
    fill.m_patternAngle = filer->rdDouble();
    fill.m_patternScale = filer->rdDouble();
    fill.m_patternDouble = filer->rdBool();
    // The count is stored in 16 bits and taken as unsigned: 40000 is written as -25536 and read as
    // 40000 again.
    const unsigned lines = odDbCheckedDwgCount(filer, OdUInt16(filer->rdInt16()), 12);
    for (unsigned i = 0; i < lines; ++i) {
      fill.m_patternLines.append(odDbReadDwgPatternLine(filer));
    }
  }
  OdCmColor color;
  color.readDwgColor(filer);
  // This is the fill's colour and goes to the owned hatch, not to the polygon.
  impl->m_fillHatch->setColor(color);
  impl->m_originOffset = filer->rdVector2d();
  impl->m_degenerateLoopCount = filer->rdInt32();
  return eOk;
}

void OdDbMPolygon::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  if (odDbIsReferenceFiler(filer)) return;
  const OdDbMPolygonImpl* impl = mpolygonImpl();
  const OdDbHatchImpl& fill = impl->fill();
  filer->wrInt16(impl->m_version);
  if (filer->dwgVersion() > OdDb::vAC15) {
    // A stop needs both a value and a colour: with 3 values and 2 colours, 2 stops are written.
    const size_t stops = std::min(fill.m_gradientValues.size(), fill.m_gradientColors.size());
    filer->wrInt32(fill.m_gradient ? 1 : 0);
    filer->wrInt32(0);
    filer->wrDouble(fill.m_patternAngle);
    filer->wrDouble(fill.m_gradientShift);
    filer->wrInt32(fill.m_gradientOneColor ? 1 : 0);
    filer->wrDouble(fill.m_gradientTint);
    filer->wrInt32(OdInt32(stops));
    for (size_t i = 0; i < stops; ++i) {
      filer->wrDouble(fill.m_gradientValues[i]);
      fill.m_gradientColors[i].writeDwgColor(filer);
    }
    filer->wrString(fill.m_gradientName);
  }
  filer->wrDouble(fill.m_elevation);
  odDwgWriteNormal(filer, fill.m_normal);
  filer->wrString(fill.m_patternName);
  filer->wrBool(fill.m_solidFill != 0);
  filer->wrInt32(OdInt32(fill.m_loops.size()));
  for (size_t i = 0; i < fill.m_loops.size(); ++i) {
    const OdDbHatchLoop& loop = fill.m_loops[i];
    const bool bulged = hasBulges(loop);
    // A loop without a marker entry is written as unmarked, so the reader still finds one flag per
    // loop.
    filer->wrBool(i < impl->m_loopMarkers.size() && impl->m_loopMarkers[i]);
    filer->wrBool(bulged);
    filer->wrInt32(OdInt32(loop.vertices.size()));
    for (size_t v = 0; v < loop.vertices.size(); ++v) {
      filer->wrPoint2d(loop.vertices[v]);
      // Once the loop is flagged as bulged, the reader expects a bulge after every vertex, so a
      // missing one is written as 0.
      if (bulged) filer->wrDouble(v < loop.bulges.size() ? loop.bulges[v] : 0.0);
    }
  }
  filer->wrInt16(fill.m_patternType);
  if (!fill.m_solidFill) {
    filer->wrDouble(fill.m_patternAngle);
    filer->wrDouble(fill.m_patternScale);
    filer->wrBool(fill.m_patternDouble != 0);
    filer->wrInt16(OdInt16(fill.m_patternLines.size()));
    for (const OdHatchPatternLine& line : fill.m_patternLines) {
      // Angle, base point and offset come first, then the dash count and the dashes. readDwgFields
      // takes a line back through odDbReadDwgPatternLine, so this layout and that function must
      // agree.
      for (double value : {line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY})
        filer->wrDouble(value);
      filer->wrInt16(OdInt16(line.dashes.size()));
      for (double dash : line.dashes) filer->wrDouble(dash);
    }
  }
  impl->m_fillHatch->color().writeDwgColor(filer);
  filer->wrVector2d(impl->m_originOffset);
  filer->wrInt32(impl->m_degenerateLoopCount);
}

// Top-level groups are picked by code, so most may come in any order. Inside a pattern line (after
// 78) and a loop (after 92) the values are taken by position alone.
OdResult OdDbMPolygon::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass section only the base fields are read, and the polygon keeps its present
  // fill and loops.
  if (!filer->atSubclassData(kMPolygonSubclass)) return eOk;
  OdDbMPolygonImpl* impl = mpolygonImpl();
  OdDbHatchImpl& fill = impl->fill();
  // The groups below append to these lists, so a second read into the same object would otherwise
  // add to the first.
  fill.m_loops.clear();
  fill.m_patternLines.clear();
  impl->m_loopMarkers.clear();
  // Reads the value of the next group, whatever its code; 0 at the end of the object.
  const auto nextValue = [&](auto read) -> decltype(read()) {
    if (filer->atEndOfObject()) return {};
    filer->nextItem();
    return read();
  };
  const auto readInt16 = [&] { return filer->rdInt16(); };
  const auto readInt32 = [&] { return filer->rdInt32(); };
  const auto readDouble = [&] { return filer->rdDouble(); };
  const auto readPoint = [&] { return filer->rdPoint2d(); };
  // Extended data also ends the loop, and is left unread here.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (const int code = filer->nextItem()) {
      case 2:
        fill.m_patternName = filer->rdString();
        break;
      case 10:
        fill.m_elevation = filer->rdPoint3d().z;
        break;
      case 11: {
        const OdGePoint2d p = filer->rdPoint2d();
        // The offset is filed as a point but kept as a vector, since it is added to the loop
        // vertices.
        impl->m_originOffset = OdGeVector2d(p.x, p.y);
        break;
      }
      case 41:
        fill.m_patternScale = filer->rdDouble();
        break;
      case 47:
        fill.m_pixelSize = filer->rdDouble();
        break;
      case 52:
        // Group 52 is in degrees, so 90 becomes π/2. Group 460 sets the same field in radians, and
        // whichever comes last stays.
        fill.m_patternAngle = filer->rdDouble() * M_PI / 180.0;
        break;
      case 62:
      case 420:
      case 430: {
        // readDxfColor needs the group code as well as the value, so the item is put back for it
        // to read. This is the polygon's own colour.
        filer->pushBackItem();
        OdCmColor color;
        color.readDxfColor(filer);
        setColor(color, false);
        break;
      }
      // Sets the fill's colour. The 63 that directly follows a 463 belongs to a gradient stop and
      // is consumed there, so it does not get here.
      case 63: {
        OdCmColor color;
        color.setColorIndex(filer->rdInt16());
        impl->m_fillHatch->setColor(color);
        break;
      }
      case 70:
        impl->m_version = filer->rdInt16();
        break;
      case 71:
        fill.m_solidFill = filer->rdInt16() == 1;
        break;
      case 75:
        fill.m_hatchStyle = filer->rdInt16();
        break;
      case 76:
        fill.m_patternType = filer->rdInt16();
        break;
      case 77:
        fill.m_patternDouble = filer->rdInt16() == 1;
        break;
      case 78: {
        // A count of zero or less reads no lines.
        const int count = filer->rdInt16();
        for (int i = 0; i < count && !filer->atEndOfObject(); ++i) {
          OdHatchPatternLine line;
          // The values are expected as writeDxfFields writes them: angle in degrees, base, offset,
          // dash count, dashes. If the object ends early, nextValue fills the rest with zeros.
          line.angle = nextValue(readDouble) * M_PI / 180.0;
          line.baseX = nextValue(readDouble);
          line.baseY = nextValue(readDouble);
          line.offsetX = nextValue(readDouble);
          line.offsetY = nextValue(readDouble);
          const int dashes = nextValue(readInt16);
          for (int d = 0; d < dashes && !filer->atEndOfObject(); ++d)
            line.dashes.append(nextValue(readDouble));
          fill.m_patternLines.append(line);
        }
        break;
      }
      case 91:
        filer->rdInt32();  // the loops that follow are counted as they come
        break;
      case 92: {
        OdDbHatchLoop loop;
        // Group 92 opens a loop. The marker, the bulge flag and the vertex count must follow in
        // this order, because their codes are not checked.
        loop.flags = filer->rdInt32();
        impl->m_loopMarkers.push_back(nextValue(readInt16) != 0);
        const bool bulged = nextValue(readInt16) == 1;
        const OdInt32 vertices = nextValue(readInt32);
        for (OdInt32 v = 0; v < vertices && !filer->atEndOfObject(); ++v) {
          loop.vertices.push_back(nextValue(readPoint));
          if (bulged) loop.bulges.push_back(nextValue(readDouble));
        }
        // Has to run while `loop` still holds its data, before it is moved into the list.
        finishLoop(loop);
        fill.m_loops.push_back(std::move(loop));
        break;
      }
      case 98: {
        const OdInt32 seeds = filer->rdInt32();
        fill.m_seedPoints.clear();
        for (OdInt32 i = 0; i < seeds && !filer->atEndOfObject(); ++i)
          fill.m_seedPoints.push_back(nextValue(readPoint));
        break;
      }
      case 99:
        impl->m_degenerateLoopCount = filer->rdInt32();
        break;
      case 210:
        // Normalised here because the file may hold a vector of any length, even zero.
        fill.m_normal = validNormal(filer->rdVector3d());
        break;
      case 450:
        fill.m_gradient = filer->rdInt32() != 0;
        break;
      case 452:
        fill.m_gradientOneColor = filer->rdInt32() != 0;
        break;
      case 453:
        // The number itself is dropped, since stops are counted as they arrive. This group must
        // come before the first 463, or the clearing would throw away stops already read.
        filer->rdInt32();
        fill.m_gradientColors.clear();
        fill.m_gradientValues.clear();
        break;
      case 460:
        fill.m_patternAngle = filer->rdDouble();
        break;
      case 461:
        fill.m_gradientShift = filer->rdDouble();
        break;
      case 462:
        fill.m_gradientTint = filer->rdDouble();
        break;
      case 463: {
        fill.m_gradientValues.push_back(filer->rdDouble());
        OdCmColor color;
        // The colour is optional. Without a 63 a default colour is stored, so values and colours
        // stay equally long.
        if (!filer->atEndOfObject() && filer->peekGroupCode() == 63) color.readDxfColor(filer, 1);
        fill.m_gradientColors.push_back(color);
        break;
      }
      case 470:
        fill.m_gradientName = filer->rdString();
        break;
      // Groups without a case are skipped, among them 451, which the writer fills with 0.
      default:
        (void)code;
        break;
    }
  }
  // Taken from the loops actually read, whatever group 91 announced.
  fill.m_loopCount = int(fill.m_loops.size());
  // Runs after the last group because the gradient's flag, name, values and colours arrive in
  // separate groups.
  fill.repairGradientFill();
  return eOk;
}

void OdDbMPolygon::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbMPolygonImpl* impl = mpolygonImpl();
  const OdDbHatchImpl& fill = impl->fill();
  filer->wrSubclassMarker(kMPolygonSubclass);
  filer->wrInt16(70, impl->m_version);
  // Only z carries information, and the reader takes nothing else from this point.
  filer->wrPoint3d(10, OdGePoint3d(0, 0, fill.m_elevation));
  filer->wrVector3d(210, fill.m_normal);
  filer->wrString(2, fill.m_patternName);
  filer->wrInt16(71, fill.m_solidFill ? 1 : 0);
  filer->wrInt32(91, OdInt32(fill.m_loops.size()));
  for (size_t i = 0; i < fill.m_loops.size(); ++i) {
    const OdDbHatchLoop& loop = fill.m_loops[i];
    const bool bulged = hasBulges(loop);
    // Group 92 must come first and 73, 72 and 93 in this order, since the reader takes them by
    // position.
    filer->wrInt32(92, loop.flags);
    filer->wrInt16(73, i < impl->m_loopMarkers.size() && impl->m_loopMarkers[i] ? 1 : 0);
    filer->wrInt16(72, bulged ? 1 : 0);
    filer->wrInt32(93, OdInt32(loop.vertices.size()));
    for (size_t v = 0; v < loop.vertices.size(); ++v) {
      filer->wrPoint2d(10, loop.vertices[v], kMPolygonRealPrecision);
      if (bulged)
        filer->wrDouble(42, v < loop.bulges.size() ? loop.bulges[v] : 0.0, kMPolygonRealPrecision);
    }
  }
  filer->wrInt16(76, fill.m_patternType);
  // Stricter than the DWG form: a pattern without lines also leaves out its angle, scale and
  // double flag, and a reader then keeps the values it had.
  if (!fill.m_solidFill && !fill.m_patternLines.empty()) {
    // Kept in radians and written in degrees: π/4 goes out as 45.
    filer->wrDouble(52, fill.m_patternAngle * 180.0 / M_PI);
    filer->wrDouble(41, fill.m_patternScale);
    filer->wrInt16(77, fill.m_patternDouble ? 1 : 0);
    filer->wrInt16(78, OdInt16(fill.m_patternLines.size()));
    for (const OdHatchPatternLine& line : fill.m_patternLines) {
      filer->wrDouble(53, line.angle * 180.0 / M_PI);
      filer->wrDouble(43, line.baseX);
      filer->wrDouble(44, line.baseY);
      filer->wrDouble(45, line.offsetX);
      filer->wrDouble(46, line.offsetY);
      filer->wrInt16(79, OdInt16(line.dashes.size()));
      for (double dash : line.dashes) filer->wrDouble(49, dash);
    }
  }
  const bool gradientGroups = filer->dwgVersion() > OdDb::vAC15;
  if (gradientGroups) {
    const OdCmColor color = impl->m_fillHatch->color();
    // Written as a colour index, where 256 stands for by layer and 0 for by block.
    filer->wrInt16(63, color.isByLayer() ? 256 : color.isByBlockMethod() ? 0 : color.colorIndex());
  }
  // The offset and the degenerate count belong to every version, so they are written before the
  // older versions stop below.
  filer->wrPoint2d(11, OdGePoint2d(impl->m_originOffset.x, impl->m_originOffset.y));
  filer->wrInt32(99, impl->m_degenerateLoopCount);
  if (!gradientGroups) return;
  const size_t stops = std::min(fill.m_gradientValues.size(), fill.m_gradientColors.size());
  filer->wrInt32(450, fill.m_gradient ? 1 : 0);
  filer->wrInt32(451, 0);
  // The same field as group 52, but in radians, and written even for a solid fill, which has no
  // 52.
  filer->wrDouble(460, fill.m_patternAngle);
  filer->wrDouble(461, fill.m_gradientShift);
  filer->wrInt32(452, fill.m_gradientOneColor ? 1 : 0);
  filer->wrDouble(462, fill.m_gradientTint);
  // Written ahead of the stops because the reader empties its lists at this group.
  filer->wrInt32(453, OdInt32(stops));
  for (size_t i = 0; i < stops; ++i) {
    filer->wrDouble(463, fill.m_gradientValues[i]);
    // The colour has to follow its value directly: the reader looks for it only in the group right
    // after 463.
    fill.m_gradientColors[i].writeDxfColor(filer, 1);
  }
  filer->wrString(470, fill.m_gradientName);
}

// The build pass of a W2D stream: drawable objects to entities of the current block.
#include "dwfimport/W2dEntityWriter.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbHyperlink.h"
#include "db/core/index/OdDbIndex.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/images/OdDbEmbeddedPicture.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/objects/OdDbGroup.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "dwfimport/W2dImageBmp.h"
#include "dwfimport/W2dImageTiff.h"
#include "dwfimport/W2dOpcodes.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace TD_DWF_IMPORT {

namespace {

// Turns the drawable objects of a stream into database entities, with one set of callbacks serving
// two passes. While m_extentsPass is set, geometry only grows the mapper's extents; once it is
// false, points go through the mapper, an entity is made, and applyCommonProperties gives it its
// properties and appends it to m_block. The mapper's transform must therefore be fixed between the
// passes, and resetSheet and setTargetBlock called before building. Viewports redirect m_block to
// blocks of their own, while m_sheetBlockId keeps the way back. Angles count 65536 to the turn, so
// 16384 is a quarter turn.
constexpr double kW2dAngleUnit = Oda2PI / 65536.0;

// A logical box of points.
struct W2dEntityWriterBox {
  // The inverted start values let the first point set all four sides, and keep minX above maxX
  // while no point has come.
  std::int32_t minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  void add(const W2dPoint& p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  bool empty() const { return minX > maxX; }
};

// Callers form their sums in 64 bits and bring them back here, so a shape near the 32-bit limit is
// cut off at the limit instead of wrapping round to the other side.
std::int32_t w2dEntityWriterClamp(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

W2dEntityWriter::W2dEntityWriter(OdDbDatabase* database, W2dCoordinateMapper& mapper,
                                 DwfMemoryAccount& memory)
    : m_db(database),
      m_mapper(mapper),
      m_memory(memory),
      m_fonts(database, memory),
      m_linetypes(database, memory) {}

// Remembers the sheet's own block apart from the current target, because viewports and pictures
// switch the target for a while and need to find the sheet again.
void W2dEntityWriter::setTargetBlock(const OdDbObjectId& blockId) {
  m_sheetBlockId = blockId;
  openTargetBlock(blockId);
}

void W2dEntityWriter::openTargetBlock(const OdDbObjectId& blockId) {
  // The block held so far is let go before the next one is opened, so m_block holds one open block
  // at a time.
  m_block.release();
  m_targetBlockId = blockId;
  OdDbObjectPtr object = blockId.openObject(OdDb::kForWrite);
  m_block = OdDbBlockTableRecord::cast(object.get());
  if (m_block.isNull()) throw OdError(eNotThatKindOfClass);
}

// Puts the writer back into the extents pass for a new sheet. Node numbers hold within one sheet,
// so the groups are forgotten; the layer map and the viewport and picture counters are left alone
// here, so their names go on counting.
void W2dEntityWriter::resetSheet() {
  m_extentsPass = true;
  m_omissions = W2dOmissions{};
  m_groups.clear();
  m_currentGroup = OdDbObjectId();
  m_viewportPending = false;
}

// ---- attributes ----

OdString W2dEntityWriter::sanitizeSymbolName(const std::string& text) {
  // Works byte by byte on UTF-8. The replaced characters are all ASCII, so no byte of a longer
  // sequence can match: "a*b" becomes "a_b" and accented letters stay whole.
  std::string clean = text;
  for (char& c : clean)
    if (std::string_view("|<>/*?='\":;,").find(c) != std::string_view::npos) c = '_';
  return OdString::fromUtf8(clean.c_str());
}

int W2dEntityWriter::lineweightFor(std::int32_t weight) {
  static const int standard[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  // The scaled weight goes to the nearer standard value, a tie to the lower one. Weight 10 gives
  // 21.1, which lies between 20 and 25 and becomes 20; weight 2 gives 4.22 and becomes 5. Zero and
  // negative weights become 0, and 100 or more becomes 211.
  const double x = weight * 2.11;
  if (x <= 0) return 0;
  if (x >= 211) return 211;
  for (std::size_t i = 1; i < std::size(standard); ++i) {
    if (x <= standard[i]) {
      const int a = standard[i - 1], b = standard[i];
      return x - a > b - x ? b : a;
    }
  }
  return 211;
}

// Picks the first form that fits: by layer when the stream set no colour, the map index when
// indices are to be kept, an index from m_palette when the exact colour is listed there, and true
// colour otherwise.
OdCmColor W2dEntityWriter::entityColor(const W2dColor& color) const {
  OdCmColor result;
  if (!color.setByStream) {
    result.setColorMethod(OdCmEntityColor::kByLayer);
    return result;
  }
  // Indices 0, 256 and 257 are not colours but methods, so they must not reach setColorIndex. An
  // index outside 0 to 257 falls through to the lookup by colour.
  if (m_preserveColorIndices && color.mapIndex >= 0 && color.mapIndex < 258) {
    if (color.mapIndex == 0) result.setColorMethod(OdCmEntityColor::kByBlock);
    else if (color.mapIndex == 256) result.setColorMethod(OdCmEntityColor::kByLayer);
    else if (color.mapIndex == 257) result.setColorMethod(OdCmEntityColor::kNone);
    else result.setColorIndex(static_cast<OdInt16>(color.mapIndex));
    return result;
  }
  // The key holds red in its lowest byte and blue in its third, so m_palette has to be filled with
  // keys in the same order. Pure red is 0x0000FF here.
  const std::uint32_t rgb = static_cast<std::uint32_t>(color.red()) |
                            (static_cast<std::uint32_t>(color.green()) << 8) |
                            (static_cast<std::uint32_t>(color.blue()) << 16);
  const auto mapped = m_palette.find(rgb);
  if (mapped != m_palette.end()) {
    result.setColorIndex(static_cast<OdInt16>(mapped->second));
    return result;
  }
  result.assignRgb(color.red(), color.green(), color.blue());
  return result;
}

// The last step shared by the entities drawn with a rendition. Besides setting properties it
// appends the entity to the current block, so it must run once per entity. The entity stays open
// afterwards, and some callers add their geometry only then.
void W2dEntityWriter::applyCommonProperties(OdDbEntity* entity, const W2dRendition& r) {
  // Set while the entity is still outside the database, where changes record no undo, then
  // appended.
  entity->setColor(entityColor(r.color));
  if (!r.visible) entity->setVisibility(1);
  entity->setLineweight(lineweightFor(r.lineWeight));
  // A partly opaque colour (of a DWFx page) becomes the entity's transparency, by alpha.
  if (r.colorAlphaIsOpacity && (r.color.bgra >> 24) < 255)
    entity->setTransparency(0x02000000u | (r.color.bgra >> 24));
  // The mapper's scale goes along so that dash lengths can follow the drawing's size. A null id
  // leaves the entity's linetype as it was created.
  const OdDbObjectId linetype = m_linetypes.linetypeFor(r, m_mapper.scale());
  if (!linetype.isNull()) entity->setLinetypeId(linetype);
  // A layer number that no layer call has announced in the build pass falls back to layer zero.
  const auto layer = m_layers.find(r.layerNumber);
  // The layers made here are never hidden ones ("*" names are made "_"): no check is needed.
  entity->setLayerId(layer != m_layers.end() ? layer->second : m_db->idOfLayerZero(), true, true);
  // Has to come before the append below: it makes the waiting viewport's block and turns m_block
  // to it, so that this entity becomes the block's first content.
  if (m_viewportPending) openViewportBlock();
  // A group member costs its id in the group and the group's reactor on the entity; a link its
  // texts.
  if (!m_currentGroup.isNull()) m_memory.take(32);
  for (const W2dUrl& url : r.urls)
    m_memory.take(64 + 2 * (url.address.size() + url.friendlyName.size()));
  const OdDbObjectId id = m_block->appendOdDbEntity(entity);
  // The group is filled after the append because only then does the entity have an id.
  if (!m_currentGroup.isNull()) {
    OdDbObjectPtr object = m_currentGroup.openObject(OdDb::kForWrite);
    OdDbGroup::cast(object.get())->append(id);
  }
  if (!r.urls.empty()) attachUrls(entity, r.urls);
}

// The links in force become the entity's hyperlinks, in their order: the address as the name,
// the friendly name as the description.
void W2dEntityWriter::attachUrls(OdDbEntity* entity, const std::vector<W2dUrl>& urls) {
  // Where the entity offers no hyperlink extension, it is kept and its links are left out.
  OdDbEntityHyperlinkPEPtr links = OdDbEntityHyperlinkPE::cast(entity);
  if (links.isNull()) return;
  OdDbHyperlinkCollectionPtr collection = links->hyperlinksOf(entity);
  for (const W2dUrl& url : urls)
    collection->addTail(OdString::fromUtf8(url.address.c_str()),
                        OdString::fromUtf8(url.friendlyName.c_str()));
  links->setHyperlinks(entity, collection.get());
}

// Ties a stream layer number to a layer record for applyCommonProperties to look up. The first
// name given for a number holds: a later call with the same number only makes that layer current.
void W2dEntityWriter::layer(std::int32_t number, const std::string& name, const W2dRendition&) {
  if (m_extentsPass) return;
  const auto known = m_layers.find(number);
  if (known != m_layers.end()) {
    m_db->setCLAYER(known->second);
    return;
  }
  OdString clean = sanitizeSymbolName(name);
  // An empty name and "0" both mean the layer every drawing already has, so no record is made for
  // them.
  if (clean.isEmpty() || clean == OdString(u"0")) {
    m_layers[number] = m_db->idOfLayerZero();
    return;
  }
  m_memory.take(kDwfRecordBytes + 2 * name.size());
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db->idOfLayerTable().openObject(OdDb::kForWrite).get());
  // Lookup goes by the cleaned name, so two numbers with the same name share one record, and a
  // layer already in the drawing is reused.
  OdDbObjectId id = table->getAt(clean);
  if (id.isNull()) {
    OdSmartPtr<OdDbLayerTableRecord> record = OdDbLayerTableRecord::createObject();
    try {
      // A name the record still refuses is replaced by one made from the layer number. As that
      // name may be in the table already, it is looked up again before the record is added.
      record->setName(clean);
    } catch (const OdError&) {
      record->setName(OdString::fromUtf8(("$TD_AUDIT_GENERATED_" + std::to_string(number)).c_str()));
    }
    id = table->getAt(record->getName());
    if (id.isNull()) id = table->add(record.get());
  }
  m_db->setCLAYER(id);
  m_layers[number] = id;
}

void W2dEntityWriter::units(const W2dMatrix& matrix, const std::string& name) {
  m_mapper.takeUnits(matrix);
  if (m_extentsPass) return;
  // The position in this list is the INSUNITS value, so the order must not change: "Millimeters"
  // gives 4 and "Meters" gives 6. The comparison is exact, and an unknown name gives 0, unitless.
  static const char* const names[] = {
      "",           "Inches",      "Feet",        "Miles",       "Millimeters", "Centimeters",
      "Meters",     "Kilometers",  "Microinches", "Mils",        "Yards",       "Angstroms",
      "Nanometers", "Microns",     "Decimeters",  "Decameters",  "Hectometers", "Gigameters",
      "Astronomical Units", "Light Years", "Parsecs"};
  OdInt16 index = 0;
  for (OdInt16 i = 0; i < static_cast<OdInt16>(std::size(names)); ++i)
    if (name == names[i]) {
      index = i;
      break;
    }
  m_db->setINSUNITS(index);
}

void W2dEntityWriter::plotInfo(const W2dPlotInfo& info) {
  // The paper size feeds the sheet transform, which is computed before building, so it is taken in
  // the extents pass alone.
  if (m_extentsPass) m_mapper.storePlotInfo(info);
}

// In the extents pass the contour limits which content counts towards the extents; in the build
// pass it redirects what follows into a block. An empty contour ends either effect.
void W2dEntityWriter::viewport(const std::string&, std::span<const W2dPoint> contour,
                               std::span<const std::int32_t> counts) {
  if (!m_extentsPass) {
    // The clip is the first contour's; what follows goes into a block when there is any.
    const std::size_t first =
        counts.empty() ? contour.size()
                       : std::min(contour.size(), static_cast<std::size_t>(std::max(counts[0], 0)));
    buildViewport(contour.first(first));
    return;
  }
  if (contour.empty()) {
    m_mapper.clearClipBox();
    return;
  }
  // The box spans the points of all contours, and the extents are tested against this rectangle,
  // not against the contour's real shape.
  W2dEntityWriterBox box;
  for (const W2dPoint& p : contour) box.add(p);
  m_mapper.setClipBox({box.minX, box.minY, box.maxX, box.maxY});
}

// What follows a viewport goes into a block of its own, inserted once into the sheet; a viewport
// without a contour sends what follows back to the sheet. Either ends the current group.
void W2dEntityWriter::buildViewport(std::span<const W2dPoint> contour) {
  // Back to the sheet first, so that a viewport following another is inserted beside it and not
  // inside it. The contour is copied because the span belongs to the caller and the block is made
  // only later.
  openTargetBlock(m_sheetBlockId);
  setCurrentGroup(-1, OdString());
  m_viewportPending = !contour.empty();
  m_viewportContour.assign(contour.begin(), contour.end());
}

// The block of the viewport in force, made when its first entity comes (a viewport with nothing
// in it makes no block: an empty reference would have no extents to show).
void W2dEntityWriter::openViewportBlock() {
  // Cleared before anything else: the reference below passes through applyCommonProperties too,
  // which would otherwise call this method again without end.
  m_viewportPending = false;
  m_memory.take(kDwfRecordBytes + kDwfEntityBytes + kDwfVertexBytes * m_viewportContour.size());
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  OdString name;
  // The counter is never set back here, and names already in the table are passed over: if
  // "Viewport0" exists, the next try is "Viewport1".
  do name = OdString::fromUtf8(("Viewport" + std::to_string(m_viewportCounter++)).c_str());
  while (!table->getAt(name).isNull());
  record->setName(name);
  const OdDbObjectId blockId = table->add(record.get());
  // The table and the new record are closed before a reference to the block is made; from here on
  // its id is enough.
  table.release();
  record.release();

  OdSmartPtr<OdDbBlockReference> reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(blockId);
  // The reference takes a fresh rendition instead of the first entity's, so that entity's colour,
  // links or invisibility do not spread to the whole viewport.
  W2dRendition shown;
  shown.visible = true;
  applyCommonProperties(reference.get(), shown);
  // Set after the common properties, which would overwrite it with the by-layer colour of the
  // fresh rendition.
  reference->setColorIndex(7);

  clipToViewportContour(reference.get());
  // A sheet's viewport only bounds what it shows: its contour is no line of the sheet, so the
  // drawing shows no clip frames.
  if (!m_clipFramesHidden) {
    odDbSetHeaderVariableFromDxf(m_db, u"XCLIPFRAME", {OdDxfGroup(280, OdInt64(0))});
    m_clipFramesHidden = true;
  }
  // Only now does the target change. The reference had to go into the sheet, which buildViewport
  // had made the target.
  openTargetBlock(blockId);
}

// The reference shows its block inside the viewport's contour, mapped as the content is (the
// block is inserted at the origin unscaled, so block and sheet coordinates agree); a closing
// point that repeats the first is dropped.
void W2dEntityWriter::clipToViewportContour(OdDbBlockReference* reference) {
  OdGePoint2dArray boundary;
  for (const W2dPoint& p : m_viewportContour) {
    const OdGePoint3d q = m_mapper.toDrawingPoint(p);
    boundary.push_back(OdGePoint2d(q.x, q.y));
  }
  // A contour of four corners plus the first one again leaves four boundary points. With fewer
  // than two points there is nothing to clip by, and the reference shows its whole block.
  if (boundary.size() > 2 && boundary.front().isEqualTo(boundary.back())) boundary.removeLast();
  if (boundary.size() < 2) return;
  OdSmartPtr<OdDbSpatialFilter> filter = OdDbSpatialFilter::createObject();
  filter->setDefinitionByPlane(boundary, OdGeVector3d::kZAxis, 0.0, kOdDbSpatialFilterNoClip,
                               kOdDbSpatialFilterNoClip, true);
  odAddFilterToBlockReference(reference, filter.get());
}

void W2dEntityWriter::objectNode(std::int32_t number, const std::string& name) {
  if (!m_extentsPass) setCurrentGroup(number, sanitizeSymbolName(name));
}

// Makes the group of a node number current, creating it the first time the number is met on the
// sheet. Number -1 leaves no group current, and later entities then join none.
void W2dEntityWriter::setCurrentGroup(std::int32_t number, const OdString& name) {
  m_currentGroup = OdDbObjectId();
  if (number == -1) return;
  const auto known = m_groups.find(number);
  // A node that returns continues its group, whatever name comes with it this time.
  if (known != m_groups.end()) {
    m_currentGroup = known->second;
    return;
  }
  OdDbObjectPtr object = m_db->idOfGroupDictionary().openObject(OdDb::kForWrite);
  OdDbDictionary* groups = OdDbDictionary::cast(object.get()).get();
  if (groups == nullptr) throw OdError(eNotThatKindOfClass);
  // An unnamed node, or one whose name is taken, is "Node" and a number from its own up.
  OdString groupName = name;
  // Node 7 without a name becomes "Node7", or "Node8" when that is taken. The count is 64 bits
  // wide so that a node number near the 32-bit limit can still be counted up.
  for (std::int64_t n = number; groupName.isEmpty() || groups->has(groupName); ++n)
    groupName = OdString::fromUtf8(("Node" + std::to_string(n)).c_str());
  m_memory.take(kDwfRecordBytes + 2 * static_cast<std::uint64_t>(groupName.getLength()));
  OdSmartPtr<OdDbGroup> group = OdDbGroup::createObject();
  group->setSelectable(true);
  m_currentGroup = groups->setAt(groupName, group.get());
  // The id is kept by number, as the group's name may differ from the one the stream gave.
  m_groups[number] = m_currentGroup;
}

void W2dEntityWriter::opcodeSkipped(int) {
  // Both passes meet the same opcodes, so counting in one of them keeps the total from doubling.
  if (!m_extentsPass) ++m_omissions.opcodes;
}

void W2dEntityWriter::background(const W2dColor& color) {
  // Taken in either pass; the last background given is the one kept.
  m_hasBackground = true;
  m_background = color.bgra;
}

// ---- extents ----

void W2dEntityWriter::accumulate(std::span<const W2dPoint> points, const W2dRendition& r) {
  // The points are judged as one box. When it crosses the mapper's clip box the whole object adds
  // nothing, not even its inner part. Invisible objects never widen the extents.
  if (!r.visible || points.empty()) return;
  W2dEntityWriterBox box;
  for (const W2dPoint& p : points) box.add(p);
  m_mapper.accumulate(box.minX, box.minY, box.maxX, box.maxY);
}

void W2dEntityWriter::accumulateEllipse(const W2dEllipse& e, const W2dRendition& r) {
  if (!r.visible) return;
  // The longer radius is used in both directions, so the box holds the ellipse at any tilt without
  // working the tilt out. Radii 100 and 20 about (0, 0) give -100 to 100 on both axes.
  const std::int64_t radius = std::max(e.major, e.minor);
  m_mapper.accumulate(w2dEntityWriterClamp(std::int64_t{e.centre.x} - radius),
                      w2dEntityWriterClamp(std::int64_t{e.centre.y} - radius),
                      w2dEntityWriterClamp(std::int64_t{e.centre.x} + radius),
                      w2dEntityWriterClamp(std::int64_t{e.centre.y} + radius));
}

// ---- stroked geometry ----

void W2dEntityWriter::pointSetToEntity(std::span<const W2dPoint> points, const W2dRendition& r) {
  // The common way to a stroked entity: no points give nothing, one or two a line, more a
  // polyline. Unfilled polygons and degenerate ellipses come here as well.
  if (points.empty()) return;
  if (points.size() <= 2) {
    m_memory.take(kDwfEntityBytes);
    OdDbLinePtr line = OdDbLine::createObject();
    // With a single point the front is also the back, which gives a line of zero length that still
    // marks the place.
    line->setStartPointValue(m_mapper.toDrawingPoint(points.front()));
    line->setEndPointValue(m_mapper.toDrawingPoint(points.back()));
    applyCommonProperties(line.get(), r);
    return;
  }
  m_memory.take(kDwfEntityBytes + kDwfPolylineBytes + kDwfVertexBytes * points.size());
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  // The vertex count is fixed here, so the loop below must set exactly one vertex per point.
  polyline->reset(true, static_cast<unsigned>(points.size()));  // the vertices in one go
  unsigned index = 0;
  for (const W2dPoint& p : points) {
    const OdGePoint3d q = m_mapper.toDrawingPoint(p);
    polyline->setPointAt(index++, OdGePoint2d(q.x, q.y));
  }
  applyCommonProperties(polyline.get(), r);
}

void W2dEntityWriter::polyline(std::span<const W2dPoint> points, const W2dRendition& r) {
  if (m_extentsPass) accumulate(points, r);
  else pointSetToEntity(points, r);
}

void W2dEntityWriter::polymarker(std::span<const W2dPoint> points, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulate(points, r);
    return;
  }
  // Charged for all markers together before the first point entity is made.
  m_memory.take(kDwfEntityBytes * points.size());
  for (const W2dPoint& p : points) {
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(m_mapper.toDrawingPoint(p));
    applyCommonProperties(point.get(), r);
  }
}

// Chooses the simplest entity that shows the curve: a line when a radius is zero, a circle or an
// arc for equal radii, an ellipse otherwise.
void W2dEntityWriter::outlineEllipse(const W2dEllipse& e, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulateEllipse(e, r);
    return;
  }
  // Without a major radius there is no curve to draw, so the centre given twice makes a
  // zero-length line.
  if (e.major == 0) {
    const W2dPoint both[2] = {e.centre, e.centre};
    pointSetToEntity(both, r);
    return;
  }
  const float tilt = static_cast<float>(e.tilt * kW2dAngleUnit);
  // A flat ellipse is the line between the ends of its major axis, worked out in logical units.
  // Tilt 16384 with major 100 runs from 100 below the centre to 100 above it.
  if (e.minor == 0) {
    const std::int64_t dx = static_cast<std::int64_t>(std::cos(tilt) * static_cast<double>(e.major));
    const std::int64_t dy = static_cast<std::int64_t>(std::sin(tilt) * static_cast<double>(e.major));
    const W2dPoint ends[2] = {
        {w2dEntityWriterClamp(e.centre.x - dx), w2dEntityWriterClamp(e.centre.y - dy)},
        {w2dEntityWriterClamp(e.centre.x + dx), w2dEntityWriterClamp(e.centre.y + dy)}};
    pointSetToEntity(ends, r);
    return;
  }
  const OdGePoint3d c = m_mapper.toDrawingPoint(e.centre);
  double rotation = tilt;
  double a = m_mapper.scaleLength(e.major), b = m_mapper.scaleLength(e.minor);
  // Equal start and end angles mean the closed curve, not an empty arc.
  const bool full = e.start == e.end;
  double start = full ? 0.0 : e.start * kW2dAngleUnit;
  double end = full ? Oda2PI : e.end * kW2dAngleUnit;
  // An ellipse entity wants its longer axis as the major one. When minor is longer, the axes
  // change places, the axis turns by a quarter and the angles go back by a quarter, so the same
  // points are drawn: with radii 50 and 100, a start at 90 degrees becomes 0 on the new major
  // axis.
  if (std::fabs(b) > std::fabs(a)) {
    std::swap(a, b);
    rotation += OdaPI / 2;
    if (!full) {
      start -= OdaPI / 2;
      end -= OdaPI / 2;
    }
  }
  // The negated test also catches NaN, and a radius that scales to nothing or to infinity makes no
  // entity.
  if (!(a > 0.0) || !std::isfinite(a)) return;
  m_memory.take(kDwfEntityBytes);
  // The stream's integer radii are compared, not the scaled ones, so rounding cannot turn a circle
  // into an ellipse.
  if (e.major != e.minor) {
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    applyCommonProperties(ellipse.get(), r);
    // The lower limit keeps a very thin ellipse from reaching ratio zero.
    const double ratio = std::clamp(std::fabs(b / a), 1e-6, 1.0);
    ellipse->setDefinition(c, OdGeVector3d::kZAxis,
                           OdGeVector3d(std::cos(rotation) * a, std::sin(rotation) * a, 0.0), ratio,
                           start, end);
  } else if (full) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    applyCommonProperties(circle.get(), r);
    circle->setCenterPoint(c);
    circle->setRadiusValue(a);
  } else {
    OdDbArcPtr arc = OdDbArc::createObject();
    applyCommonProperties(arc.get(), r);
    arc->setCenterPoint(c);
    arc->setRadiusValue(a);
    // An arc has no axis of its own to carry the tilt, so the tilt is added to both angles.
    arc->setStartAngleValue(start + rotation);
    arc->setEndAngleValue(end + rotation);
  }
}

// ---- fills ----

std::vector<OdGePoint2d> W2dEntityWriter::mappedLoop(std::span<const W2dPoint> points) const {
  // Maps a contour and drops points that coincide with the one before, which happens when close
  // logical points meet after scaling. Only neighbours are compared, so a last point that repeats
  // the first stays. The result may be too short for an area, which callers must check.
  std::vector<OdGePoint2d> loop;
  loop.reserve(points.size());
  for (const W2dPoint& p : points) {
    const OdGePoint3d q = m_mapper.toDrawingPoint(p);
    const OdGePoint2d q2(q.x, q.y);
    if (!loop.empty() && loop.back().isEqualTo(q2)) continue;
    loop.push_back(q2);
  }
  return loop;
}

// Gives back a hatch with its fill set but without a boundary. It has already been appended to the
// current block, so the caller has to add the loops to an object that is part of the drawing.
OdSmartPtr<OdDbHatch> W2dEntityWriter::createFillHatch(const W2dRendition& r) {
  OdSmartPtr<OdDbHatch> hatch = OdDbHatch::createObject();
  applyCommonProperties(hatch.get(), r);
  hatch->storeAssociative(false);
  hatch->storeHatchStyle(0);
  struct Pattern {
    const char16_t* name;
    double angle;
    bool scaled;
  };
  static const Pattern patterns[] = {
      {u"SOLID", 0, false},  {u"SQUARE", 0, false}, {u"NET", 0, true},
      {u"ANSI37", 0, false}, {u"LINE", 0, true},    {u"ANSI31", OdaPI / 2, true},
      {u"ANSI31", 0, true},  {u"DOTS", 0, false},   {u"LINE", OdaPI / 2, true},
      {u"SOLID", 0, false}};
  // Fill patterns count from 1: pattern 6 takes the sixth entry, ANSI31 turned by a quarter.
  // Numbers outside 1 to 10 are filled solid.
  const Pattern& p = r.fillPattern >= 1 && r.fillPattern <= 10 ? patterns[r.fillPattern - 1]
                                                                 : patterns[0];
  hatch->assignPattern(1, OdString(p.name));
  if (p.angle != 0.0) hatch->changePatternAngle(p.angle);
  if (p.scaled) hatch->changePatternScale(1.0);
  return hatch;
}

void W2dEntityWriter::polygon(std::span<const W2dPoint> points, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulate(points, r);
    return;
  }
  // Two points enclose no area, and a rendition without fill asks for the outline, so both go the
  // way of stroked geometry.
  if (points.size() <= 2 || !r.fill) {
    pointSetToEntity(points, r);
    return;
  }
  m_memory.take(kDwfEntityBytes + kDwfHatchBytes + kDwfLoopVertexBytes * points.size());
  const std::vector<OdGePoint2d> loop = mappedLoop(points);
  // Tested before the hatch is made, because createFillHatch appends it at once and a later return
  // would leave it without a boundary.
  if (loop.size() <= 2) return;
  OdSmartPtr<OdDbHatch> hatch = createFillHatch(r);
  // One bulge per vertex is expected; zeros make all edges straight.
  hatch->addPolylineBoundaryLoop(3, loop, std::vector<double>(loop.size(), 0.0));
}

void W2dEntityWriter::contourSet(std::span<const W2dPoint> points,
                                 std::span<const std::int32_t> counts, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulate(points, r);
    return;
  }
  m_memory.take(kDwfEntityBytes + kDwfHatchBytes + kDwfLoopVertexBytes * points.size() +
                kDwfRecordBytes / 4 * counts.size());
  // All contours go into one hatch, so that inner ones can act as holes, which separate hatches
  // could not show.
  OdSmartPtr<OdDbHatch> hatch = createFillHatch(r);
  std::size_t first = 0;
  for (const std::int32_t count : counts) {
    // A negative count is taken as an empty contour. Counts 4 and 3 over seven points give points
    // 0 to 3 and 4 to 6; a count that reaches past the last point ends the loop, and the contours
    // before it stay.
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    if (first + n > points.size()) break;
    const std::vector<OdGePoint2d> loop = mappedLoop(points.subspan(first, n));
    first += n;
    if (loop.size() > 2) hatch->addPolylineBoundaryLoop(3, loop, std::vector<double>(loop.size(), 0.0));
  }
}

// The strip is drawn as one area and not triangle by triangle: its outline runs up one side and
// back down the other.
void W2dEntityWriter::polytriangle(std::span<const W2dPoint> points, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulate(points, r);
    return;
  }
  m_memory.take(kDwfEntityBytes + kDwfHatchBytes + kDwfLoopVertexBytes * points.size());
  std::vector<W2dPoint> outline;
  outline.reserve(points.size());
  // Even points form one side in order, then odd points form the other in reverse. Five points
  // give 0, 2, 4, 3, 1 and six give 0, 2, 4, 5, 3, 1.
  for (std::size_t i = 0; i < points.size(); i += 2) outline.push_back(points[i]);
  if (points.size() >= 2)
    for (std::size_t i = (points.size() - 1) | 1; i >= 1; i -= 2) {
      // For an odd number of points the starting index lies one past the end, so it is skipped on
      // the first round.
      if (i < points.size()) outline.push_back(points[i]);
      // The index is unsigned: taking 2 from 1 would wrap to a huge value and the loop condition
      // would still hold.
      if (i == 1) break;
    }
  const std::vector<OdGePoint2d> loop = mappedLoop(outline);
  if (loop.size() <= 2) return;
  OdSmartPtr<OdDbHatch> hatch = createFillHatch(r);
  hatch->addPolylineBoundaryLoop(3, loop, std::vector<double>(loop.size(), 0.0));
}

void W2dEntityWriter::filledEllipse(const W2dEllipse& e, const W2dRendition& r) {
  if (m_extentsPass) {
    accumulateEllipse(e, r);
    return;
  }
  const double a = m_mapper.scaleLength(e.major), b = m_mapper.scaleLength(e.minor);
  // An ellipse with a radius of zero has no area to fill. The test stands before createFillHatch,
  // which would already append a hatch.
  if (!(a > 0.0) || !(b > 0.0)) return;
  m_memory.take(kDwfEntityBytes + kDwfHatchBytes + kDwfLoopVertexBytes * 4);
  OdSmartPtr<OdDbHatch> hatch = createFillHatch(r);
  const float t = static_cast<float>(e.tilt * kW2dAngleUnit);
  const OdGePoint3d c = m_mapper.toDrawingPoint(e.centre);
  OdDbHatchEdge edge;
  edge.center = OdGePoint2d(c.x, c.y);
  // Equal radii make a circular edge described by its radius, others an elliptic edge described by
  // a major axis vector and a ratio.
  if (e.major == e.minor) {
    edge.kind = 2;
    edge.radius = a;
  } else {
    edge.kind = 3;
    // As for outlines, the longer radius must be the major axis, here by turning the axis a
    // quarter. The angles need no shift because the edge runs the full turn.
    const bool turned = b > a;
    const double major = turned ? b : a, minor = turned ? a : b;
    const double angle = turned ? t + OdaPI / 2 : t;
    edge.majorAxis = OdGeVector2d(std::cos(angle) * major, std::sin(angle) * major);
    edge.ratio = minor / major;
  }
  edge.startAngle = 0.0;
  edge.endAngle = Oda2PI;
  edge.counterClockwise = true;
  hatch->addEdgeBoundaryLoop(1, {edge});
}

void W2dEntityWriter::gouraudPolyline(std::span<const W2dPoint> points,
                                      std::span<const std::uint32_t>, const W2dRendition& r) {
  // Drawn in the rendition's colour: one colour per vertex is not carried over.
  polyline(points, r);
}

void W2dEntityWriter::gouraudPolytriangle(std::span<const W2dPoint> points,
                                          std::span<const std::uint32_t> colors,
                                          const W2dRendition& r) {
  if (m_extentsPass) {
    accumulate(points, r);
    return;
  }
  // Only a single triangle with a colour for each corner can become a gradient; other input, or
  // gradients switched off, draws nothing.
  if (!m_processGradients || points.size() != 3 || colors.size() != 3) return;
  // A gradient keeps its colours and name besides.
  m_memory.take(kDwfEntityBytes + kDwfHatchBytes + kDwfLoopVertexBytes * 3 + 128);
  struct Corner {
    W2dPoint p;
    std::uint32_t c;
  };
  Corner k[3] = {{points[0], colors[0]}, {points[1], colors[1]}, {points[2], colors[2]}};
  const auto rgbKey = [](std::uint32_t c) { return c & 0x00FFFFFFu; };
  const auto keyOrder = [](std::uint32_t c) {
    return ((c >> 16) & 255u) << 16 | ((c >> 8) & 255u) << 8 | (c & 255u);
  };
  // Corners are ordered by colour, red before green before blue, each keeping its point.
  // Afterwards k[0] and k[2] hold the two extreme colours, and if two corners are equal in colour
  // they are neighbours.
  std::sort(std::begin(k), std::end(k), [&](const Corner& a, const Corner& b) {
    return keyOrder(a.c) < keyOrder(b.c);
  });
  const std::vector<OdGePoint2d> loop = mappedLoop(std::vector<W2dPoint>{k[0].p, k[1].p, k[2].p});
  // Three points left means none was dropped, so loop[i] is still the mapped place of k[i]; the
  // angle below relies on that.
  if (loop.size() < 3) return;
  OdSmartPtr<OdDbHatch> hatch = OdDbHatch::createObject();
  const auto colorOf = [](std::uint32_t c) {
    OdCmColor color;
    color.assignRgb(static_cast<OdUInt8>(c >> 16), static_cast<OdUInt8>(c >> 8), static_cast<OdUInt8>(c));
    return color;
  };
  // In sorted order, equal first and last colours mean all three are equal, and a solid fill is
  // enough.
  if (rgbKey(k[0].c) == rgbKey(k[2].c)) {
    applyCommonProperties(hatch.get(), r);
    hatch->assignPattern(1, OdString(u"SOLID"));
    hatch->addPolylineBoundaryLoop(2, loop, std::vector<double>(3, 0.0));
    // Comes after the common properties, which set the rendition's colour, so that the corner
    // colour wins.
    hatch->setColor(colorOf(k[0].c));
    return;
  }
  const double x0 = loop[0].x, y0 = loop[0].y, x1 = loop[1].x, y1 = loop[1].y, x2 = loop[2].x,
               y2 = loop[2].y;
  double angle = 0.0;
  // The colour does not change along the side between two equal corners, so the gradient runs at a
  // right angle to it. Equal corners at (0, 0) and (10, 0) give 90 degrees.
  if (rgbKey(k[0].c) == rgbKey(k[1].c)) {
    angle = std::atan2(y1 - y0, x1 - x0) + OdaPI / 2;
  } else if (rgbKey(k[2].c) == rgbKey(k[1].c)) {
    angle = std::atan2(y2 - y1, x2 - x1) + OdaPI / 2;
  } else {
    int shift = -1;
    // Takes the first channel in which the last two corners differ, so that the division by C
    // below is never by zero.
    for (const int s : {16, 8, 0})
      if (((k[2].c >> s) & 255u) != ((k[1].c >> s) & 255u)) {
        shift = s;
        break;
      }
    if (shift < 0) return;
    const double B = double((k[2].c >> shift) & 255u) - double((k[0].c >> shift) & 255u);
    const double C = double((k[2].c >> shift) & 255u) - double((k[1].c >> shift) & 255u);
    // Going from corner 2 towards corner 1 and on by the factor kk reaches the point where the
    // channel equals corner 0's; the gradient is perpendicular to the line from corner 0 to there.
    // Values 0, 100, 200 at (0, 0), (10, 0), (0, 10) give kk = 2, the point (20, -10) and the
    // angle atan2(20, 10), about 63 degrees.
    const double kk = B / C;
    angle = std::atan2((x2 - x0) - kk * (x2 - x1), kk * (y2 - y1) - (y2 - y0));
  }
  applyCommonProperties(hatch.get(), r);
  hatch->storeHatchObjectType(1);
  hatch->storeGradientName(OdString(u"LINEAR"));
  std::vector<OdCmColor> gradient = {colorOf(k[2].c), colorOf(k[0].c)};
  // The first gradient colour belongs to the corner that lies lower along the angle. In the
  // example above corner 0 projects to 0 and corner 2 to about 8.9, so the colours change places
  // and corner 0's comes first.
  if (x0 * std::cos(angle) + y0 * std::sin(angle) < x2 * std::cos(angle) + y2 * std::sin(angle))
    std::swap(gradient[0], gradient[1]);
  hatch->storeGradientColors(gradient, {0.0, 1.0});
  hatch->storeGradientAngle(angle);
  hatch->addPolylineBoundaryLoop(2, loop, std::vector<double>(3, 0.0));
}

// ---- text ----

void W2dEntityWriter::font(const W2dRendition& r) {
  // Styles are needed only for building, when the mapper's scale is fixed and the font's height
  // can be given in drawing units.
  if (m_extentsPass) return;
  m_fonts.fontToTextStyle(r.font, m_mapper.scaleLength(r.font.height));
}

namespace {
// The box of a string in a text style at a height, through the drawing's fonts; false without
// font services or when the style's fonts cannot be loaded. `advance` receives where a next
// character would start.
bool w2dMeasureText(OdDbDatabase* db, const OdDbObjectId& styleId, double height,
                    const OdString& text, OdGePoint3d& low, OdGePoint3d& high,
                    double* advance = nullptr) {
  if (odGiTextServices().isNull() || text.isEmpty()) return false;
  OdGiTextStyle style;
  odGiTextStyleFromStyleId(styleId, style);
  style.setTextSize(height);
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db, false);
  OdGePoint3d end;
  context.textExtentsBox(style, text.c_str(), text.getLength(), 0, low, high, &end);
  // The context is unbound from the drawing before it goes out of scope.
  context.bindDatabase(nullptr, false);
  // Written even when the box turns out unusable, so the caller must look at the return value
  // first.
  if (advance) *advance = end.x;
  return std::isfinite(low.y) && std::isfinite(high.x) && high.x >= low.x;
}

// A W2D string as multiline text contents that show it as it is: its backslashes and braces
// would otherwise be read as formatting codes ("C:\\Temp" a tracking code, "{x}" a group).
std::string w2dLiteralContents(const std::string& text) {
  std::string literal;
  literal.reserve(text.size());
  for (const char c : text) {
    // Formatting prefixes must be added after this step, or their own backslashes would be doubled
    // and shown as text.
    if (c == '\\' || c == '{' || c == '}') literal.push_back('\\');
    literal.push_back(c);
  }
  return literal;
}

// An angle brought into [-pi, pi] by one turn.
double w2dWithinHalfTurn(double angle) {
  // One turn is enough for its caller: a quarter turn less the difference of two atan2 results
  // lies between -3/2 pi and 5/2 pi.
  if (angle > OdaPI) return angle - Oda2PI;
  if (angle < -OdaPI) return angle + Oda2PI;
  return angle;
}
}  // namespace

// Places a string as multiline text, with the font's own settings or, when the bounds are to be
// honoured, stretched to them. The rendition's font gives the values, while the style is the one
// current in the database.
void W2dEntityWriter::text(const W2dPoint& at, const std::string& contents, const W2dRendition& r,
                           const W2dTextBounds* bounds) {
  if (m_extentsPass) {
    if (bounds) {
      accumulate(std::span<const W2dPoint>(bounds->data(), bounds->size()), r);
      return;
    }
    // Without bounds the string's width is unknown in this pass, so only a vertical line from the
    // position up by the font's height counts.
    const W2dPoint corner{at.x, w2dEntityWriterClamp(std::int64_t{at.y} + r.font.height)};
    const W2dPoint both[2] = {at, corner};
    accumulate(both, r);
    return;
  }
  if (contents.empty()) return;
  // The contents are kept as UTF-16, and laid out as runs when drawn.
  m_memory.take(kDwfEntityBytes + kDwfTextBytes + 4 * contents.size());
  const W2dFont& f = r.font;
  const OdString shown = OdString::fromUtf8(contents.c_str());
  OdDbMTextPtr mtext = OdDbMText::createObject();
  mtext->setAttachment(7);
  double height = m_fonts.textHeightFromFont(m_mapper.scaleLength(f.height));
  const bool heightValid = std::fabs(height) > 1e-10 && std::isfinite(height);
  // A height that is zero or not finite is not set, and the string is then not measured either, so
  // it gets no descent correction.
  if (heightValid) mtext->setTextHeight(std::fabs(height));
  // With flag 0x2000 the direction comes from the bounds in fitTextToBounds instead of the font's
  // angle.
  if ((f.flags & 0x2000u) == 0) mtext->setRotation(f.rotation * kW2dAngleUnit);
  const OdDbObjectId styleId = m_db->getTEXTSTYLE();
  mtext->setTextStyle(styleId);
  // The W2D position is the baseline's start; a bottom-left multiline text stands on its
  // lowest descent, so it moves down by the depth of the string below its baseline.
  OdGePoint3d low, high;
  const bool measured =
      heightValid && w2dMeasureText(m_db, styleId, std::fabs(height), shown, low, high);
  OdGeVector3d descent(0.0, measured ? std::min(low.y, 0.0) : 0.0, 0.0);

  // Formatting codes gather in front of the text, each new one before those already there.
  // Underline with spacing 1536 and width 2048 gives "\W2;\T1.5;\L" and then the contents.
  std::string prefix;
  if (f.underline || (f.flags & 8u)) prefix += "\\L";
  if (f.flags & 16u) prefix += "\\O";
  char buffer[48];
  // 1024 is the normal spacing and needs no code. The factor is held to 0.75 to 4, so 512 gives
  // 0.75 and not 0.5.
  if (f.spacing != 1024) {
    std::snprintf(buffer, sizeof buffer, "\\T%.3g;", std::clamp(f.spacing / 1024.0, 0.75, 4.0));
    prefix = buffer + prefix;
  }
  // The sides from corner 0 to corners 1 and 3 give direction, slant and height, so bounds in
  // which either side has no length cannot be used.
  const bool fitted = (f.flags & 0x2000u) != 0 && bounds && (*bounds)[0] != (*bounds)[1] &&
                      (*bounds)[0] != (*bounds)[3];
  if (!fitted) {
    // The style is shared by the fonts that differ only in height, width and slant, and takes
    // the first one's: a text whose font differs from it says its own.
    if (f.oblique != 0 || f.oblique != m_fonts.currentStyleOblique()) {
      // The slant is written in whole degrees: 8192 gives "\Q45;".
      std::snprintf(buffer, sizeof buffer, "\\Q%d;", static_cast<int>(f.oblique * 360 / 65536));
      prefix = buffer + prefix;
    }
    if (f.widthScale != 1024 || f.widthScale != m_fonts.currentStyleWidthScale()) {
      std::snprintf(buffer, sizeof buffer, "\\W%.3g;", f.widthScale / 1024.0);
      prefix = buffer + prefix;
    }
    mtext->setContents(OdString::fromUtf8((prefix + w2dLiteralContents(contents)).c_str()));
  } else {
    mtext->setContents(OdString::fromUtf8((prefix + w2dLiteralContents(contents)).c_str()));
    fitTextToBounds(mtext.get(), *bounds, prefix, contents, shown, styleId);
  }
  // The rotation is read back from the entity because fitTextToBounds may have changed it; the
  // shift below the baseline has to turn with the text.
  const OdGeVector3d offset = descent.rotateBy(mtext->rotation(), OdGeVector3d::kZAxis);
  mtext->setLocation(m_mapper.toDrawingPoint(at) + offset);
  applyCommonProperties(mtext.get(), r);
}

// Replaces rotation, slant, height and width of the text with those of the bounds' parallelogram,
// with corner 0 as the origin, corner 1 along the baseline and corner 3 up the side.
void W2dEntityWriter::fitTextToBounds(OdDbMText* mtext, const W2dTextBounds& b,
                                      const std::string& prefix, const std::string& contents,
                                      const OdString& shown, const OdDbObjectId& styleId) {
  const auto along = [&](int i) {
    return OdGeVector2d(double(b[i].x) - b[0].x, double(b[i].y) - b[0].y);
  };
  const OdGeVector2d base = along(1), side = along(3);
  double rotation = std::atan2(base.y, base.x);
  const double sideAngle = std::atan2(side.y, side.x);
  // An upright side gives no slant: baseline at 0 degrees and side at 90 give 0, a side at 75
  // gives 15.
  double slant = w2dWithinHalfTurn(OdaPI / 2 - (sideAngle - rotation));
  // A side that leans back past the baseline's normal reads the text the other way round.
  if (std::fabs(slant) > OdaPI / 2) {
    // With the baseline at 0 degrees and the side at -90, the slant comes out as 180; turning the
    // text half round brings it back to 0.
    rotation += OdaPI;
    slant += slant > 0 ? -OdaPI : OdaPI;
  }
  mtext->setRotation(rotation);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "\\Q%g;", slant * 180.0 / OdaPI);
  std::string fitted = buffer + prefix;
  // The height is the fourth corner's distance from the baseline; on the baseline the font's
  // own height stays.
  const double height = m_fonts.textHeightFromFont(
      m_mapper.scaleLength(std::sin(sideAngle - rotation) * side.length()));
  // Set before the measurement below, which uses the text's height; in the other order the width
  // factor would belong to another size.
  if (std::fabs(height) > 1e-10 && std::isfinite(height)) mtext->setTextHeight(std::fabs(height));
  const double width = m_mapper.scaleLength(base.length());
  // The measured width is the string's advance, as the bounds are its cell.
  OdGePoint3d low, high;
  double advance = 0.0;
  if (w2dMeasureText(m_db, styleId, mtext->textHeight(), shown, low, high, &advance) &&
      std::isfinite(advance) && std::fabs(advance) > 1e-10) {
    // The factor stretches the string to the baseline's length: a width of 200 over an advance of
    // 160 gives "\W1.25;". Without a usable measurement no width code is written.
    std::snprintf(buffer, sizeof buffer, "\\W%g;", width / advance);
    fitted = buffer + fitted;
  }
  mtext->setContents(OdString::fromUtf8((fitted + w2dLiteralContents(contents)).c_str()));
}

// ---- named views ----

void W2dEntityWriter::namedView(const W2dPoint& a, const W2dPoint& b, const std::string& name) {
  if (m_extentsPass) return;
  const OdString viewName = sanitizeSymbolName(name);
  // The two corners may come in any order, so they are sorted before mapping.
  const W2dPoint high{std::max(a.x, b.x), std::max(a.y, b.y)};
  const W2dPoint low{std::min(a.x, b.x), std::min(a.y, b.y)};
  const OdGePoint3d top = m_mapper.toDrawingPoint(high), bottom = m_mapper.toDrawingPoint(low);
  // A view without a name or without an area is left out before the table is touched.
  if (viewName.isEmpty() || top.x == bottom.x || top.y == bottom.y) return;
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfViewTable().openObject(OdDb::kForWrite).get());
  if (table.isNull()) return;
  OdDbObjectPtr existing = table->getAt(viewName).openObject(OdDb::kForWrite);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(existing.get());
  // A view of that name already in the table is overwritten; a record is made only when there is
  // none.
  if (view.isNull()) {
    m_memory.take(kDwfRecordBytes + name.size());
    view = OdDbViewTableRecord::createObject();
    view->setName(viewName);
    table->add(view.get());
  }
  view->setHeight(std::fabs(top.y - bottom.y));
  view->setWidth(std::fabs(top.x - bottom.x));
  view->setCenterPoint(OdGePoint2d((top.x + bottom.x) / 2, (top.y + bottom.y) / 2));
  view->setLensLength(50.0);
  view->setIsPaperspaceView(true);
}

// Sets what the sheet shows when opened: the active viewport of model space, or the overall
// viewport of a layout. Without extents there is nothing to show, and the drawing's view is left
// alone.
void W2dEntityWriter::view(const W2dPoint& a, const W2dPoint& b) {
  if (m_extentsPass || !m_mapper.hasExtents()) return;
  const W2dPoint high{std::max(a.x, b.x), std::max(a.y, b.y)};
  const W2dPoint low{std::min(a.x, b.x), std::min(a.y, b.y)};
  const OdGePoint3d top = m_mapper.toDrawingPoint(high), bottom = m_mapper.toDrawingPoint(low);
  const double height = std::fabs(top.y - bottom.y), width = std::fabs(top.x - bottom.x);
  const OdGePoint2d centre((top.x + bottom.x) / 2, (top.y + bottom.y) / 2);
  if (!std::isfinite(height) || !std::isfinite(width)) return;
  // The sheet's block decides, not the current target, which may be a viewport's block at this
  // moment.
  if (m_sheetBlockId == m_db->idOfModelSpaceBlock()) {
    OdDbSymbolTablePtr table =
        OdDbSymbolTable::cast(m_db->idOfViewportTable().openObject(OdDb::kForRead).get());
    if (table.isNull()) return;
    OdDbObjectPtr object = table->getAt(u"*Active").openObject(OdDb::kForWrite);
    if (OdDbViewportTableRecord* active = OdDbViewportTableRecord::cast(object.get()).get()) {
      active->setHeight(height);
      active->setWidth(width);
      active->setCenterPoint(centre);
    }
    return;
  }
  OdDbObjectPtr blockObject = m_sheetBlockId.openObject(OdDb::kForRead);
  const OdDbBlockTableRecord* sheet = OdDbBlockTableRecord::cast(blockObject.get()).get();
  if (!sheet) return;
  OdDbObjectPtr layoutObject = sheet->getLayoutId().openObject(OdDb::kForWrite);
  OdDbLayout* layout = OdDbLayout::cast(layoutObject.get()).get();
  if (!layout) return;
  OdDbObjectId viewportId = layout->overallViewportId();
  if (viewportId.isNull()) {
    // The layout's first viewport is its sheet's own; it is entered into the layout's lists
    // when it is closed.
    m_memory.take(kDwfRecordBytes);
    OdSmartPtr<OdDbViewport> made = OdDbViewport::createObject();
    // When the sheet is the current target it is already open for writing in m_block, so that
    // pointer is used; otherwise the block is opened here, and `opened` keeps it open while the
    // viewport is appended.
    OdDbBlockTableRecord* block = m_targetBlockId == m_sheetBlockId ? m_block.get() : nullptr;
    OdDbObjectPtr opened;
    if (!block) {
      opened = m_sheetBlockId.openObject(OdDb::kForWrite);
      block = OdDbBlockTableRecord::cast(opened.get()).get();
    }
    if (!block) return;
    viewportId = block->appendOdDbEntity(made.get());
  }
  {
    // The inner scope closes the viewport before the layout is asked to make it current.
    OdDbObjectPtr object = viewportId.openObject(OdDb::kForWrite);
    OdDbViewport* viewport = OdDbViewport::cast(object.get()).get();
    if (!viewport) return;
    viewport->setHeight(height);
    viewport->setWidth(width);
    viewport->setCenterPoint(OdGePoint3d(centre.x, centre.y, 0.0));
    // View height equals the viewport's height and both centres agree, so the sheet appears at its
    // own size and place.
    viewport->setViewHeight(viewport->height());
    viewport->setViewCenter(centre);
  }
  layout->makeViewportCurrent(viewportId);
}

// Known names go to the drawing's summary fields or become custom entries; other names are
// ignored. Names are compared exactly, including case.
void W2dEntityWriter::metadata(const std::string& name, const std::string& value) {
  if (m_extentsPass) return;
  OdDbDatabaseSummaryInfo& info = m_db->summaryInfo();
  const OdString text = OdString::fromUtf8(value.c_str());
  using Setter = void (OdDbDatabaseSummaryInfo::*)(const OdString&);
  static const std::pair<const char*, Setter> kW2dSummaryFields[] = {
      {"Author", &OdDbDatabaseSummaryInfo::setAuthor},
      {"Creator", &OdDbDatabaseSummaryInfo::setLastSavedBy},
      {"Title", &OdDbDatabaseSummaryInfo::setTitle},
      {"Subject", &OdDbDatabaseSummaryInfo::setSubject},
      {"Keywords", &OdDbDatabaseSummaryInfo::setKeywords},
      {"Comments", &OdDbDatabaseSummaryInfo::setComments}};
  for (const auto& [field, setter] : kW2dSummaryFields)
    if (name == field) return (info.*setter)(text);
  static const std::pair<const char*, const char16_t*> kW2dCustomEntries[] = {
      {"Description", u"Description"},
      {"Copyright", u"Copyright"},
      {"Created", u"Creation time"},
      {"Modified", u"Modification time"},
      {"SourceFilename", u"Source file name"},
      {"SourceCreated", u"Source creation time"},
      {"SourceModified", u"Source modification time"}};
  for (const auto& [field, key] : kW2dCustomEntries) {
    if (name != field) continue;
    // Custom entries add records of their own and are charged; the fixed fields above are set
    // without a charge.
    m_memory.take(64 + 2 * value.size());
    info.addCustomEntry(OdString(key), text);
    return;
  }
}

// ---- images ----

void W2dEntityWriter::image(const W2dImage& img, const W2dRendition& r) {
  if (m_extentsPass) {
    const W2dPoint corners[2] = {img.minCorner, img.maxCorner};
    accumulate(corners, r);
    return;
  }
  // PNG and JPEG files are written as they are, raw pixels (bitonal ones too) as BMP files,
  // Group 3 and Group 4 fax data in a TIFF file.
  const bool encodedFile = img.kind == kW2dImagePng || img.kind == kW2dImageJpeg;
  const bool fax = w2dImageIsFax(img.kind);
  // Empty both for files passed on as they are and for pixels that could not be converted, so the
  // test below has to look at encodedFile too.
  std::optional<std::vector<std::uint8_t>> wrapped;
  if (!encodedFile) wrapped = fax ? w2dImageAsFaxTiff(img) : w2dImageAsBmp(img);
  if ((!encodedFile && !wrapped) || img.columns == 0 || img.rows == 0 ||
      OdDbEmbeddedPicture::desc() == nullptr) {
    ++m_omissions.images;
    return;
  }
  // A reference to either buffer, so the picture's data is not copied again before writing.
  const std::vector<std::uint8_t>& bytes = wrapped ? *wrapped : img.data;
  const char* extension = fax                          ? ".tif"
                          : wrapped                    ? ".bmp"
                          : img.kind == kW2dImagePng   ? ".png"
                                                       : ".jpg";
  const std::optional<std::string> path = writePictureFile(bytes, extension);
  if (!path) return;  // counted by the write
  m_memory.take(kDwfEntityBytes + kDwfRecordBytes);
  const OdGePoint3d a = m_mapper.toDrawingPoint(img.minCorner);
  const OdGePoint3d b = m_mapper.toDrawingPoint(img.maxCorner);
  // The mapping may turn an axis round, so the lower left corner is found again after mapping, and
  // the side vectors are made from absolute lengths.
  const OdGePoint3d lowerLeft(std::min(a.x, b.x), std::min(a.y, b.y), 0.0);
  OdSmartPtr<OdDbEmbeddedPicture> picture = OdDbEmbeddedPicture::createObject();
  picture->place(OdString::fromUtf8(path->c_str()), img.columns, img.rows, lowerLeft,
                 OdGeVector3d(std::fabs(b.x - a.x), 0, 0), OdGeVector3d(0, std::fabs(b.y - a.y), 0));
  // Pictures are drawn from the sheet's own block only: one met inside a viewport is placed
  // in the sheet, where it shows.
  const OdDbObjectId current = m_targetBlockId;
  // Taking the flag away keeps applyCommonProperties from making the viewport's block for this
  // picture. It is put back at the end, so the next entity still opens the block.
  const bool viewportPending = std::exchange(m_viewportPending, false);
  if (current != m_sheetBlockId) openTargetBlock(m_sheetBlockId);
  applyCommonProperties(picture.get(), r);
  if (current != m_sheetBlockId) openTargetBlock(current);
  m_viewportPending = viewportPending;
}

// Writes one picture to the picture folder and gives its path, or nothing after counting the
// omission, so callers must not count it again.
std::optional<std::string> W2dEntityWriter::writePictureFile(std::span<const std::uint8_t> bytes,
                                                             const char* extension) {
  // A picture that cannot be written is left out, and why is kept for the drawing's line: no
  // folder for the pictures could be made, or the write failed (a full temporary folder).
  const auto notWritten = [&](int error) -> std::optional<std::string> {
    ++m_omissions.images;
    ++m_omissions.imagesNotWritten;
    // The first reason is kept and later failures only raise the counts. Error 0, used when there
    // is no folder, leaves the reason empty.
    if (error != 0 && m_omissions.imageWriteFailure.empty())
      m_omissions.imageWriteFailure = error == ENOSPC ? "the disk is full" : std::strerror(error);
    return std::nullopt;
  };
  if (m_imageFolder.empty()) return notWritten(0);
  // The number goes up before the file is opened, so a failed attempt uses up its number and no
  // two pictures share a name.
  const std::string path =
      m_imageFolder + "/image" + std::to_string(++m_imageCounter) + extension;
  // An existing file of that name is emptied, but a symbolic link at the path makes the open fail,
  // and child programs do not inherit the descriptor.
  const int file =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) return notWritten(errno);
  for (std::size_t done = 0; done < bytes.size();) {
    // A write may take only part of the data, so the loop goes on from where it stopped, and one
    // interrupted by a signal is simply tried again.
    const ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // The error is saved first because close and unlink may change errno. A write that takes
      // nothing without an error is reported as a full disk. The partial file is removed.
      const int error = put < 0 ? errno : ENOSPC;
      ::close(file);
      ::unlink(path.c_str());
      return notWritten(error);
    }
    done += static_cast<std::size_t>(put);
  }
  // Some file systems report a failed write only at close, so the file counts as written only when
  // close succeeds.
  if (::close(file) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    return notWritten(error);
  }
  return path;
}

// Places a picture whose origin and side vectors are already in drawing units, so the mapper is
// not used.
void W2dEntityWriter::rasterOverlay(std::span<const std::uint8_t> bytes, const char* extension,
                                    int columns, int rows, const OdGePoint3d& origin,
                                    const OdGeVector3d& u, const OdGeVector3d& v) {
  if (columns <= 0 || rows <= 0 || bytes.empty() || OdDbEmbeddedPicture::desc() == nullptr) {
    ++m_omissions.images;
    return;
  }
  const std::optional<std::string> path = writePictureFile(bytes, extension);
  if (!path) return;  // counted by the write
  m_memory.take(kDwfEntityBytes + kDwfRecordBytes);
  OdSmartPtr<OdDbEmbeddedPicture> picture = OdDbEmbeddedPicture::createObject();
  picture->place(OdString::fromUtf8(path->c_str()), columns, rows, origin, u, v);
  // Appended directly and not through applyCommonProperties: there is no rendition, so no layer,
  // group or link is set here, and a waiting viewport goes on waiting.
  m_block->appendOdDbEntity(picture.get());
}

}  // namespace TD_DWF_IMPORT

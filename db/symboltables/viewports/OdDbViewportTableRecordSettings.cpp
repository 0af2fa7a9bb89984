// The snap, grid, UCS icon and window settings of a viewport record, each read with the record
// open for read and set with it open for write (the change recorded for undo).
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {

// These four bits share m_gridDisplayFlags. The first and third are stored in the opposite sense
// to the settings read from them, so a value of 0 reads as bound to the limits, not adaptive,
// subdivision restricted and not following the dynamic UCS.
constexpr OdUInt16 kGridBeyondLimits = 0x1;
constexpr OdUInt16 kGridAdaptive = 0x2;
constexpr OdUInt16 kGridSubdivisionAllowed = 0x4;
constexpr OdUInt16 kGridFollowsDynamicUcs = 0x8;

// The open-mode check runs before the fields are reached, so a getter built on this never reads
// from a record that fails it. The result is const, which keeps getters from changing a field.
const OdDbViewportTableRecordImpl* readRecord(const OdDbViewportTableRecord* record) {
  record->assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(record);
}

// The undo record has to be made before the caller assigns through the returned pointer, or the
// old value would already be gone. Setters therefore do any input check first and call this last.
OdDbViewportTableRecordImpl* writeRecord(OdDbViewportTableRecord* record) {
  OdDbObject::assertWriteAndRecordUndo(record);
  return OdDbViewportTableRecordImpl::getImpl(record);
}

// Both ends are allowed, so a corner at exactly 0 or 1 passes. A NaN coordinate fails its
// comparisons and is refused too.
bool inUnitRange(const OdGePoint2d& corner) {
  return corner.x >= 0.0 && corner.x <= 1.0 && corner.y >= 0.0 && corner.y <= 1.0;
}

// Changes one bit and leaves the others: with flags 0x5, clearing 0x4 gives 0x1, and setting 0x2
// gives 0x7. Undo is recorded even when the bit already has the wanted state. The casts bring the
// int result of the bit operators back to 16 bits.
void setGridFlag(OdDbViewportTableRecord* record, OdUInt16 bit, bool on) {
  OdUInt16& flags = writeRecord(record)->m_gridDisplayFlags;
  flags = on ? OdUInt16(flags | bit) : OdUInt16(flags & ~bit);
}

}  // namespace

OdGePoint2d OdDbViewportTableRecord::lowerLeftValue() const {
  return readRecord(this)->m_lowerLeft;
}

void OdDbViewportTableRecord::setLowerLeftValue(const OdGePoint2d& corner) {
  // Checked before writeRecord, so a refused corner changes nothing and leaves no undo entry.
  if (!inUnitRange(corner)) throw OdError(eInvalidInput);
  writeRecord(this)->m_lowerLeft = corner;
}

OdGePoint2d OdDbViewportTableRecord::upperRightValue() const {
  return readRecord(this)->m_upperRight;
}

void OdDbViewportTableRecord::setUpperRightValue(const OdGePoint2d& corner) {
  if (!inUnitRange(corner)) throw OdError(eInvalidInput);
  // Both corners also go into the key by which the table's round-trip values are matched to their
  // record on load.
  writeRecord(this)->m_upperRight = corner;
}

bool OdDbViewportTableRecord::ucsIconOnValue() const { return readRecord(this)->m_ucsIconOn; }

void OdDbViewportTableRecord::setUcsIconOnValue(bool on) { writeRecord(this)->m_ucsIconOn = on; }

bool OdDbViewportTableRecord::ucsIconAtOriginValue() const {
  return readRecord(this)->m_ucsIconAtOrigin;
}

void OdDbViewportTableRecord::setUcsIconAtOriginValue(bool on) {
  writeRecord(this)->m_ucsIconAtOrigin = on;
}

bool OdDbViewportTableRecord::fastZoomValue() const { return readRecord(this)->m_fastZoom; }

void OdDbViewportTableRecord::setFastZoomValue(bool on) { writeRecord(this)->m_fastZoom = on; }

bool OdDbViewportTableRecord::gridOnValue() const { return readRecord(this)->m_gridOn; }

void OdDbViewportTableRecord::setGridOnValue(bool on) { writeRecord(this)->m_gridOn = on; }

OdGeVector2d OdDbViewportTableRecord::gridSpacingValue() const {
  return readRecord(this)->m_gridSpacing;
}

void OdDbViewportTableRecord::setGridSpacingValue(const OdGeVector2d& spacing) {
  writeRecord(this)->m_gridSpacing = spacing;
}

// The stored bit means the reverse, so the grid is bound to the limits when the bit is clear.
bool OdDbViewportTableRecord::gridBoundToLimitsValue() const {
  return (readRecord(this)->m_gridDisplayFlags & kGridBeyondLimits) == 0;
}

void OdDbViewportTableRecord::setGridBoundToLimitsValue(bool on) {
  // Negated to match the getter: true clears 0x1 and false sets it.
  setGridFlag(this, kGridBeyondLimits, !on);
}

bool OdDbViewportTableRecord::adaptiveGridValue() const {
  return (readRecord(this)->m_gridDisplayFlags & kGridAdaptive) != 0;
}

void OdDbViewportTableRecord::setAdaptiveGridValue(bool on) {
  setGridFlag(this, kGridAdaptive, on);
}

// Stored in reverse as well: the bit grants subdivision, so its absence is the restriction.
bool OdDbViewportTableRecord::gridSubdivisionRestrictedValue() const {
  return (readRecord(this)->m_gridDisplayFlags & kGridSubdivisionAllowed) == 0;
}

void OdDbViewportTableRecord::setGridSubdivisionRestrictedValue(bool on) {
  // The negation must stay paired with the == 0 test in the getter; changing just one of them
  // would flip the setting on each round trip.
  setGridFlag(this, kGridSubdivisionAllowed, !on);
}

bool OdDbViewportTableRecord::gridFollowValue() const {
  return (readRecord(this)->m_gridDisplayFlags & kGridFollowsDynamicUcs) != 0;
}

void OdDbViewportTableRecord::setGridFollowValue(bool on) {
  setGridFlag(this, kGridFollowsDynamicUcs, on);
}

OdUInt16 OdDbViewportTableRecord::gridMajorValue() const { return readRecord(this)->m_gridMajor; }

// The count is stored as given, with no range check.
void OdDbViewportTableRecord::setGridMajorValue(OdUInt16 count) {
  writeRecord(this)->m_gridMajor = count;
}

bool OdDbViewportTableRecord::snapOnValue() const { return readRecord(this)->m_snapOn; }

void OdDbViewportTableRecord::setSnapOnValue(bool on) { writeRecord(this)->m_snapOn = on; }

bool OdDbViewportTableRecord::isometricSnapValue() const {
  return readRecord(this)->m_isometricSnap;
}

void OdDbViewportTableRecord::setIsometricSnapValue(bool on) {
  writeRecord(this)->m_isometricSnap = on;
}

OdUInt16 OdDbViewportTableRecord::snapIsoPairValue() const {
  return readRecord(this)->m_snapIsoPair;
}

void OdDbViewportTableRecord::setSnapIsoPairValue(OdUInt16 pair) {
  writeRecord(this)->m_snapIsoPair = pair;
}

double OdDbViewportTableRecord::snapAngleValue() const { return readRecord(this)->m_snapAngle; }

// The angle is kept exactly as passed; it is not brought into a single turn.
void OdDbViewportTableRecord::setSnapAngleValue(double angle) {
  writeRecord(this)->m_snapAngle = angle;
}

OdGePoint2d OdDbViewportTableRecord::snapBaseValue() const { return readRecord(this)->m_snapBase; }

void OdDbViewportTableRecord::setSnapBaseValue(const OdGePoint2d& base) {
  writeRecord(this)->m_snapBase = base;
}

OdGeVector2d OdDbViewportTableRecord::snapSpacingValue() const {
  return readRecord(this)->m_snapSpacing;
}

void OdDbViewportTableRecord::setSnapSpacingValue(const OdGeVector2d& spacing) {
  writeRecord(this)->m_snapSpacing = spacing;
}

OdRxObject* OdDbViewportTableRecord::attachedGsView() const {
  return readRecord(this)->m_attachedGsView;
}

// Goes past writeRecord on purpose of access: read access is enough to attach a view, and no undo
// entry is made for it.
void OdDbViewportTableRecord::setAttachedGsView(OdRxObject* view) {
  assertReadEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_attachedGsView = view;
}

// A hatch's pattern lines: built from the pattern library or the user-defined parameters, placed
// by the pattern origin, scale and angle, kept in the record, and rebuilt when a pattern setter
// changes them.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdHatchPatternManager.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// ",_I" (ignore islands) or ",_O" (outer only) at the end of a pattern name: 2, 1, or 0 without.
int styleSuffix(const OdString& name) {
  const int n = name.getLength();
  if (n < 3 || name[n - 3] != u',' || name[n - 2] != u'_') return 0;
  return name[n - 1] == u'I' ? 2 : name[n - 1] == u'O' ? 1 : 0;
}

// Cuts nothing but a suffix styleSuffix recognises: "ANSI31,_I" becomes "ANSI31", while
// "ANSI31,_X" stays whole.
OdString withoutStyleSuffix(const OdString& name) {
  return styleSuffix(name) ? name.left(name.getLength() - 3) : name;
}

bool isSolidName(const OdString& name) {
  return name.iCompare(u"SOLID") == 0 || name.iCompare(u"_SOLID") == 0;
}

// One manager is created at the first call and shared by later ones.
OdHatchPatternManager& patternLibrary() {
  static const OdHatchPatternManagerPtr manager = odCreatePatternManager();
  return *manager;
}

}  // namespace

// Works on the lines in place, so it must run once on freshly built ones; a second pass would
// scale and turn them again.
void odDbPlaceHatchPatternLines(OdHatchPattern& lines, const OdGePoint2d& origin, double scale,
                                double rotation) {
  const double c = std::cos(rotation), s = std::sin(rotation);
  for (OdHatchPatternLine& line : lines) {
    const double angle = line.angle + rotation;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double ox = line.offsetX, oy = line.offsetY;
    // The offset is given in the line's own frame, so it turns by the line's full angle, while the
    // base point turns by the pattern's rotation alone. A line at 45 degrees with offset (0,1),
    // turned by 45 at scale 2, gets offset (-2,0).
    line.offsetX = (ox * ca - oy * sa) * scale;
    line.offsetY = (ox * sa + oy * ca) * scale;
    const double bx = line.baseX * scale, by = line.baseY * scale;
    line.baseX = origin.x + bx * c - by * s;
    line.baseY = origin.y + bx * s + by * c;
    line.angle = angle;
    for (double& d : line.dashes) d *= scale;
  }
}

OdHatchPattern odDbHatchPatternLinesFor(const OdDbHatchImpl& impl, const OdGePoint2d& origin,
                                        bool metric) {
  OdHatchPattern lines;
  // Written as a negated comparison so that a scale that is not a number is turned away along with
  // one near zero.
  if (!(std::fabs(impl.m_patternScale) > OdGeDefaultTol)) return lines;
  if (impl.m_patternType == OdHatchPatternManager::kUserDefined) {
    OdHatchPatternLine line;
    // Lines one unit apart, so that the pattern scale becomes the spacing itself: scale 5 places
    // them 5 apart.
    line.offsetY = 1;
    lines.append(line);
    if (impl.m_patternDouble) {
      line.angle = OdaPI2;
      lines.append(line);
    }
  } else if (patternLibrary().retrievePattern(impl.m_patternType,
                                              withoutStyleSuffix(impl.m_patternName), metric,
                                              lines) != eOk) {
    return {};
  }
  odDbPlaceHatchPatternLines(lines, origin, impl.m_patternScale, impl.m_patternAngle);
  return lines;
}

OdGePoint2d OdDbHatchImpl::patternOrigin(const OdDbObject* hatch) const {
  // The first item with code 1010 wins; without one the origin is (0,0).
  for (OdResBufPtr item = hatch->xdataForApplication(u"ACAD"); !item.isNull(); item = item->next())
    if (item->restype() == 1010) {
      const OdGePoint3d p = item->getPoint3d();
      return OdGePoint2d(p.x, p.y);
    }
  return OdGePoint2d();
}

const OdHatchPattern& OdDbHatchImpl::buildPatternLines(const OdDbObject* hatch) {
  // Lines already present are returned as they are, so whoever changes a pattern parameter must
  // clear them first. An empty result is not remembered and is built again at the next call.
  if (!m_patternLines.empty()) return m_patternLines;
  const OdDbDatabase* db = hatch->hostDatabase();
  // Library patterns need the database for its choice between metric and other units; user-defined
  // lines do without it.
  if (m_patternType != OdHatchPatternManager::kUserDefined && !db) throw OdError(eNoDatabase);
  m_patternLines =
      odDbHatchPatternLinesFor(*this, patternOrigin(hatch), db && db->getMEASUREMENT() != 0);
  return m_patternLines;
}

void OdDbHatch::assignPattern(OdInt16 type, const OdString& name) {
  assertWriteEnabled();
  OdDbHatchImpl* impl = hatchImpl();
  const int style = styleSuffix(name);
  const OdString bare = withoutStyleSuffix(name);
  const bool solid = isSolidName(bare);
  if (solid && type != OdHatchPatternManager::kPredefined) throw OdError(eInvalidInput);
  // Stored before the comparison below, so a name that differs just in its suffix still changes
  // the island style.
  if (style) impl->m_hatchStyle = OdInt16(style);
  // A solid fill fills one closed chain per loop.
  if (!impl->m_solidFill && solid)
    for (OdDbHatchLoop& loop : impl->m_loops)
      if (!loop.isPolyline() && !(loop.flags & 0x20)) odDbHatchLoops::chainEdges(loop);
  if (type == impl->m_patternType && bare == impl->m_patternName &&
      solid == (impl->m_solidFill != 0))
    return;
  impl->m_patternType = type;
  impl->m_patternName = bare;
  impl->m_solidFill = solid ? 1 : 0;
  impl->m_patternLines.clear();
  if (solid) return;
  // No lines here means that the library did not yield the pattern or that the scale is close to
  // zero.
  if (impl->buildPatternLines(this).empty()) throw OdError(eBadHatchPatternName);
}

void OdDbHatch::changePatternAngle(double angle) {
  OdDbHatchImpl* impl = hatchImpl();
  if (impl->m_solidFill) throw OdError(eNotApplicable);
  // An unchanged value returns before the write check, so it does not require the hatch to be open
  // for writing.
  if (angle == impl->m_patternAngle) return;
  assertWriteEnabled();
  impl->m_patternAngle = angle;
  impl->m_patternLines.clear();
  impl->buildPatternLines(this);
}

void OdDbHatch::changePatternScale(double scale) {
  OdDbHatchImpl* impl = hatchImpl();
  if (impl->m_solidFill) throw OdError(eInvalidInput);
  if (scale == impl->m_patternScale) return;
  assertWriteEnabled();
  impl->m_patternScale = scale;
  impl->m_patternLines.clear();
  impl->buildPatternLines(this);
}

void OdDbHatch::changePatternSpacing(double spacing) {
  // Tested here although changePatternScale tests it too, because a solid fill is reported with a
  // different error there.
  if (hatchImpl()->m_solidFill) throw OdError(eNotApplicable);
  changePatternScale(spacing);
}

void OdDbHatch::storePatternDouble(bool isDouble) {
  OdDbHatchImpl* impl = hatchImpl();
  // The type is tested before the fill, so a predefined solid hatch reports eInvalidInput.
  if (impl->m_patternType != OdHatchPatternManager::kUserDefined) throw OdError(eInvalidInput);
  if (impl->m_solidFill) throw OdError(eNotApplicable);
  if (isDouble == (impl->m_patternDouble != 0)) return;
  assertWriteEnabled();
  impl->m_patternDouble = isDouble ? 1 : 0;
  impl->m_patternLines.clear();
  impl->buildPatternLines(this);
}

OdHatchPatternLine OdDbHatch::patternDefinitionAt(int index) {
  OdDbHatchImpl* impl = hatchImpl();
  if (impl->m_solidFill) throw OdError(eNotApplicable);
  // May build and store the lines at the first request.
  const OdHatchPattern& lines = impl->buildPatternLines(this);
  // The negative test comes first, as the conversion to unsigned would turn -1 into a large index.
  if (index < 0 || unsigned(index) >= lines.size()) throw OdError(eInvalidIndex);
  return lines[unsigned(index)];
}

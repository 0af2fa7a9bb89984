// Moving, scaling, rotating and mirroring a single-line text. The height, width factor, rotation
// and oblique angle follow from how the matrix maps the base line and the up direction; a mirror
// either turns the text into mirror writing or keeps it readable (MIRRTEXT).
#include <cmath>
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
OdGeVector3d turnedInTextPlane(const OdGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

double angleFromX(const OdGeVector3d& v) {
  double angle = std::atan2(v.y, v.x);
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}

// The signed angle from a to b about Z.
double angleBetween(const OdGeVector3d& a, const OdGeVector3d& b) {
  // Positive when b lies counterclockwise from a: from X to Y it gives half of pi. The vectors
  // need not have unit length, as atan2 uses only the ratio.
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

bool mirrorTextSetting(const OdDbObject* text) {
  OdDbDatabase* db = text->hostDatabase();
  // A text outside a database counts as MIRRTEXT off, so a mirror keeps it readable.
  return db ? OdDbDatabaseImpl::getImpl(db)->m_header.mirrtext : false;
}

// The box of the text as drawn at `scale` times its height: min, max, width and the font's reach
// below the base line (measured on a probe with descenders).
struct TextBox {
  OdGePoint3d min, max;
  double width = 0.0;
  double descent = 0.0;
};

TextBox measureBox(const OdDbObject* self, const OdDbTextImpl& impl, double scale) {
  TextBox box;
  OdDbDatabase* db = self->hostDatabase();
  // Without a database the box stays at zero width and descent, and a mirror then adds no shift.
  if (!db) return box;
  OdGiTextStyle style;
  impl.fillGiStyle(self, db, style, impl.m_height * scale, impl.m_oblique);
  style.assignXScale(impl.m_widthFactor);
  OdSmartPtr<OdGiContextForDbDatabase> context = OdGiContextForDbDatabase::createViaClass();
  context->bindDatabase(db, false);
  const OdString text = impl.displayString(self);
  context->textExtentsBox(style, text.c_str(), text.getLength(), 0, box.min, box.max);
  box.width = box.max.x - box.min.x;
  // Backward text runs against its base line, so its width is made negative; the shift along the
  // base line in transformText then goes the other way.
  if (style.isBackward()) {
    box.width = -box.width;
    box.min.x = -box.min.x;
  }
  OdGePoint3d low, high;
  const OdString probe(u"Ay/");
  context->textExtentsBox(style, probe.c_str(), probe.getLength(), 0, low, high);
  // Taken from the probe and not from the text, so that the caller can tell whether the text
  // itself reaches the font's full descent.
  box.descent = std::fabs(low.y);
  return box;
}
}  // namespace

OdResult OdDbTextImpl::transformText(OdDbObject* self, const OdGeMatrix3d& xform, bool mirrorText,
                                     bool upsideDown) {
  // Measured before anything changes, so that a text that cannot be measured stays as it was.
  const bool keepsReadable = !mirrorText && xform.det3x3() < 0.0;
  // Measured at the scaled height, so the box already has the size the text will have after the
  // transform. In the other cases it is not used and stays empty.
  const TextBox box = keepsReadable ? measureBox(self, *this, xform.scale()) : TextBox();
  const OdGeVector3d oldNormal = m_normal;
  const OdResult planar = transformPlanarPart(xform);
  if (planar != eOk) return planar;
  // Maps coordinates in the old text plane to the new one. The old normal had to be saved because
  // transformPlanarPart replaces m_normal.
  const OdGeMatrix3d p =
      OdGeMatrix3d::worldToPlane(m_normal) * xform * OdGeMatrix3d::planeToWorld(oldNormal);
  const double det = p.det3x3();

  OdGePoint3d position = m_position, alignment = m_alignmentPoint;
  // Both points take the position's elevation, so they lie in one plane before and after the
  // mapping.
  alignment.z = position.z;
  position.transformBy(p);
  alignment.transformBy(p);
  m_position = OdGePoint3d(position.x, position.y, alignment.z);
  m_alignmentPoint = OdGePoint3d(alignment.x, alignment.y, alignment.z);

  // Beyond 1e16 neighbouring doubles lie 2 radians apart, so such a number no longer holds a
  // usable angle.
  if (std::fabs(m_rotation) > 1e16) m_rotation = 0.0;
  OdGeVector3d u = turnedInTextPlane(OdGeVector3d::kXAxis, m_rotation);
  OdGeVector3d v = turnedInTextPlane(OdGeVector3d::kYAxis * m_height, m_rotation);
  // The base vector gets the length height times width factor, so that the factor can be recovered
  // from the mapped lengths at the end.
  if (m_height > 0.0) u *= std::fabs(m_widthFactor) > OdGeDefaultTol ? m_height * m_widthFactor : m_height;
  if (std::fabs(m_oblique) > OdGeDefaultTol) {
    // Slants the up vector but keeps its rise equal to the height: with height 2, slant 0.5 and no
    // rotation it becomes (1.09, 2).
    v = turnedInTextPlane(v, -m_oblique);
    if (std::fabs(std::cos(m_oblique)) > OdGeDefaultTol) v /= std::cos(m_oblique);
  }
  const OdGeVector3d u0 = u;
  u = p * u;
  v = p * v;
  m_rotation = angleFromX(u);
  // Aligned (3) and fit (5) texts take their direction from the two points; when these coincide
  // there is none, and the angle is set to 0.
  if ((m_horizontalMode == 3 || m_horizontalMode == 5) &&
      m_position.distanceTo(m_alignmentPoint) <= OdGeDefaultTol)
    m_rotation = 0.0;

  if (det < 0.0) {
    if (mirrorText) {
      if (upsideDown) {
        m_generationFlags ^= kUpsideDown;
      } else {
        // Mirror writing keeps its line: a text at angle 0 mirrored about the Y axis has u
        // pointing to -X, and the angle of -u is 0 again, now with the backward bit toggled.
        m_generationFlags ^= kBackward;
        m_rotation = angleFromX(-u);
      }
    } else {
      const double a = u0.x, b = u0.y, pu = u.x, q = u.y;
      const bool sw = upsideDown;
      // True when the base line now runs the opposite way. The X direction decides, and Y decides
      // when X has vanished.
      const bool reversed =
          (a > OdGeDefaultTol && (pu < -OdGeDefaultTol || (std::fabs(pu) <= OdGeDefaultTol && q < -OdGeDefaultTol && !sw))) ||
          (a < -OdGeDefaultTol && (pu > OdGeDefaultTol || (std::fabs(pu) <= OdGeDefaultTol && q > OdGeDefaultTol && !sw))) ||
          (std::fabs(a) <= OdGeDefaultTol && b > OdGeDefaultTol && pu < -OdGeDefaultTol && !sw) ||
          (std::fabs(a) <= OdGeDefaultTol && b < -OdGeDefaultTol && pu > OdGeDefaultTol && !sw) ||
          (std::fabs(pu) <= OdGeDefaultTol && std::fabs(a) <= OdGeDefaultTol && std::fabs(b + q) <= OdGeDefaultTol);
      if (reversed) {
        // A half turn restores the reading direction, and the start moves to the other end. A text
        // from x 10 to 14 mirrored about the Y axis has its start at -10; the width of 4 moves it
        // to -14, so it covers -14 to -10.
        double rotation = m_rotation + OdaPI;
        rotation -= std::floor(rotation / Oda2PI) * Oda2PI;
        m_rotation = rotation;
        const OdGeVector3d s = turnedInTextPlane(OdGeVector3d::kXAxis, m_rotation) * box.width;
        m_position -= s;
        // A left-justified point follows the start, and a right, aligned or fit point moves to the
        // opposite end. Centre (1) and middle (4) points already lie on the mirrored centre and
        // stay.
        if (m_horizontalMode == 0)
          m_alignmentPoint -= s;
        else if (m_horizontalMode != 1 && m_horizontalMode != 4)
          m_alignmentPoint += s;
      } else {
        const OdGeVector3d s = turnedInTextPlane(OdGeVector3d::kYAxis, m_rotation);
        const int vertical = m_horizontalMode == 4 ? 2 : m_verticalMode;
        double k = 0.0;
        switch (vertical) {
          case 0:
            // For a box from -1 to 3 about the base line, k is 2: the base line drops by 2 and the
            // text covers -3 to 1, the mirror image of its old extent.
            k = box.min.y + box.max.y;
            break;
          case 1:
            k = -(box.max.y - box.min.y);
            // A text without descenders sits one descent above its bottom line, and the mirror
            // puts that gap on the other side, so it counts twice.
            if (std::fabs(std::fabs(box.min.y) - box.descent) > OdGeDefaultTol) k -= 2.0 * box.descent;
            break;
          case 2:
            k = (m_horizontalMode != 4 && std::fabs(std::fabs(box.min.y) - box.descent) <= OdGeDefaultTol)
                    ? box.descent
                    : 0.0;
            break;
          default:
            k = box.max.y - box.min.y;
            break;
        }
        OdGeVector3d shift = s * k;
        if (m_generationFlags & kUpsideDown) shift = -shift;
        m_position -= shift;
        if (vertical != 0) {
          m_alignmentPoint += shift;
        } else if (m_horizontalMode == 2 && !u0.normal().isEqualTo(u.normal())) {
          m_alignmentPoint += shift;
        } else {
          m_alignmentPoint -= shift;
        }
      }
    }
  }

  if (m_height > 0.0) {
    OdGeVector3d w = v;
    const double uLength = u.length();
    // Removes from v its part along the base line; what is left is the true height direction, and
    // its length is the new height. The angle between v and w is the slant.
    if (uLength > OdGeDefaultTol) w = v - u * (v.dotProduct(u) / (uLength * uLength));
    m_height = w.length();
    if (std::fabs(v.dotProduct(u)) <= OdGeDefaultTol * (uLength * v.length() + OdGeDefaultTol)) {
      m_oblique = 0.0;
    } else {
      const double angle = angleBetween(v, w);
      m_oblique = det < 0.0 ? std::fabs(angle) : angle;
    }
    // With height 2, factor 0.8 and a scale of 3, u has length 4.8 and the height is 6, which
    // gives 0.8 again.
    if (m_height > 0.0) m_widthFactor = uLength / m_height;
  }
  return eOk;
}

OdResult OdDbText::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // Refused before anything is changed.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  const bool mirrorText = mirrorTextSetting(this);
  // The per-scale records go first; if they fail, the text itself is still untouched.
  const OdResult records = textImpl()->transformContextData(this, xform, mirrorText, false);
  if (records != eOk) return records;
  const OdResult result = textImpl()->transformText(this, xform, mirrorText, false);
  if (result == eOk) transformXdataByMatrix(xform);
  return result;
}

OdResult OdDbText::getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  assertReadEnabled();
  OdDbTextPtr clone = OdDbText::cast(this->clone().get());
  if (clone.isNull()) throw OdError_NotThatKindOfClass();
  OdDbTextImpl* impl = static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(clone.get()));
  // The clone carries the per-scale records of the text: they move with it.
  const OdResult records = impl->transformContextData(clone.get(), xform, true, true);
  if (records != eOk) return records;
  const OdResult result = impl->transformText(clone.get(), xform, true, true);
  if (result != eOk) return result;
  clone->transformXdataByMatrix(xform);
  // Assigned only after every step has succeeded, so on an error result `copy` keeps what it held.
  copy = clone;
  return eOk;
}

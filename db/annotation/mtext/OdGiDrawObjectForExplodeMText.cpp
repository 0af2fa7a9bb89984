/*
 * Each run of text that a layout draws is rebuilt as a single-line text and kept as a piece of the
 * explode result. The constructor settles whether a database is bound to the context, and
 * drawContext answers null when none is. Making the pieces does not depend on that binding.
 */
#include "db/annotation/mtext/OdGiDrawObjectForExplodeMText.h"
#include <cmath>
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"

OdGiDrawObjectForExplodeMText::OdGiDrawObjectForExplodeMText(OdDbDatabase* db,
                                                             const OdDbObjectId& styleId)
    : m_styleId(styleId) {
  // Without font services (a program that draws no text) the layout estimates the widths.
  if (db && !odGiTextServices().isNull()) m_context.bindDatabase(db, false);
}

// The database is unbound while the context member is still alive; members are destroyed after
// this body.
OdGiDrawObjectForExplodeMText::~OdGiDrawObjectForExplodeMText() {
  m_context.bindDatabase(nullptr, false);
}

OdGiContext* OdGiDrawObjectForExplodeMText::drawContext() const {
  return m_context.database() ? &m_context : nullptr;
}

void OdGiDrawObjectForExplodeMText::drawText(const OdGePoint3d& position,
                                             const OdGeVector3d& normal,
                                             const OdGeVector3d& direction, const OdChar* chars,
                                             OdInt32 length, bool, const OdGiTextStyle* style) {
  if (!chars || length <= 0 || !style) return;
  const double height = style->textSize();
  if (!std::isfinite(height) || height <= 0.0) return;
  OdDbTextPtr piece = OdDbText::createObject();
  try {
    piece->storeNormal(normal);
    // The rotation is measured in the plane of the normal the piece really holds, so that normal
    // must be stored first.
    const OdGeVector3d inPlane = OdGeMatrix3d::worldToPlane(piece->fetchNormal()) * direction;
    piece->storeRotation(std::atan2(inPlane.y, inPlane.x));
    piece->storeHeight(height);
    if (std::isfinite(style->xScale()) && style->xScale() > 0.0)
      piece->storeWidthFactor(style->xScale());
    piece->storeObliqueAngle(style->obliquingAngle());
  } catch (const OdError&) {
    return;  // a fragment no single-line text can hold
  }
  // The lines a single-line text carries as its own codes.
  OdString text;
  // The codes precede the characters they act on: an underlined and overlined "AB" becomes
  // "%%u%%oAB".
  if (style->isUnderlined()) text += u"%%u";
  if (style->isOverlined()) text += u"%%o";
  text += OdString(chars, length);
  piece->storeTextString(text);
  piece->storeTextStyle(m_styleId);
  piece->storePosition(position);
  keep(piece);
}

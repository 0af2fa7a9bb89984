// Exploding multiline text: the text draws itself into the explode sink, and every placed
// fragment becomes a single-line text in the text's style at the fragment's place, height, width
// factor and slant; stack bars and the frame become lines. The fill box is left out.
#include <cmath>
#include "db/annotation/OdDbMText.h"
#include "db/annotation/OdDbText.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "db/entities/OdGiDrawObjectForExplode.h"
#include "gi/OdGiTextServices.h"
#include "gi/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class MTextExplodeSink : public OdGiDrawObjectForExplode {
 public:
  MTextExplodeSink(OdDbDatabase* db, const OdDbObjectId& styleId) : m_styleId(styleId) {
    // Measured with the drawing's fonts, so the pieces stand where the text drew its words;
    // without font services (a program that draws no text) the layout estimates the widths.
    if (db && !odGiTextServices().isNull()) m_context.bindDatabase(db, false);
  }
  ~MTextExplodeSink() override { m_context.bindDatabase(nullptr, false); }
  OdGiContext* drawContext() const override { return m_context.database() ? &m_context : nullptr; }

  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* chars, OdInt32 length, bool,
                const OdGiTextStyle* style) override {
    if (!chars || length <= 0 || !style) return;
    const double height = style->textSize();
    if (!std::isfinite(height) || height <= 0.0) return;
    OdDbTextPtr piece = OdDbText::createObject();
    try {
      piece->storeNormal(normal);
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
    if (style->isUnderlined()) text += u"%%u";
    if (style->isOverlined()) text += u"%%o";
    text += OdString(chars, length);
    piece->storeTextString(text);
    piece->storeTextStyle(m_styleId);
    piece->storePosition(position);
    keep(piece);
  }

 private:
  OdDbObjectId m_styleId;
  mutable OdStaticRxObject<OdGiContextForDbDatabase> m_context;
};

}  // namespace

OdResult OdDbMText::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId styleId = static_cast<const OdDbMTextImpl*>(impl())->m_styleId;
  if (styleId.isNull() && db) styleId = db->idOfStandardTextStyle();
  MTextExplodeSink sink(db, styleId);
  return sink.explodeEntity(this, pieces);
}

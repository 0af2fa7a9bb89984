// Exploding multiline text: the text draws itself into the explode sink, and every placed
// fragment becomes a single-line text in the text's style at the fragment's place, height, width
// factor and slant; stack bars and the frame become lines. The fill box is left out.
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdGiDrawObjectForExplodeMText.h"
#include "db/core/database/OdDbDatabase.h"

OdResult OdDbMText::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId styleId = static_cast<const OdDbMTextImpl*>(impl())->m_styleId;
  if (styleId.isNull() && db) styleId = db->idOfStandardTextStyle();
  OdGiDrawObjectForExplodeMText sink(db, styleId);
  return sink.explodeEntity(this, pieces);
}

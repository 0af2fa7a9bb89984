// The explode sink of text that draws itself: every text primitive becomes a single-line text at
// its place, height, width factor and slant (its underline and overline as the text's own
// codes), in the text style given; lines stay lines. Measuring goes through the drawing's fonts
// when font services are there, so the pieces stand where the text drew them.
#pragma once

#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdDbDatabase;

class OdGiDrawObjectForExplodeMText : public OdGiDrawObjectForExplode {
 public:
  // `styleId` may be null: the pieces then name no text style.
  OdGiDrawObjectForExplodeMText(OdDbDatabase* db, const OdDbObjectId& styleId);
  ~OdGiDrawObjectForExplodeMText() override;
  OdGiContext* drawContext() const override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* chars, OdInt32 length, bool raw,
                const OdGiTextStyle* style) override;

 private:
  OdDbObjectId m_styleId;
  mutable OdStaticRxObject<OdGiContextForDbDatabase> m_context;
};

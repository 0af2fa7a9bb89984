// Multileaders and tolerance frames explode into what they draw: lines, splines, arrowheads and
// the pieces of their blocks, each text piece a single-line text.
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdGiDrawObjectForExplodeMText.h"

OdResult OdDbMLeader::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdDbObjectId styleId = m.m_context.text && !m.m_context.text->textStyleId.isNull()
                                   ? m.m_context.text->textStyleId
                                   : m.m_textStyleId;
  OdGiDrawObjectForExplodeMText sink(hostDatabase(), styleId);
  return sink.explodeEntity(this, pieces);
}

OdResult OdDbFcf::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdGiDrawObjectForExplodeMText sink(hostDatabase(), effectiveDimensionVariables().dimtxsty);
  return sink.explodeEntity(this, pieces);
}

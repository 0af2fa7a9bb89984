#include "gs/OdGsMetafileViewVectorizer.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

OdGsMetafileViewVectorizer::OdGsMetafileViewVectorizer() {
  OdRxObjectPtr made = OdRxMembers::create(OdGiMetafiler::desc());
  m_metafiler = OdGiMetafiler::cast(made.get());
  // The conveyor context is set on the node itself, which the interface does not offer.
  m_node = dynamic_cast<OdGiMetafilerImpl*>(m_metafiler.get());
  if (!m_node) throw OdError(eNotThatKindOfClass);
}

OdGiGeometryMetafilePtr OdGsMetafileViewVectorizer::newRootMetafile() {
  OdRxObjectPtr made = OdRxMembers::create(OdGiGeometryMetafile::desc());
  OdGiGeometryMetafilePtr metafile = OdGiGeometryMetafile::cast(made.get());
  if (metafile.isNull()) throw OdError(eNotThatKindOfClass);
  return metafile;
}

void OdGsMetafileViewVectorizer::beginRootMetafile(OdGiGeometryMetafile* metafile) {
  if (!metafile || m_recordingInto) throw OdError(eInvalidInput);
  m_deviceDestination = &finalOutput().destinationSink();
  m_node->attachConveyorContext(this);
  m_metafiler->setDeviationSource(&worldDeviation());
  m_metafiler->startMetafile(metafile);
  m_recordingInto = metafile;
  m_metafiler->inputSide().attachSource(finalOutput());
}

void OdGsMetafileViewVectorizer::beginRootMetafileSegment(OdGiGeometryMetafile* metafile) {
  beginRootMetafile(metafile);
  m_metafiler->recordResolvedTraits();
}

void OdGsMetafileViewVectorizer::endRootMetafile(OdGiGeometryMetafile* metafile) {
  if (!m_recordingInto || metafile != m_recordingInto) return;
  m_metafiler->inputSide().detachSource(finalOutput());
  finalOutput().attachDestination(*m_deviceDestination);
  m_metafiler->flushBuffers(true);
  m_metafiler->startMetafile(nullptr);
  m_node->attachConveyorContext(nullptr);
  m_recordingInto = nullptr;
}

void OdGsMetafileViewVectorizer::playRootMetafile(const OdGiGeometryMetafile* metafile) {
  if (metafile) metafile->playAll(finalOutput().destinationSink(), *this);
}

void OdGsMetafileViewVectorizer::onTraitsModified() {
  OdGsBaseViewVectorizer::onTraitsModified();
  if (m_recordingInto) m_metafiler->recordResolvedTraits();
}

/*
 * Redirects the view's final output into a metafiler while a root drawable is recorded, then puts
 * the device's destination back; playing sends the stored records to that destination. Begin and
 * end must pair up on the same metafile, and one recording runs at a time, tracked by
 * m_recordingInto.
 */
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/cache/filer/OdGsRecordingContents.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// m_node points into the object that m_metafiler owns. The owner is stored only after the cast
// succeeds, so a failed attempt throws and the next call tries again.
OdGiMetafiler& OdGsMetafileViewVectorizer::metafiler() {
  if (m_metafiler.isNull()) {
    OdRxObjectPtr made = OdRxMembers::create(OdGiMetafiler::desc());
    OdGiMetafilerPtr metafiler = OdGiMetafiler::cast(made.get());
    // The conveyor context is set on the node itself, which the interface does not offer.
    m_node = dynamic_cast<OdGiMetafilerImpl*>(metafiler.get());
    if (!m_node) throw OdError(eNotThatKindOfClass);
    m_metafiler = std::move(metafiler);
  }
  return *m_metafiler;
}

// The call comes first because m_node is null until the metafiler is made.
OdGiGeometrySimplifier& OdGsMetafileViewVectorizer::metafilerSimplifier() {
  metafiler();
  return *m_node;
}

OdGiGeometryMetafilePtr OdGsMetafileViewVectorizer::newRootMetafile() {
  OdRxObjectPtr made = OdRxMembers::create(OdGiGeometryMetafile::desc());
  OdGiGeometryMetafilePtr metafile = OdGiGeometryMetafile::cast(made.get());
  if (metafile.isNull()) throw OdError(eNotThatKindOfClass);
  return metafile;
}

void OdGsMetafileViewVectorizer::beginRootMetafile(OdGiGeometryMetafile* metafile) {
  if (!metafile || m_recordingInto) throw OdError(eInvalidInput);
  metafiler();
  // Must be read before attachSource below redirects the output, or the device's destination could
  // not be restored.
  m_deviceDestination = &finalOutput().destinationSink();
  m_node->attachConveyorContext(this);
  m_metafiler->setDeviationSource(&worldDeviation());
  m_metafiler->startMetafile(metafile);
  m_recordingInto = metafile;
  // Connected last, so that no primitive arrives before the context, deviation and target metafile
  // are set.
  m_metafiler->inputSide().attachSource(finalOutput());
}

void OdGsMetafileViewVectorizer::beginRootMetafileSegment(OdGiGeometryMetafile* metafile) {
  beginRootMetafile(metafile);
  m_metafiler->recordResolvedTraits();
}

// A metafile other than the one being recorded is ignored, as is a second call.
void OdGsMetafileViewVectorizer::endRootMetafile(OdGiGeometryMetafile* metafile) {
  if (!m_recordingInto || metafile != m_recordingInto) return;
  m_metafiler->inputSide().detachSource(finalOutput());
  finalOutput().attachDestination(*m_deviceDestination);
  // Flushed while the metafile is still the target, so that buffered records end up in it.
  m_metafiler->flushBuffers(true);
  m_metafiler->startMetafile(nullptr);
  m_node->attachConveyorContext(nullptr);
  m_recordingInto = nullptr;
}

void OdGsMetafileViewVectorizer::playRootMetafile(const OdGiGeometryMetafile* metafile) {
  if (!metafile) return;
  // Geometry for selection only that ended the last recording played must not keep this one
  // from the output; neither may this one's end keep the next drawable from it.
  stopDiscarding();
  OnScopeExit played{[this] { stopDiscarding(); }};
  metafile->playAll(finalOutput().destinationSink(), *this);
}

void OdGsMetafileViewVectorizer::onTraitsModified() {
  OdGsBaseViewVectorizer::onTraitsModified();
  // The test also covers the time before the first recording, when m_metafiler is still null.
  if (m_recordingInto) m_metafiler->recordResolvedTraits();
}

// ---- the graphics cache file ----

bool OdGsMetafileViewVectorizer::saveMetafileContents(const OdGiGeometryMetafile* metafile,
                                                      OdGsFiler& filer) {
  return metafile && odgsSaveRecordingContents(*metafile, filer, recordCodec());
}

OdGiGeometryMetafilePtr OdGsMetafileViewVectorizer::loadMetafileContents(OdGsFiler& filer) {
  return odgsLoadRecordingContents(filer, recordCodec());
}

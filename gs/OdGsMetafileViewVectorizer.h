// A view that records each root drawable into a geometry metafile while its geometry is made
// and plays the metafile when it is shown, so that a composite device's screen pass draws
// without asking the drawables again. Recording happens at the end of the conveyor: a metafile
// holds the primitives as the device would have received them, with the traits they were drawn
// with, and belongs to this view alone.
#pragma once

#include "gi/metafile/OdGiMetafileStreams.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gs/OdGsBaseVectorizeView.h"

class OdGsMetafileViewVectorizer : public OdGsBaseViewVectorizer {
 public:
  // The metafiler is made at the first recording: 255 "Not initialized yet" then when the
  // metafiler or metafile classes are not registered.
  OdGsMetafileViewVectorizer() = default;

  OdGiGeometryMetafilePtr newRootMetafile() override;
  void beginRootMetafile(OdGiGeometryMetafile* metafile) override;
  void endRootMetafile(OdGiGeometryMetafile* metafile) override;
  void beginRootMetafileSegment(OdGiGeometryMetafile* metafile) override;
  void playRootMetafile(const OdGiGeometryMetafile* metafile) override;
  bool keepsRecordings() const override { return true; }
  void onTraitsModified() override;
  bool isRecording() const { return m_recordingInto != nullptr; }

  // The graphics cache file keeps what this view recorded: the records of the geometry layer,
  // and the view's own through its codec (none here). A recording holding a record that cannot
  // be written (a text with its font, a picture) fails the save.
  bool saveMetafileContents(const OdGiGeometryMetafile* metafile, OdGsFiler& filer) override;
  OdGiGeometryMetafilePtr loadMetafileContents(OdGsFiler& filer) override;

 protected:
  // The metafiler of the recording under way (made on first use), and the simplifier in it
  // that cuts what it does not record as it comes (curves of polylines, text into glyphs).
  OdGiMetafiler& metafiler();
  OdGiGeometrySimplifier& metafilerSimplifier();
  // The records of this view's own in its recordings, written and read into records acting on
  // this view; null when it records none.
  virtual OdGiForeignRecordCodec* recordCodec() { return nullptr; }

 private:
  OdGiMetafilerPtr m_metafiler;
  OdGiMetafilerImpl* m_node = nullptr;
  OdGiGeometryMetafile* m_recordingInto = nullptr;
  OdGiConveyorGeometry* m_deviceDestination = nullptr;
};

// A view that records each root drawable into a geometry metafile while its geometry is made
// and plays the metafile when it is shown, so that a composite device's screen pass draws
// without asking the drawables again. Recording happens at the end of the conveyor: a metafile
// holds the primitives as the device would have received them, with the traits they were drawn
// with, and belongs to this view alone.
#pragma once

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

 protected:
  // The metafiler of the recording under way (made on first use), and the simplifier in it
  // that cuts what it does not record as it comes (curves of polylines, text into glyphs).
  OdGiMetafiler& metafiler();
  OdGiGeometrySimplifier& metafilerSimplifier();

 private:
  OdGiMetafilerPtr m_metafiler;
  OdGiMetafilerImpl* m_node = nullptr;
  OdGiGeometryMetafile* m_recordingInto = nullptr;
  OdGiConveyorGeometry* m_deviceDestination = nullptr;
};

// The picture view's own records in a cached recording, beside the geometry records: state the
// output needs at display time that geometry does not carry (highlighting, a fresh application
// of traits, TrueType text on or off) and TrueType text that is shown as its extents box while
// it would be under one pixel high. Each record acts on the view that recorded it when the
// recording is played.
#pragma once

#include <cstdint>
#include <span>
#include "devices/ExGiGDIGeometryPDF.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdString.h"

// What a record needs of the view while it is played.
class ExGDIViewRecordTarget {
 public:
  virtual ~ExGDIViewRecordTarget() = default;
  virtual ExGiGDIGeometryPDF& recordOutput() = 0;
  virtual void setRecordHighlight(bool on) = 0;
  virtual bool recordHighlighted() const = 0;
  // Colour, width and styles applied again from the current traits.
  virtual void reapplyTraits() = 0;
  virtual OdGeMatrix3d recordWorldToDevice() const = 0;
  // World to device times the current model transform (identity when none is pushed).
  virtual OdGeMatrix3d recordModelToDevice() const = 0;
  virtual bool recordPlotGenerating() const = 0;
};

namespace exgdi {

class ViewRecord : public OdGiGeometryMetafile::Record {
 public:
  explicit ViewRecord(ExGDIViewRecordTarget& target) : m_target(&target) {}

 protected:
  ExGDIViewRecordTarget& target() const { return *m_target; }

 private:
  ExGDIViewRecordTarget* m_target;
};

class RecTTF final : public ViewRecord {
 public:
  RecTTF(ExGDIViewRecordTarget& target, bool on) : ViewRecord(target), m_on(on) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  bool on() const { return m_on != 0; }

 private:
  std::uint8_t m_on;
};

// The kind of drawable the primitives after it were recorded for, as the output reads it to
// choose how a filled polygon is drawn.
class RecDrawableKind final : public ViewRecord {
 public:
  RecDrawableKind(ExGDIViewRecordTarget& target, ExGiGDIGeometryPDF::DrawableKind kind)
      : ViewRecord(target), m_kind(kind) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  ExGiGDIGeometryPDF::DrawableKind kind() const { return m_kind; }

 private:
  ExGiGDIGeometryPDF::DrawableKind m_kind;
};

class RecHighlight : public ViewRecord {
 public:
  RecHighlight(ExGDIViewRecordTarget& target, bool on) : ViewRecord(target), m_on(on) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  bool on() const { return m_on != 0; }

  // Traits applied again from the current traits.
  class RecTM final : public ViewRecord {
   public:
    using ViewRecord::ViewRecord;
    void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  };

 private:
  std::uint8_t m_on;
};

// A switch in the record list: armed, it skips to where its begin record pointed it and, when
// played, puts its own successor back. Playback reads a record's successor before playing it.
class RecTTFTextJumper final : public OdGiGeometryMetafile::Record {
 public:
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  void arm(Record* skipTo) const;
  bool armed() const { return m_armed != 0; }

 private:
  mutable std::uint8_t m_armed = 0;
  mutable Record* m_target = nullptr;
};

// Chooses, at every playback, between the text's box (text under one pixel high, not plotting)
// and the text itself, by pointing one of the two jumpers past the other part.
class RecTTFTextBeginPDF : public ViewRecord {
 public:
  RecTTFTextBeginPDF(ExGDIViewRecordTarget& target, const OdGeVector3d& height)
      : ViewRecord(target), m_height(height) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  void setAfterBox(RecTTFTextJumper* jumper) { m_afterBox = jumper; }
  void setEndOfText(Record* record) { m_endOfText = record; }

 protected:
  // Whether the text shows as its box, its height vector in device space given.
  virtual bool showsBox(const OdGeVector3d& deviceHeight) const;

 private:
  OdGeVector3d m_height;
  RecTTFTextJumper* m_afterBox = nullptr;
  Record* m_endOfText = nullptr;
};

// TrueType text in world space handed, at display, straight to the output in device space.
class RecTTFTextDc final : public ViewRecord {
 public:
  RecTTFTextDc(ExGDIViewRecordTarget& target, const OdGePoint3d& position, const OdString& text,
               bool raw, const OdGiTextStyle& style, const OdGeVector3d& u, const OdGeVector3d& v,
               const OdGePoint3d& extents)
      : ViewRecord(target),
        m_position(position),
        m_text(text),
        m_raw(raw),
        m_style(style),
        m_u(u),
        m_v(v),
        m_extents(extents) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override {
    return sizeof(*this) + OdUInt64(m_text.getLength()) * sizeof(OdChar);
  }

 private:
  OdGePoint3d m_position;
  OdString m_text;
  std::uint8_t m_raw;
  OdGiTextStyle m_style;
  OdGeVector3d m_u;
  OdGeVector3d m_v;
  OdGePoint3d m_extents;
};

}  // namespace exgdi

// Writes the view's records into the metafile a metafiler is recording.
class ExGDIViewRecorder {
 public:
  ExGDIViewRecorder(ExGDIViewRecordTarget& target, OdGiMetafiler& metafiler)
      : m_target(target), m_metafiler(metafiler) {}
  void highlight(bool on);
  void traitsModified();
  void trueType(bool on);
  void drawableKind(ExGiGDIGeometryPDF::DrawableKind kind);
  void textInDeviceSpace(const OdGePoint3d& position, const OdString& text, bool raw,
                         const OdGiTextStyle& style, const OdGeVector3d& u, const OdGeVector3d& v,
                         const OdGePoint3d& extents);
  // One TrueType text that shows as its box while it is under a pixel high: `box` is its
  // extents polygon (world space), `heightVector` its height, and `drawText` records the text.
  template <class DrawText>
  void trueTypeText(const OdGeVector3d& heightVector, std::span<const OdGePoint3d> box,
                    DrawText&& drawText) {
    exgdi::RecTTFTextBeginPDF* begin =
        beginText(new exgdi::RecTTFTextBeginPDF(m_target, heightVector), box);
    drawText();
    endText(begin);
  }

 protected:
  // Records `begin` (taken), the first jumper, the box and the second jumper.
  exgdi::RecTTFTextBeginPDF* beginText(exgdi::RecTTFTextBeginPDF* begin,
                                       std::span<const OdGePoint3d> box);
  void endText(exgdi::RecTTFTextBeginPDF* begin);
  // Takes the record; fails when nothing is recording.
  void append(OdGiGeometryMetafile::Record* record);
  OdGiMetafiler& metafiler() const { return m_metafiler; }

 private:
  ExGDIViewRecordTarget& m_target;
  OdGiMetafiler& m_metafiler;
  OdGiGeometryMetafile::Record* m_afterBox = nullptr;
};

// W2dEntityWriter: the sink of the W2D reader that builds the drawing. In the extents pass it
// only grows the mapper's extents (and takes the plot information, units and viewport contours);
// in the build pass every drawable object becomes entities of the current block: lines and
// lightweight polylines, points, circles, arcs and ellipses, hatches for fills (solid, pattern
// and gradient), multiline text for text; each gets the rendition's colour, visibility,
// lineweight and layer (applyCommonProperties). What it makes is asked of the import's memory
// account before it is made (DwfMemoryBudgetError past the budget).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/W2dCoordinateMapper.h"
#include "dwfimport/W2dFontManager.h"
#include "dwfimport/W2dLinetypeManager.h"
#include "dwfimport/W2dSink.h"

class OdDbBlockReference;
class OdDbBlockTableRecord;
class OdDbHatch;
class OdDbMText;
class OdCmColor;

namespace TD_DWF_IMPORT {

// What one sheet could not carry over, by kind.
struct W2dOmissions {
  int images = 0;  // every picture left out, those below too
  // Pictures left out because they could not be written to the image folder (there was none,
  // or the write failed), and the reason the first write failed (empty: no folder).
  int imagesNotWritten = 0;
  std::string imageWriteFailure;
  int viewports = 0;
  int opcodes = 0;  // extended binary opcodes passed over unread
};

class W2dEntityWriter : public W2dSink {
 public:
  W2dEntityWriter(OdDbDatabase* database, W2dCoordinateMapper& mapper, DwfMemoryAccount& memory);

  void setExtentsPass(bool on) { m_extentsPass = on; }
  bool extentsPass() const { return m_extentsPass; }
  // The block that receives the entities, held open for write until the next one.
  void setTargetBlock(const OdDbObjectId& blockId);
  void setPreserveColorIndices(bool on) { m_preserveColorIndices = on; }
  void setProcessGradients(bool on) { m_processGradients = on; }
  // The RGB value (red in the low byte) to colour index map of the caller's palette.
  void setPaletteMap(std::map<std::uint32_t, std::uint16_t> map) { m_palette = std::move(map); }
  // The folder where embedded PNG and JPEG pictures are written to be drawn from; empty: they
  // are counted and left out.
  void setImageFolder(std::string folder) { m_imageFolder = std::move(folder); }
  W2dFontManager& fonts() { return m_fonts; }
  // Sheet state (the layer map and text styles live on).
  void resetSheet();

  // A picture file of the sheet's own (a raster overlay), placed into the sheet's block as it
  // is: its pixel size, origin and edge vectors. Counted as left out without an image folder,
  // pixels or bytes.
  void rasterOverlay(std::span<const std::uint8_t> bytes, const char* extension, int columns,
                     int rows, const OdGePoint3d& origin, const OdGeVector3d& u,
                     const OdGeVector3d& v);

  const W2dOmissions& omissions() const { return m_omissions; }
  bool hasBackground() const { return m_hasBackground; }
  std::uint32_t background() const { return m_background; }

  // ---- W2dSink ----
  void polyline(std::span<const W2dPoint>, const W2dRendition&) override;
  void polymarker(std::span<const W2dPoint>, const W2dRendition&) override;
  void polygon(std::span<const W2dPoint>, const W2dRendition&) override;
  void contourSet(std::span<const W2dPoint>, std::span<const std::int32_t>,
                  const W2dRendition&) override;
  void polytriangle(std::span<const W2dPoint>, const W2dRendition&) override;
  void outlineEllipse(const W2dEllipse&, const W2dRendition&) override;
  void filledEllipse(const W2dEllipse&, const W2dRendition&) override;
  void gouraudPolyline(std::span<const W2dPoint>, std::span<const std::uint32_t>,
                       const W2dRendition&) override;
  void gouraudPolytriangle(std::span<const W2dPoint>, std::span<const std::uint32_t>,
                           const W2dRendition&) override;
  void text(const W2dPoint&, const std::string&, const W2dRendition&,
            const W2dTextBounds* bounds) override;
  // A view record of that name (made, or the existing one changed) over the mapped box.
  void namedView(const W2dPoint& a, const W2dPoint& b, const std::string& name) override;
  // The sheet's view (build pass, once extents were read): the model view ("*Active") of model
  // space takes its box; a paper layout's overall viewport (made when the layout has none)
  // takes it as its size and its view, and becomes the layout's current viewport.
  void view(const W2dPoint& a, const W2dPoint& b) override;
  // The document information of the stream (build pass): author, creator (last saved by),
  // title, subject, keywords and comments into the drawing's summary information; the others as
  // its custom entries ("Description", "Copyright", "Creation time", "Modification time",
  // "Source file name", "Source creation time", "Source modification time"), one per stream.
  void metadata(const std::string& name, const std::string& value) override;
  // A text with font flag 0x2000 laid into its four corners: turned along the first edge,
  // slanted along the side, as tall as the side stands and as wide as the first edge.
  // `contents` is the W2D string, `shown` the same as measured.
  void fitTextToBounds(OdDbMText* mtext, const W2dTextBounds& bounds, const std::string& prefix,
                       const std::string& contents, const OdString& shown,
                       const OdDbObjectId& styleId);
  void image(const W2dImage&, const W2dRendition&) override;
  void layer(std::int32_t, const std::string&, const W2dRendition&) override;
  void font(const W2dRendition&) override;
  void units(const W2dMatrix&, const std::string&) override;
  void plotInfo(const W2dPlotInfo&) override;
  void viewport(const std::string&, std::span<const W2dPoint>,
                std::span<const std::int32_t>) override;
  void background(const W2dColor&) override;
  void opcodeSkipped(int) override;
  void objectNode(std::int32_t, const std::string&) override;

  // The entity colour of a rendition colour.
  OdCmColor entityColor(const W2dColor& color) const;
  // The standard lineweight nearest W2D weight * 2.11 (hundredths of a millimetre).
  static int lineweightFor(std::int32_t weight);
  // A W2D name with | < > / * ? = ' " : ; , each made "_".
  static OdString sanitizeSymbolName(const std::string& text);

 private:
  void openTargetBlock(const OdDbObjectId& blockId);
  // The group of an object node (made on its first use); -1 ends the current group.
  void setCurrentGroup(std::int32_t number, const OdString& name);
  void buildViewport(std::span<const W2dPoint> contour);
  void openViewportBlock();
  void clipToViewportContour(OdDbBlockReference* reference);
  void accumulate(std::span<const W2dPoint>, const W2dRendition&);
  void accumulateEllipse(const W2dEllipse&, const W2dRendition&);
  void applyCommonProperties(OdDbEntity* entity, const W2dRendition& r);
  // The picture's bytes in a new file of the image folder; none, counted in the omissions with
  // the reason, when it cannot be written.
  std::optional<std::string> writePictureFile(std::span<const std::uint8_t> bytes,
                                              const char* extension);
  void attachUrls(OdDbEntity* entity, const std::vector<W2dUrl>& urls);
  void pointSetToEntity(std::span<const W2dPoint>, const W2dRendition&);
  OdSmartPtr<OdDbHatch> createFillHatch(const W2dRendition& r);
  std::vector<OdGePoint2d> mappedLoop(std::span<const W2dPoint>) const;

  OdDbDatabase* m_db;
  W2dCoordinateMapper& m_mapper;
  DwfMemoryAccount& m_memory;
  OdSmartPtr<OdDbBlockTableRecord> m_block;
  OdDbObjectId m_sheetBlockId;
  OdDbObjectId m_targetBlockId;  // the block m_block holds open
  int m_viewportCounter = 1;
  bool m_clipFramesHidden = false;
  bool m_viewportPending = false;  // a viewport with a contour whose block is not made yet
  std::vector<W2dPoint> m_viewportContour;  // the first contour of the viewport in force
  std::map<std::int32_t, OdDbObjectId> m_groups;  // by object-node number, for one sheet
  OdDbObjectId m_currentGroup;
  bool m_extentsPass = true;
  bool m_preserveColorIndices = false;
  bool m_processGradients = true;
  std::map<std::uint32_t, std::uint16_t> m_palette;
  std::map<std::int32_t, OdDbObjectId> m_layers;
  W2dFontManager m_fonts;
  W2dLinetypeManager m_linetypes;
  std::string m_imageFolder;
  int m_imageCounter = 0;
  W2dOmissions m_omissions;
  bool m_hasBackground = false;
  std::uint32_t m_background = 0;
};

}  // namespace TD_DWF_IMPORT

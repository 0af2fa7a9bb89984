// OdDbMLeader: one or more leaders, each a set of leader lines ending in arrowheads, that point
// at one content: multiline text or an inserted block. Everything that depends on the
// annotation scale (leader geometry, content placement, sizes) lives in an annotation context;
// every multileader embeds one, its default context. The entity's own fields tie it to its
// multileader style: a property whose override bit is clear takes the style's value.
#pragma once

#include <memory>
#include <utility>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDwgFiler;
class OdGeExtents3d;
class OdDbMText;
class OdDbDxfFiler;

// A gap cut into one segment of a leader line.
struct OdMLeaderBreak {
  OdInt32 segment = 0;
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> gaps;
};

struct OdMLeaderLine {
  double reserved = 0.0;
  // From the arrowhead; the line's last point is its root's connection point.
  std::vector<OdGePoint3d> vertices;
  std::vector<OdMLeaderBreak> breaks;
  OdInt32 index = 0;
  OdInt32 rootIndex = 0;
  OdInt16 leaderType = 1;
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdDbObjectId linetypeId;
  OdInt32 lineweight = -2;
  double arrowSize = 0.0;
  OdDbObjectId arrowheadId;
  OdInt32 overrideFlags = 0;
};

// One leader branch: its lines meet at the connection point, where the dog-leg starts.
struct OdMLeaderRoot {
  bool connectionSet = false;
  bool directionSet = false;
  OdGePoint3d connection;
  OdGeVector3d doglegDirection;
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> doglegBreaks;
  OdInt32 index = 0;
  double doglegLength = 0.0;
  std::vector<OdMLeaderLine> lines;
  // 0 horizontal attachment, else vertical.
  OdInt16 attachmentDirection = 0;
};

struct OdMLeaderTextContent {
  OdGePoint3d location;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double rotation = 0.0;
  OdString contents;
  OdDbObjectId textStyleId;
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  double boundaryWidth = 0.0;
  double boundaryHeight = 0.0;
  double lineSpacingFactor = 1.0;
  OdInt16 lineSpacingStyle = 1;
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  // 1 left, 2 centre, 3 right: the column of the text's attachment.
  OdInt16 alignment = 1;
  OdInt16 flowDirection = 5;
  OdCmColor backgroundColor;
  double backgroundScale = 0.0;
  OdInt32 backgroundTransparency = 0x01000000;
  bool useBackgroundColor = false;
  bool backgroundFill = false;
  OdInt16 columnType = 0;
  bool columnAutoHeight = false;
  double columnWidth = 0.0;
  double columnGutter = 0.0;
  bool columnFlowReversed = false;
  std::vector<double> columnHeights;
  bool wordBreak = false;
  bool reserved = false;
};

struct OdMLeaderBlockContent {
  OdGePoint3d location;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double rotation = 0.0;
  OdDbObjectId blockId;
  OdGeScale3d scale;
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  // The block content's whole placement, row by row as files give it.
  OdGeMatrix3d transform;
};

// Everything of a multileader that depends on the annotation scale. Copies are deep: each
// holds its own content.
struct OdMLeaderContext {
  OdMLeaderContext() = default;
  OdMLeaderContext(const OdMLeaderContext& other) { *this = other; }
  OdMLeaderContext& operator=(const OdMLeaderContext& other);
  OdMLeaderContext(OdMLeaderContext&&) = default;
  OdMLeaderContext& operator=(OdMLeaderContext&&) = default;

  std::vector<OdMLeaderRoot> roots;
  double scale = 1.0;
  OdGePoint3d contentBasePoint;
  double textHeight = 0.0;
  double arrowSize = 0.0;
  double landingGap = 0.0;
  OdInt16 textLeftAttachment = 0;
  OdInt16 textRightAttachment = 0;
  OdInt16 textAlignment = 0;
  OdInt16 blockConnection = 0;
  bool hasText = false;
  bool hasBlock = false;
  OdGePoint3d planeOrigin;
  OdGeVector3d planeXAxis;
  OdGeVector3d planeYAxis;
  bool normalReversed = false;
  OdInt16 textTopAttachment = 9;
  OdInt16 textBottomAttachment = 9;
  // At most one of the two is set, as the flags say.
  std::unique_ptr<OdMLeaderTextContent> text;
  std::unique_ptr<OdMLeaderBlockContent> block;

  // The plane's normal from the stored axes (degenerate axes give the XY plane's).
  OdGeVector3d planeNormal() const;
  // Moves every point, direction and the content's placement; lengths scale with the matrix.
  void transformBy(const OdGeMatrix3d& xform);
  // Makes the context's sizes (text height, arrowhead, landing gap, dog-legs) those of the
  // overall scale `newScale`; nothing when either scale is about 0.
  void rescale(double newScale);
  OdResult readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
  // `embedded`: the groups stand without the "CONTEXT_DATA{" wrapper.
  OdResult readDxf(OdDbDxfFiler* filer, bool embedded);
  void writeDxf(OdDbDxfFiler* filer, bool embedded) const;
};

struct OdMLeaderBlockAttribute {
  OdDbObjectId definitionId;
  OdString text;
  OdInt16 index = 0;
  double width = 0.0;
};

class OdDbMLeaderImpl : public OdDbEntityImpl {
 public:
  // Override bits of the properties drawing uses.
  enum : OdUInt32 {
    kOverrideLineType = 0x1,
    kOverrideLineColor = 0x2,
    kOverrideLinetype = 0x4,
    kOverrideLineWeight = 0x8,
    kOverrideLandingEnabled = 0x10,
    kOverrideLandingGap = 0x20,
    kOverrideDoglegEnabled = 0x40,
    kOverrideDoglegLength = 0x80,
    kOverrideArrowhead = 0x100,
    kOverrideArrowheadSize = 0x200,
    kOverrideContentType = 0x400,
    kOverrideTextStyle = 0x800,
    kOverrideTextLeftAttachment = 0x1000,
    kOverrideTextAngleType = 0x2000,
    kOverrideTextAlignment = 0x4000,
    kOverrideTextColor = 0x8000,
    kOverrideTextHeight = 0x10000,
    kOverrideTextFrame = 0x20000,
    kOverrideDefaultText = 0x40000,
    kOverrideBlockContent = 0x80000,
    kOverrideBlockColor = 0x100000,
    kOverrideBlockScale = 0x200000,
    kOverrideBlockRotation = 0x400000,
    kOverrideBlockConnection = 0x800000,
    kOverrideScaleFactor = 0x1000000,
    kOverrideTextRightAttachment = 0x2000000,
    kOverrideAttachmentDirection = 0x8000000,
    kOverrideTextTopAttachment = 0x10000000,
    kOverrideTextBottomAttachment = 0x20000000,
    kOverrideExtendToText = 0x40000000,
  };
  // Pending layout work (never filed): a grip move runs, a leader was edited.
  enum : OdUInt32 { kPendingGripMove = 0x1, kPendingLayout = 0x2, kPendingClone = 0x1000 };
  // Flags of a layout pass: keep the leader lines where they are (no turning, no regrouping),
  // with it that leaders were turned, or do nothing at all.
  enum : OdUInt32 { kLayoutKeepLines = 0x2, kLayoutLinesTurned = 0x4, kLayoutNothing = 0x1000 };

  bool keepsContextData() const override { return true; }
  OdDbMLeaderImpl() { m_context.arrowSize = 4.0; }
  static OdDbMLeaderImpl* getImpl(const OdDbObject* leader) {
    return static_cast<OdDbMLeaderImpl*>(OdDbObjectImpl::getImpl(leader));
  }

  OdMLeaderContext m_context;
  std::vector<OdMLeaderBlockAttribute> m_blockAttributes;
  std::vector<std::pair<bool, OdDbObjectId>> m_legacyArrowheads;
  OdInt16 m_contentType = 0;
  OdUInt32 m_overrideFlags = 0;
  OdDbObjectId m_styleId;
  OdInt16 m_leaderLineType = 1;
  OdCmColor m_leaderLineColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdDbObjectId m_leaderLinetypeId;
  OdInt32 m_leaderLineWeight = -2;
  bool m_doglegEnabled = true;
  bool m_landingEnabled = true;
  double m_doglegLength = 0.0;
  OdDbObjectId m_arrowheadId;
  double m_arrowheadSize = 4.0;
  OdDbObjectId m_textStyleId;
  OdInt16 m_textAngleType = 0;
  OdInt16 m_textAlignmentType = 0;
  OdCmColor m_textColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  bool m_textFrameEnabled = false;
  OdDbObjectId m_blockContentId;
  OdCmColor m_blockColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdGeScale3d m_blockScale;
  bool m_textDirectionNegative = false;
  double m_blockRotation = 0.0;
  OdInt16 m_blockConnectionType = 0;
  OdInt16 m_textAlignInEditor = 0;
  bool m_annotative = false;
  OdInt16 m_textAttachmentPoint = 1;
  double m_scaleFactor = 1.0;
  OdInt16 m_textAttachmentDirection = 0;
  bool m_leaderExtendedToText = false;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;

  OdUInt32 m_pendingUpdate = 0;

  // The context getters and edits work on: the record of the database's current annotation
  // scale, else the default record, else (and for a multileader that is not annotative) its own.
  OdMLeaderContext& currentContext(const OdDbObject* entity) const;
  // Whether a root's dog-leg is drawn: enabled, horizontal, of some length, straight lines.
  bool isDoglegDrawn(const OdMLeaderRoot& root) const;
  // A new root under the smallest index no root uses, its dog-leg from the entity's values.
  OdMLeaderRoot& appendRoot(OdMLeaderContext& context, int& rootIndex) const;

  // The block reference that stands for the context's block content (null for other content):
  // the record's block, normal and position; colour, scale and rotation from the record where
  // the override bits (or a content type override with a mirrored or turned record) say so or
  // without a style, else from the style (its block scale times the scale factor).
  OdDbEntityPtr makeContentBlockReference(const OdDbObject* entity, const OdMLeaderContext& context,
                                          const OdDbObject* style) const;
  // The attributes of block content, one per kept value whose definition opens, set up under the
  // content's placement. An annotative definition gives a plain attribute of the height its
  // default scale shows; outside an explode, content whose text direction was turned back (and
  // MIRRTEXT off) turns them over too. A multileader of a colour of its own gives them that colour.
  std::vector<OdDbEntityPtr> makeContentAttributes(const OdGeMatrix3d& placement,
                                                   bool forExplode) const;
  // Where block content is drawn: the record's placement while it carries the block onto the
  // content's location, else the placement of the block reference made from the record.
  OdGeMatrix3d blockContentPlacement(const OdDbObject* entity,
                                     const OdMLeaderContext& context) const;
  // Puts block content at `point` (brought into the context's plane) and sets the content base
  // point where the leaders meet it: the edge of what the block draws, found by a ray towards
  // the leaders' side. 225 "Invalid context of execution" (thrown) without block content.
  void placeBlockContent(const OdDbObject* entity, OdMLeaderContext& context,
                         const OdGePoint3d& point) const;

  // The multiline text that stands for the context's text content (null for other content):
  // the record's place, direction, style and width at the context's text height, hanging from
  // its location in the column of its alignment.
  OdSmartPtr<OdDbMText> makeContentMText(const OdDbObject* entity,
                                         const OdMLeaderContext& context) const;

  // ---- layout ----
  // The layout pass over one context: leaders that crossed the content turned (unless the lines
  // are kept), lines regrouped by side, roots without lines removed, every connection point set
  // against the content, and block content's placement rebuilt from its position, scale, normal
  // and rotation.
  void recomputeLayout(const OdDbObject* entity, OdMLeaderContext& context, OdUInt32 flags) const;
  // Runs the pending layout on the own context, or on every per-scale context of an annotative
  // multileader (the default scale's then stands in the own one too).
  void runPendingUpdate(OdDbObject* entity);
  // Lines whose end lies on the other side of `centre` along `reference` than their root's
  // direction says move to a root of their side (a new one when there is none); answers
  // whether any moved. Text attached vertically takes the sides the other way round.
  bool regroupLinesBySide(OdMLeaderContext& context, const OdGeVector3d& reference,
                          const OdGePoint3d& centre, bool verticalText) const;
  // All of `lines` go to the first root facing against `a` (or a new one), which then faces -a.
  void attachLinesToRoot(OdMLeaderContext& context, std::vector<OdMLeaderLine>& lines,
                         const OdGeVector3d& a) const;
  // Leaders whose line ends behind the content as their root faces it are turned to face it
  // from their side, the content (text) or the root moved by the content's width; answers
  // whether any crossed (with `askOnly` nothing changes).
  bool turnCrossedLeaders(const OdDbObject* entity, OdMLeaderContext& context, bool askOnly) const;

  // ---- style refresh and content set-up ----
  // Every property whose override bit is clear from the style (nothing when it does not open):
  // lines, landing and dog-leg, the scale (a style scale of 0 takes the view's) with the sizes
  // that follow it, arrowhead, text and block properties, attachments, the content kind with its
  // default content, the default text. `keepAnnotative` keeps the entity's own annotativity;
  // `relayout` lays out contexts with text again, the text following its leaders.
  // `openStyle`: the style when it is already open (its own notification).
  void updateFromStyle(OdDbObject* entity, bool keepAnnotative, bool relayout,
                       const OdDbObject* openStyle = nullptr);
  // Makes the context's content of `kind` (1 block, 2 text, else none): a present one of that
  // kind stays as it is, any other is replaced by a default record.
  static void ensureContent(OdMLeaderContext& context, int kind);
  // One record per attribute definition of the block, in block order, its default text; nothing
  // changes when the block does not open.
  void buildBlockAttributes(const OdDbObjectId& blockId);
  // Sizes to `newScale`; the last root (and the content) keeps its place against the content:
  // text moves with it, block content (with `withBlock` and an entity) is laid out again.
  void rescaleContext(const OdDbObject* entity, OdMLeaderContext& context, double newScale,
                      bool withBlock) const;
  // Takes over a multiline text as the context's text content: its properties, height (scaled
  // from `from`'s scale for text that is not annotative) and place, the content base point
  // beside it. A context that has and can have no text content: 4 "Not applicable" (thrown).
  void setTextContent(const OdDbObject* entity, OdMLeaderContext& context, const OdDbMText* text,
                      const OdMLeaderContext* from);
  // Places the content against a root at `point` facing `rootDirection`: text beside the
  // dog-leg (or above/below it for vertical attachment), block content by its edge.
  void layoutContentAtRoot(const OdDbObject* entity, OdMLeaderContext& context,
                           const OdGePoint3d& point, const OdGeVector3d& rootDirection) const;

  // ---- transform and extents ----
  // One context taken through a uniform orthogonal matrix: its geometry, then block content
  // placed again (a mirror turns the text alignment round), and mirrored text either mirrored
  // (MIRRTEXT on, or outside a drawing) or turned back to read forward and laid out again at its
  // first root. `ownContext`: the entity's own context, whose mirror also flips
  // `m_textDirectionNegative`.
  void transformContext(const OdDbObject* entity, OdMLeaderContext& context,
                        const OdGeMatrix3d& xform, bool ownContext);
  // Text without leaders keeps its middle where the style's text height would have put it.
  void adjustTextOnlyPlacement(OdMLeaderContext& context) const;
  // What the content covers: the block reference made from the record, the text swept by the
  // landing gap, or without content the point where the first dog-leg ends.
  void contentExtents(const OdDbObject* entity, const OdMLeaderContext& context,
                      OdGeExtents3d& extents) const;
  // Every leader line's vertices and its root's point, with its arrowhead when asked.
  void leaderExtents(const OdMLeaderContext& context, OdGeExtents3d& extents,
                     bool withArrowheads) const;
  // The arrowhead block of a leader line by its index: `arrowheadId` (the multileader's), except
  // where the legacy records of the first two lines say otherwise.
  OdDbObjectId arrowheadForLine(int lineIndex, const OdDbObjectId& arrowheadId) const;
  // Where a root's lines end: its connection point when its dog-leg is drawn, else the dog-leg's
  // far end.
  OdGePoint3d rootLinePoint(const OdMLeaderRoot& root) const;

  // ---- after a read ----
  // The version stamp goes, switched-off landing and dog-leg become overrides, and block content
  // of R2007 and older files goes back to the end of its dog-leg.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // The fields an older version cannot hold, back from the "ACAD_XREC_ROUNDTRIP" xrecord, which
  // then goes (unless it holds data of a version this program does not know).
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;

  // Takes a per-scale record's context as its own (annotativity switched off).
  OdResult applyContextData(OdDbObject* entity, OdDbObjectContextData* context) override;

  // Annotative by its own flag or by the annotative extended data.
  bool isAnnotativeMLeader(const OdDbObject* entity) const {
    return m_annotative || isAnnotative(entity);
  }
};

class OdDbMLeader : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMLeader);

  OdDbObjectId mleaderStyle() const;
  int contentType() const;

  // Stored values as they stand (the style is not consulted).
  bool isPropertyOverridden(int bit) const;
  // 0 for an annotative multileader.
  double fetchScale() const;
  bool fetchDoglegEnabled() const;
  // The current context's content kind (1 block, 2 text, 0 none).
  int fetchContentType() const;
  bool hasValidContent() const;
  // 225 "Invalid context of execution" (raised) without content of that kind.
  OdGePoint3d fetchTextLocation() const;
  OdGePoint3d fetchBlockPosition() const;

  // Leader branches and lines of the current context. A line's last vertex is derived from its
  // root: the vertex count includes it. Index errors: 28 "Invalid index", 72 "Invalid vertex
  // index".
  void collectRootIndexes(std::vector<int>& indexes) const;
  void collectLineIndexes(int rootIndex, std::vector<int>& indexes) const;
  OdResult countVertices(int lineIndex, int& count) const;
  OdGePoint3d fetchVertex(int lineIndex, int vertexIndex) const;
  OdResult storeVertex(int lineIndex, int vertexIndex, const OdGePoint3d& point);
  OdResult fetchLastVertex(int lineIndex, OdGePoint3d& point) const;
  // Moves the content and every root so that the line ends at `point`.
  OdResult storeLastVertex(int lineIndex, const OdGePoint3d& point);
  OdGeVector3d fetchDoglegDirection(int rootIndex) const;
  // In drawing units at the context's scale; storing sets the dog-leg length override.
  void storeDoglegLength(int rootIndex, double length);
  double fetchDoglegLength(int rootIndex) const;
  double fetchEntityDoglegLength() const;
  // Break records of a line: 28 "Invalid index" without the line, 5 "Invalid input" for a
  // segment index outside the line's vertices; else the line's breaks become `breaks`.
  OdResult storeLeaderLineBreaks(int lineIndex, const std::vector<OdMLeaderBreak>& breaks);
  // The dog-leg gaps of a root: 28 without the root, 5 when the two lists differ in length.
  OdResult storeRootDoglegBreaks(int rootIndex, const std::vector<OdGePoint3d>& starts,
                                 const std::vector<OdGePoint3d>& ends);
  // What a move of the whole or of grips carries along, by `part`: 0 every vertex, the content,
  // the connection points and the content base point; 1 the same but each line's arrowhead end;
  // 2 the content, the connection points and the base point. The offset is taken in the
  // context's plane. The layout at close keeps the leader lines where they are. With
  // `turnCrossed` (and a part other than everything) leaders the move took behind the content
  // are turned to face it at once.
  enum MoveParts { kMoveAll = 0, kMoveAllButArrowheads = 1, kMoveContent = 2 };
  void moveParts(const OdGeVector3d& offset, MoveParts part, bool turnCrossed = false);
  // A corner of the content's extents towards `direction`: the lower corner when the direction
  // points against the box's diagonal, the far end of the diagonal's length along the direction
  // when it runs along it, else the upper corner; the origin without roots and content.
  OdGePoint3d contentConnectionPoint(const OdGeVector3d& direction) const;
  // The leader linetype, the text content's style, a text kind without text.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  int leaderRootCount() const;
  // The points of one leader line, its root's connection point last.
  std::vector<OdGePoint3d> leaderLinePoints(int root, int line) const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // Blocks drawn inside (arrowheads, block content) take its traits where they are ByBlock.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  // An annotative multileader is left to the viewport pass, which draws its record of the
  // pass's annotation scale.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // Uniform orthogonal matrices only: 137 "Cannot transform by non-uniform scaling matrix" for
  // the entity, 135 "Explode before transform" for a copy.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  // The content's extents and the leaders' with their arrowheads, in the current context.
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  // Pieces of a multileader by selection marker (sub-entity kind 5 only): 15001 the text,
  // 15002 its frame, 15004 the block, 15005 + i the block's attribute i, 1 + i the arrowhead and
  // 5001 + i the line of leader line i, 10001 + i the dog-leg of root i.
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  // The piece as an entity of its own: the block reference, the multiline text, a leader line
  // (line, polyline or spline) or a dog-leg; null for other markers.
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  // Removes the root of each leader line a path names by its line marker.
  OdResult addSubentPathsDefault(const OdDbFullSubentPathArray& paths) override;
  // After a change, the pending layout runs (not while the drawing is read or an undo runs), and
  // in a drawing the breaks its break data asks for are cut again.
  void closeHook() override;
  // Cuts the gaps of the break data under "ACAD_BREAKDATA" into the leader lines through the
  // recompute module (loaded when needed): 4 "Not applicable" without break data, 447 when the
  // module gives no extension.
  OdResult updateBreaks();
  // The drawing's current multileader style when it has none, the properties from the style,
  // then MLEADERSCALE (0: the view's scale) as its scale.
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;
  // A change of its style refreshes what follows the style.
  void modified(const OdDbObject* object) override;
  // What it draws, texts as single-line texts.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  explicit OdDbMLeader(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMLeaderPtr = OdSmartPtr<OdDbMLeader>;

// The scale a multileader of style scale 0 takes: 1 in model space, else 1 over the custom
// scale of the active viewport (1 when there is none to ask).
double odMLeaderScaleFromView(const OdDbDatabase* db);
// From a text content's location to the context's content base point: back by the landing gap,
// by the laid-out width as the text is aligned, down to the left attachment's line.
OdGeVector3d odMLeaderTextContentOffset(const OdMLeaderContext& context, const OdDbMText* text);
// The box corners of the text content as laid out: top left, top right, bottom right, bottom
// left, the box trimmed to the laid-out width on the side away from the text's alignment.
void odMLeaderTextBoxCorners(const OdDbMText* text, OdGePoint3d corners[4]);
// The width of the text as laid out (the measured box's top side): a text made for the content
// holds no stored width.
double odMLeaderTextLaidOutWidth(const OdDbMText* text);
// `point` moved down the text (along minus `up`) to the line an attachment kind names: 1 the
// middle of the top line, 2 the middle of the text, 3 the middle of the bottom line, 4 the
// bottom, 5 below the bottom, 6 and 8 under the top line, 7 the bottom of the top line; other
// kinds leave it.
OdGePoint3d odMLeaderAttachmentOffset(const OdGePoint3d& point, const OdGeVector3d& up, int type,
                                      const OdDbMText* text);

// Leaders as curves and leaders following their notes.
#include <cmath>
#include <functional>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"

namespace {

using LeaderTest = AnnotationDrawingTest;

// The leader returned is in no drawing yet. Tests that need its object id or its drawing pass it
// to appendLeaderTestEntity first.
OdDbLeaderPtr leaderThrough(const std::vector<OdGePoint3d>& points) {
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  for (const OdGePoint3d& point : points) leader->appendVertex(point);
  return leader;
}

// Appending to model space is what gives the entity its object id, so this has to run before
// selfId() is used for a binding. The block record is open for write only until the function
// returns.
void appendLeaderTestEntity(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(entity);
}

// Sets the two fields directly, without what bindAnnotation does besides: no reactor is put on the
// note and no block shift is worked out. That also allows pairs of id and kind that do not match,
// which the audit test needs.
void bindLeaderNote(OdDbLeader* leader, const OdDbObjectId& note, OdUInt8 kind) {
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(leader);
  impl->m_annotationId = note;
  impl->m_annotationKind = kind;
}

// A straight path is parameterised by its vertices; out of range answers 5, too few vertices 147.
TEST_F(LeaderTest, StraightPathCurveQueries) {
  // The segments are 10 and 5 long. Parameter 1.5 is therefore halfway along the second one, at
  // (10, 2.5), and 10 + 2.5 = 12.5 along the path; the queries below check this same spot in each
  // direction.
  OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  double value = 0.0;
  ASSERT_EQ(leader->endParameter(value), eOk);
  // Each segment takes one unit of the parameter, so three vertices end at 2.
  EXPECT_EQ(value, 2.0);
  OdGePoint3d point;
  struct PointCase {
    double param;
    OdGePoint3d point;
  };
  for (const PointCase& c :
       {PointCase{1.5, {10, 2.5, 0}}, PointCase{2.0, {10, 5, 0}}, PointCase{0.0, {0, 0, 0}}}) {
    ASSERT_EQ(leader->pointAtParameter(c.param, point), eOk) << c.param;
    EXPECT_EQ(point, c.point) << c.param;
  }
  // Both ends of the range 0 to 2 are valid, as the cases above show; only values beyond them are
  // refused.
  EXPECT_EQ(leader->pointAtParameter(2.5, point), eInvalidInput);
  EXPECT_EQ(leader->pointAtParameter(-0.5, point), eInvalidInput);
  ASSERT_EQ(leader->parameterAtPoint(OdGePoint3d(10, 2.5, 0), value), eOk);
  EXPECT_DOUBLE_EQ(value, 1.5);
  // The point (5, 5) is off the path, and it is refused rather than moved to the nearest point on
  // it.
  EXPECT_EQ(leader->parameterAtPoint(OdGePoint3d(5, 5, 0), value), eInvalidInput);
  ASSERT_EQ(leader->distanceAtParameter(1.5, value), eOk);
  EXPECT_DOUBLE_EQ(value, 12.5);
  // Unlike pointAtParameter, this query does not refuse a parameter past the end: 7.0 answers the
  // whole length, 10 + 5 = 15. The inverse, parameterAtDistance, does refuse a distance beyond 15.
  ASSERT_EQ(leader->distanceAtParameter(7.0, value), eOk);
  EXPECT_DOUBLE_EQ(value, 15.0);
  ASSERT_EQ(leader->parameterAtDistance(12.5, value), eOk);
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_EQ(leader->parameterAtDistance(16.0, value), eInvalidInput);
  EXPECT_EQ(leader->parameterAtDistance(-1.0, value), eInvalidInput);
  OdGeVector3d derivative;
  // One unit of the parameter covers a whole segment, so the derivative is the full vector between
  // its vertices, not a unit vector.
  ASSERT_EQ(leader->firstDerivativeAtParameter(0.5, derivative), eOk);
  EXPECT_EQ(derivative, OdGeVector3d(10, 0, 0));
  // No segment starts at the last vertex, so the end parameter takes the derivative of the segment
  // that ends there.
  ASSERT_EQ(leader->firstDerivativeAtParameter(2.0, derivative), eOk);
  EXPECT_EQ(derivative, OdGeVector3d(0, 5, 0));
  EXPECT_EQ(leader->secondDerivativeAtParameter(0.5, derivative), eNotApplicable);

  // One vertex makes no segment, so even parameter 0 has no distance. The start point needs at
  // least one vertex, and an empty leader has none.
  OdDbLeaderPtr single = leaderThrough({{1, 1, 0}});
  EXPECT_EQ(single->endParameter(value), eDegenerateGeometry);
  EXPECT_EQ(single->distanceAtParameter(0.0, value), eDegenerateGeometry);
  EXPECT_EQ(OdDbLeader::createObject()->startPointOf(point), eDegenerateGeometry);
}

// A spline path answers on the spline through its vertices: it runs from the first vertex to
// the last, and lengths and parameters invert each other.
TEST_F(LeaderTest, SplinePathCurveQueries) {
  // The two chords are hypot(4, 3) = 5 each, and the vertices mirror each other about x = 4.
  OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {4, 3, 0}, {8, 0, 0}});
  leader->setToSplineLeader();
  double start = 0.0, end = 0.0, length = 0.0, back = 0.0;
  ASSERT_EQ(leader->startParameter(start), eOk);
  ASSERT_EQ(leader->endParameter(end), eOk);
  OdGePoint3d point;
  // The end parameter is asked for rather than assumed to be 2, as the spline may use a parameter
  // range of its own.
  ASSERT_EQ(leader->pointAtParameter(end, point), eOk);
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(8, 0, 0), OdGeTol(1e-6)));
  ASSERT_EQ(leader->distanceAtParameter(end, length), eOk);
  EXPECT_GT(length, 10.0);  // longer than the chords' 10
  // Half the length is turned into a parameter and then into a point. By symmetry that point must
  // lie over the middle vertex, which checks the inversion without knowing the spline's length.
  ASSERT_EQ(leader->parameterAtDistance(length / 2, back), eOk);
  ASSERT_EQ(leader->pointAtParameter(back, point), eOk);
  EXPECT_NEAR(point.x, 4.0, 1e-3);  // the path is symmetric
}

// Bound to a block reference, the last vertex goes to the reference's position plus both shifts.
TEST_F(LeaderTest, FollowsItsBlockReference) {
  OdDbBlockReferencePtr insert = appendInsertToModelSpace(m_db.get());
  insert->setPosition(OdGePoint3d(20, 5, 0));
  OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {10, 5, 0}, {12, 5, 0}});
  appendLeaderTestEntity(m_db.get(), leader.get());
  EXPECT_EQ(leader->followAnnotation(), eNotApplicable);  // nothing bound yet
  bindLeaderNote(leader.get(), insert->selfId(), OdDbLeaderImpl::kBlockRef);
  // Only the annotation shift is given a value here. The last vertex then goes from (12, 5) to 20
  // + 1 = 21 in x, with y taken from the insert.
  OdDbLeaderImpl::getImpl(leader.get())->m_geometry.annotationShift = OdGeVector3d(1, 0, 0);
  ASSERT_EQ(leader->followAnnotation(), eOk);
  EXPECT_EQ(leader->vertexAt(2), OdGePoint3d(21, 5, 0));
  // The existing last vertex is moved; following the note appends none.
  EXPECT_EQ(leader->numVertices(), 3);
}

// A middle-left text left of the leader's bend: it is attached at its middle right instead (it
// stays where it is), the hookline goes along the text's direction, and the leader ends one gap
// from the text. A text off the leader's plane is not followed.
TEST_F(LeaderTest, FollowsItsTextToTheNearSide) {
  OdDbMTextPtr text = OdDbMText::createObject();
  OdDbMTextImpl* textImpl = OdDbMTextImpl::getImpl(text.get());
  // The measured size is written straight into the text, so the box is known: attached at its
  // middle left at (0, 5), it spans x from 0 to 10 and y from 4 to 6.
  textImpl->m_width = 10.0;
  textImpl->m_actualWidth = 10.0;
  textImpl->m_actualHeight = 2.0;
  textImpl->m_textHeight = 2.0;
  textImpl->m_attachment = 4;
  textImpl->m_location = OdGePoint3d(0, 5, 0);
  appendLeaderTestEntity(m_db.get(), text.get());
  // The bend at (15, 5) lies to the right of the box, so the near side is the right one, at x =
  // 10.
  OdDbLeaderPtr leader = leaderThrough({{20, 0, 0}, {15, 5, 0}, {12, 5, 0}});
  appendLeaderTestEntity(m_db.get(), leader.get());
  bindLeaderNote(leader.get(), text->selfId(), OdDbLeaderImpl::kMText);
  // Cleared beforehand so that the check at the end shows that following the text sets it.
  OdDbLeaderImpl::getImpl(leader.get())->m_geometry.hookAlongAxis = false;
  // DIMGAP may be negative, which asks for a frame around the text; as a distance only its size
  // counts.
  const double gap = std::fabs(leader->effectiveDimensionVariables().dimgap);
  ASSERT_EQ(leader->followAnnotation(), eOk);
  // Attachment 6 is the middle right. Changing it from 4 moves the location by the width, from (0,
  // 5) to (10, 5), so the box itself stays put.
  EXPECT_EQ(text->attachment(), 6);
  EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(10, 5, 0)));
  EXPECT_TRUE(leader->vertexAt(2).isEqualTo(OdGePoint3d(10 + gap, 5, 0))) << leader->vertexAt(2).x;
  EXPECT_TRUE(OdDbLeaderImpl::getImpl(leader.get())->m_geometry.hookAlongAxis);

  // The leader lies in the plane z = 0, and the text is now 3 above it.
  textImpl->m_location = OdGePoint3d(0, 5, 3);
  EXPECT_EQ(leader->followAnnotation(), eNotApplicable);
}

}  // namespace

namespace {

// A straight leader explodes into its segments and the arrowhead's triangle; a copy under a
// non-uniform scaling is refused (explode first).
TEST_F(LeaderTest, ExplodeAndTransformedCopy) {
  OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  appendLeaderTestEntity(m_db.get(), leader.get());
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(leader->explode(pieces), eOk);
  int lines = 0, faces = 0;
  for (const OdRxObjectPtr& piece : pieces) {
    // The pieces are told apart by their DXF names. The arrowhead's triangle may be either of two
    // entity kinds, so both count as a face; three vertices give two lines.
    const OdString kind = piece->isA()->dxfName();
    lines += kind == u"LINE";
    faces += kind == u"3DFACE" || kind == u"SOLID";
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(faces, 1);
  OdDbEntityPtr copy;
  EXPECT_EQ(leader->getTransformedCopy(OdGeMatrix3d::scaling(2.0), copy), eOk);
  OdGeMatrix3d stretch;
  // Doubling x alone is the non-uniform case, while the scaling by 2 above is the same along all
  // axes and is accepted.
  stretch.setToScaling(OdGeScale3d(2.0, 1.0, 1.0));
  EXPECT_EQ(leader->getTransformedCopy(stretch, copy), eExplodeBeforeTransform);
}

// Moving onto another plane keeps the path's shape and puts every vertex on the plane, which
// becomes the leader's.
TEST_F(LeaderTest, MovesOntoAnotherPlane) {
  const std::vector<OdGePoint3d> path = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
  // The planes are one parallel to the leader's at another height, one at right angles to it and
  // one oblique. The second would show up a mere projection: on x = 4 the first segment, which
  // runs along x, would shrink to nothing.
  const OdGePlane planes[] = {OdGePlane(OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis),
                              OdGePlane(OdGePoint3d(4, 0, 0), OdGeVector3d(1, 0, 0)),
                              OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 1, 1).normal())};
  for (const OdGePlane& plane : planes) {
    OdDbLeaderPtr leader = leaderThrough(path);
    leader->moveToPlane(plane);
    EXPECT_TRUE(leader->normal().isEqualTo(plane.normal()));
    ASSERT_EQ(leader->numVertices(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(plane.distanceTo(leader->vertexAt(i)), 0.0, 1e-9) << i;
    // The three distances between the vertices, 10, 5 and hypot(10, 5) = 11.18, fix the triangle's
    // shape and size wherever it ends up.
    EXPECT_NEAR(leader->vertexAt(0).distanceTo(leader->vertexAt(1)), 10.0, 1e-9);
    EXPECT_NEAR(leader->vertexAt(1).distanceTo(leader->vertexAt(2)), 5.0, 1e-9);
    EXPECT_NEAR(leader->vertexAt(0).distanceTo(leader->vertexAt(2)), std::hypot(10.0, 5.0), 1e-9);
  }
}

// The audit of the note binding: each disparity is one error, fixed by unbinding.
TEST_F(LeaderTest, AuditUnbindsWhatDoesNotMatch) {
  OdDbMTextPtr text = OdDbMText::createObject();
  appendLeaderTestEntity(m_db.get(), text.get());
  const OdDbObjectId textId = text->selfId();
  // The last two members are the state expected after the audit: the kind left on the leader and
  // whether it still has a note's id.
  struct Case {
    const char* name;
    OdDbObjectId id;
    OdUInt8 kind;
    int errors;
    OdUInt8 kindAfter;
    bool idAfter;
  };
  // In the last case the id is that of a real text, yet the fix drops the id instead of working
  // out the kind from the text.
  const Case cases[] = {
      {"bound", textId, OdDbLeaderImpl::kMText, 0, OdDbLeaderImpl::kMText, true},
      {"kind without note", OdDbObjectId(), OdDbLeaderImpl::kMText, 1,
       OdDbLeaderImpl::kNoAnnotation, false},
      {"note without kind", textId, OdDbLeaderImpl::kNoAnnotation, 1, OdDbLeaderImpl::kNoAnnotation,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {10, 0, 0}});
    appendLeaderTestEntity(m_db.get(), leader.get());
    // Bound through the helper because bindAnnotation sets the kind from the object it is given
    // and could not produce a mismatch.
    bindLeaderNote(leader.get(), c.id, c.kind);
    OdDbAuditInfo audit;
    // With fixing switched on, each error found must also be counted as fixed, hence the same
    // expected number for both counters.
    audit.setFixErrors(true);
    leader->auditObject(&audit);
    EXPECT_EQ(audit.numErrors(), c.errors);
    EXPECT_EQ(audit.errorsFixed(), c.errors);
    EXPECT_EQ(OdDbLeaderImpl::getImpl(leader.get())->m_annotationKind, c.kindAfter);
    EXPECT_EQ(!leader->annotationObjId().isNull(), c.idAfter);
  }
}

}  // namespace

namespace {

// True if the leader's id is among the note's persistent reactors, the list through which changes
// to the note reach the leader.
bool reactsTo(const OdDbObject* note, const OdDbObjectId& leader) {
  const OdDbObjectIdArray reactors = note->persistentReactorIds();
  for (const OdDbObjectId& id : reactors)
    if (id == leader) return true;
  return false;
}

// The leader's own editing operations, case by case on a leader (0, 0)-(10, 0)-(12, 5) in a
// drawing.
TEST_F(LeaderTest, EditingCases) {
  // Each check gets the drawing and a newly made leader that is already in model space.
  struct Case {
    const char* name;
    std::function<void(OdDbDatabase*, OdDbLeader*)> check;
  };
  const Case cases[] = {
      {"a replaced vertex goes into the plane; one equal to a neighbour is refused",
       [](OdDbDatabase*, OdDbLeader* leader) {
         EXPECT_TRUE(leader->replaceVertex(1, OdGePoint3d(8, 1, 5)));
         EXPECT_EQ(leader->vertexAt(1), OdGePoint3d(8, 1, 0));
         // (12, 5) is the vertex after this one and (8, 1) the one before the last, so both
         // refusals compare with a direct neighbour. A refused call leaves the path as it was.
         EXPECT_FALSE(leader->replaceVertex(1, OdGePoint3d(12, 5, 0)));
         EXPECT_FALSE(leader->replaceVertex(2, OdGePoint3d(8, 1, 0)));
         EXPECT_EQ(leader->vertexAt(2), OdGePoint3d(12, 5, 0));
       }},
      {"the first vertex is compared with the second alone",
       [](OdDbDatabase*, OdDbLeader* leader) {
         // (12, 5) equals the last vertex, which is no neighbour of the first, so it is accepted;
         // (10, 0) equals the second vertex and is refused.
         EXPECT_TRUE(leader->replaceVertex(0, OdGePoint3d(12, 5, 0)));
         EXPECT_FALSE(leader->replaceVertex(0, OdGePoint3d(10, 0, 0)));
       }},
      {"an index outside the path raises 28",
       [](OdDbDatabase*, OdDbLeader* leader) {
         // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end.
         EXPECT_TRUE(raises(eInvalidIndex, [&] { leader->replaceVertex(3, OdGePoint3d()); }));
         EXPECT_TRUE(raises(eInvalidIndex, [&] { leader->replaceVertex(-1, OdGePoint3d()); }));
       }},
      {"the last vertex is dropped, and nothing more once none is left",
       [](OdDbDatabase*, OdDbLeader* leader) {
         leader->dropLastVertex();
         EXPECT_EQ(leader->numVertices(), 2);
         // Two vertices are left for three calls; the third finds an empty path and does nothing.
         for (int i = 0; i < 3; ++i) leader->dropLastVertex();
         EXPECT_EQ(leader->numVertices(), 0);
       }},
      {"the note's shift is kept",
       [](OdDbDatabase*, OdDbLeader* leader) {
         leader->setAnnotationShift(OdGeVector3d(1, 2, 0));
         EXPECT_EQ(leader->annotationShift(), OdGeVector3d(1, 2, 0));
       }},
      {"a bound block reference fixes the offset of the last vertex and hears of changes",
       [](OdDbDatabase* db, OdDbLeader* leader) {
         OdDbBlockReferencePtr insert = appendInsertToModelSpace(db);
         insert->setPosition(OdGePoint3d(20, 5, 0));
         leader->bindAnnotation(insert->selfId());
         EXPECT_EQ(leader->annotationKind(), int(OdDbLeaderImpl::kBlockRef));
         // The shift is the last vertex minus the insert's position: (12, 5) - (20, 5) = (-8, 0).
         // Adding it back to the position when the leader follows the insert gives (12, 5) again,
         // so binding alone does not move the leader.
         EXPECT_EQ(OdDbLeaderImpl::getImpl(leader)->m_geometry.blockShift, OdGeVector3d(-8, 0, 0));
         EXPECT_TRUE(reactsTo(insert.get(), leader->selfId()));
       }},
      {"a text bound with its box; unbound it no longer tells the leader",
       [](OdDbDatabase* db, OdDbLeader* leader) {
         OdDbMTextPtr text = OdDbMText::createObject();
         appendLeaderTestEntity(db, text.get());
         leader->bindAnnotationWithBox(text->selfId(), OdGeVector3d(0, 1, 0), 6, 2, false);
         EXPECT_EQ(leader->annotationKind(), int(OdDbLeaderImpl::kMText));
         EXPECT_EQ(leader->annotationAxis(), OdGeVector3d(0, 1, 0));
         EXPECT_EQ(OdDbLeaderImpl::getImpl(leader)->m_boxWidth, 6.0);
         EXPECT_TRUE(reactsTo(text.get(), leader->selfId()));
         // Unbinding has to undo all three parts of the binding: the kind, the id and the reactor
         // on the text.
         leader->unbindAnnotation();
         EXPECT_EQ(leader->annotationKind(), int(OdDbLeaderImpl::kNoAnnotation));
         EXPECT_TRUE(leader->annotationObjId().isNull());
         EXPECT_FALSE(reactsTo(text.get(), leader->selfId()));
       }},
      {"an object of another kind raises 5 and leaves the leader without a note",
       [](OdDbDatabase* db, OdDbLeader* leader) {
         OdDbMTextPtr text = OdDbMText::createObject();
         appendLeaderTestEntity(db, text.get());
         // A valid note is bound first, so that the failing call is seen to drop the earlier
         // binding too, including the reactor on the text.
         leader->bindAnnotation(text->selfId());
         EXPECT_TRUE(raises(eInvalidInput, [&] { leader->bindAnnotation(leader->selfId()); }));
         EXPECT_EQ(leader->annotationKind(), int(OdDbLeaderImpl::kNoAnnotation));
         EXPECT_FALSE(reactsTo(text.get(), leader->selfId()));
       }},
      {"an erased note leaves the leader without one",
       [](OdDbDatabase* db, OdDbLeader* leader) {
         OdDbObjectId textId;
         {
           // The text is closed at the end of this block, so that it can be opened for write again
           // below.
           OdDbMTextPtr text = OdDbMText::createObject();
           appendLeaderTestEntity(db, text.get());
           textId = text->selfId();
         }
         leader->bindAnnotation(textId);
         const OdDbObjectId leaderId = leader->selfId();
         // The leader is still open for write from its creation, which would keep boundNote from
         // opening it for read.
         leader->downgradeToRead();
         // Opens the leader anew by its id each time, so the answer is what the drawing holds
         // after the text has been closed.
         const auto boundNote = [&] {
           OdDbObjectPtr seen = leaderId.openObject();
           return OdDbLeader::cast(seen.get())->annotationObjId();
         };
         {
           OdDbObjectPtr text = textId.openObject(OdDb::kForWrite);
           ASSERT_EQ(text->setErasedState(true), eOk);
         }
         EXPECT_TRUE(boundNote().isNull());
       }},
      {"the leader's own overrides of the dimension variables, checked as a style checks them",
       [](OdDbDatabase*, OdDbLeader* leader) {
         leader->setDimasz(0.5);
         leader->setDimtad(1);
         leader->setDimsah(true);
         // The arrowhead block is given by name, but the override is read back as an object id,
         // which must not be null.
         leader->setDimldrblkByName(OdString(u"_Dot"));
         EXPECT_EQ(leader->dimasz(), 0.5);
         EXPECT_EQ(leader->dimtad(), 1);
         EXPECT_TRUE(leader->dimsah());
         EXPECT_FALSE(leader->dimldrblk().isNull());
         // The overrides are kept in the leader's extended data under ACAD, not in its dimension
         // style.
         EXPECT_FALSE(leader->xdataForApplication(OdString(u"ACAD")).isNull());
         // A negative arrow size is rejected by an exception before anything is stored, so the
         // earlier 0.5 remains.
         EXPECT_THROW(leader->setDimasz(-1.0), OdError_InvalidSysvarValue);
         EXPECT_EQ(leader->dimasz(), 0.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an unedited leader, but the drawing is shared, so entities added by
    // earlier cases remain in it.
    OdDbLeaderPtr leader = leaderThrough({{0, 0, 0}, {10, 0, 0}, {12, 5, 0}});
    appendLeaderTestEntity(m_db.get(), leader.get());
    c.check(m_db.get(), leader.get());
  }
}

}  // namespace

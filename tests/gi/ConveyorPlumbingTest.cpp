// Wiring of the conveyor: entry points, connectors, node sources and destinations, and the
// routing of a node that switches itself in and out.
#include <gtest/gtest.h>
#include "gi/OdGiConveyorNode.h"
#include "gi/OdGiPassingGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// A node that tags every polyline it passes and can be bypassed.
class TaggingNode : public OdGiConveyorNodeImpl<TaggingNode>,
                    public OdGiPassingGeometry<TaggingNode> {
 public:
  // The log is held by reference and must outlive the node.
  explicit TaggingNode(KxDrawLog& log) : m_log(log) {}
  OdGiConveyorGeometry& passDestination() { return destination(); }
  const OdGiConveyorGeometry& passDestination() const { return destinationSink(); }
  void setEnabled(bool on) {
    m_enabled = on;
    // Sources hold the address of their sink and do not ask the node per call, so a change of the
    // switch only takes effect once the entry is worked out again.
    refreshEntry();
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    // Tagging before forwarding puts the entries in the log in the order the primitive travels.
    m_log.add("tag");
    destination().drawPolyline(n, pts, normal, extrusion, marker);
  }

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    // The answer depends on the switch and, while bypassed, on the current destination, so sources
    // must be repointed when either changes. The cast gives both branches one type, so the result
    // is a reference to the object itself.
    return m_enabled ? static_cast<OdGiConveyorGeometry&>(*this) : destination();
  }

 private:
  KxDrawLog& m_log;
  bool m_enabled = true;
};
using Node = OdStaticRxObject<TaggingNode>;

const OdGePoint3d kPlumbedLine[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};

void send(OdGiConveyorOutput& output) { output.destinationSink().drawPolyline(2, kPlumbedLine); }

TEST(ConveyorPlumbing, UnconnectedOutputsSwallowPrimitives) {
  OdGiConveyorEntryPoint entry;
  OdGiConveyorConnector connector;
  KxDrawLog log;
  Node node(log);
  // An output without a destination points to one shared do-nothing geometry and not to null, so
  // callers can draw without a check.
  EXPECT_EQ(&entry.destinationSink(), &OdGiEmptyGeometry::kind());
  EXPECT_EQ(&connector.destinationSink(), &OdGiEmptyGeometry::kind());
  EXPECT_EQ(OdGiEmptyGeometry::kind().ttfCharSupportFlags(), 0);
  node.inputSide().attachSource(entry);
  send(entry);  // reaches the node, whose own output goes nowhere
  EXPECT_EQ(log.lines, std::vector<std::string>{"tag"});
}

TEST(ConveyorPlumbing, ConnectorRepointsEverySourceAndKeepsDuplicates) {
  KxDrawLog log;
  KxLoggingGeometrySink sink(log), other(log);
  OdGiConveyorEntryPoint a, b;
  OdGiConveyorConnector cord;
  cord.attachDestination(sink);  // no sources yet
  EXPECT_EQ(&cord.destinationSink(), &sink);
  cord.attachSource(a);
  // Attaching the same source twice lists it twice; the detach steps below rely on that.
  cord.attachSource(a);
  cord.attachSource(b);
  EXPECT_EQ(&a.destinationSink(), &sink);
  cord.attachDestination(other);
  EXPECT_EQ(&a.destinationSink(), &other);
  EXPECT_EQ(&b.destinationSink(), &other);
  // One detach removes one entry; the detached output keeps calling the old destination.
  cord.detachSource(a);
  cord.attachDestination(sink);
  EXPECT_EQ(&a.destinationSink(), &sink);  // the second entry is still listed
  cord.detachSource(a);
  cord.attachDestination(other);
  // No entry for a is left, so the new destination passes it by and it keeps the last one it was
  // given, while b follows.
  EXPECT_EQ(&a.destinationSink(), &sink);
  EXPECT_EQ(&b.destinationSink(), &other);
}

TEST(ConveyorPlumbing, NodeDetachPointsAtEmptyGeometryAndDuplicatesComeBack) {
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  Node node(log);
  OdGiConveyorEntryPoint entry;
  node.outputSide().attachDestination(sink);
  node.inputSide().attachSource(entry);
  node.inputSide().attachSource(entry);
  // Detaching resets the output at once, even though a second entry for it is still listed.
  node.inputSide().detachSource(entry);
  EXPECT_EQ(&entry.destinationSink(), &OdGiEmptyGeometry::kind());
  node.pointSourcesTo(node);  // the remaining entry points it back
  send(entry);
  EXPECT_EQ(log.names(), (std::vector<std::string>{"tag", "drawPolyline"}));
  OdGiConveyorEntryPoint stranger;
  node.inputSide().detachSource(stranger);  // not listed: nothing happens
  EXPECT_EQ(&stranger.destinationSink(), &OdGiEmptyGeometry::kind());
}

TEST(ConveyorPlumbing, BypassedNodeRoutesSourcesToItsDestinationWhateverTheOrder) {
  KxDrawLog log;
  KxLoggingGeometrySink first(log), second(log);
  Node node(log);
  OdGiConveyorEntryPoint entry;
  node.setEnabled(false);
  // The node is bypassed and has no destination yet, so the source first gets the empty geometry
  // and is moved on when a destination arrives.
  node.inputSide().attachSource(entry);
  node.outputSide().attachDestination(first);
  EXPECT_EQ(&entry.destinationSink(), &first);
  node.outputSide().attachDestination(second);  // follows a new destination while bypassed
  EXPECT_EQ(&entry.destinationSink(), &second);
  node.setEnabled(true);
  send(entry);
  node.setEnabled(false);
  send(entry);
  node.setEnabled(true);
  node.outputSide().attachDestination(first);  // active: sources stay on the node
  EXPECT_EQ(&entry.destinationSink(), static_cast<OdGiConveyorGeometry*>(&node));
  // The first send passes the enabled node and is tagged; the second goes straight to the sink.
  EXPECT_EQ(log.names(), (std::vector<std::string>{"tag", "drawPolyline", "drawPolyline"}));
}

TEST(ConveyorPlumbing, ChainOfNodesFeedsTheFinalSink) {
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  Node a(log), b(log);
  OdGiConveyorEntryPoint entry;
  b.outputSide().attachDestination(sink);
  // A node's output is itself a source for the next node's input, which is how chains are built.
  // Here the links are made from the sink backwards.
  b.inputSide().attachSource(a.outputSide());
  a.inputSide().attachSource(entry);
  send(entry);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"tag", "tag", "drawPolyline 2 (0,0,0) (1,0,0)"}));
}

TEST(ConveyorPlumbing, QueryingANodeAddsAReferenceOnlyToCountedNodes) {
  KxDrawLog log;
  OdRxObjectImpl<TaggingNode>* counted = new OdRxObjectImpl<TaggingNode>(log);
  // Attaching takes over the reference the new object was created with; adding one instead would
  // leave the count at 2 and the node would never be freed.
  OdGiConveyorNodePtr node(counted, kOdRxObjAttach);
  EXPECT_EQ(node->numRefs(), 1);
  {
    // Building a smart pointer from a raw one adds a reference, and the end of the block gives it
    // back.
    OdGiConveyorNodePtr again(node.get());
    EXPECT_EQ(node->numRefs(), 2);
  }
  EXPECT_EQ(node->numRefs(), 1);
}

}  // namespace

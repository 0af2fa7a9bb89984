/*
 * Keeps the outputs that feed a connector pointed straight at the connector's destination,
 * whichever side is attached first. Until a destination is given, they call the one shared empty
 * geometry.
 */
#include "gi/OdGiConveyorNode.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiConveyorNode, OdRxObject)

OdGiEmptyGeometry& OdGiEmptyGeometry::kind() {
  static OdGiEmptyGeometry* const instance =
      new OdGiEmptyGeometry();  // outlives every static conveyor
  return *instance;
}

void OdGiConveyorConnector::attachSource(OdGiConveyorOutput& source) {
  m_sources.push_back(&source);
  source.attachDestination(*m_destination);
}

void OdGiConveyorConnector::detachSource(OdGiConveyorOutput& source) {
  for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
    // Only the first match is removed, so an output attached twice stays listed once and is still
    // re-pointed by attachDestination.
    if (*it == &source) {
      m_sources.erase(it);
      return;
    }
  }
}

void OdGiConveyorConnector::attachDestination(OdGiConveyorGeometry& destination) {
  m_destination = &destination;
  for (OdGiConveyorOutput* source : m_sources) source->attachDestination(destination);
}

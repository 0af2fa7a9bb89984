// Sends what a vectorizer outputs into another conveyor for a while: its output's destination
// is kept and given back when the redirect ends.
#pragma once

#include "gi/OdGiConveyorNode.h"

class OdGsOutputRedirect {
 public:
  OdGsOutputRedirect(OdGiConveyorOutput& output, OdGiConveyorInput& target)
      : m_output(output), m_target(target), m_savedMain(&output.destinationSink()) {
    m_target.attachSource(m_output);
  }
  ~OdGsOutputRedirect() {
    m_target.detachSource(m_output);
    m_output.attachDestination(*m_savedMain);
  }
  OdGsOutputRedirect(const OdGsOutputRedirect&) = delete;
  OdGsOutputRedirect& operator=(const OdGsOutputRedirect&) = delete;

 private:
  OdGiConveyorOutput& m_output;
  OdGiConveyorInput& m_target;
  OdGiConveyorGeometry* m_savedMain;
};

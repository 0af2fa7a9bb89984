// What a client watching a graphics model may veto before the model acts.
#pragma once

class OdGiPathNode;
class OdGsModel;

class OdGsBaseModelReactor {
 public:
  virtual ~OdGsBaseModelReactor() = default;
  // Asked before a drawable path is highlighted or unhighlighted; false leaves it as it is.
  virtual bool onHighlight(OdGsModel* /*model*/, const OdGiPathNode& /*path*/, bool /*on*/) {
    return true;
  }
};

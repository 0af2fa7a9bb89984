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
  // Told after a property that applies to every drawable of the model changed (the model's
  // `PropertyChange` code); false reports to the model's client that the change was not taken up.
  virtual bool onPropertyModified(OdGsModel* /*model*/, int /*change*/) { return true; }
};

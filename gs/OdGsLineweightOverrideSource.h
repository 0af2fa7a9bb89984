// Asked by nodes that measure drawn geometry whether lineweights are being drawn at a model-space
// scale just now (and so widen what they measure by the line width). The vectorizer answers from
// its active lineweight override.
#pragma once

class OdGsLineweightOverrideSource {
 public:
  virtual ~OdGsLineweightOverrideSource() = default;
  // False when no model-space lineweight override applies.
  virtual bool modelSpaceLineweightScale(double& scale) const = 0;
};

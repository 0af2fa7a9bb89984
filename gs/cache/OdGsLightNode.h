// The cache node of a light: besides what every entity node keeps, the light's traits (once,
// or per viewport for a light whose values differ between viewports), the transform under which
// it was last reached and the drawables it was reached through. Containers list these nodes
// per viewport and hand their lights to the vectorizer before they display, so that shaded
// output can be lit.
#pragma once

#include <map>
#include <optional>
#include <variant>
#include <vector>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/cache/OdGsEntityNode.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGsBaseVectorizer;
class OdGsViewImpl;

// One light's traits, of the record type of its light type.
using OdGsLightRecord = std::variant<OdGiDistantLightTraitsData, OdGiPointLightTraitsData,
                                     OdGiSpotLightTraitsData, OdGiWebLightTraitsData>;

// The common part every record starts with.
const OdGiLightTraitsData& lightRecordCommon(const OdGsLightRecord& record);
OdGiLightTraitsData& lightRecordCommon(OdGsLightRecord& record);
// Moves the light into world: a distant light turns its direction (no translation), the others
// move their position and, where they have one, their target.
void transformLightRecord(OdGsLightRecord& record, const OdGeMatrix3d& transform);

class OdGsLightNode : public OdGsEntityNode {
 public:
  // Bit of the light's attribute flags: its traits differ per viewport.
  static constexpr OdUInt32 kLightViewportDependent = 0x8000;

  // A drawable between the light and the node it was reached through.
  struct ReachStep {
    bool isId;
    const void* drawable;  // OdDbStub* when isId, else the drawable
    bool operator==(const ReachStep&) const = default;
  };

  // With attach, the node links itself to the drawable and takes the light's traits at once.
  OdGsLightNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach);

  int nodeKind() const override { return kLightNode; }
  // Without a view, held traits are taken again at once; a light that is no longer one is left
  // without traits (its next regeneration raises).
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;

  // Raises eInvalidInput for a drawable that does not open or is no distant, point, spot or web
  // light; the per-viewport copies are dropped in every case.
  void updateLightTraits();
  void updateViewportLightTraits(const OdGsViewImpl& view);
  // The container lists the light: traits made current, the reach path and transform noted.
  void noteReached(OdGsUpdateContext& ctx, OdGsContainerNode& container);
  // Whether the vectorizer's drawable stack reaches the light as it was last reached.
  bool sameReachPath(const OdGsBaseVectorizer& vectorizer,
                     const OdGsContainerNode& container) const;

  const OdGsLightRecord* traitsFor(int viewportId) const;
  const OdGiPointLightTraitsData* pointTraitsFor(int viewportId) const;  // point and web
  const OdGiSpotLightTraitsData* spotTraitsFor(int viewportId) const;
  const OdGiDistantLightTraitsData* distantTraitsFor(int viewportId) const;
  const OdGiWebLightTraitsData* webTraitsFor(int viewportId) const;

  const OdGeMatrix3d& lightTransform() const { return m_lightTransform; }
  const OdGsNode* enclosingNode() const { return m_enclosingNode; }
  const std::vector<ReachStep>& reachPath() const { return m_reachPath; }
  bool viewportDependent() const { return m_viewportDependent; }
  std::size_t viewportTraitsCount() const { return m_viewportTraits.size(); }

  // ---- the graphics cache file (gs/cache/filer/) ----
  bool saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;
  bool afterLoad(OdGsFiler& filer) override;

 private:
  // The walk of the vectorizer's drawable stack that ends at the enclosing node.
  const OdGsNode* walkReach(const OdGsBaseVectorizer& vectorizer,
                            const OdGsContainerNode& container, std::vector<ReachStep>& path) const;

  OdGeMatrix3d m_lightTransform;
  std::optional<OdGsLightRecord> m_lightTraits;
  const OdGsNode* m_enclosingNode = nullptr;
  std::vector<ReachStep> m_reachPath;
  bool m_viewportDependent = false;
  bool m_viewportRefresh = false;
  std::map<int, OdGsLightRecord> m_viewportTraits;
};

/*
 * Resolves the block links of a cache file load once its objects exist. Implementations are
 * announced as they are made, which records their kind and model and holds them. Later implOf
 * checks a filled slot against those records, and leadsInCircle tells whether an insert's links
 * may be taken at all. The circle search runs once, over the link tables filled during reading, so
 * those must be complete before the first question. releaseHeld comes last, when the nodes hold
 * what they took.
 */
#include "gs/cache/filer/OdGsBlockLoadLinks.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
const OdChar* const kGsBlockLoadLinksName = u"OdGsBlockLoadLinks";

// Null both for a missing slot and for one that was never filled.
const OdGsLoadLinks::Loaded* blockLinksLoaded(const OdGsLoadLinks::Slot* slot) {
  return slot && *slot ? static_cast<const OdGsLoadLinks::Loaded*>(*slot) : nullptr;
}
}  // namespace

OdGsBlockLoadLinks& OdGsBlockLoadLinks::of(OdGsFiler& filer) {
  OdRxObjectPtr held = filer.arbitraryData(kGsBlockLoadLinksName);
  if (auto* links = dynamic_cast<OdGsBlockLoadLinks*>(held.get())) return *links;
  OdSmartPtr<OdGsBlockLoadLinks> made = OdRxObjectImpl<OdGsBlockLoadLinks>::createObject();
  filer.setArbitraryData(kGsBlockLoadLinksName, made.get());
  return *made;  // the filer holds it
}

void OdGsBlockLoadLinks::announceImpl(OdGsFiler& filer, OdUInt32 key,
                                      OdGsBlockReferenceNodeImpl* impl, ImplKind kind,
                                      OdGsBaseModel* model) {
  m_held.emplace_back(model, OdGsBlockReferenceNodeImplPtr(impl));
  m_impls[impl] = ImplRecord{kind, model};
  OdGsLoadLinks::of(filer).announce(filer, key, OdGsLoadLinks::Kind::kImpl, impl);
}

OdGsBlockReferenceNodeImpl* OdGsBlockLoadLinks::implOf(const Slot* slot, OdUInt32 kind,
                                                       const OdGsBaseModel* model) const {
  const OdGsLoadLinks::Loaded* loaded = blockLinksLoaded(slot);
  // The kind is checked before the cast, since a slot may hold an object that is not an
  // implementation.
  if (!loaded || loaded->kind != OdGsLoadLinks::Kind::kImpl) return nullptr;
  auto* impl = static_cast<OdGsBlockReferenceNodeImpl*>(loaded->object);
  const auto found = m_impls.find(impl);
  if (found == m_impls.end() || found->second.model != model) return nullptr;
  const ImplKind is = found->second.kind;
  // Kind 0 refuses a definition: an insert reaches one through a shared reference, not directly.
  if (kind == 0) return is == kOwnList || is == kSharedReference ? impl : nullptr;
  return is == kind ? impl : nullptr;
}

const OdGsBaseModel* OdGsBlockLoadLinks::modelOf(const OdGsBlockReferenceNodeImpl* impl) const {
  const auto found = m_impls.find(impl);
  return found == m_impls.end() ? nullptr : found->second.model;
}

// The records in m_impls stay, so implOf must not be asked for this model afterwards: it could
// return an implementation already gone.
void OdGsBlockLoadLinks::releaseHeld(const OdGsBaseModel* model) {
  for (auto& [owner, impl] : m_held)
    if (owner == model) impl = nullptr;
}

// ---- circles ---------------------------------------------------------------------------------

void OdGsBlockLoadLinks::successorsOf(OdGsLoadLinks& links, const void* object,
                                      std::vector<const void*>& out) const {
  out.clear();
  const auto add = [&out](const Slot* slot) {
    if (const OdGsLoadLinks::Loaded* loaded = blockLinksLoaded(slot)) out.push_back(loaded->object);
  };
  // The object's type is not known here, so the address is looked up among the implementations
  // first; it serves only as a key until then. An implementation has a single link to follow.
  const auto impl = implLinks.find(static_cast<const OdGsBlockReferenceNodeImpl*>(object));
  if (impl != implLinks.end()) {
    add(impl->second);
    return;
  }
  const auto* node = static_cast<const OdGsNode*>(object);
  const auto next = links.entityNext.find(node);
  if (next != links.entityNext.end()) add(next->second);
  const auto reference = references.find(node);
  if (reference == references.end()) return;
  add(reference->second.firstAttribute);
  add(reference->second.impl);
  for (const Slot* cell : reference->second.cellImpls) add(cell);
}

void OdGsBlockLoadLinks::findCircles(OdGsLoadLinks& links) {
  // Depth first over every insert, implementation and entity link, without recursion (a file
  // may nest deeply): what reaches a circle is marked, so that taking it cannot close one.
  enum : OdUInt8 { kSeen = 1, kDone = 2 };
  // An object not met yet reads as 0; kSeen means it is still on the stack, kDone that all its
  // links were followed.
  std::unordered_map<const void*, OdUInt8> state;
  struct Frame {
    const void* object;
    std::vector<const void*> next;
    std::size_t at = 0;
  };
  std::vector<Frame> stack;
  std::vector<const void*> roots;
  for (const auto& entry : references) roots.push_back(entry.first);
  for (const void* root : roots) {
    if (state[root]) continue;
    state[root] = kSeen;
    stack.push_back(Frame{root, {}, 0});
    successorsOf(links, root, stack.back().next);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.at < top.next.size()) {
        const void* next = top.next[top.at++];
        OdUInt8& seen = state[next];
        // A link to an object still on the stack closes a circle. With insert A, its contents and
        // a nested insert B that links back to A, B is marked here, and the marks of the contents
        // and of A follow as the stack unwinds.
        if (seen == kSeen) {
          m_circular.insert(top.object);
        } else if (seen == kDone) {
          // A finished object's verdict is final, so it is reused without walking its links again.
          if (m_circular.count(next)) m_circular.insert(top.object);
        } else {
          seen = kSeen;
          Frame frame{next, {}, 0};
          successorsOf(links, next, frame.next);
          // The push may move the frames, so `top` must not be used after it.
          stack.push_back(std::move(frame));
        }
        continue;
      }
      const void* finished = top.object;
      state[finished] = kDone;
      stack.pop_back();
      // Hands the mark to the object that led here, so it climbs the whole path.
      if (!stack.empty() && m_circular.count(finished)) m_circular.insert(stack.back().object);
    }
  }
}

bool OdGsBlockLoadLinks::leadsInCircle(OdGsLoadLinks& links, const OdGsNode* reference) {
  // Set before the search, whose result is kept: links added later are not considered.
  if (!m_circlesFound) {
    m_circlesFound = true;
    findCircles(links);
  }
  return m_circular.count(reference) != 0;
}

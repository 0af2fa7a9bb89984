// The colour attributes of faces and edges.
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {

namespace {

// The mask has one bit per kind: 1 for the index, 2 for the true colour, 4 for the RGB colour. A
// mask of 3 accepts the first two and 7 accepts all three.
bool isColourAttribute(const Attrib* attribute, std::uint8_t mask) {
  return ((mask & 1) && recordAs<Adesk_attached_color>(attribute)) ||
         ((mask & 2) && recordAs<Adesk_attached_truecolor>(attribute)) ||
         ((mask & 4) && recordAs<AttribST_attached_rgb_color>(attribute));
}

}  // namespace

// An entity without a file counts as unlocked.
bool ColoredEntity::operationLocked() const { return file() && file()->operationMode() == 1; }

// Returns the chain as a list of its own, so callers can remove attributes while they loop over it
// without following a link out of a destroyed record.
std::vector<Attrib*> ColoredEntity::attributeChain() const {
  std::vector<Attrib*> chain;
  // A chain cannot hold more attributes than the file has records, so passing this limit means the
  // links form a loop, and the walk throws instead of running on forever.
  const std::size_t limit = file() ? std::size_t(file()->recordCount()) : 0;
  for (Attrib* a = firstAttribute(); a; a = a->nextCell().asIf<Attrib>(file())) {
    if (chain.size() > limit) throw ABException(6);
    chain.push_back(a);
  }
  return chain;
}

// Leaves the output untouched when there is no such attribute, and answers even while the
// operation lock is on, unlike hasColor.
bool ColoredEntity::colorIndex(std::uint16_t& index) const {
  const auto* attribute = firstAttributeOf<Adesk_attached_color>();
  if (!attribute) return false;
  index = attribute->colorIndex();
  return true;
}

bool ColoredEntity::trueColor(std::uint32_t& color) const {
  const auto* attribute = firstAttributeOf<Adesk_attached_truecolor>();
  if (!attribute) return false;
  color = attribute->trueColor();
  return true;
}

bool ColoredEntity::rgbColor(double& red, double& green, double& blue) const {
  const auto* attribute = firstAttributeOf<AttribST_attached_rgb_color>();
  if (!attribute) return false;
  red = attribute->rgb().x;
  green = attribute->rgb().y;
  blue = attribute->rgb().z;
  return true;
}

bool ColoredEntity::hasColor(std::uint8_t mask) const {
  if (operationLocked()) return false;
  for (const Attrib* attribute : attributeChain())
    if (isColourAttribute(attribute, mask)) return true;
  return false;
}

int ColoredEntity::removeAttribute(Attrib* attribute) {
  // The number is taken first because the record is gone after destroyRecord. Detaching comes
  // before destroying so that the chain does not keep a link to it.
  const int number = attribute ? attribute->index() : -1;
  detachAttribute(attribute);
  if (file()) file()->destroyRecord(attribute);
  return number;
}

bool ColoredEntity::removeColor(std::uint8_t mask) {
  if (operationLocked()) return false;
  bool removed = false;
  for (Attrib* attribute : attributeChain()) {
    if (!isColourAttribute(attribute, mask)) continue;
    removeAttribute(attribute);
    removed = true;
  }
  return removed;
}

bool ColoredEntity::setColor(std::uint32_t trueColorValue, std::uint16_t index, bool removeOthers,
                             bool onlyWhenUncoloured, std::uint8_t mask) {
  if (operationLocked()) return false;
  // Mask 3 leaves out the RGB kind: an entity with only an RGB colour still counts as uncoloured
  // here.
  if (onlyWhenUncoloured && hasColor(3)) return false;
  // A kind outside the mask starts as done, so it is neither updated nor created. Mask 1 leaves
  // only indexDone false.
  bool indexDone = !(mask & 1), trueDone = !(mask & 2), rgbDone = !(mask & 4);
  int removed = 0;
  for (Attrib* attribute : attributeChain()) {
    if (!isColourAttribute(attribute, 7)) continue;
    // The first attribute of each wanted kind is updated in place; later duplicates and unwanted
    // kinds fall through to removal. With mask 1, removeOthers set and a chain of index, index,
    // true colour, the first is updated and the other two are removed.
    if (auto* ci = recordAs<Adesk_attached_color>(attribute); ci && !indexDone) {
      ci->setColorIndex(index);
      indexDone = true;
    } else if (auto* tc = recordAs<Adesk_attached_truecolor>(attribute); tc && !trueDone) {
      tc->setTrueColor(trueColorValue);
      trueDone = true;
    } else if (auto* rgb = recordAs<AttribST_attached_rgb_color>(attribute); rgb && !rgbDone) {
      rgb->setRgbFromPacked(std::int32_t(trueColorValue));
      rgbDone = true;
    } else if (removeOthers) {
      removeAttribute(attribute);
      ++removed;
    }
  }
  if (!file()) throw ABException(6);
  if (!indexDone) attachAttribute(file()->create<Adesk_attached_color>(index));
  if (!trueDone) attachAttribute(file()->create<Adesk_attached_truecolor>(trueColorValue));
  if (!rgbDone)
    attachAttribute(file()->create<AttribST_attached_rgb_color>(std::int32_t(trueColorValue)));
  // Tells whether other colours were removed, not whether the colour was set: a plain update or
  // creation returns false.
  return removed > 0;
}

}  // namespace ACIS

// What a drawing that only lists a block's entities offers the block: a pass that lists them by
// id and measures each (to draw them afterwards in that order) needs no entity read for it when
// the block already knows the entity's id, that it is visible, and its extents among others'.
// A block whose entities a load left in their file with their extents noted lists those by id
// alone, and gives the union of their noted extents once, instead of reading each entity only
// to be listed.
#pragma once

class OdDbStub;
class OdGeExtents3d;

class OdGiEntityListing {
 public:
  // Takes `extents` as the measure of every entity to be listed by id alone; false when it
  // cannot stand for their own measures (the block then opens every entity as it draws).
  virtual bool takeNotedExtents(const OdGeExtents3d& extents) = 0;
  // Lists an entity of the database, visible and drawn by itself, by its id without opening it.
  virtual void listUnopened(OdDbStub* id) = 0;
  // The block stopped before the end of its entities (its walk spent its budget): the noted
  // extents taken stand for more than was listed, and the listing is not to be used.
  virtual void abandon() = 0;

 protected:
  ~OdGiEntityListing() = default;
};

// The player of stored proxy graphics: the byte stream of drawing records that an entity keeps
// for readers without its class (little-endian: int32 total size, int32 record count, then
// records of int32 size, int32 opcode and the opcode's fields, each starting at a multiple of 4).
// It turns every record into calls on the world draw's geometry and traits.
//
// The stream comes from a stranger's file: every count and size is checked against what remains
// of the stream and of its record before anything is allocated or drawn, doubles that are not
// finite (or subnormal) read as 0, and the player only ever moves forward, so a record size of
// 0 cannot make it loop.
#pragma once

#include <cstddef>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdDbDatabase;
class OdDbEntity;
class OdGiWorldDraw;

class OdGrDataDrawer {
 public:
  // `data` must outlive the player; `database` gives the table indices, the code page and the
  // fonts (null: the world draw's context database is asked).
  OdGrDataDrawer(const OdUInt8* data, std::size_t size, OdDbDatabase* database);

  // Plays the whole stream into `draw`. A record whose fields cannot be read (a count beyond
  // the stream, a short field) is damage and is skipped to its end; playing stops at the first
  // record whose size cannot be trusted (its fields overrun it, or it ends outside the stream).
  // After damage the model transforms the stream pushed are popped again. A record longer than
  // its fields, or of an opcode without handler, is stepped over without damage. Always true.
  bool play(OdGiWorldDraw* draw);
  // Reads the whole stream as play does, without drawing: true when nothing in it is damaged.
  bool check();
  // Whether the last play or check met damage.
  bool damaged() const { return m_damaged; }

 private:
  struct Run;
  void run(Run& run);

  const OdUInt8* m_data;
  std::size_t m_size;
  OdDbDatabase* m_database;
  bool m_damaged = false;
};

// Draws the proxy graphics of `entity` into `draw` under the host's PROXYSHOW (1 draws them, any
// other value nothing, except that exploding, recording and extents always see them). A damaged
// stream draws nothing for that entity: the context is told it was not drawn and the host receives
// one warning naming the entity.
bool odDbDrawProxyGraphics(const OdDbEntity* entity, OdGiWorldDraw* draw);

// Attaches the stored-graphics drawing extension to the proxy entity class (and removes it).
void odDbAttachProxyGraphicsDrawing();
void odDbDetachProxyGraphicsDrawing();

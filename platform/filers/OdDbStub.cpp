#include "platform/filers/OdDbStub.h"
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/kernel/OdRxObject.h"

using namespace OdDbStubFlags;

std::atomic<OdDbDatabase*> OdDbStubOrigins::databases[kMaxOrigins];
std::atomic<OdDbDatabaseLink*> OdDbStubOrigins::links[kMaxOrigins];

namespace {

// The numbers given out: those of origins gone are given again, so that a process making one
// database after another keeps to the first pages of the tables.
struct OriginNumbers {
  std::mutex lock;
  std::vector<OdUInt32> free;
  OdUInt32 next = 1;
};

OriginNumbers& originNumbers() {
  static OriginNumbers* numbers = new OriginNumbers();  // outlives every origin
  return *numbers;
}

// What a few stubs hold apart: a handle wider than the stub keeps, an owner without a record
// number (a stub made outside the record pool's region). Stubs of many databases on many
// threads share it, hence the lock; drawings do not reach it.
struct ApartValues {
  OdUInt64 handle = 0;
  OdDbStub* owner = nullptr;
};

struct ApartTable {
  std::mutex lock;
  std::unordered_map<const OdDbStub*, ApartValues> values;
};

ApartTable& apartTable() {
  static ApartTable* table = new ApartTable();  // outlives every stub
  return *table;
}

ApartValues valuesApartOf(const OdDbStub* stub) {
  ApartTable& table = apartTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  const auto found = table.values.find(stub);
  return found != table.values.end() ? found->second : ApartValues{};
}

}  // namespace

OdDbStubOrigin::OdDbStubOrigin(OdDbDatabase* database, OdDbDatabaseLink* link)
    : database(database), link(link) {
  using namespace OdDbStubOrigins;
  OriginNumbers& numbers = originNumbers();
  const std::lock_guard<std::mutex> guard(numbers.lock);
  if (!numbers.free.empty()) {
    number = numbers.free.back();
    numbers.free.pop_back();
  } else {
    if (numbers.next >= kMaxOrigins) throw std::bad_alloc();
    // Room for every number given out: an origin's end never fails to give its number back.
    numbers.free.reserve(numbers.next);
    number = numbers.next++;
  }
  // Published before any stub of the origin is made; a stub reaches another thread only through
  // what orders its making before, and these entries with it.
  databases[number].store(database, std::memory_order_release);
  links[number].store(link, std::memory_order_release);
}

OdDbStubOrigin::~OdDbStubOrigin() {
  OriginNumbers& numbers = originNumbers();
  const std::lock_guard<std::mutex> guard(numbers.lock);
  OdDbStubOrigins::databases[number].store(nullptr, std::memory_order_relaxed);
  OdDbStubOrigins::links[number].store(nullptr, std::memory_order_relaxed);
  numbers.free.push_back(number);
}

OdDbStub::~OdDbStub() {
  freeExtensions();
  if (m_flags & (kHandleApart | kOwnerApart)) [[unlikely]]
    forgetApart();
  if (OdRxObject* held = m_object.exchange(nullptr, std::memory_order_acq_rel)) held->release();
}

void OdDbStub::setObjectRaw(OdRxObject* object) {
  if (object == objectRaw()) return;
  if (object) object->addRef();
  OdRxObject* old = m_object.exchange(object, std::memory_order_acq_rel);
  if (old) old->release();
}

OdRxObject* OdDbStub::detachObjectRaw() {
  return m_object.exchange(nullptr, std::memory_order_acq_rel);
}

void* OdDbStub::extensionInList(OdUInt32 flags, OdUInt32 kindBit) const {
  // One node per set kind bit, in ascending bit order.
  const ExtNode* node = static_cast<const ExtNode*>(m_extLink);
  for (OdUInt32 bit = kExtFirstKind; bit <= kExtRedirect && node; bit <<= 1) {
    if (!(flags & bit)) continue;
    if (bit == kindBit) return node->value;
    node = node->next;
  }
  return nullptr;
}

void OdDbStub::rebuildExtensions(OdUInt32 kindBit, void* value) {
  // Collect the present values, change the one asked, and rebuild the storage.
  void* values[2] = {extension(kExtFirstKind), extension(kExtRedirect)};
  bool present[2] = {hasFlag(kExtFirstKind), hasFlag(kExtRedirect)};
  const int index = kindBit == kExtFirstKind ? 0 : 1;
  values[index] = value;
  present[index] = value != nullptr;
  freeExtensions();
  m_flags &= ~(kExtFirstKind | kExtRedirect | kSingleExt);
  const int count = int(present[0]) + int(present[1]);
  if (count == 1) {
    m_flags |= kSingleExt | (present[0] ? kExtFirstKind : kExtRedirect);
    m_extLink = present[0] ? values[0] : values[1];
  } else if (count == 2) {
    m_flags |= kExtFirstKind | kExtRedirect;
    auto* second = new ExtNode{values[1], nullptr};
    m_extLink = new ExtNode{values[0], second};
  }
}

void OdDbStub::freeExtensions() {
  if (!(m_flags & kSingleExt)) {
    auto* node = static_cast<ExtNode*>(m_extLink);
    while (node) delete std::exchange(node, node->next);
  }
  m_extLink = nullptr;
}

OdDbStub* OdDbStub::redirectTarget() const {
  return static_cast<OdDbStub*>(extension(kExtRedirect));
}

void OdDbStub::setRedirectTarget(OdDbStub* target) {
  setExtension(kExtRedirect, target);
  setFlags(kRedirected, target != nullptr);
}

void OdDbStub::setHandleApart(OdUInt64 handle) {
  ApartTable& table = apartTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  table.values[this].handle = handle;
  m_flags |= kHandleApart;
}

OdUInt64 OdDbStub::handleApart() const { return valuesApartOf(this).handle; }

void OdDbStub::setOwnerApart(OdDbStub* owner) {
  const OdUInt32 number = odRecordNumber(owner);
  ApartTable& table = apartTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  if (number != 0 || !owner) {
    m_owner = number;
    if (!(m_flags & kOwnerApart)) return;
    m_flags &= ~kOwnerApart;
    if (m_flags & kHandleApart)
      table.values[this].owner = nullptr;
    else
      table.values.erase(this);
    return;
  }
  m_owner = 0;
  table.values[this].owner = owner;
  m_flags |= kOwnerApart;
}

OdDbObjectId OdDbStub::ownerApart() const { return OdDbObjectId(valuesApartOf(this).owner); }

void OdDbStub::forgetApart() {
  ApartTable& table = apartTable();
  const std::lock_guard<std::mutex> guard(table.lock);
  table.values.erase(this);
  m_flags &= ~(kHandleApart | kOwnerApart);
}

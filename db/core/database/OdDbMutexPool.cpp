#include "db/core/database/OdDbMutexPool.h"

#include <cstdint>

OdDbMutexPool::Bucket& OdDbMutexPool::bucketOf(const void* key) {
  return m_buckets[(reinterpret_cast<std::uintptr_t>(key) / 16) % m_buckets.size()];
}

void OdDbMutexPool::acquire(const void* key) {
  Bucket& bucket = bucketOf(key);
  Entry* entry = nullptr;
  {
    std::lock_guard<std::mutex> hold(bucket.guard);
    for (auto& e : bucket.entries)
      if (e->key == key) entry = e.get();
    if (!entry) {
      bucket.entries.push_back(std::make_unique<Entry>());
      entry = bucket.entries.back().get();
      entry->key = key;
    }
    ++entry->users;
  }
  entry->lock.lock();
}

void OdDbMutexPool::release(const void* key) {
  Bucket& bucket = bucketOf(key);
  std::lock_guard<std::mutex> hold(bucket.guard);
  for (auto it = bucket.entries.begin(); it != bucket.entries.end(); ++it) {
    Entry* entry = it->get();
    if (entry->key != key) continue;
    entry->lock.unlock();
    if (--entry->users == 0) bucket.entries.erase(it);
    return;
  }
}

std::size_t OdDbMutexPool::entriesInUse() const {
  std::size_t count = 0;
  for (const Bucket& bucket : m_buckets) {
    std::lock_guard<std::mutex> hold(bucket.guard);
    count += bucket.entries.size();
  }
  return count;
}

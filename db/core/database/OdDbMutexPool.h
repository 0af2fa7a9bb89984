// Per-object locks for the multi-threaded drawing mode: a fixed number of buckets, each with its
// own lock and a list of entries {key, lock, user count}. An entry lives while someone uses its
// key, so only objects being opened at the moment hold a lock.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/OdMutex.h"

class OdDbMutexPool {
 public:
  static constexpr std::size_t kBucketCount = 97;

  OdDbMutexPool() : m_buckets(kBucketCount) {}
  OdDbMutexPool(const OdDbMutexPool&) = delete;
  OdDbMutexPool& operator=(const OdDbMutexPool&) = delete;

  // Takes the lock of `key` (waiting while another thread holds it).
  void acquire(const void* key);
  // Gives the lock of `key` back; a key that was never acquired changes nothing.
  void release(const void* key);
  // Entries in use (for tests and diagnostics).
  std::size_t entriesInUse() const;

 private:
  struct Entry {
    const void* key;
    OdMutex lock;
    unsigned users = 0;
  };
  struct Bucket {
    mutable std::mutex guard;
    std::vector<std::unique_ptr<Entry>> entries;
  };
  Bucket& bucketOf(const void* key);

  std::vector<Bucket> m_buckets;
};

// Holds the lock of one key for a scope; a null pool takes no lock.
class OdDbMutexPoolLock {
 public:
  OdDbMutexPoolLock(OdDbMutexPool* pool, const void* key) : m_pool(pool), m_key(key) {
    if (m_pool) m_pool->acquire(m_key);
  }
  ~OdDbMutexPoolLock() {
    if (m_pool) m_pool->release(m_key);
  }
  OdDbMutexPoolLock(const OdDbMutexPoolLock&) = delete;
  OdDbMutexPoolLock& operator=(const OdDbMutexPoolLock&) = delete;

 private:
  OdDbMutexPool* m_pool;
  const void* m_key;
};

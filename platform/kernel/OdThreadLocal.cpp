#include "platform/kernel/OdThreadLocal.h"
#include <pthread.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct ThreadValues {
  std::vector<std::pair<void*, void (*)(void*)>> values;
};

// The thread's list: a plain pointer, so that it needs no registration of its own. The key's
// destructor, which the thread library runs as the thread ends, destroys what it holds.
thread_local ThreadValues* t_values = nullptr;

void destroyThreadValues(void* list) {
  const std::unique_ptr<ThreadValues> values(static_cast<ThreadValues*>(list));
  // A value made again by a destructor joins the list and is destroyed in turn.
  while (!values->values.empty()) {
    const auto [holder, destroy] = values->values.back();
    values->values.pop_back();
    destroy(holder);
  }
  if (t_values == values.get()) t_values = nullptr;
}

struct ThreadValuesKey {
  pthread_key_t key{};
  bool made = pthread_key_create(&key, destroyThreadValues) == 0;
};

}  // namespace

namespace od_thread_local_detail {

void adopt(void* holder, void (*destroy)(void*)) {
  static const ThreadValuesKey key;
  if (t_values == nullptr) {
    auto list = std::make_unique<ThreadValues>();
    // Without a key (none left) the list stays to the end of the process: a thread's caches
    // leak, nothing faults.
    if (key.made) (void)pthread_setspecific(key.key, list.get());
    t_values = list.release();  // the key's destructor deletes it
  }
  t_values->values.emplace_back(holder, destroy);
}

}  // namespace od_thread_local_detail

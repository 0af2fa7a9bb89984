// A value of each thread, made at its first use there and destroyed when the thread ends, as a
// thread_local object is, but without the registration the C++ runtime makes for a thread_local
// object with a destructor: that registration takes the dynamic loader's lock, which a thread
// opening a library holds for milliseconds. A batch's worker that used a thread_local cache for
// the first time while the main thread opened the libraries the drawings share waited that long
// for each of them (a dozen per worker, 25 ms in all across eight workers).
//
//     thread_local OdThreadLocal<RecentTexts> t_recent;   // constant-initialized, no destructor
//     RecentTexts& recent = t_recent.get();
//
// The values of a thread are destroyed in the reverse order of their first use, after the
// thread's ordinary thread_local objects. The main thread's values are left to the end of the
// process, as the process's memory is: still referred to from the thread's storage, so a leak
// check does not count them.
#pragma once

#include <memory>
#include <utility>

namespace od_thread_local_detail {
// Adds the holder to the thread's list of holders whose values are destroyed when it ends.
void adopt(void* holder, void (*destroy)(void*));
}  // namespace od_thread_local_detail

template <class T>
class OdThreadLocal {
 public:
  constexpr OdThreadLocal() = default;

  T& get() { return value_ != nullptr ? *value_ : make(); }
  // The value if this thread has made it, else null.
  T* ifMade() const { return value_; }

 private:
  T& make() {
    auto made = std::make_unique<T>();
    // The holder is the thread's own (a thread_local object), so it is still there as the
    // thread ends. It forgets the value before destroying it: a destructor that uses the value
    // again finds it gone and makes a new one, destroyed in turn.
    od_thread_local_detail::adopt(this, [](void* holder) {
      std::unique_ptr<T> value(std::exchange(static_cast<OdThreadLocal*>(holder)->value_, nullptr));
    });
    value_ = made.release();  // the thread's list destroys it
    return *value_;
  }

  T* value_ = nullptr;
};

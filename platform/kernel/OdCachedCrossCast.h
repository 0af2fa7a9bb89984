// A cross cast (to an interface beside the class, such as the value forms of a filer or the
// record interface of a table) that is asked for again and again on objects of one class. The
// run-time library's cross cast walks the class hierarchy by name comparisons every time: on an
// entity-dense drawing the casts of the field reading were a sixth of the whole read. The answer
// depends only on the object's dynamic type, so the last type asked about is remembered with
// where the interface lies inside it (per thread and target interface); another type is cast as
// before and becomes the one remembered.
#pragma once

#include <cstddef>
#include <typeinfo>

template <class To, class From>
To* odCachedCrossCast(From* from) {
  if (!from) return nullptr;
  struct Memo {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool has = false;
  };
  thread_local Memo memo;
  const std::type_info& type = typeid(*from);
  // Offsets are taken from the complete object, which fixes them for its dynamic type.
  char* const whole = static_cast<char*>(dynamic_cast<void*>(from));
  if (memo.type != &type) {
    To* to = dynamic_cast<To*>(from);
    memo.type = &type;
    memo.has = to != nullptr;
    memo.offset = to ? reinterpret_cast<char*>(to) - whole : 0;
    return to;
  }
  return memo.has ? reinterpret_cast<To*>(whole + memo.offset) : nullptr;
}

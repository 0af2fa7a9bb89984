// OdList<T>: the kernel's doubly linked list; a std::list under the kernel's name.
#pragma once

#include <list>

template <class T>
class OdList : public std::list<T> {
 public:
  using std::list<T>::list;
};

// One entry of an ordered list of classes to register and unregister (the layer's interface
// classes, the pipeline module's classes).
#pragma once

class OdRxClass;

struct OdGiClassEntry {
  OdRxClass* (*desc)();
  void (*init)();
  void (*uninit)();
};

template <class T>
constexpr OdGiClassEntry odGiClassEntry() {
  return {&T::desc, &T::rxInitClass, &T::rxUninitClass};
}

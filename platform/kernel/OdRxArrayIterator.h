// An iterator over an array of objects that it shares with whoever made it: done() past the last
// element, next() moves on, object() is the element under it (null at the end). rewind() goes
// back to the first element, so one list can be handed to several readers in turn.
#pragma once

#include <memory>
#include <vector>
#include "platform/kernel/OdRxDictionary.h"

class OdRxArrayIterator : public OdRxIterator {
 public:
  using Objects = std::vector<OdRxObjectPtr>;

  static OdSmartPtr<OdRxArrayIterator> create(std::shared_ptr<const Objects> objects);

  bool done() const override;
  bool next() override;
  OdRxObjectPtr object() const override;
  void rewind() { m_index = 0; }

 protected:
  OdRxArrayIterator() = default;

 private:
  std::shared_ptr<const Objects> m_objects;
  std::size_t m_index = 0;
};
using OdRxArrayIteratorPtr = OdSmartPtr<OdRxArrayIterator>;

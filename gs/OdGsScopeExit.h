// Undoes a temporary change to the vectorizer's or a node's state when the scope ends, also
// when an exception from a drawable passes through it.
#pragma once

template <class F>
struct OnScopeExit {
  F undo;
  ~OnScopeExit() { undo(); }
};
template <class F>
OnScopeExit(F) -> OnScopeExit<F>;

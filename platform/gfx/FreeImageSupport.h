#pragma once

// Internal to the graphics layer: FreeImage set-up, its error text and an owning handle.

#include <FreeImage.h>
#include <cstdio>
#include <memory>
#include <string>

namespace kx::gfx::detail {

// Initialises FreeImage once per process and routes its messages to takeFreeImageMessage().
void ensureFreeImage();

// The last message FreeImage reported on this thread ("" when none), and clears it.
std::string takeFreeImageMessage();

struct FreeImageUnloader {
  void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using Dib = std::unique_ptr<FIBITMAP, FreeImageUnloader>;

// FreeImage's input/output over a C stream, for saving into an already opened file.
FreeImageIO streamIo();
inline fi_handle handleOf(std::FILE* file) { return static_cast<fi_handle>(file); }

}  // namespace kx::gfx::detail

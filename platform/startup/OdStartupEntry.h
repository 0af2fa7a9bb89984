// A function the C library runs as the program starts, before main and before any static object
// of the program is made, with the program's arguments and environment: how a helper process
// enters its mode (platform/kernel/OdHelperProcess.h) without running anything of the program
// it does not need. Each such entry is one pointer in .init_array, kept by the linker though
// nothing names it.
#pragma once

using OdStartupEntry = void (*)(int argc, char** argv, char** environment);

// Defines the entry `name` that runs `function` at start.
#define OD_STARTUP_ENTRY(name, function) \
  [[gnu::used, gnu::section(".init_array")]] OdStartupEntry name = function

// The static module table: every module of the program, by name, with its entry function.
#pragma once

#include <cstddef>
#include "platform/kernel/OdRxModule.h"

// Twenty-three modules and a closing row of nulls.
extern const OdStaticModuleEntry kestrixStaticModules[];
constexpr std::size_t kStaticModuleCount = 23;

/*
 * Defines the shared tolerances, constant-initialized so that other static initializers can
 * already read them.
 */
#include "platform/ge/OdGeGbl.h"

constinit OdGeTol OdGeContext::gTol(1e-10, 1e-10);
constinit OdGeTol OdGeContext::gZeroTol(1e-300, 1e-300);

#pragma once

#include "appState.h"
#include "enums.h"

// The process-wide values live in the application state (appState.h); this is the one way
// code reaches it.
namespace Utils {
// The instance the program's root installed.
inline AppState &state()
{
    return AppState::current();
}
} // namespace Utils

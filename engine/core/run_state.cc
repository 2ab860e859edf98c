/*
 * Holds the single RunState, built on first use and reset in place.
 */
#include "engine/core/run_state.h"

namespace core {

RunState& CurrentRun() {
  static RunState state;
  return state;
}

void ResetRunState() {
  CurrentRun() = RunState{};
}

}  // namespace core

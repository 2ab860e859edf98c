#include "engine/driver/run_state.h"

namespace driver {

RunState& CurrentRun() {
  static RunState state;
  return state;
}

void ResetRunState() { CurrentRun() = RunState{}; }

}  // namespace driver

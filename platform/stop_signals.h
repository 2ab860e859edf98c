// The stop requests of a program that runs until told to stop are a part of the one signal
// service, platform/signals.h; this name stays for the code written against it.
#ifndef PLATFORM_STOP_SIGNALS_H_
#define PLATFORM_STOP_SIGNALS_H_

#include "platform/signals.h"

namespace platform::stop_signals {

using StopSignals = signals::StopRequests;

}  // namespace platform::stop_signals

#endif  // PLATFORM_STOP_SIGNALS_H_

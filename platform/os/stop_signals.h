// The stop requests of a program that runs until told to stop are a part of the one signal
// service, platform/os/signals.h; this name stays for the code written against it.
#ifndef PLATFORM_OS_STOP_SIGNALS_H_
#define PLATFORM_OS_STOP_SIGNALS_H_

#include "platform/os/signals.h"

namespace platform::stop_signals {

using StopSignals = signals::StopRequests;

}  // namespace platform::stop_signals

#endif  // PLATFORM_OS_STOP_SIGNALS_H_

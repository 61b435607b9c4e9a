#pragma once
#include "platform/rtl/testing/ChildProcess.h"

#include <chrono>

namespace mailtest {
using testing_support::ChildProcess;

// How long a peer process may take to report its port or its next line. A
// Python peer starting on a machine busy with a parallel build has taken over
// ten seconds; the bound only ends a test whose peer is truly stuck.
inline constexpr std::chrono::seconds kPeerWait{60};
} // namespace mailtest

#pragma once

#include "common/DateTime.h"

// The local time now. The offset from UTC is looked up at most once a
// minute per thread: the system lookup checks the zone file on every call,
// which would dominate the cost of a log record.
TDateTime LocalNow();

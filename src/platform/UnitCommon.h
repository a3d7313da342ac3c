#pragma once

// The shell's helpers in one include: the data source, the first-run
// marker and the launchers.

#include "platform/DataSource.h"
#include "platform/FirstRun.h"
#include "platform/Launchers.h"

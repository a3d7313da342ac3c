#include "base/Version.h"

#ifndef TARQUILL_FILE_VERSION
#define TARQUILL_FILE_VERSION "0.0.0.0"
#endif

QString FileVersionText() { return QStringLiteral(TARQUILL_FILE_VERSION); }

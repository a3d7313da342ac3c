#pragma once

// tarquill-publish's work on the server: the tables of the source file copied
// to the PostgreSQL database behind a data source in one transaction, with the
// record of the publication and the desks' right to read them.

#include "tools/Publish.h"

#include <QTextStream>

// Publishes options.from unless rows changed on the server since the last
// publication (and options.replaceChanges is not set): those are listed on
// err and nothing changes. Gives PublishDone or PublishConflict; throws a
// TarquillError, with the server's standards unchanged, when it fails.
int PublishToServer(const TPublishOptions &options, QTextStream &out, QTextStream &err);

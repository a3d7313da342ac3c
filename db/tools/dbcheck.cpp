// Checks the database sources; a non-zero exit stops the build.
//   tarquill-dbcheck <db folder>
#include "AuditCheck.h"
#include "Checker.h"
#include "LookupCheck.h"
#include "base/Errors.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: tarquill-dbcheck <db folder>\n";
        return 2;
    }
    try {
        const Sources sources = ReadSources(app.arguments()[1]);
        QStringList problems = CheckSources(sources);
        // The lookups need sound tables to run on.
        if (problems.isEmpty())
            problems = CheckLookups(sources);
        if (problems.isEmpty())
            problems = CheckAudit(sources);
        for (const QString &p : problems)
            err << p << "\n";
        return problems.isEmpty() ? 0 : 1;
    } catch (const TarquillError &e) {
        err << e.message() << "\n";
        return 1;
    }
}

/*
 * Launches the program from its located folder: exit code 1 when Start refuses, otherwise the
 * event loop's.
 */
#include "platform/ProgramFolder.h"
#include "programs/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TProgram program(TProgramFolder::Locate());
    if (!program.Start())
        return 1;
    return program.Exec();
}

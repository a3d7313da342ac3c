#include "app/AppSettings.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TProgram program(ExecutableDir());
    if (!program.Start())
        return 1;
    return program.Exec();
}

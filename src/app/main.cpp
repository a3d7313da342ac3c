#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarquill"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarquill - Brenvik"));
    window.setCentralWidget(new QLabel(QStringLiteral("Tarquill"), &window));
    window.resize(532, 444);
    window.show();
    return app.exec();
}

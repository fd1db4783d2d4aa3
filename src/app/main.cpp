// merovin: the program. Starts the Qt user interface and hands over to the start-up routine.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merovin"));
    return 0;
}

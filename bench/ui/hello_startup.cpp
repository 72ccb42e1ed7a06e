// The baseline of the start-up benchmark: the smallest Qt Widgets program with a window, a label
// and a button, started and ended the way startup_bench's child runs the calculator: the
// application object, the window shown, the window closed once the first paint is done, which
// ends the event loop. Says "shown" then, and its peak resident memory at the end.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), 0 where there is none.
long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Hello"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Привет, мир"), &window));
    auto* button = new QPushButton(QStringLiteral("Выход"), &window);
    QObject::connect(button, &QPushButton::clicked, &application, &QApplication::quit);
    layout->addWidget(button);
    window.show();
    QTimer::singleShot(0, [&window] {
        std::printf("shown\n");
        std::fflush(stdout);
        window.close();
    });
    const int status = application.exec();
    std::fprintf(stderr, "peak resident %ld kB\n", statusKilobytes("VmHWM"));
    return status;
}

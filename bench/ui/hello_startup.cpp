// The baseline of the start-up benchmark: the smallest Qt Widgets program with a window, a label
// and a button, started and ended the way startup_bench's child runs the calculator: the
// application object, the window shown, the window closed once the first paint is done, which
// ends the event loop. Says "shown" then, and its peak resident memory at the end.

#include "after_first_paint.h"
#include "status_memory.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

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
    const mekanor::bench::AfterFirstPaint closeWhenPainted(window, [&window] {
        std::printf("shown\n");
        std::fflush(stdout);
        window.close();
    });
    const int status = application.exec();
    std::fprintf(stderr, "peak resident %ld kB\n", mekanor::bench::statusKilobytes("VmHWM"));
    return status;
}

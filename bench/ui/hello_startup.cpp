// The baseline of the start-up benchmark: the smallest Qt Widgets program with a window, a label
// and a button, started and ended the way startup_bench's child runs the calculator: the
// application object, the window shown, the window closed once the first paint is done, which
// ends the event loop. Says "shown" then, and its peak resident memory at the end.
//
// Built a second time as ui_hello_sound_bench, which also opens the program's sound device before
// its window: the share of start-up that SDL2 takes (its libraries and its audio driver), which
// the calculator needs for its music and the plain hello world does not.

#include "after_first_paint.h"
#include "status_memory.h"

#ifdef MEKANOR_HELLO_WITH_SOUND
#include "audio/audio_device.h"
#endif

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
#ifdef MEKANOR_HELLO_WITH_SOUND
    mekanor::audio::ensureDevice();
#endif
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

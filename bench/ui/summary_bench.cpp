// "Посчитать комплект полностью" on a large base in the shown window: the base text read from
// the widget, summed, the summary appended, written back into the widget and painted.

#include "ui/Unit1/Unit1.h"
#include "ui/platform/application.h"
#include "ui/platform/seams.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Seams that do nothing, so that no sound or dialog takes part in the timing.
class Silence final : public mekanor::platform::MessageBoxes,
                      public mekanor::platform::SaveDialog,
                      public mekanor::platform::CuePlayer,
                      public mekanor::platform::ProcessExit,
                      public mekanor::platform::MusicPlayer,
                      public mekanor::platform::LinkOpener {
  public:
    void warning(QWidget*, const QString&, const QString&) override {}
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    void error(QWidget*, const QString&) override {}
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    void playResource(std::string_view) override {}
    void playFile(const QString&) override {}
    void purge() override {}
    void exitNow(int) override {}
    std::uint32_t play(const void*, std::uint32_t, std::uint32_t) override { return 0; }
    void pause() override {}
    void resume() override {}
    void setVolume(std::uint32_t) override {}
    void open(const QUrl&) override {}
};

// Record lines of gear and extra-bonus blocks with headers and blank lines between them.
QString makeBase(int lines) {
    const std::array<QString, 8> pattern = {
        QString(),
        QStringLiteral("------ Шмотки ------"),
        QStringLiteral("Ближний бой --- 19 %"),
        QStringLiteral("Честь --- 9,5 %"),
        QStringLiteral("Стена --- 12 %"),
        QStringLiteral("Скорость при нападении --- 3 %"),
        QStringLiteral("Время тушения врага --- 1,5 %"),
        QStringLiteral("typed by the user"),
    };
    QString text;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; ++i) {
        text += pattern[static_cast<std::size_t>(i) % pattern.size()];
        text += QLatin1Char('\n');
    }
    return text;
}

void SummaryOfLargeBase(benchmark::State& state) {
    Silence silence;
    mekanor::platform::current() = {&silence, &silence, &silence, &silence, &silence, &silence};
    {
        TForm1 form;
        auto* base = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        auto* button = form.findChild<QPushButton*>(QStringLiteral("Button6"));
        const QString text = makeBase(static_cast<int>(state.range(0)));
        form.show();
        for (auto _ : state) {
            state.PauseTiming();
            base->setPlainText(text);
            QCoreApplication::processEvents();
            state.ResumeTiming();
            button->click();
            QCoreApplication::processEvents();  // the box lays out and paints the new lines
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    mekanor::platform::current() = mekanor::platform::realSeams();
}
BENCHMARK(SummaryOfLargeBase)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    mekanor::platform::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

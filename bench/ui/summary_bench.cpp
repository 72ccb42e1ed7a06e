// "Посчитать комплект полностью" on a large base in the shown window: the base text read from
// the widget, summed, the summary appended, written back into the widget and painted.

#include "ui/Unit1/Unit1.h"
#include "ui/platform/application.h"
#include "ui/platform/services.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Services that do nothing, so that no sound or dialog takes part in the timing.
class Silence final : public mekanor::platform::MessageBoxes,
                      public mekanor::platform::SaveDialog,
                      public mekanor::platform::CuePlayer,
                      public mekanor::platform::ProcessExit,
                      public mekanor::platform::MusicPlayer,
                      public mekanor::platform::LinkOpener {
  public:
    void warning(mekanor::platform::OwnerWindow, std::u16string_view, std::u16string_view) override {}
    bool askYesNo(mekanor::platform::OwnerWindow, std::u16string_view, std::u16string_view) override {
        return false;
    }
    void error(mekanor::platform::OwnerWindow, std::u16string_view) override {}
    std::u16string chooseSaveFile(mekanor::platform::OwnerWindow, std::u16string_view,
                                  std::u16string_view) override {
        return {};
    }
    void playResource(mekanor::assets::CueSound) override {}
    void playFile(const std::filesystem::path&) override {}
    void purge() override {}
    void exitNow(int) override {}
    bool playLooping(std::span<const unsigned char>) override { return false; }
    void stop() override {}
    void pause() override {}
    void resume() override {}
    void setVolume(std::uint32_t) override {}
    void open(std::string_view) override {}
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
    {
        TForm1 form({silence, silence, silence, silence, silence, silence});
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
}
BENCHMARK(SummaryOfLargeBase)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Silence silence;
    mekanor::platform::Application application(argc, argv, silence);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

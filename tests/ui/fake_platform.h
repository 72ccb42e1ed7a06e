#pragma once
// Stand-ins for every platform service: one ordered log of what the windows asked for, queued
// answers for the question boxes and the save dialog.

#include "ui/platform/services.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <stdexcept>

namespace mekanor::testing {

class FakePlatform final : public platform::MessageBoxes,
                           public platform::SaveDialog,
                           public platform::CuePlayer,
                           public platform::ProcessExit,
                           public platform::MusicPlayer,
                           public platform::LinkOpener {
  public:
    // Every request in order, e.g. "cue SOUNDCLICK", "file mywav.wav", "warning Где данные?".
    QStringList log;
    std::deque<bool> answers;   // for askYesNo; No when empty
    std::deque<QString> files;  // for chooseSaveFile; cancel when empty
    QString lastDialogFolder;
    QString lastDialogFilter;
    QString lastError;
    platform::OwnerWindow lastErrorOwner = nullptr;
    bool openFails = false;  // open() throws instead of recording the address
    // Called when a resource cue plays, to record the window's state at that moment.
    std::function<QString()> stateAtCue;

    platform::Services services() { return {*this, *this, *this, *this, *this, *this}; }

    void warning(platform::OwnerWindow, std::u16string_view text, std::u16string_view caption) override {
        log << QStringLiteral("warning %1 | %2").arg(qt(caption), qt(text));
    }
    bool askYesNo(platform::OwnerWindow, std::u16string_view text, std::u16string_view caption) override {
        log << QStringLiteral("question %1 | %2").arg(qt(caption), qt(text));
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void error(platform::OwnerWindow owner, std::u16string_view text) override {
        lastError = qt(text);
        lastErrorOwner = owner;
        log << QStringLiteral("error");
    }
    std::u16string chooseSaveFile(platform::OwnerWindow, std::u16string_view folder,
                                  std::u16string_view filter) override {
        lastDialogFolder = qt(folder);
        lastDialogFilter = qt(filter);
        log << QStringLiteral("save dialog");
        if (files.empty()) {
            return {};
        }
        QString file = files.front();
        files.pop_front();
        return file.toStdU16String();
    }
    void playResource(assets::CueSound sound) override {
        QString entry =
            QStringLiteral("cue ") + QString::fromUtf8(sound.name.data(), qsizetype(sound.name.size()));
        if (stateAtCue) {
            entry += QStringLiteral(" @") + stateAtCue();
        }
        log << entry;
    }
    void playFile(const std::filesystem::path& file) override {
        lastFileCue = QString::fromStdString(file.string());
        log << QStringLiteral("file ") + lastFileCue.section(QLatin1Char('/'), -1);
    }
    void purge() override { log << QStringLiteral("purge"); }
    void exitNow(int code) override { log << QStringLiteral("exit %1").arg(code); }
    bool playLooping(std::span<const unsigned char> module) override {
        log << QStringLiteral("music play looping %1 bytes").arg(module.size());
        return !module.empty();
    }
    void stop() override { log << QStringLiteral("music stop"); }
    void pause() override { log << QStringLiteral("music pause"); }
    void resume() override { log << QStringLiteral("music resume"); }
    void setVolume(std::uint32_t level) override { log << QStringLiteral("music volume %1").arg(level); }
    void open(std::string_view address) override {
        if (openFails) {
            throw std::runtime_error("no browser");
        }
        log << QStringLiteral("open ") + QString::fromUtf8(address.data(), qsizetype(address.size()));
    }

    QString lastFileCue;

  private:
    static QString qt(std::u16string_view text) {
        return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
};

// The fake that the tests' application object shows escaped errors in.
FakePlatform& applicationFake();

}  // namespace mekanor::testing

#pragma once
// Stand-ins for every platform seam: one ordered log of what the window asked for, queued
// answers for the question boxes and the save dialog.

#include "ui/platform/seams.h"

#include <QString>
#include <QStringList>
#include <QUrl>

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
    QWidget* lastErrorOwner = nullptr;
    bool openFails = false;  // open() throws instead of recording the address
    // Called when a resource cue plays, to record the window's state at that moment.
    std::function<QString()> stateAtCue;

    platform::Seams seams() { return {this, this, this, this, this, this}; }

    void warning(QWidget*, const QString& text, const QString& caption) override {
        log << QStringLiteral("warning %1 | %2").arg(caption, text);
    }
    bool askYesNo(QWidget*, const QString& text, const QString& caption) override {
        log << QStringLiteral("question %1 | %2").arg(caption, text);
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void error(QWidget* owner, const QString& text) override {
        lastError = text;
        lastErrorOwner = owner;
        log << QStringLiteral("error");
    }
    QString chooseSaveFile(QWidget*, const QString& folder, const QString& filter) override {
        lastDialogFolder = folder;
        lastDialogFilter = filter;
        log << QStringLiteral("save dialog");
        if (files.empty()) {
            return {};
        }
        QString file = files.front();
        files.pop_front();
        return file;
    }
    void playResource(std::string_view name) override {
        QString entry = QStringLiteral("cue ") + QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (stateAtCue) {
            entry += QStringLiteral(" @") + stateAtCue();
        }
        log << entry;
    }
    void playFile(const QString& path) override {
        log << QStringLiteral("file ") + path.section(QLatin1Char('/'), -1);
        lastFileCue = path;
    }
    void purge() override { log << QStringLiteral("purge"); }
    void exitNow(int code) override { log << QStringLiteral("exit %1").arg(code); }
    std::uint32_t play(const void* source, std::uint32_t parameter, std::uint32_t flags) override {
        log << QStringLiteral("music play %1 %2 %3")
                   .arg(source != nullptr ? QStringLiteral("module") : QStringLiteral("none"))
                   .arg(parameter)
                   .arg(flags);
        return source != nullptr ? 1 : 0;
    }
    void pause() override { log << QStringLiteral("music pause"); }
    void resume() override { log << QStringLiteral("music resume"); }
    void setVolume(std::uint32_t level) override { log << QStringLiteral("music volume %1").arg(level); }
    void open(const QUrl& address) override {
        if (openFails) {
            throw std::runtime_error("no browser");
        }
        log << QStringLiteral("open ") + address.toString();
    }

    QString lastFileCue;
};

}  // namespace mekanor::testing

#include "ui/platform/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace mekanor::platform {

namespace {

// The interface is Russian whatever the user's locale, so the toolkit's own texts (the buttons
// of message boxes, the save dialog, the text boxes' context menus) are loaded in Russian from
// Qt's translations. Without them installed the toolkit speaks English and nothing else changes.
void useRussianToolkitTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

// The toolkit's file dialog keeps its history, last folder and layout in the user's settings
// (~/.config/QtProject.conf) each time it closes, and reads them when it opens. The program
// keeps nothing from one run to the next, so the toolkit's user settings are sent to a folder
// that cannot exist, below a device file: reading finds nothing and writing fails quietly,
// creating nothing. Within a run the dialog still remembers the last folder.
void keepNoToolkitSettings() {
#ifdef Q_OS_UNIX
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
#endif
}

}  // namespace

Application::Application(int& argc, char** argv, MessageBoxes& errorBoxes)
    : QApplication(argc, argv), errorBoxes_(errorBoxes) {
    keepNoToolkitSettings();
    useClassicStyle();
    useRussianToolkitTexts(*this);
}

// The windows are laid out to the pixel for the classic desktop controls: narrow number
// pickers with their arrow, group captions at the frame's left.
void useClassicStyle() {
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(classic);
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runGuarded(errorBoxes_, activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace mekanor::platform

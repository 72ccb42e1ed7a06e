// Message boxes and the save dialog through Qt, owned by the window that asks.

#include "ui/platform/real_seams.h"

#include <QFileDialog>
#include <QMessageBox>

namespace mekanor::platform {
namespace {

class QtMessageBoxes final : public MessageBoxes {
  public:
    void warning(QWidget* owner, const QString& text, const QString& caption) override {
        QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
    }

    // Yes, the first button, is the default, as in the classic Yes/No box.
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption) override {
        return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }

    void error(QWidget* owner, const QString& text) override {
        QMessageBox::critical(owner, QStringLiteral("Mekanor"), text, QMessageBox::Ok);
    }
};

class QtSaveDialog final : public SaveDialog {
  public:
    QString chooseSaveFile(QWidget* owner, const QString& folder, const QString& filter) override {
        return QFileDialog::getSaveFileName(owner, QString(), folder, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
};

}  // namespace

MessageBoxes& realMessageBoxes() {
    static QtMessageBoxes boxes;
    return boxes;
}

SaveDialog& realSaveDialog() {
    static QtSaveDialog dialog;
    return dialog;
}

}  // namespace mekanor::platform

// Message boxes and the save dialog through Qt, owned by the window that asks.

#include "ui/platform/real_services.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

namespace mekanor::platform {
namespace {

// The cast undoes a conversion to void* without checking the type, so the handle must have come
// from a QWidget; null stays null and gives a box without a parent.
QWidget* ownerWidget(OwnerWindow owner) {
    return static_cast<QWidget*>(owner);
}

// The size is passed because a view need not end in a null character; the text is copied, so the
// result may outlive the view.
QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class QtMessageBoxes final : public MessageBoxes {
  public:
    // Qt takes the caption before the text, the reverse of this interface.
    void warning(OwnerWindow owner, std::u16string_view text, std::u16string_view caption) override {
        QMessageBox::warning(ownerWidget(owner), qtText(caption), qtText(text), QMessageBox::Ok);
    }

    // Yes, the first button, is the default, as in the classic Yes/No box.
    bool askYesNo(OwnerWindow owner, std::u16string_view text, std::u16string_view caption) override {
        return QMessageBox::question(ownerWidget(owner), qtText(caption), qtText(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }

    void error(OwnerWindow owner, std::u16string_view text) override {
        QMessageBox::critical(ownerWidget(owner), QStringLiteral("Mekanor"), qtText(text), QMessageBox::Ok);
    }
};

class QtSaveDialog final : public SaveDialog {
  public:
    std::u16string chooseSaveFile(OwnerWindow owner, std::u16string_view folder,
                                  std::u16string_view filter) override {
        // The null argument means that the filter the user picked is not reported back; cancelling
        // gives a null QString, which converts to the empty string that callers test for.
        return QFileDialog::getSaveFileName(ownerWidget(owner), QString(), qtText(folder), qtText(filter),
                                            nullptr, QFileDialog::DontConfirmOverwrite)
            .toStdU16String();
    }
};

}  // namespace

// Built on the first call and shared by later ones, so the reference stays valid until static
// objects are destroyed at exit.
MessageBoxes& realMessageBoxes() {
    static QtMessageBoxes boxes;
    return boxes;
}

SaveDialog& realSaveDialog() {
    static QtSaveDialog dialog;
    return dialog;
}

}  // namespace mekanor::platform

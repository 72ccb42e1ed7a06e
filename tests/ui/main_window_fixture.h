/*
 * Builds a fresh main window for each test on fake services and shows it, so that tests can act on
 * its real child controls and then read back texts or the fake's log. SetUp empties that log last,
 * so a test sees only the requests that its own steps cause. Lookups go by object name through one
 * helper, which records a failure when nothing matches.
 */
#pragma once
// Drives the real main window by its controls' object names, with every platform service a
// FakePlatform.

#include "fake_platform.h"
#include "ui/Unit1/Unit1.h"
#include "ui/forms/plain_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mekanor::testing {

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This flag lives outside the form, so a pause made by one test would otherwise carry over
        // into the next.
        MusicPaused = 0;
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<TForm1>(fake.services());
        form->setSecondaryWindows(&about, &settings);
        form->show();
        fake.log.clear();
    }

    void TearDown() override {
        form.reset();
        QLocale::setDefault(QLocale::c());
    }

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        auto* found = form->findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return found;
    }

    // A left click at the middle of the control, as the user makes it.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    void setText(const char* picker, const QString& text) { control<QComboBox>(picker)->setEditText(text); }
    // A combo box of that name is tried first; otherwise the name must belong to a line edit.
    QString text(const char* name) const {
        if (auto* box = form->findChild<QComboBox*>(QString::fromLatin1(name))) {
            return box->currentText();
        }
        return control<QLineEdit>(name)->text();
    }

    QString base() const { return forms::exactPlainText(*control<QPlainTextEdit>("Memo1")); }
    void setBase(const QString& lines) { control<QPlainTextEdit>("Memo1")->setPlainText(lines); }

    FakePlatform fake;
    QWidget about;
    QWidget settings;
    std::unique_ptr<TForm1> form;
};

}  // namespace mekanor::testing

#pragma once
// The About window: the program's name and purpose, the two commander portraits, the author and
// the author's two web links. Created hidden right after the main window and kept until the
// program ends; shown again and again over the disabled main window.

#include "ui/forms/secondary_window.h"
#include "ui/platform/services.h"

class QLabel;
class QPushButton;

namespace mekanor::forms {
class ClickableLabel;
}  // namespace mekanor::forms

// The About window's controls, each named like its designer name, filled when they are made.
struct Form2Controls {
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    mekanor::forms::ClickableLabel* Label5 = nullptr;
    mekanor::forms::ClickableLabel* Label6 = nullptr;
    QPushButton* Button1 = nullptr;
};

class TForm2 : public mekanor::forms::SecondaryWindow {
    Q_OBJECT
  public:
    // The window's links, cues and error boxes come from `services`, which outlive it.
    TForm2(QWidget* mainWindow, const mekanor::platform::Services& services);

    void Button1Click();
    void Label5Click();
    void Label6Click();
    void Label5MouseEnter();
    void Label5MouseLeave();
    void Label6MouseEnter();
    void Label6MouseLeave();

  private:
    void createControls();
    void connectHandlers();

    mekanor::platform::Services services_;
    Form2Controls ui_;
};

#pragma once
// The About window: the program's name and purpose, the two commander portraits, the author and
// the author's two web links. Created hidden right after the main window and kept until the
// program ends; shown again and again over the disabled main window.

#include "ui/forms/secondary_window.h"

class TForm2 : public mekanor::forms::SecondaryWindow {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* mainWindow);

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
};

// The single About window.
extern TForm2* Form2;

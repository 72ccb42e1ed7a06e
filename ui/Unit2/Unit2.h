#pragma once
// The About window: the program's name and purpose, the two commander portraits, the author and
// the author's two web links. Created hidden right after the main window and kept until the
// program ends; shown again and again over the disabled main window. Its controls, handlers and
// bindings are the toolkit-neutral Form2Handlers; this is the window and its Qt widgets.

#include "ui/forms/secondary_window.h"
#include "ui/platform/services.h"
#include "ui/windows_core/Unit2_form.h"

class TForm2 : public mekanor::forms::SecondaryWindow, public Form2Handlers {
    Q_OBJECT
  public:
    // The window's links, cues and error boxes come from `services`, which outlive it.
    TForm2(QWidget* mainWindow, const mekanor::platform::Services& services);

  private:
    void createControls();
};

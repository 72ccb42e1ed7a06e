#pragma once
// The Settings window: a language picker that only shows the one language of the program, and
// the OK button. Created hidden right after the About window and kept until the program ends.
// Its controls, handlers and bindings are the toolkit-neutral Form3Handlers; this is the
// window and its Qt widgets.

#include "ui/forms/secondary_window.h"
#include "ui/platform/services.h"
#include "ui/windows_core/Unit3_form.h"

class TForm3 : public mekanor::forms::SecondaryWindow, public Form3Handlers {
    Q_OBJECT
  public:
    // The window's error boxes come from `services`, which outlive it.
    TForm3(QWidget* mainWindow, const mekanor::platform::Services& services);

  private:
    void createControls();
};

#pragma once
// The main window's handlers and their bindings, the same for every toolkit: the handlers read
// the controls' texts, call the calculator, and write the results back; the shell's open the
// About and Settings windows, the links, the donate panel, pause the music and end the program.
// Each toolkit's main window makes the controls from the descriptions (Unit1_descriptions.h)
// and derives from Form1Handlers.

#include "ui/kit/control.h"
#include "ui/platform/services.h"
#include "ui/windows_core/Unit1_controls.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 0 while the music plays (or was never paused), 1 after the user paused it. Only the two
// music icons' handlers read or write it.
extern std::int32_t MusicPaused;

class Form1Handlers {
  public:
    // The client area is 488 wide and this high; kPanelHiddenClientHeight ends it right above
    // the donate panel, kPanelShownClientHeight shows the whole panel.
    static constexpr int kClientWidth = 488;
    static constexpr int kPanelHiddenClientHeight = 673;
    static constexpr int kPanelShownClientHeight = 798;

    // `window` is the toolkit's main window these handlers belong to; it and `services` (boxes,
    // dialog, cues, links, exit and music) outlive the handlers.
    Form1Handlers(const mekanor::platform::Services& services, mekanor::kit::MainWindow& window);

    void FormCreate();
    void GenBonusLoad();
    void WarningNoData();

    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button3Click();
    void Button7Click();
    void Button6Click();
    void Button8Click();
    void Image2Click();
    void Image3Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Label2Click();
    void Label4Click();
    void Label2MouseEnter();
    void Label2MouseLeave();
    void Label4MouseEnter();
    void Label4MouseLeave();

  protected:
    // Binds the controls' events and the keys to the handlers; called once the controls are made.
    void connectHandlers();
    void FormClose();

    const std::u16string& saveDialogFolderText() const { return saveDialogFolder_; }
    mekanor::platform::MessageBoxes& errorBoxes() const { return services_.boxes; }

    Form1Controls ui_;

  private:
    void refillBonusPickers(const std::vector<std::u16string>& catalogue);
    void openSecondaryWindow(mekanor::kit::MainWindow::Secondary which);
    void startFileCue();
    std::u16string baseText() const;
    void setBaseText(std::u16string_view base);

    mekanor::platform::Services services_;
    mekanor::kit::MainWindow& window_;
    std::u16string saveDialogFolder_;  // the folder the save dialog opens in next
};

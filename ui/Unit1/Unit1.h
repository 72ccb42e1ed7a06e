#pragma once
// The main window: the whole working surface of the calculator. Every input and output of the
// calculation is an ordinary control, held in a typed member named like the control's designer
// name (also its objectName()); the handlers read the controls' texts, call the calculator, and
// write the results back.

#include "ui/Unit1/Unit1_controls.h"

#include "ui/forms/first_place.h"
#include "ui/platform/services.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

// 0 while the music plays (or was never paused), 1 after the user paused it. Only the two
// music icons' handlers read or write it.
extern std::int32_t MusicPaused;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // The window asks `services` for its boxes, dialog, cues, links, exit and music; they live
    // at least as long as the window.
    explicit TForm1(const mekanor::platform::Services& services, QWidget* parent = nullptr);

    // The About and Settings windows, shown over the disabled main window by the portrait and
    // badge clicks and by the settings icon. They are created after this window.
    void setSecondaryWindows(QWidget* about, QWidget* settings);

    // The client area is 488 wide and this high; kPanelHiddenClientHeight ends it right above
    // the donate panel, kPanelShownClientHeight shows the whole panel.
    static constexpr int kClientWidth = 488;
    static constexpr int kPanelHiddenClientHeight = 673;
    static constexpr int kPanelShownClientHeight = 798;
    void setClientHeight(int height);

    // Outer size, frame and caption bar included where a window manager draws them.
    QSize outerSize() const;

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

    // The folder the save dialog opens in next.
    QString saveDialogFolder() const { return saveDialogFolder_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void FormClose();

  private:
    void createControls();
    void connectHandlers();
    void overlayGroupCaptions();
    void refillBonusPickers(const QStringList& catalogue);
    void showSecondaryWindow(QWidget* window);
    void startFileCue();
    void centreOnDesktop();

    std::u16string baseText() const;
    void setBaseText(std::u16string_view base);

    mekanor::platform::Services services_;
    Form1Controls ui_;
    QWidget* about_ = nullptr;
    QWidget* settings_ = nullptr;
    QString saveDialogFolder_;
    mekanor::forms::FirstPlace firstPlace_;
    QPointer<QWidget> focusBeforeDisabled_;  // while the About or Settings window is open
};

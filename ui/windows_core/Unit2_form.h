#pragma once
// The About window, the same for every toolkit: its controls, their descriptions, its handlers
// and their bindings. Link clicks silence any cue still sounding and open the page at once;
// hovering turns a link blue and leaving it turns it money green again. Each toolkit's window
// makes the controls from the descriptions and derives from Form2Handlers.

#include "ui/kit/colours.h"
#include "ui/kit/control.h"
#include "ui/kit/description.h"
#include "ui/pictures/picture_files.h"
#include "ui/platform/services.h"

// The About window's controls, each named like its designer name, filled when they are made.
struct Form2Controls {
    mekanor::kit::Control* Label1 = nullptr;
    mekanor::kit::Control* Label2 = nullptr;
    mekanor::kit::Control* Label4 = nullptr;
    mekanor::kit::Control* Label3 = nullptr;
    mekanor::kit::Control* Image1 = nullptr;
    mekanor::kit::Control* Image2 = nullptr;
    mekanor::kit::Control* Image3 = nullptr;
    mekanor::kit::Control* Label5 = nullptr;
    mekanor::kit::Control* Label6 = nullptr;
    mekanor::kit::Control* Button1 = nullptr;
};

namespace mekanor::windows::form2 {

using Description = kit::ControlDescription<Form2Controls>;

inline constexpr char kName[] = "Form2";
inline constexpr char kCaption[] = "О программе Меканор калькулятор Vornhold";
inline constexpr kit::Size kClientSize{368, 540};
// The designed face of every text of the window is "Comic Sans MS", bold; this high unless the
// row says otherwise.
inline constexpr int kComicPixels = 16;

// Red texts, centred and word-wrapped in their boxes.
inline constexpr Description kTextLabels[] = {
    {.name = "Label1",
     .slot = &Form2Controls::Label1,
     .text = "Mekanor calculator  Vornhold  v.1.3 Beta",
     .place = {98, 8, 213, 87},
     .pixelHeight = 20,
     .textColour = kit::colours::kRed},
    {.name = "Label2",
     .slot = &Form2Controls::Label2,
     .text = "Программа для подсчёта процентов бонусов при прокачке у меканора.",
     .place = {104, 127, 211, 69},
     .pixelHeight = kComicPixels,
     .textColour = kit::colours::kRed},
    {.name = "Label4",
     .slot = &Form2Controls::Label4,
     .text = "Надеюсь программа Вам пригодится",
     .place = {118, 274, 132, 69},
     .pixelHeight = kComicPixels,
     .textColour = kit::colours::kRed},
    {.name = "Label3",
     .slot = &Form2Controls::Label3,
     .text = "Закодил ZORTAN",
     .place = {25, 434, 140, 23},
     .pixelHeight = kComicPixels,
     .textColour = kit::colours::kRed},
};

// A picture's place is its top-left corner; what a screen reader calls it is what it shows.
inline constexpr Description kPictures[] = {
    {.name = "Image1",
     .slot = &Form2Controls::Image1,
     .text = pictures::files::kCalculator,
     .place = {12, 16, 0, 0},
     .spokenName = "Калькулятор"},
    {.name = "Image2",
     .slot = &Form2Controls::Image2,
     .text = pictures::files::kGovernor,
     .place = {18, 206, 0, 0},
     .hint = "Аз есмъ Царь!!!",
     .spokenName = "Наместник"},
    {.name = "Image3",
     .slot = &Form2Controls::Image3,
     .text = pictures::files::kGeneral,
     .place = {261, 206, 0, 0},
     .hint = "«Пришёл, увидел, победил.» Гай Юлий Цезарь, 47 г. до н. э.",
     .spokenName = "Генерал"},
};

// The two web links, money green until the pointer is over them.
inline constexpr Description kLinks[] = {
    {.name = "Label5",
     .slot = &Form2Controls::Label5,
     .text = "Я на Yutube",
     .place = {25, 463, 95, 23},
     .textColour = kit::colours::kMoneyGreen},
    {.name = "Label6",
     .slot = &Form2Controls::Label6,
     .text = "Я в VKонтакте",
     .place = {25, 489, 113, 23},
     .textColour = kit::colours::kMoneyGreen},
};

inline constexpr Description kOkButton{
    .name = "Button1", .slot = &Form2Controls::Button1, .text = "ОК", .place = {276, 491, 75, 25}};

}  // namespace mekanor::windows::form2

class Form2Handlers {
  public:
    // `window` is the toolkit's window these handlers belong to; it and `services` (links, cues,
    // error boxes) outlive the handlers.
    Form2Handlers(const mekanor::platform::Services& services, mekanor::kit::SecondaryWindow& window);

    void Button1Click();
    void Label5Click();
    void Label6Click();
    void Label5MouseEnter();
    void Label5MouseLeave();
    void Label6MouseEnter();
    void Label6MouseLeave();

  protected:
    // Binds the controls' events to the handlers; called once the controls are made.
    void connectHandlers();

    Form2Controls ui_;

  private:
    mekanor::platform::Services services_;
    mekanor::kit::SecondaryWindow& window_;
};

/*
 * Runs the About window: connectHandlers ties the OK button and the two links to the methods
 * below, which act through the window, the shared services and the controls in ui_. The control
 * pointers start out null, so the derived toolkit window has to make the controls before it calls
 * connectHandlers.
 */
#include "ui/windows_core/Unit2_form.h"

#include "ui/forms/links.h"
#include "ui/kit/bindings.h"
#include "ui/kit/colours.h"

namespace colours = mekanor::kit::colours;
using mekanor::kit::Event;

Form2Handlers::Form2Handlers(const mekanor::platform::Services& services,
                             mekanor::kit::SecondaryWindow& window)
    : services_(services), window_(window) {}

void Form2Handlers::connectHandlers() {
    static const mekanor::kit::EventBinding<Form2Handlers, Form2Controls> events[] = {
        {&Form2Controls::Button1, Event::Click, &Form2Handlers::Button1Click},
        {&Form2Controls::Label5, Event::Click, &Form2Handlers::Label5Click},
        {&Form2Controls::Label5, Event::Enter, &Form2Handlers::Label5MouseEnter},
        {&Form2Controls::Label5, Event::Leave, &Form2Handlers::Label5MouseLeave},
        {&Form2Controls::Label6, Event::Click, &Form2Handlers::Label6Click},
        {&Form2Controls::Label6, Event::Enter, &Form2Handlers::Label6MouseEnter},
        {&Form2Controls::Label6, Event::Leave, &Form2Handlers::Label6MouseLeave},
    };
    mekanor::kit::connectBindings(this, ui_, {.events = events}, window_, services_.boxes);
}

void Form2Handlers::Button1Click() {
    // The main window is disabled while this one is open, so closing without enabling it would
    // leave it deaf to input.
    window_.enableMainWindowAndClose();
}

void Form2Handlers::Label5Click() {
    // Unlike the main window's link handlers, which start a cue, this one ends cues before the
    // page opens.
    services_.cues.purge();
    services_.links.open(mekanor::links::kVideoChannel);
}

void Form2Handlers::Label6Click() {
    services_.cues.purge();
    services_.links.open(mekanor::links::kSocialPage);
}

void Form2Handlers::Label5MouseEnter() {
    ui_.Label5->setTextColour(colours::kBlue);
}
void Form2Handlers::Label5MouseLeave() {
    // Has to match the resting colour in kLinks, or the link would look different after the first
    // hover.
    ui_.Label5->setTextColour(colours::kMoneyGreen);
}
void Form2Handlers::Label6MouseEnter() {
    ui_.Label6->setTextColour(colours::kBlue);
}
void Form2Handlers::Label6MouseLeave() {
    ui_.Label6->setTextColour(colours::kMoneyGreen);
}

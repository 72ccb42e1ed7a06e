/*
 * Wires the Settings window's OK button, its one bound control, to a close that also enables the
 * main window again.
 */
#include "ui/windows_core/Unit3_form.h"

#include "ui/kit/bindings.h"

Form3Handlers::Form3Handlers(const mekanor::platform::Services& services,
                             mekanor::kit::SecondaryWindow& window)
    : services_(services), window_(window) {}

void Form3Handlers::connectHandlers() {
    // The language picker has no row here, so changing it would run no handler.
    static const mekanor::kit::EventBinding<Form3Handlers, Form3Controls> events[] = {
        {&Form3Controls::BitBtn1, mekanor::kit::Event::Click, &Form3Handlers::BitBtn1Click},
    };
    mekanor::kit::connectBindings(this, ui_, {.events = events}, window_, services_.boxes);
}

void Form3Handlers::BitBtn1Click() {
    window_.enableMainWindowAndClose();
}

#pragma once
// The one place where an error that ends a handler is shown, in standard types only.

#include "calc/utf_text.h"
#include "ui/platform/services.h"

#include <exception>

namespace mekanor::platform {

// Shows the standard error box for an error that ended a handler, owned by `owner`.
inline void showHandlerError(MessageBoxes& boxes, OwnerWindow owner, const std::exception& error) {
    boxes.error(owner, calc::fromUtf8(error.what()));
}

inline void showUnknownHandlerError(MessageBoxes& boxes, OwnerWindow owner) {
    boxes.error(owner, u"Неизвестная ошибка");
}

// Runs one event handler to its end. An exception it throws ends only the handler and is
// reported in the standard error box of `errorBoxes`; it never reaches the toolkit's event loop.
template <typename Handler>
void runGuarded(MessageBoxes& errorBoxes, OwnerWindow owner, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showHandlerError(errorBoxes, owner, error);
    } catch (...) {
        showUnknownHandlerError(errorBoxes, owner);
    }
}

}  // namespace mekanor::platform

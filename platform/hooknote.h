#pragma once

#include <QString>

namespace platform {

// The connection's error hook shows a refusal at once, and the error then
// leaves the click that met it: the platform's error box of that click
// (Application::showUncaughtError) shows nothing the hook has just shown.
// The hook notes each message it shows; the box takes the note.
void noteShownByHook(const QString &message);

} // namespace platform

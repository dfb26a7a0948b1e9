#pragma once

#include <QString>

namespace picturon::ui {

// Opens a link's text in the user's default program: web addresses in the browser,
// mail addresses in the mail program. What the desktop answers is not looked at.
void OpenLink(const QString& text);

} // namespace picturon::ui

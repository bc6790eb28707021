#pragma once
// A short note at an entry that says why the entry refused what the user typed or pasted: a
// beep alone is no sound on many desktops. It shows under the entry, where the user looks, and
// stays a few seconds, while the typing goes on, or until the entry loses the focus.

#include <QLineEdit>
#include <QString>

namespace ui {

void showInputNote(QLineEdit& entry, const QString& text);

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "Platform.h"

#include <QAbstractButton>
#include <QApplication>

namespace MessageBox {

NextAnswer<QMessageBox::ButtonRole, Seen> &Next()
{
    static NextAnswer<QMessageBox::ButtonRole, Seen> next;
    return next;
}

// The box is recorded as the user would see it before any answer is looked up.
QAbstractButton *Exec(QMessageBox &box)
{
    Seen seen;
    seen.icon = box.icon();
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.informativeText = box.informativeText();
    const QList<QAbstractButton *> buttons = box.buttons();
    for (const QAbstractButton *button : buttons)
        seen.buttons << button->text();
    // With an answer ready, the box is never shown. The first button in the box's order with that
    // role is returned, or nullptr when none has it.
    if (const std::optional<QMessageBox::ButtonRole> role = Next().Take(seen)) {
        for (QAbstractButton *button : buttons) {
            if (box.buttonRole(button) == *role)
                return button;
        }
        return nullptr;
    }
    // Otherwise the box runs modally, and clickedButton() is nullptr if it was closed without a
    // button.
    box.exec();
    return box.clickedButton();
}

void Warn(const QString &text, const QString &informativeText)
{
    QMessageBox box(QMessageBox::Warning, Platform::ExecutableName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(informativeText);
    Exec(box);
}

} // namespace MessageBox

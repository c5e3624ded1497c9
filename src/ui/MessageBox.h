// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NextAnswer.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

// Every message box the program shows goes through Exec, the one place where
// a test answers it ahead (MessageBox::Next()).
namespace MessageBox {

// A box as the user would have seen it.
struct Seen
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informativeText;
    QStringList buttons; // captions, in the box's order
};

// Answers are button roles: Exec "clicks" the box's first button of that role.
NextAnswer<QMessageBox::ButtonRole, Seen> &Next();

// Shows `box` modally and gives the button that ended it (none when the box
// was closed otherwise).
QAbstractButton *Exec(QMessageBox &box);

// A warning with one OK button, titled with the program's name, over the
// active window.
void Warn(const QString &text, const QString &informativeText = QString());

} // namespace MessageBox

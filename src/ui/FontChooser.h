// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NextAnswer.h"

#include <QByteArray>
#include <QList>

class QWidget;

// File > Add Fonts…: the file dialog that stands in for a drag, for keyboard
// users and anyone without a file manager open.
namespace FontChooser {

// Asks for fonts (several at once, .otf, .ttf, .otc and .ttc shown) or folders, and gives
// the chosen paths as the file system's bytes; empty when cancelled. The
// platform's own dialog is used where there is one (those pick files only); in
// Qt's dialog, Open with folders selected takes those folders rather than going
// into them, and a double-click still goes into a folder.
QList<QByteArray> Choose(QWidget *parent);

// File > Add Folder…: asks for one folder, whose fonts are listed as a drop
// of it lists them; empty when cancelled.
QByteArray ChooseFolder(QWidget *parent);

// The chosen paths a test gives ahead (empty: cancelled); no dialog is shown
// then. ChooseFolder takes the first path given.
NextAnswer<QList<QByteArray>> &Next();

} // namespace FontChooser

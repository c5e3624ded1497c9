// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One font through the batch, the way the window and the command-line tool
// file every font.

#include "Batch.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline Filing::Outcome fileOne(const QByteArray &spot, const QByteArray &font,
                               Filing::Mode mode = Filing::Mode::File)
{
    Filing::Outcome result;
    Filing::Batch(spot).Run({font}, mode,
                            [&](int, const Filing::Outcome &outcome) { result = outcome; });
    return result;
}

inline Filing::Outcome fileOne(const QString &spot, const QString &font,
                               Filing::Mode mode = Filing::Mode::File)
{
    return fileOne(QFile::encodeName(spot), QFile::encodeName(font), mode);
}

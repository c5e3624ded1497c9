// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace Icon {

// The file's icon at size x size logical pixels, with a 2x representation for
// high-resolution screens. A null icon when the file does not exist.
QIcon Get(const QString &file, int size);
// The same for a path given as the file system's bytes.
QIcon Get(const QByteArray &file, int size);

} // namespace Icon

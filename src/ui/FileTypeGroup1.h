// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// The kinds of dropped items the main window takes: any file and any folder.
namespace FileTypeGroup1 {

// Builds the group once (at start-up); later calls return the same names.
const QStringList &Register();

// "special/any;special/folder"
QString All();

// True for an item of the group: anything that names a local file or folder.
bool Accepts(const QUrl &url);

} // namespace FileTypeGroup1

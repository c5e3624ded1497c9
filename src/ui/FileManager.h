#pragma once

#include <QString>

// Revealing a file in the user's file manager.
namespace FileManager {

// Shows the folder that holds the file, with the file selected where the file
// manager supports it. Does nothing for a missing file.
void Reveal(const QString &path);

} // namespace FileManager

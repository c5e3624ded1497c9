#include "FileManager.h"

namespace FileManager {
void Reveal(const QString &) {}
} // namespace FileManager

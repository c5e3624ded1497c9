#pragma once

#include <QByteArray>
#include <QString>

#include "Outcome.h"

// Filing one font into a folder named after its family, next to the font.
namespace Filing {

// The raw family name chosen from a `spot -t name=3` dump (escapes still
// encoded); empty when the dump names no family we take.
QString ChooseFamilyName(const QByteArray &toolOutput);

// Runs the tool on the font and chooses its raw family name; empty on any failure.
QString FamilyNameOf(const QString &spotPath, const QString &fontPath);

enum class Mode;

// Files (or plans) one font through the same batch as many.
Outcome FileOne(const QString &spotPath, const QByteArray &fontPath, Mode mode);

// Files one font. Returns true when the font was moved into its family folder;
// on every failure the font stays exactly where it was.
bool Run(const QString &spotPath, const QString &fontPath);

} // namespace Filing

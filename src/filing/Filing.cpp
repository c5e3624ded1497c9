#include "Filing.h"

#include "Decode.h"
#include "Platform.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

// A record line of the dump: "[ 1]={ 1, 0,   0,   1,  11,01e3} [01e3]=<Name>";
// fields split at commas, 3 is the language, 4 the name ID, 6 holds the name.
constexpr int kRecordFields = 6;

struct Preference
{
    bool taken = false; // the pair makes the name the candidate
    bool stops = false; // ...and no later line can replace it
};

Preference preferenceOf(QByteArrayView nameId, QByteArrayView languageId)
{
    const bool family = nameId == "1";
    const bool typographic = nameId == "16";
    if (!family && !typographic)
        return {};
    if (languageId == "0" || languageId == "409")
        return {true, false};
    if (languageId == "404" || languageId == "411" || languageId == "412" || languageId == "804")
        return {true, typographic};
    return {};
}

// The name inside the last "<...>" of the field. spot prints an empty name as
// "=<>", which the pattern cannot take apart; that is an empty name, not the
// raw field.
QString nameOfField(QByteArrayView field)
{
    static const QRegularExpression pattern(QStringLiteral(".+<(.+?)>"));
    const QString text = QString::fromUtf8(field);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return text.endsWith(QLatin1String("=<>")) ? QString() : text;
    return text.left(match.capturedStart()) + match.captured(1) + text.mid(match.capturedEnd());
}

// A name becomes one folder next to the font, never a path elsewhere.
bool isFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

// Moves without ever replacing what is at the target. renameat2 refuses an
// existing target atomically; a file system without it gets link + unlink,
// which refuses too, and only then a checked rename.
bool moveNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return true;
        ::unlink(target.constData());
        return false;
    }
    if (errno == EEXIST)
        return false;
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 || errno != ENOENT)
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

} // namespace

QString ChooseFamilyName(const QByteArray &toolOutput)
{
    if (!toolOutput.contains('\n'))
        return {};
    QString candidate;
    const QByteArrayView output(toolOutput);
    for (qsizetype start = 0; start <= output.size();) {
        qsizetype end = output.indexOf('\n', start);
        if (end < 0)
            end = output.size();
        const QByteArrayView line = output.sliced(start, end - start);
        start = end + 1;

        if (line.count(',') != kRecordFields - 1 || !line.startsWith('['))
            continue;
        QByteArrayView fields[kRecordFields];
        qsizetype from = 0;
        for (int i = 0; i < kRecordFields - 1; ++i) {
            const qsizetype comma = line.indexOf(',', from);
            fields[i] = line.sliced(from, comma - from);
            from = comma + 1;
        }
        fields[kRecordFields - 1] = line.sliced(from);

        const Preference preference = preferenceOf(fields[3].trimmed(), fields[2].trimmed());
        if (!preference.taken)
            continue;
        candidate = nameOfField(fields[5]);
        if (preference.stops)
            break;
    }
    return candidate;
}

QString FamilyNameOf(const QString &spotPath, const QString &fontPath)
{
    // Absolute paths: the shell never searches PATH for the tool, and the tool
    // never reads a font named "-x.otf" as an option.
    const QString command = Platform::ShellQuote(QFileInfo(spotPath).absoluteFilePath())
                            + QLatin1String(" -t name=3 ")
                            + Platform::ShellQuote(QFileInfo(fontPath).absoluteFilePath());
    const Platform::ShellResult result = Platform::RunShell(command);
    if (!result.finished || result.exitStatus != 0)
        return {};
    return ChooseFamilyName(result.output);
}

bool Run(const QString &spotPath, const QString &fontPath)
{
    const QString raw = FamilyNameOf(spotPath, fontPath);
    if (raw.isEmpty())
        return false;
    const QString family = DecodeUnicode(raw);
    if (!isFolderName(family))
        return false;

    const QFileInfo font(fontPath);
    const QString folder = font.absolutePath() + QLatin1Char('/') + family;
    const QFileInfo folderInfo(folder);
    // A link of the family's name may lead anywhere; the font stays in its folder.
    if (folderInfo.isSymLink())
        return false;
    if (!folderInfo.exists())
        QDir().mkdir(folder);
    if (!QFileInfo(folder).isDir())
        return false;
    return moveNoReplace(font.absoluteFilePath(), folder + QLatin1Char('/') + font.fileName());
}

} // namespace Filing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrefsClass.h"

#include "Truncate.h"

#include <QAssociativeIterable>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSequentialIterable>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Preferences {

namespace {

// Far above any real preference file; anything larger is not one.
constexpr qint64 kLargestFile = 1 << 20;

// The bytes of a regular file of at most kLargestFile bytes; nothing for anything else. The
// open does not wait (a pipe with no writer would block it) and the checks are made on the
// opened descriptor, so a pipe or a device (a link to /dev/zero never ends) is never read.
std::optional<QByteArray> ReadRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestFile) {
        ::close(fd);
        return std::nullopt;
    }
    // Still bounded while reading: a file that grew since fstat is refused as well.
    QByteArray bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || bytes.size() + got > kLargestFile) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

// A link at the path that does not lead to a regular file (a device, a pipe, a folder,
// nothing at all). QSaveFile follows links and renames its new file over the target, so such
// a link must go before a save, not be followed into /dev.
bool IsLinkToNoRegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    return ::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode);
}

QJsonValue JsonFromVariant(const QVariant &value)
{
    const QMetaType type = value.metaType();
    const bool plain = type == QMetaType::fromType<QString>()
                       || type == QMetaType::fromType<QByteArray>()
                       || type == QMetaType::fromType<QJsonValue>()
                       || type == QMetaType::fromType<QJsonArray>()
                       || type == QMetaType::fromType<QJsonObject>()
                       || type == QMetaType::fromType<QJsonDocument>();
    // QJsonValue::fromVariant only knows QVariantList and QStringList; QList<qint64> and
    // friends would come out as null.
    if (!plain && value.canView<QSequentialIterable>()) {
        QJsonArray array;
        for (const QVariant &element : value.value<QSequentialIterable>())
            array.append(JsonFromVariant(element));
        return array;
    }
    if (!plain && value.canView<QAssociativeIterable>()) {
        QJsonObject object;
        const QAssociativeIterable map = value.value<QAssociativeIterable>();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key().toString(), JsonFromVariant(it.value()));
        return object;
    }
    return QJsonValue::fromVariant(value);
}

// A text element as itself, anything else as its compact JSON text (2.9, true, null, [1]).
QString ElementText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

qint64 ElementInteger(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Whole numbers are kept as 64-bit integers by the parser; keep every digit of them.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return TruncateTowardZero(value.toDouble());
    }
    if (value.isString()) {
        bool ok = false;
        const QString text = value.toString().trimmed();
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = text.toDouble(&ok);
        return ok ? TruncateTowardZero(number) : 0;
    }
    return 0;
}

} // namespace

PreferenceNotFoundException::PreferenceNotFoundException(const QString &key)
    : std::runtime_error(
        QString(QStringLiteral("Preference value '") + key + QStringLiteral("' does not exist."))
            .toStdString())
{
}

PrefsClass::PrefsClass(const QString &appName) : mAppName(appName) {}

QString PrefsClass::Folder() const
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return QString();
    return base + QLatin1Char('/') + mAppName;
}

QString PrefsClass::FileIn(const QString &folder) const
{
    return folder + QLatin1Char('/') + mAppName + QLatin1String(".pref");
}

QJsonValue PrefsClass::Get(const QString &key) const
{
    const auto it = mPrefs.constFind(key);
    if (it == mPrefs.constEnd())
        throw PreferenceNotFoundException(key);
    return it.value();
}

bool PrefsClass::Load()
{
    // A folder that cannot be made means no file to read (and none to write): the caller
    // carries on with its defaults instead of stopping the program.
    const QString folder = Folder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    mPrefsFile = FileIn(folder);

    const std::optional<QByteArray> bytes = ReadRegularFile(mPrefsFile);
    if (!bytes)
        return false;
    const QByteArray text = bytes->trimmed();
    if (text.isEmpty()) {
        mPrefs = QJsonObject();
        return true;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    mPrefs = document.object();
    return true;
}

bool PrefsClass::Save() const
{
    if (mPrefsFile.isEmpty())
        return false;
    QByteArray text = QJsonDocument(mPrefs).toJson(QJsonDocument::Indented);
    if (text.endsWith('\n'))
        text.chop(1);
    // Such a link held nothing Load could read; the new file takes its place.
    if (IsLinkToNoRegularFile(mPrefsFile) && ::unlink(QFile::encodeName(mPrefsFile).constData()) != 0)
        return false;
    // Written beside the old file and renamed over it, so a failed write never leaves a
    // missing or half-written preference file.
    QSaveFile file(mPrefsFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void PrefsClass::Set(const QString &key, const QVariant &value)
{
    mPrefs.insert(key, JsonFromVariant(value));
}

void PrefsClass::Remove()
{
    const QString folder = Folder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    mPrefsFile = FileIn(folder);
    QFile::remove(mPrefsFile);
}

bool PrefsClass::Has(const QString &key) const
{
    return mPrefs.contains(key);
}

QJsonValue PrefsClass::Stored(const QString &key, QJsonValue::Type type) const
{
    const QJsonValue value = Get(key);
    if (value.type() != type)
        throw PreferenceNotFoundException(key);
    return value;
}

QList<qint64> PrefsClass::GetArrayInteger(const QString &key) const
{
    QList<qint64> result;
    for (const QJsonValue &element : Stored(key, QJsonValue::Array).toArray())
        result.append(ElementInteger(element));
    return result;
}

QStringList PrefsClass::GetArrayString(const QString &key) const
{
    QStringList result;
    for (const QJsonValue &element : Stored(key, QJsonValue::Array).toArray())
        result.append(ElementText(element));
    return result;
}

QVariantList PrefsClass::GetArrayVariant(const QString &key) const
{
    QVariantList result;
    for (const QString &text : GetArrayString(key))
        result.append(text);
    return result;
}

QMap<QString, QString> PrefsClass::GetDictionary(const QString &key) const
{
    QMap<QString, QString> result;
    const QJsonObject object = Stored(key, QJsonValue::Object).toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        result.insert(it.key(), ElementText(it.value()));
    return result;
}

} // namespace Preferences

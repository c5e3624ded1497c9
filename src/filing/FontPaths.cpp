// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontPaths.h"

#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Filing {

namespace {

// No empty, "." or ".." step and no trailing slash: most paths a drop brings.
bool isClean(const QByteArray &path)
{
    if (path == "/")
        return true;
    qsizetype start = path.startsWith('/') ? 1 : 0;
    for (;;) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        const QByteArrayView step(path.constData() + start, end - start);
        if (step.isEmpty() || step == ".." || step == ".")
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

} // namespace

QByteArray CleanPath(const QByteArray &path)
{
    // A clean path is the common case: it is given back without being taken apart.
    if (path.isEmpty() || isClean(path))
        return path;
    const bool absolute = path.startsWith('/');
    QList<QByteArray> kept;
    for (const QByteArray &step : path.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            if (!kept.isEmpty() && kept.last() != "..")
                kept.removeLast();
            else if (!absolute)
                kept << step;
            continue;
        }
        kept << step;
    }
    QByteArray clean = kept.join('/');
    if (absolute)
        clean.prepend('/');
    return clean.isEmpty() ? QByteArray(".") : clean;
}

namespace {

// Relative paths against the current folder; left as they are when it is unknown.
QByteArray anchored(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    QByteArray here(4096, '\0');
    while (!::getcwd(here.data(), size_t(here.size()))) {
        if (errno != ERANGE)
            return path;
        here.resize(here.size() * 2);
    }
    here.truncate(qsizetype(qstrlen(here.constData())));
    return here + '/' + path;
}

} // namespace

QByteArray AbsolutePath(const QByteArray &path)
{
    return CleanPath(anchored(path));
}

QByteArray PhysicalPath(const QByteArray &path)
{
    QByteArray named = path;
    while (named.size() > 1 && named.endsWith('/'))
        named.chop(1);
    if (named.isEmpty())
        return named;
    const QByteArray name = FileNameOf(named);
    const bool whole = name.isEmpty() || name == "." || name == "..";
    const QByteArray folder = whole ? named : FolderOf(named);
    char *real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return anchored(named);
    const QByteArray resolved(real);
    std::free(real);
    if (whole)
        return resolved;
    return (resolved == "/" ? QByteArray() : resolved) + '/' + name;
}

bool MakePrivateFolders(const QByteArray &path)
{
    // Each missing step is made private, as the XDG base directories are.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? path : path.left(slash);
        if (::mkdir(step.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QByteArray PathFromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded form still holds every byte the URL named; decoding it
    // through QString would turn bytes that are not UTF-8 into U+FFFD.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return CleanPath(QByteArray::fromPercentEncoding(encoded));
}

QUrl UrlFromPath(const QByteArray &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // Encoded the way QUrl::fromLocalFile encodes, but byte for byte.
    url.setPath(QString::fromLatin1(path.toPercentEncoding("/!$&'()*+,;=:@")), QUrl::TolerantMode);
    return url;
}

QString DisplayText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray FileNameOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

bool IsFontName(const QByteArray &name)
{
    // Only the last four characters count: "FONT.OTF" yes, "font.otf.zip" and "otf" no.
    if (name.size() < 4)
        return false;
    const char *tail = name.constData() + name.size() - 4;
    for (const char *suffix : {".otf", ".ttf", ".otc", ".ttc"})
        if (qstrnicmp(tail, suffix, 4) == 0)
            return true;
    return false;
}

namespace {

// A folder that cannot be opened, or whose listing breaks off, is listed
// itself: the batch reports it instead of its fonts going missing unseen.
void collectFolder(const QByteArray &folder, QList<QByteArray> &fonts)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fonts << folder;
        return;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        fonts << folder;
        return;
    }
    QList<QByteArray> folders;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                fonts << folder;
            break;
        }
        const QByteArray name(entry->d_name);
        // Hidden files and folders, and the "._" files a Mac leaves beside
        // each font on other disks (metadata, no font), are not the user's fonts.
        if (name.startsWith('.'))
            continue;
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + '/' + name;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    fonts << path;
                continue;
            }
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR)
            folders << path;
        else if (type != DT_LNK && IsFontName(name))
            fonts << path;
    }
    ::closedir(dir);
    for (const QByteArray &child : folders)
        collectFolder(child, fonts);
}

QString causeOf(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

} // namespace

QList<QByteArray> CollectFonts(const QList<QByteArray> &paths)
{
    QList<QByteArray> fonts;
    for (const QByteArray &path : paths) {
        if (path.isEmpty())
            continue;
        struct stat info;
        if (::lstat(path.constData(), &info) != 0) {
            fonts << path; // gone, or out of reach: the batch tells which
            continue;
        }
        if (S_ISDIR(info.st_mode))
            collectFolder(path, fonts);
        else if (S_ISLNK(info.st_mode) || IsFontName(FileNameOf(path)))
            fonts << path;
    }
    return fonts;
}

std::optional<Refusal> RefusalOf(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return Refusal{Code::Unreadable, causeOf(errno)};
    }
    if (S_ISLNK(info.st_mode))
        return Refusal{Code::Link, {}};
    if (S_ISDIR(info.st_mode)) {
        // Opened again only to tell why; readable by now, it still holds no font.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = fd < 0 ? errno : EISDIR;
        if (fd >= 0)
            ::close(fd);
        return Refusal{Code::Unreadable, causeOf(error)};
    }
    if (S_ISREG(info.st_mode)) {
        // A font the tool cannot open is no fault of the font's.
        const int fd =
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (errno == ELOOP)
            return Refusal{Code::Link, {}};
        if (errno != ENOENT)
            return Refusal{Code::Unreadable, causeOf(errno)};
    }
    return std::nullopt;
}

} // namespace Filing

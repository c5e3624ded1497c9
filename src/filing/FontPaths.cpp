#include "FontPaths.h"

#include <QUrl>

#include <cerrno>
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

QByteArray AbsolutePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return CleanPath(path);
    QByteArray here(4096, '\0');
    while (!::getcwd(here.data(), size_t(here.size()))) {
        if (errno != ERANGE)
            return CleanPath(path);
        here.resize(here.size() * 2);
    }
    here.truncate(qsizetype(qstrlen(here.constData())));
    return CleanPath(here + '/' + path);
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
    return qstrnicmp(tail, ".otf", 4) == 0 || qstrnicmp(tail, ".ttf", 4) == 0;
}

namespace {

void collectFolder(const QByteArray &folder, QList<QByteArray> &fonts)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    QList<QByteArray> folders;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
        }
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + '/' + name;
        if (type == DT_DIR)
            folders << path;
        else if (type != DT_LNK && IsFontName(name))
            fonts << path;
    }
    ::closedir(dir);
    for (const QByteArray &child : folders)
        collectFolder(child, fonts);
}

} // namespace

QList<QByteArray> CollectFonts(const QList<QByteArray> &paths)
{
    QList<QByteArray> fonts;
    for (const QByteArray &path : paths) {
        if (path.isEmpty())
            continue;
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            collectFolder(path, fonts);
            continue;
        }
        if (IsFontName(FileNameOf(path)))
            fonts << path;
    }
    return fonts;
}

} // namespace Filing

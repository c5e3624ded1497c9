// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icon.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <sys/stat.h>

namespace {

// A drop can bring thousands of files that share two or three icons: the
// provider is asked once per kind of file and each size is rendered once.
QHash<QString, QIcon> &cache()
{
    static QHash<QString, QIcon> icons;
    static const bool cleanup = [] {
        // Pixmaps must go before the application object does.
        qAddPostRoutine([] { icons.clear(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    return icons;
}

// What the provider's answer depends on: folder, link or file, and the type
// that the name gives. Empty when the name tells nothing (the provider then
// looks at the content, so such files are not shared).
QString kindOf(const QFileInfo &info)
{
    const QString link = info.isSymLink() ? QStringLiteral("link:") : QString();
    if (info.isDir())
        return link + QStringLiteral("inode/directory");
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (type.isDefault())
        return {};
    return link + type.name();
}

QIcon sourceIcon(const QFileInfo &info)
{
    static QFileIconProvider provider;
    QIcon icon = provider.icon(info);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(info.isDir() ? QStyle::SP_DirIcon
                                                                : QStyle::SP_FileIcon);
    return icon;
}

// One transparent square of `pixels`, the icon drawn into it at that size.
QPixmap render(const QIcon &icon, int pixels)
{
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPixmap source = icon.pixmap(QSize(pixels, pixels), 1.0);
    if (!source.isNull()) {
        source.setDevicePixelRatio(1.0);
        if (source.width() != pixels && source.height() != pixels)
            source = source.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&canvas);
        painter.drawPixmap((pixels - source.width()) / 2, (pixels - source.height()) / 2, source);
    }
    return QPixmap::fromImage(canvas);
}

QIcon iconFor(const QFileInfo &info, int size)
{
    const QString kind = kindOf(info);
    const QString key = kind + QLatin1Char('@') + QString::number(size);
    auto &icons = cache();
    if (!kind.isEmpty()) {
        const auto found = icons.constFind(key);
        if (found != icons.constEnd())
            return *found;
    }

    const QIcon source = sourceIcon(info);
    QIcon icon;
    icon.addPixmap(render(source, size));
    icon.addPixmap(render(source, 2 * size));
    if (!kind.isEmpty())
        icons.insert(key, icon);
    return icon;
}


} // namespace

namespace Icon {

QIcon Get(const QString &file, int size)
{
    if (file.isEmpty() || size <= 0)
        return {};
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    return iconFor(info, size);
}

QIcon Get(const QByteArray &file, int size)
{
    struct stat st;
    if (file.isEmpty() || size <= 0 || ::stat(file.constData(), &st) != 0)
        return {};
    // The kind comes from the name's extension, which survives a name that is
    // not valid UTF-8.
    return iconFor(QFileInfo(QFile::decodeName(file)), size);
}

} // namespace Icon

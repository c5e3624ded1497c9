// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the window tests: real files in a temporary folder, and drops
// built the way a file manager sends them (file URLs in QMimeData).

#include "FilingSession.h"
#include "Window1.h"
#include "myListBox.h"

#include "../support/PosixFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>

namespace DropSupport {

// Creates each name under `root`; a name ending in "/" is a folder. Returns false on failure.
inline bool makeFiles(const QString &root, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = root + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("not a font\n") < 0)
            return false;
    }
    return true;
}

inline QList<QUrl> fileUrls(const QString &root, const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << QUrl::fromLocalFile(root + QLatin1Char('/') + name);
    return urls;
}

// Sends drag enter, then drop, to `target` (the window when null), as a
// source offering copy and move and proposing a move, and waits for the
// dropped fonts to be listed (not planned). Returns whether the drop was
// accepted, and the action the source was told.
struct DropResult
{
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline DropResult dropUrls(Window1 &window, const QList<QUrl> &urls, QWidget *target = nullptr)
{
    if (!target)
        target = &window;
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    DropResult result;

    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    result.enterAccepted = enter.isAccepted();

    QSignalSpy listed(window.Session(), &FilingSession::RowsReset);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.dropAction();
    // Listing runs off the window's thread; the wait ends as the rows arrive,
    // before any of the plan that follows.
    while (result.dropAccepted && window.Session()->IsListing() && listed.wait(10000)) {
    }
    return result;
}

inline DropResult drop(Window1 &window, const QString &root, const QStringList &names,
                       QWidget *target = nullptr)
{
    return dropUrls(window, fileUrls(root, names), target);
}

inline QStringList rowTexts(const myListBox *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->RowText(row);
    return texts;
}

// Waits for the plan that follows a drop.
inline bool waitForPlan(Window1 &window, int ms = 30000)
{
    FilingSession *session = window.Session();
    return QTest::qWaitFor([session] { return !session->IsListing() && session->state() == FilingSession::State::Idle; }, ms);
}

// `count` copies of a real font, named f00.ttf, f01.ttf..., in `folder`;
// empty on failure.
inline QStringList placeFonts(const QString &folder, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0'));
        if (!QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                         folder + QLatin1Char('/') + names.last()))
            return {};
    }
    return names;
}

// A stand-in for the tool, written into `folder`, that speaks its protocol
// one font at a time, pausing before each: runs long enough to be watched.
// Returns its path, or an empty text.
inline QString writeSlowTool(const QString &folder)
{
    const QString tool = folder + QStringLiteral("/slow-spot");
    return PosixFiles::writeBytes(QFile::encodeName(tool),
                                  "#!/bin/sh\nshift 2\nfor f; do sleep 0.05; " FF_SPOT_PATH " -t name=3 \"$f\"; done\n",
                                  0755)
               ? tool
               : QString();
}

} // namespace DropSupport

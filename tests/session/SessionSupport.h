// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A filing session over real files in a fresh temporary folder, with the
// real `spot` (or a slower stand-in that speaks its protocol).

#include "FilingSession.h"
#include "Vocabulary.h"

#include "../support/PosixFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace SessionSupport {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
const QByteArray kFixtures = FF_FIXTURES_DIR;

class Scratch
{
public:
    Scratch() : mDir(std::make_unique<QTemporaryDir>()) {}

    bool isValid() const { return mDir->isValid(); }
    QString path() const { return mDir->path(); }
    QString filePath(const QString &name) const { return mDir->filePath(name); }
    QByteArray bytes(const QByteArray &name) const { return QFile::encodeName(mDir->path()) + '/' + name; }

    // A DejaVu font (a bare name) or a fixture ("fixture:latin.ttf") at `name`,
    // folders made as needed.
    bool place(const QString &font, const QString &name) const
    {
        const QString target = filePath(name);
        QDir().mkpath(QFileInfo(target).path());
        if (font.startsWith(QLatin1String("fixture:")))
            return QFile::copy(QString::fromUtf8(kFixtures) + '/' + font.mid(8), target);
        return QFile::copy(kDejaVu + font, target);
    }
    // For names that are not UTF-8: the fixture's bytes at `name`.
    QByteArray placeBytes(const QByteArray &fixture, const QByteArray &name) const
    {
        const QByteArray path = bytes(name);
        return PosixFiles::writeBytes(path, PosixFiles::readAll(kFixtures + '/' + fixture)) ? path : QByteArray();
    }
    bool makeFile(const QString &name, const QByteArray &data = "not a font\n") const
    {
        QDir().mkpath(QFileInfo(filePath(name)).path());
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }
    // `spot` as a script that sleeps before each font's dump: runs long enough to stop.
    QString slowTool(const char *sleep = "0.05") const
    {
        const QByteArray tool = bytes("slow-spot");
        const QByteArray script = QByteArray("#!/bin/sh\nshift 2\nfor f; do sleep ") + sleep + "; "
                                  + FF_SPOT_PATH + " -t name=3 \"$f\"; done\n";
        return PosixFiles::writeBytes(tool, script, 0755) ? QFile::decodeName(tool) : QString();
    }
    QList<QByteArray> paths(const QStringList &names) const
    {
        QList<QByteArray> list;
        for (const QString &name : names)
            list << QFile::encodeName(filePath(name));
        return list;
    }
    // Every entry below the folder (folders end in "/"), with the files' contents.
    QMap<QByteArray, QByteArray> tree() const
    {
        QMap<QByteArray, QByteArray> entries;
        QDirIterator it(path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QByteArray key = QFile::encodeName(QDir(path()).relativeFilePath(info.filePath()));
            entries.insert(info.isDir() ? key + '/' : key,
                           info.isDir() ? QByteArray() : PosixFiles::readAll(QFile::encodeName(info.filePath())));
        }
        return entries;
    }
    // Every file below the folder, relative to it, sorted; the slow tool left out.
    QStringList filesUnder() const
    {
        QStringList files;
        QDirIterator it(path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(path()).relativeFilePath(it.next());
            if (file != QLatin1String("slow-spot"))
                files << file;
        }
        files.sort();
        return files;
    }

private:
    std::unique_ptr<QTemporaryDir> mDir;
};

// Lists the paths and waits for the plan; false when it did not end.
inline bool listAndPlan(FilingSession &session, const QList<QByteArray> &paths, int ms = 30000)
{
    QSignalSpy planned(&session, &FilingSession::PlanEnded);
    session.List(paths);
    // A list with no fonts ends without a plan.
    return QTest::qWaitFor([&] { return planned.count() > 0 || (!session.IsListing() && session.RowCount() == 0); }, ms);
}

inline bool runAndWait(FilingSession &session, int ms = 30000)
{
    QSignalSpy ended(&session, &FilingSession::RunEnded);
    session.Run();
    return ended.wait(ms);
}

// Undo (back) or Redo, and wait for the moves.
inline bool moveAndWait(FilingSession &session, bool back, int ms = 30000)
{
    QSignalSpy moved(&session, &FilingSession::MovesEnded);
    if (back)
        session.Undo();
    else
        session.Redo();
    return moved.wait(ms);
}

inline QString nameOf(const FontRow &row)
{
    return QFileInfo(QFile::decodeName(row.path)).fileName();
}

// The row's note, as the list draws it.
inline QString noteOf(const FilingSession &session, int index)
{
    const FontRow &row = session.Row(index);
    return Vocabulary::Note(FateOf(row), CodeOf(row), session.FamilyOf(row));
}

} // namespace SessionSupport

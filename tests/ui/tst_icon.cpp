// SPDX-License-Identifier: GPL-3.0-or-later
// File icons for the list rows: sizes, missing files, and no icon theme at all.

#include "Icon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True when the icon draws something at `pixels` (not a blank square).
bool drawsSomething(const QIcon &icon, int logical, qreal ratio)
{
    const QImage image = icon.pixmap(QSize(logical, logical), ratio).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

} // namespace

class TestIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sizes_data();
    void sizes();
    void missingFileHasNoIcon();

private:
    QTemporaryDir mDir;
};

void TestIcon::initTestCase()
{
    // No icon theme anywhere: the style's own file and folder icons serve.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    QVERIFY(mDir.isValid());
    QVERIFY(QDir(mDir.path()).mkdir("folder.otf"));
    for (const char *name : {"a.otf", "b.ttf", "noextension"}) {
        QFile file(mDir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QVERIFY(QFile::link(mDir.filePath("a.otf"), mDir.filePath("link.otf")));
}

void TestIcon::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("font") << "a.otf" << 16;
    QTest::newRow("other font") << "b.ttf" << 16;
    QTest::newRow("folder") << "folder.otf" << 16;
    QTest::newRow("link") << "link.otf" << 16;
    QTest::newRow("unknown kind") << "noextension" << 16;
    QTest::newRow("larger") << "a.otf" << 24;
}

void TestIcon::sizes()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QIcon icon = Icon::Get(mDir.filePath(name), size);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
    // A representation for standard and one for high-resolution screens.
    QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    QCOMPARE(icon.pixmap(QSize(size, size), 2.0).size(), QSize(2 * size, 2 * size));
    QVERIFY(drawsSomething(icon, size, 1.0));
    QVERIFY(drawsSomething(icon, size, 2.0));
}

void TestIcon::missingFileHasNoIcon()
{
    QVERIFY(Icon::Get(mDir.filePath("gone.otf"), 16).isNull());
    QVERIFY(Icon::Get(QString(), 16).isNull());
    // Once the file is gone its icon is gone too, though its kind was seen before.
    const QString path = mDir.filePath("short-lived.otf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!Icon::Get(path, 16).isNull());
    QVERIFY(QFile::remove(path));
    QVERIFY(Icon::Get(path, 16).isNull());
}

QTEST_MAIN(TestIcon)
#include "tst_icon.moc"

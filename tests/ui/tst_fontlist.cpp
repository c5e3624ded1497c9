// SPDX-License-Identifier: GPL-3.0-or-later
// The font list as the user and assistive technology meet it: each row's plan
// or outcome drawn after its name, folders when the list spans several, the
// fonts that stay shown alone on request, and the same in words through
// QAccessible.

#include "DropSupport.h"
#include "FontListModel.h"
#include "MainMenuBar.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace DropSupport;

namespace {

const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/");
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

} // namespace

class TestFontList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowsShowThePlan();
    void rowsShowTheirFolderWhenTheListSpansFolders();
    void onlyFontsThatStay();
    void screenReadersReadThePlan();
    void typeAheadFindsAName();

private:
    void place(const QString &font, const QString &name)
    {
        QDir().mkpath(QFileInfo(mDir->filePath(name)).path());
        QVERIFY2(QFile::copy(font.startsWith(QLatin1Char('/')) ? font : kFixtures + font, mDir->filePath(name)),
                 qPrintable(name));
    }
    // Two to file, one already in place, two that stay, over three folders.
    QStringList placeMixedSet()
    {
        place(QStringLiteral("latin.ttf"), QStringLiteral("a-latin.ttf"));
        place(kDejaVuSans, QStringLiteral("set/b-dejavu.ttf"));
        place(QStringLiteral("latin.ttf"), QStringLiteral("Latin Sans/c-filed.ttf"));
        place(QStringLiteral("acdc.ttf"), QStringLiteral("set/d-unsafe.ttf"));
        makeFiles(mDir->path(), {QStringLiteral("e-text.ttf")});
        return {"a-latin.ttf", "set/b-dejavu.ttf", "Latin Sans/c-filed.ttf", "set/d-unsafe.ttf", "e-text.ttf"};
    }
    QString note(int row) const { return mWindow->ListBox1->RowData(row, FontListModel::NoteRole).toString(); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Window1> mWindow;
};

void TestFontList::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    mWindow = std::make_unique<Window1>(QStringLiteral(FF_SPOT_PATH));
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestFontList::cleanup()
{
    mWindow.reset();
    mDir.reset();
}

void TestFontList::rowsShowThePlan()
{
    drop(*mWindow, mDir->path(), placeMixedSet());
    QVERIFY(waitForPlan(*mWindow));
    const myListBox *list = mWindow->ListBox1;
    QCOMPARE(rowTexts(list), (QStringList{"a-latin.ttf", "b-dejavu.ttf", "c-filed.ttf", "d-unsafe.ttf", "e-text.ttf"}));
    const QStringList notes{"→ Latin Sans", "→ DejaVu Sans", "✓ already in Latin Sans",
                            "The family name cannot be a folder name", "spot could not read this font"};
    const QList<bool> warnings{false, false, false, true, true};
    for (int row = 0; row < list->count(); ++row) {
        QCOMPARE(note(row), notes[row]);
        QCOMPARE(list->RowData(row, FontListModel::WarningRole).toBool(), warnings[row]);
        // A plan, not yet an outcome: drawn in italics.
        QVERIFY(list->RowData(row, FontListModel::PlannedRole).toBool());
    }
    QCOMPARE(list->RowData(0, Qt::ToolTipRole).toString(), mDir->filePath(QStringLiteral("Latin Sans/a-latin.ttf")));
    QCOMPARE(list->RowData(2, Qt::ToolTipRole).toString(), QStringLiteral("Already in its family folder"));
    // The label's two lines hold the whole summary at the window's first size.
    const QString summary = QStringLiteral("5 fonts: 2 to file, 1 already in place, 2 will stay");
    QCOMPARE(mWindow->Label1->text(), summary);
    QVERIFY(mWindow->Label1->toolTip().isEmpty());
    // In a far larger font it is cut short, all of it in the tooltip and for a screen reader.
    QFont large = mWindow->Label1->font();
    large.setPixelSize(30);
    mWindow->Label1->setFont(large);
    mWindow->resize(mWindow->size() + QSize(1, 0));
    QTRY_VERIFY(mWindow->Label1->text() != summary);
    QVERIFY(mWindow->Label1->text().endsWith(QChar(0x2026)));
    QCOMPARE(mWindow->Label1->toolTip(), summary);
    QCOMPARE(mWindow->Label1->accessibleName(), summary);
}

void TestFontList::rowsShowTheirFolderWhenTheListSpansFolders()
{
    const QStringList names = placeMixedSet();
    drop(*mWindow, mDir->path(), names);
    const myListBox *list = mWindow->ListBox1;
    QVERIFY(list->Model()->ShowsFolders());
    QStringList folders;
    for (int row = 0; row < list->count(); ++row)
        folders << list->RowData(row, FontListModel::FolderRole).toString();
    // Relative to the folder they share; nothing for that folder itself.
    QCOMPARE(folders, (QStringList{"", "set", "Latin Sans", "set", ""}));

    drop(*mWindow, mDir->path(), {"a-latin.ttf", "e-text.ttf"});
    QVERIFY(!list->Model()->ShowsFolders());
    QCOMPARE(list->RowData(0, FontListModel::FolderRole).toString(), QString());
}

// View > Only Fonts That Stay (and its shortcut) shows only those rows; the
// label still counts the whole list, and commands act on the rows shown.
void TestFontList::onlyFontsThatStay()
{
    drop(*mWindow, mDir->path(), placeMixedSet());
    QVERIFY(waitForPlan(*mWindow));
    const QString label = mWindow->Label1->text();
    QAction *only = MainMenuBar::Instance()->Item(QStringLiteral("ViewOnlyStaying"));
    QVERIFY(only && only->isCheckable());

    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    QTest::keyClick(mWindow->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(only->isChecked());
    myListBox *list = mWindow->ListBox1;
    QCOMPARE(rowTexts(list), (QStringList{"d-unsafe.ttf", "e-text.ttf"}));
    QCOMPARE(mWindow->Label1->text(), label);
    // Stripes follow the rows shown.
    QCOMPARE(list->StripeColour(1), list->StripeColour(3));

    // The selected row shown is the one revealed and the one deleted.
    list->setCurrentRow(1);
    QCOMPARE(list->RowTag(list->SelectedRow()), QFile::encodeName(mDir->filePath("e-text.ttf")));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(rowTexts(list), QStringList{"d-unsafe.ttf"});
    QCOMPARE(mWindow->Session()->RowCount(), 4);

    only->trigger();
    QVERIFY(!only->isChecked());
    QCOMPARE(rowTexts(list), (QStringList{"a-latin.ttf", "b-dejavu.ttf", "c-filed.ttf", "d-unsafe.ttf"}));
}

void TestFontList::screenReadersReadThePlan()
{
    drop(*mWindow, mDir->path(), placeMixedSet());
    QVERIFY(waitForPlan(*mWindow));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(mWindow->ListBox1);
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Fonts to file"));
    QAccessibleTableInterface *table = list->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 5);
    const QStringList names{"a-latin.ttf, will be filed in Latin Sans",
                            "b-dejavu.ttf, set, will be filed in DejaVu Sans",
                            "c-filed.ttf, Latin Sans, already in Latin Sans",
                            "d-unsafe.ttf, set, will stay: The family name cannot be a folder name",
                            "e-text.ttf, will stay: spot could not read this font"};
    for (int row = 0; row < 5; ++row) {
        QAccessibleInterface *cell = table->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), names[row]);
        QVERIFY(names[row].endsWith(cell->text(QAccessible::Description)));
    }
    // The label's words, whole, for a screen reader: here the plan's summary.
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(mWindow->Label1);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("5 fonts: 2 to file, 1 already in place, 2 will stay"));
}

void TestFontList::typeAheadFindsAName()
{
    drop(*mWindow, mDir->path(), placeMixedSet());
    mWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mWindow.get()));
    mWindow->ListBox1->setFocus();
    QTest::keyClicks(mWindow->ListBox1, QStringLiteral("d-"));
    QCOMPARE(mWindow->ListBox1->RowText(mWindow->ListBox1->currentRow()), QStringLiteral("d-unsafe.ttf"));
}

QTEST_MAIN(TestFontList)
#include "tst_fontlist.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Window1.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FileManager.h"
#include "FocusMark.h"
#include "FontChooser.h"
#include "LauncherProgress.h"
#include "RunNotification.h"
#include "myListBox.h"

#include "FilingSession.h"
#include "FontPaths.h"
#include "Vocabulary.h"
#include "General.h"
#include "LocalizedTexts.h"
#include "MainMenuBar.h"
#include "Platform.h"
#include "Preferences.h"
#include "WindowEx.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr int kContentWidth = 460;
constexpr int kContentHeight = 300;
constexpr int kListBottomGap = 52;   // strip under the list for the label and the button
constexpr int kButtonRightGap = 120; // 340 + 100 from the left at the initial width
constexpr int kLabelRightGap = 136;  // the label ends 16 px before the button
constexpr int kLabelLeft = 20;       // and grows leftwards: progress and summaries are long
constexpr int kControlBottomGap = 40;
// The label has two lines, centred on the button: summaries count up to four things.
constexpr int kLabelBottomGap = 48;
constexpr int kLabelHeight = 34;
constexpr int kProgressBottomGap = 13; // the bar runs under the label and the button
constexpr int kProgressHeight = 4;

const QLatin1String kUndo("undo:");
const QLatin1String kRedo("redo:");
const QLatin1String kDelete("delete:");

} // namespace

// The window's content: draws the window's own background and keeps the
// controls anchored when it is resized.
class Window1::Content : public QWidget
{
public:
    explicit Content(Window1 *owner) : QWidget(owner), mOwner(owner) {}

    QSize sizeHint() const override { return {kContentWidth, kContentHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        mOwner->Paint(painter, size());
    }

    void resizeEvent(QResizeEvent *) override { mOwner->LayOut(size()); }

private:
    Window1 *mOwner;
};

Window1::Window1(const QString &spot, QWidget *parent)
    : QMainWindow(parent), mSession(new FilingSession(spot, this))
{
    setMenuBar(MainMenuBar::Instance());

    mContent = new Content(this);
    mContent->setMinimumSize(kContentWidth, kContentHeight);
    mContent->setMaximumSize(32000, 32000);
    setCentralWidget(mContent);

    ListBox1 = new myListBox(mContent);
    ListBox1->SetSession(mSession);

    PushButtonRun = new FocusButton(Localized::kRun(), mContent);
    PushButtonRun->setDefault(true);
    PushButtonRun->setEnabled(false);

    Label1 = new QLabel(mContent);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setTextFormat(Qt::PlainText);

    ProgressBar1 = new QProgressBar(mContent);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
    ProgressBar1->hide();

    setTabOrder(ListBox1, PushButtonRun);
    LayOut(QSize(kContentWidth, kContentHeight));
    mContent->resize(kContentWidth, kContentHeight);
    resize(kContentWidth, kContentHeight + menuBar()->sizeHint().height());

    // Escape and Ctrl+. stop a run (or Undo, Redo), as in other desktop programs.
    mStopAction = new QAction(this);
    mStopAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)});
    mStopAction->setShortcutContext(Qt::WindowShortcut);
    mStopAction->setEnabled(false);
    addAction(mStopAction);
    connect(mStopAction, &QAction::triggered, this, &Window1::StopRun);
    connect(PushButtonRun, &QPushButton::clicked, this, &Window1::PushButtonRun_Action);

    connect(mSession, &FilingSession::StatusChanged, this, &Window1::SetStatus);
    connect(mSession, &FilingSession::StateChanged, this, &Window1::ShowState);
    connect(mSession, &FilingSession::ProgressChanged, this, &Window1::ShowProgress);
    connect(mSession, &FilingSession::RowsReset, this, [this] {
        ShowState();
        if (mSession->RowCount() > 0) {
            ShowFirstRow();
            BringFrontmostMe();
        }
    });
    connect(mSession, &FilingSession::RowsRemoved, this, &Window1::ShowState);
    connect(mSession, &FilingSession::OffersChanged, this, &Window1::EnableMenuItems);

    connect(ListBox1, &myListBox::Dropped, this, &Window1::DropObject);
    connect(ListBox1, &myListBox::doubleClicked, this, &Window1::ListBox1_DoubleClick);
    connect(ListBox1, &myListBox::DeletePressed, this, &Window1::RemoveSelectedRows);
    // Keeps Show In Finder's shortcut in step with the selection as well.
    connect(ListBox1, &myListBox::SelectionChanged, this, &Window1::EnableMenuItems);
    connect(ListBox1, &myListBox::RowMenuRequested, this, &Window1::ShowRowMenu);
    MakeRowMenu();
    ConnectMenus();
    // The desktop hears of the work too: progress on the launcher, and a
    // notification when a long run ends behind another window.
    new LauncherProgress(mSession, this);
    new RunNotification(mSession, this);
    EnableMenuItems();

    Open();
}

Window1::~Window1()
{
    // The list's model reads the session: the list goes first.
    delete ListBox1;
    ListBox1 = nullptr;
}

void Window1::Open()
{
    SystemVer = General::GetSystemVersionInt();
    setAcceptDrops(true);
    winId(); // the bounds are those of the native window
    Preferences::RestoreWindowBounds(windowHandle());
    WindowEx::AdjustWindow(windowHandle());
    setWindowTitle(Platform::ExecutableName());
}

void Window1::ConnectMenus()
{
    auto *bar = qobject_cast<MainMenuBar *>(menuBar());
    if (!bar)
        return;
    connect(bar, &MainMenuBar::EnableMenuItems, this, &Window1::EnableMenuItems);
    if (QAction *show = MenuItem("FileShowInFinder"))
        connect(show, &QAction::triggered, this, &Window1::ShowInFinder_SelecredRow);
    if (QAction *add = MenuItem("FileAddFonts"))
        connect(add, &QAction::triggered, this, &Window1::AddFonts);
    if (QAction *add = MenuItem("FileAddFolder"))
        connect(add, &QAction::triggered, this, &Window1::AddFolder);
    if (QAction *trash = MenuItem("FileTrashDuplicates"))
        connect(trash, &QAction::triggered, mSession, &FilingSession::TrashDuplicates);
    if (QAction *staying = MenuItem("ViewOnlyStaying"))
        connect(staying, &QAction::toggled, this, &Window1::ShowOnlyStaying);
}

void Window1::MakeRowMenu()
{
    mRowMenu = new QMenu(this);
    mRowMenu->setObjectName(QStringLiteral("RowMenu"));
    mRowShow = mRowMenu->addAction(LocalizedMenu::kShowInFinder(), this, &Window1::ShowInFinder_SelecredRow);
    mRowShow->setObjectName(QStringLiteral("RowShowInFinder"));
    mRowRemove = mRowMenu->addAction(LocalizedMenu::kRemoveFromList(), this, &Window1::RemoveSelectedRows);
    mRowRemove->setObjectName(QStringLiteral("RowRemoveFromList"));
    mRowMenu->addSeparator();
    mRowCopy = mRowMenu->addAction(LocalizedMenu::kCopyPath(), this, &Window1::CopySelectedPaths);
    mRowCopy->setObjectName(QStringLiteral("RowCopyPath"));
}

void Window1::ShowRowMenu(const QPoint &at)
{
    if (ListBox1->SelectedRow() < 0)
        return;
    EnableMenuItems();
    mRowMenu->popup(at);
}

QAction *Window1::MenuItem(const char *name) const
{
    auto *bar = qobject_cast<MainMenuBar *>(menuBar());
    return bar ? bar->Item(QLatin1String(name)) : nullptr;
}

void Window1::closeEvent(QCloseEvent *event)
{
    Preferences::RecordWindowBounds(windowHandle());
    // A run ends after the font in hand, a plan is dropped; the window goes at
    // once, without waiting for either.
    mSession->Shutdown();
    QMainWindow::closeEvent(event);
}

void Window1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        repaint();
        // Coming back from a terminal, Undo may offer another run now.
        if (isActiveWindow())
            mSession->RefreshOffers();
    }
}

void Window1::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter run from anywhere in the window, and never stop a run.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (mSession->CanRun())
            PushButtonRun_Action();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Window1::LayOut(const QSize &content)
{
    const int w = content.width();
    const int h = content.height();
    ListBox1->setGeometry(0, 0, w, h - kListBottomGap);
    PushButtonRun->setGeometry(w - kButtonRightGap, h - kControlBottomGap, 100, 20);
    Label1->setGeometry(kLabelLeft, h - kLabelBottomGap, w - kLabelRightGap - kLabelLeft, kLabelHeight);
    ProgressBar1->setGeometry(kLabelLeft, h - kProgressBottomGap, w - 2 * kLabelLeft, kProgressHeight);
    SetStatus(mStatus);
}

void Window1::Paint(QPainter &painter, const QSize &surface)
{
    const bool dark = Appearance::IsDark(palette());
    if (dark && SystemVer >= 110000)
        painter.fillRect(QRect(QPoint(0, 0), surface), QColor(42, 42, 42));

    QColor separator(0, 0, 0);
    if (!dark)
        separator = SystemVer < 110000 ? QColor(192, 192, 192) : QColor(213, 213, 213);
    painter.setPen(QPen(separator, 1));
    const int y = ListBox1->height() + 1;
    painter.drawLine(0, y, surface.width(), y);
}

bool Window1::AcceptDrag(QDropEvent *event)
{
    const bool accepted = !mSession->IsBusy() && DropIntake::Accept(event);
    if (!accepted)
        event->ignore();
    ListBox1->SetDropHighlight(accepted && event->type() != QEvent::Drop);
    return accepted;
}

void Window1::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptDrag(event);
}

void Window1::dragMoveEvent(QDragMoveEvent *event)
{
    AcceptDrag(event);
}

void Window1::dragLeaveEvent(QDragLeaveEvent *event)
{
    ListBox1->SetDropHighlight(false);
    QMainWindow::dragLeaveEvent(event);
}

void Window1::dropEvent(QDropEvent *event)
{
    if (AcceptDrag(event))
        DropObject(event->mimeData());
}

void Window1::DropObject(const QMimeData *data)
{
    // The session turns the URLs into paths and lists them off this thread.
    mSession->ListUrls(data ? data->urls() : QList<QUrl>());
}

void Window1::ListFonts(const QList<QByteArray> &paths)
{
    mSession->List(paths);
}

void Window1::ShowFirstRow()
{
    // A new list starts at its top, its first row current but not selected, so
    // that the focus mark shows where the keyboard is and Return still runs.
    ListBox1->scrollToTop();
    ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void Window1::AddFonts()
{
    // The dialog stands in for a drag: its choice replaces the list the same way.
    if (mSession->IsBusy())
        return;
    const QList<QByteArray> chosen = FontChooser::Choose(this);
    if (!chosen.isEmpty())
        ListFonts(chosen);
}

void Window1::AddFolder()
{
    if (mSession->IsBusy())
        return;
    const QByteArray chosen = FontChooser::ChooseFolder(this);
    if (!chosen.isEmpty())
        ListFonts({chosen});
}

void Window1::RemoveSelectedRows()
{
    mSession->Remove(ListBox1->SelectedSessionRows());
    EnableMenuItems();
}

bool Window1::CanRemoveSelectedRows() const
{
    return ListBox1->SelectedRow() >= 0 && !mSession->IsBusy() && !mSession->IsListing();
}

void Window1::CopySelectedPaths()
{
    QList<int> rows = ListBox1->SelectedSessionRows();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    QList<QUrl> urls;
    for (const int row : std::as_const(rows)) {
        const QByteArray &path = mSession->Row(row).path;
        // People read the name; a byte that is not UTF-8 shows as a
        // replacement mark there, while the URL keeps it exactly.
        texts << Filing::DisplayText(path);
        urls << Filing::UrlFromPath(path);
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setText(texts.join(QLatin1Char('\n')));
    QGuiApplication::clipboard()->setMimeData(data);
}

void Window1::ShowOnlyStaying(bool only)
{
    ListBox1->ShowOnlyStaying(only);
    if (QAction *staying = MenuItem("ViewOnlyStaying"))
        staying->setChecked(only);
}

void Window1::SetStatus(const QString &text)
{
    // A summary longer than the label's two lines in a large font is cut
    // short rather than drawn past them; the tooltip and a screen reader
    // always have all of it.
    mStatus = text;
    const QFontMetrics metrics = Label1->fontMetrics();
    const QRect needed = metrics.boundingRect(QRect(0, 0, Label1->width(), 10 * Label1->height()),
                                              Qt::TextWordWrap, text);
    QString shown = text;
    if (needed.height() > Label1->height())
        shown = metrics.elidedText(text, Qt::ElideRight, 2 * Label1->width() - 4 * metrics.averageCharWidth());
    Label1->setText(shown);
    Label1->setToolTip(shown == text ? QString() : text);
    Label1->setAccessibleName(text);
}

void Window1::ShowState()
{
    const FilingSession::State state = mSession->state();
    // Undo and Redo move fonts as a run does, and stop the same way.
    const bool busy = mSession->IsBusy();
    ListBox1->SetDropsRefused(busy);
    mStopAction->setEnabled(busy);
    PushButtonRun->setText(busy ? Localized::kStop() : Localized::kRun());
    // Return runs, but never stops: Stop is nobody's default.
    PushButtonRun->setDefault(!busy);
    PushButtonRun->setEnabled(busy || mSession->CanRun());
    ProgressBar1->setVisible(state != FilingSession::State::Idle && !mSession->IsListing());
    EnableMenuItems();
}

void Window1::ShowProgress(int done, int total)
{
    ProgressBar1->setRange(0, qMax(total, 1));
    ProgressBar1->setValue(qMin(done, qMax(total, 1)));
    ShowState();
}

void Window1::BringFrontmostMe()
{
    raise();
    activateWindow();
}

void Window1::PushButtonRun_Action()
{
    if (mSession->IsBusy())
        mSession->Stop();
    else
        mSession->Run();
}

void Window1::StopRun()
{
    mSession->Stop();
}

bool Window1::RespondsTo(const QString &selector) const
{
    return selector == kUndo || selector == kRedo || selector == kDelete;
}

bool Window1::ValidateMenuItem(const QString &selector) const
{
    if (selector == kUndo)
        return mSession->CanUndo();
    if (selector == kRedo)
        return mSession->CanRedo();
    if (selector == kDelete)
        return CanRemoveSelectedRows();
    return false;
}

bool Window1::CanRedo() const
{
    return mSession->CanRedo();
}

void Window1::Perform(const QString &selector, int)
{
    if (selector == kUndo)
        mSession->Undo();
    else if (selector == kRedo)
        mSession->Redo();
    else if (selector == kDelete)
        RemoveSelectedRows();
}

void Window1::ShowInFinder(const QByteArray &path)
{
    if (path.isEmpty() || ::access(path.constData(), F_OK) != 0)
        return;
    FileManager::Reveal(path);
}

QByteArray Window1::SelectedExistingFile() const
{
    const int row = ListBox1->SelectedRow();
    if (row < 0)
        return {};
    const QByteArray path = ListBox1->RowTag(row);
    if (path.isEmpty() || ::access(path.constData(), F_OK) != 0)
        return {};
    return path;
}

void Window1::ShowInFinder_SelecredRow()
{
    const QByteArray path = SelectedExistingFile();
    if (!path.isEmpty())
        ShowInFinder(path);
}

void Window1::EnableMenuItems()
{
    const bool revealable = !SelectedExistingFile().isEmpty();
    if (QAction *item = MenuItem("FileShowInFinder"))
        item->setEnabled(revealable);
    if (QAction *item = MenuItem("FileTrashDuplicates"))
        item->setEnabled(mSession->CanTrashDuplicates());
    // Edit's Delete takes rows off the list when the window takes it, and
    // says so; it stays Delete for a text field.
    if (QAction *item = MenuItem("EditClear"))
        item->setText(Responder::TargetForAction(kDelete) == this ? LocalizedMenu::kRemoveFromList()
                                                                   : LocalizedMenu::kDelete());
    // Undo and Redo say what they would do when the window takes them.
    const bool undoHere = Responder::TargetForAction(kUndo) == this;
    if (QAction *item = MenuItem("EditUndo"))
        item->setText(Vocabulary::MenuCaption(true, undoHere ? mSession->UndoFonts() : 0, mSession->UndoFromTrash()));
    if (QAction *item = MenuItem("EditRedo"))
        item->setText(Vocabulary::MenuCaption(false, undoHere ? mSession->RedoFonts() : 0));
    mRowShow->setEnabled(revealable);
    mRowRemove->setEnabled(CanRemoveSelectedRows());
    mRowCopy->setEnabled(ListBox1->SelectedRow() >= 0);
}

void Window1::ListBox1_DoubleClick()
{
    const QByteArray path = SelectedExistingFile();
    if (path.isEmpty())
        return;
    QMenu menu(this);
    QAction *item = menu.addAction(LocalizedMenu::kShowInFinder());
    item->setData(0);
    const QAction *chosen = menu.exec(QCursor::pos());
    if (chosen && chosen->data().toInt() == 0)
        ShowInFinder(path);
}

#include "Window1.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FileManager.h"
#include "FocusMark.h"
#include "FontChooser.h"
#include "Icon.h"
#include "UndoFiling.h"
#include "myListBox.h"

#include "Engine.h"
#include "Filing.h"
#include "FontPaths.h"
#include "Moves.h"
#include "General.h"
#include "LocalizedTexts.h"
#include "MainMenuBar.h"
#include "Platform.h"
#include "Preferences.h"
#include "WindowEx.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QUndoStack>
#include <QUrl>

#include <memory>

#include <unistd.h>

namespace {

constexpr int kContentWidth = 460;
constexpr int kContentHeight = 300;
constexpr int kListBottomGap = 52;   // strip under the list for the label and the button
constexpr int kButtonRightGap = 120; // 340 + 100 from the left at the initial width
constexpr int kLabelRightGap = 136;  // the label ends 16 px before the button
constexpr int kLabelLeft = 20;       // and grows leftwards: progress and summaries are long
constexpr int kControlBottomGap = 40;

const char kShowInFinderItem[] = "FileShowInFinder";
const char kAddFontsItem[] = "FileAddFonts";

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

Window1::Window1(const QString &spot, QWidget *parent) : QMainWindow(parent), mSpot(spot)
{
    setMenuBar(MainMenuBar::Instance());

    mContent = new Content(this);
    mContent->setMinimumSize(kContentWidth, kContentHeight);
    mContent->setMaximumSize(32000, 32000);
    setCentralWidget(mContent);

    ListBox1 = new myListBox(mContent);

    PushButtonRun = new FocusButton(Localized::kRun(), mContent);
    PushButtonRun->setDefault(true);
    PushButtonRun->setEnabled(false);

    Label1 = new QLabel(mContent);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setTextFormat(Qt::PlainText);

    setTabOrder(ListBox1, PushButtonRun);
    LayOut(QSize(kContentWidth, kContentHeight));
    mContent->resize(kContentWidth, kContentHeight);
    resize(kContentWidth, kContentHeight + menuBar()->sizeHint().height());

    mEngine = new Filing::Engine(mSpot, this);
    connect(mEngine, &Filing::Engine::outcomes, this,
            [this](int first, const QList<Filing::Outcome> &outcomes) {
                for (int i = 0; i < outcomes.size(); ++i)
                    BatchOutcome(first + i, outcomes.at(i));
            });
    connect(mEngine, &Filing::Engine::progress, this, &Window1::BatchProgress);
    connect(mEngine, &Filing::Engine::finished, this, &Window1::BatchFinished);
    mUndoStack = new QUndoStack(this);

    // Escape and Ctrl+. stop a run, as in other desktop programs.
    mStopAction = new QAction(this);
    mStopAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)});
    mStopAction->setShortcutContext(Qt::WindowShortcut);
    mStopAction->setEnabled(false);
    addAction(mStopAction);
    connect(mStopAction, &QAction::triggered, this, &Window1::StopRun);
    connect(PushButtonRun, &QPushButton::clicked, this, &Window1::PushButtonRun_Action);
    connect(ListBox1, &myListBox::Dropped, this, &Window1::DropObject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &Window1::ListBox1_DoubleClick);
    // Keeps Show In Finder's shortcut in step with the selection as well.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &Window1::EnableMenuItems);
    connect(MainMenuBar::Instance(), &MainMenuBar::EnableMenuItems, this,
            &Window1::EnableMenuItems);
    if (auto *showInFinder = ShowInFinderItem())
        connect(showInFinder, &QAction::triggered, this, &Window1::ShowInFinder_SelecredRow);
    ConnectListKeys();
    EnableMenuItems();

    Open();
}

Window1::~Window1()
{
    // Moves in hand finish before the window that tells of them goes.
    if (mMover) {
        mMover->wait();
        delete mMover;
    }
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

void Window1::closeEvent(QCloseEvent *event)
{
    // A run ends after the font in hand (a moment), then the window closes as usual.
    mEngine->stop();
    mEngine->wait();
    if (mMover)
        mMover->wait();
    Preferences::RecordWindowBounds(windowHandle());
    QMainWindow::closeEvent(event);
}

void Window1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        repaint();
}

void Window1::keyPressEvent(QKeyEvent *event)
{
    // Run is the default button: Return and Enter press it from anywhere in the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (PushButtonRun->isEnabled())
            PushButtonRun->click();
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
    Label1->setGeometry(kLabelLeft, h - kControlBottomGap, w - kLabelRightGap - kLabelLeft, 20);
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

void Window1::dragEnterEvent(QDragEnterEvent *event)
{
    if (IsBusy())
        event->ignore();
    else
        DropIntake::Accept(event);
}

void Window1::dragMoveEvent(QDragMoveEvent *event)
{
    if (IsBusy())
        event->ignore();
    else
        DropIntake::Accept(event);
}

void Window1::dropEvent(QDropEvent *event)
{
    if (IsBusy())
        event->ignore();
    else if (DropIntake::Accept(event))
        DropObject(event->mimeData());
}

void Window1::DropObject(const QMimeData *data)
{
    QList<QByteArray> paths;
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    for (const QUrl &url : urls) {
        const QByteArray path = Filing::PathFromUrl(url);
        if (!path.isEmpty())
            paths << path;
    }
    ListFonts(paths);
}

void Window1::ListFonts(const QList<QByteArray> &paths)
{
    if (IsBusy())
        return;
    // Only the last run can be undone, and only while its rows are listed.
    mUndoStack->clear();
    mLastRunStopped = false;
    ListBox1->clear();
    PushButtonRun->setEnabled(false);
    SetStatus(QString());

    for (const QByteArray &font : Filing::CollectFonts(paths))
        ListBox1->AddRow(Filing::DisplayText(Filing::FileNameOf(font)), Icon::Get(font, 16), font);

    const int n = ListBox1->count();
    if (n == 0)
        return;
    SetStatus(QString::number(n) + QLatin1Char(' ')
                    + (n == 1 ? Localized::kItem() : Localized::kItems()));
    ListBox1->SortRows();
    PushButtonRun->setEnabled(true);
    ShowFirstRow();
    BringFrontmostMe();
    StartPlan();
}

void Window1::StartPlan()
{
    mEngine->cancel();
    mPlanToFile = 0;
    mPlanWillStay = 0;
    QList<QByteArray> fonts;
    fonts.reserve(ListBox1->count());
    for (int row = 0; row < ListBox1->count(); ++row)
        fonts << ListBox1->RowTag(row);
    mPlanning = mEngine->start(fonts, Filing::Mode::Plan);
}

QString Window1::PlanText() const
{
    const int n = ListBox1->count();
    return Localized::Number(n) + QLatin1Char(' ') + (n == 1 ? Localized::kItem() : Localized::kItems())
           + QStringLiteral(": ") + Localized::kToFileCount().arg(Localized::Number(mPlanToFile))
           + Localized::kCountSeparator()
           + Localized::kWillStayCount().arg(Localized::Number(mPlanWillStay));
}

void Window1::ShowFirstRow()
{
    // A new list starts at its top, its first row current but not selected, so
    // that the focus mark shows where the keyboard is and Return still runs.
    ListBox1->scrollToTop();
    ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void Window1::ConnectListKeys()
{
    connect(ListBox1, &myListBox::DeletePressed, this, &Window1::RemoveSelectedRows);
    auto *bar = qobject_cast<MainMenuBar *>(menuBar());
    if (QAction *add = bar ? bar->Item(QLatin1String(kAddFontsItem)) : nullptr)
        connect(add, &QAction::triggered, this, &Window1::AddFonts);
}

void Window1::AddFonts()
{
    // The dialog stands in for a drag: its choice replaces the list the same way.
    if (IsBusy())
        return;
    const QList<QByteArray> chosen = FontChooser::Choose(this);
    if (!chosen.isEmpty())
        ListFonts(chosen);
}

void Window1::RemoveSelectedRows()
{
    // Only the list changes; the files stay where they are. Not while a batch
    // works through the rows.
    if (IsBusy())
        return;
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // A plan tells its results by row: one under way, or shown, is made again
    // for the rows that are left.
    const bool planned = mPlanning || ListBox1->item(0)->data(myListBox::PlannedRole).toBool();
    mEngine->cancel();
    mPlanning = false;
    qDeleteAll(selected);
    const int n = ListBox1->count();
    PushButtonRun->setEnabled(n > 0);
    SetStatus(n == 0 ? QString()
                           : QString::number(n) + QLatin1Char(' ')
                                 + (n == 1 ? Localized::kItem() : Localized::kItems()));
    EnableMenuItems();
    if (n > 0 && planned)
        StartPlan();
}

void Window1::SetStatus(const QString &text)
{
    // A long summary in a large font is cut short rather than drawn past the
    // window's edge; the tooltip always holds all of it.
    mStatus = text;
    const QString shown = Label1->fontMetrics().elidedText(text, Qt::ElideRight, Label1->width());
    Label1->setText(shown);
    Label1->setToolTip(shown == text ? QString() : text);
}

void Window1::BringFrontmostMe()
{
    raise();
    activateWindow();
}

void Window1::PushButtonRun_Action()
{
    if (mFiling) {
        StopRun();
        return;
    }
    const int rows = ListBox1->count();
    if (rows == 0 || IsBusy())
        return;
    // The plan is a preview only: the run looks at every font afresh.
    if (mPlanning) {
        mEngine->cancel();
        mPlanning = false;
    }
    QList<QByteArray> fonts;
    fonts.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        fonts << ListBox1->RowTag(row);
        // A planned row shows its plan until its outcome replaces it.
        if (!ListBox1->item(row)->data(myListBox::PlannedRole).toBool())
            ListBox1->ClearRowOutcome(row);
    }
    mRunMoves.clear();
    if (mEngine->start(fonts, Filing::Mode::File))
        SetBusy(true, true);
}

void Window1::StopRun()
{
    if (mFiling)
        mEngine->stop();
}

void Window1::SetBusy(bool filing, bool busy)
{
    if (filing)
        mFiling = busy;
    else
        mMoving = busy;
    const bool anything = mFiling || mMoving;
    ListBox1->SetDropsRefused(anything);
    mStopAction->setEnabled(mFiling);
    PushButtonRun->setText(mFiling ? Localized::kStop() : Localized::kRun());
    PushButtonRun->setEnabled(mFiling || (!anything && ListBox1->count() > 0));
}

bool Window1::IsBusy() const
{
    return mFiling || mMoving;
}

namespace {

QString reasonFor(Filing::Code code)
{
    switch (code) {
    case Filing::Code::Filed:
    case Filing::Code::PutBack:
        return {};
    case Filing::Code::AlreadyFiled:
        return Localized::kReasonAlreadyFiled();
    case Filing::Code::Gone:
        return Localized::kReasonGone();
    case Filing::Code::ToolFailed:
        return Localized::kReasonToolFailed();
    case Filing::Code::NoName:
        return Localized::kReasonNoName();
    case Filing::Code::UnsafeName:
        return Localized::kReasonUnsafeName();
    case Filing::Code::Blocked:
        return Localized::kReasonBlocked();
    case Filing::Code::Exists:
        return Localized::kReasonExists();
    case Filing::Code::MoveFailed:
        return Localized::kReasonMoveFailed();
    case Filing::Code::Link:
        return Localized::kReasonLink();
    case Filing::Code::Unreadable:
        return Localized::kReasonUnreadable();
    case Filing::Code::Changed:
        return Localized::kReasonChanged();
    case Filing::Code::FolderFailed:
        return Localized::kReasonFolderFailed();
    }
    return {};
}

myListBox::RowOutcome rowOutcomeOf(const Filing::Outcome &outcome)
{
    myListBox::RowOutcome row;
    row.code = Filing::CodeName(outcome.code);
    row.planned = outcome.planned;
    if (Filing::IsSuccess(outcome.code)) {
        row.note = Localized::kFiledInto().arg(outcome.family);
        row.reason = outcome.code == Filing::Code::Filed ? Filing::DisplayText(outcome.newPath)
                                                         : reasonFor(outcome.code);
        return row;
    }
    row.warning = true;
    row.note = Localized::WithCause(reasonFor(outcome.code), outcome.error);
    row.reason = row.note;
    return row;
}

QString summaryText(int filed, int kept)
{
    QString text = Localized::Completed() + QStringLiteral(": ") + Localized::FiledCount(filed);
    if (kept > 0)
        text += Localized::kCountSeparator() + Localized::NotFiledCount(kept);
    return text;
}

} // namespace

void Window1::BatchOutcome(int index, const Filing::Outcome &outcome)
{
    ListBox1->SetRowOutcome(index, rowOutcomeOf(outcome));
    if (outcome.planned) {
        if (outcome.code == Filing::Code::Filed)
            ++mPlanToFile;
        else
            ++mPlanWillStay;
        return;
    }
    if (outcome.code == Filing::Code::Filed && !outcome.planned) {
        // The row follows its font, so it can be revealed where it now is.
        ListBox1->SetRowTag(index, outcome.newPath);
        mRunMoves.append({outcome.path, outcome.newPath, outcome.createdFolder});
    }
}

void Window1::BatchProgress(int done, int total)
{
    if (mFiling)
        SetStatus(Localized::kProgress().arg(Localized::Number(done), Localized::Number(total)));
    else if (mPlanning && done > 0)
        SetStatus(PlanText());
}

void Window1::BatchFinished(const Filing::Summary &summary)
{
    if (mPlanning) {
        mPlanning = false;
        SetStatus(PlanText());
        Q_EMIT PlanEnded();
        return;
    }
    SetBusy(true, false);
    const int filed = summary.count(Filing::Code::Filed) + summary.count(Filing::Code::AlreadyFiled);
    QString text = summaryText(filed, summary.kept());
    if (summary.stopped) {
        // Not "Completed": the fonts not reached are still where they were.
        text = Localized::kStopped() + text.mid(Localized::Completed().size())
               + Localized::kCountSeparator()
               + Localized::kNotReachedCount().arg(Localized::Number(summary.total - summary.done));
    }
    SetStatus(text);
    // A run that moved nothing leaves the last one undoable. A run that goes on
    // after a stop is the same work: one Undo takes both back.
    if (!mRunMoves.isEmpty()) {
        QList<Filing::Move> moves = std::move(mRunMoves);
        if (mLastRunStopped && mUndoStack->canUndo())
            moves = static_cast<const UndoFiling *>(mUndoStack->command(mUndoStack->index() - 1))
                        ->Moves()
                    + moves;
        mUndoStack->clear();
        mUndoStack->push(new UndoFiling(this, std::move(moves)));
    }
    mRunMoves.clear();
    mLastRunStopped = summary.stopped;
    EnableMenuItems();
    Q_EMIT BatchEnded();
}

void Window1::MoveRun(QList<Filing::Move> *moves, bool back)
{
    if (mMover) {
        mMover->wait();
        delete mMover;
    }
    SetBusy(false, true);
    auto moved = std::make_shared<QList<bool>>();
    mMover = QThread::create([moves, moved, back] {
        *moved = back ? Filing::PutBack(*moves) : Filing::MoveAgain(*moves);
    });
    connect(mMover, &QThread::finished, this,
            [this, moves, moved, back] { MovesFinished(moves, *moved, back); });
    mMover->start();
}

void Window1::MovesFinished(QList<Filing::Move> *moves, const QList<bool> &moved, bool back)
{
    QHash<QByteArray, int> rowOf;
    for (int row = 0; row < ListBox1->count(); ++row)
        rowOf.insert(ListBox1->RowTag(row), row);
    int done = 0;
    for (qsizetype i = 0; i < moves->size(); ++i) {
        const Filing::Move &move = moves->at(i);
        const int row = rowOf.value(back ? move.to : move.from, -1);
        if (moved.at(i))
            ++done;
        if (row < 0)
            continue;
        if (!moved.at(i)) {
            if (back) {
                myListBox::RowOutcome stays;
                stays.code = "not-put-back";
                stays.note = Localized::kNotPutBack();
                stays.reason = stays.note;
                stays.warning = true;
                ListBox1->SetRowOutcome(row, stays);
            }
            continue;
        }
        if (back) {
            ListBox1->SetRowTag(row, move.from);
            ListBox1->ClearRowOutcome(row);
            continue;
        }
        Filing::Outcome filed;
        filed.code = Filing::Code::Filed;
        filed.path = move.from;
        filed.newPath = move.to;
        filed.family = Filing::DisplayText(Filing::FileNameOf(Filing::FolderOf(move.to)));
        ListBox1->SetRowTag(row, move.to);
        ListBox1->SetRowOutcome(row, rowOutcomeOf(filed));
    }
    const int missed = int(moves->size()) - done;
    if (back) {
        QString text = Localized::kUndone() + QStringLiteral(": ")
                       + Localized::kPutBackCount().arg(Localized::Number(done));
        if (missed > 0)
            text += Localized::kCountSeparator()
                    + Localized::kNotPutBackCount().arg(Localized::Number(missed));
        SetStatus(text);
    } else {
        SetStatus(summaryText(done, missed));
    }
    SetBusy(false, false);
    EnableMenuItems();
    Q_EMIT MovesEnded();
}

void Window1::undo()
{
    if (!IsBusy() && mUndoStack->canUndo())
        mUndoStack->undo();
}

void Window1::redo()
{
    if (!IsBusy() && mUndoStack->canRedo())
        mUndoStack->redo();
}

bool Window1::validateMenuItem(const QString &selector)
{
    if (selector == QLatin1String("undo:"))
        return !IsBusy() && mUndoStack->canUndo();
    if (selector == QLatin1String("redo:"))
        return canRedo();
    return true;
}

bool Window1::canRedo()
{
    return !IsBusy() && mUndoStack->canRedo();
}

bool Window1::IsRunning() const
{
    return mFiling;
}

void Window1::Run(const QString &fontPath)
{
    // One font, through the same engine; the outcome is the batch's to tell.
    Filing::Run(mSpot, fontPath);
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

QAction *Window1::ShowInFinderItem() const
{
    auto *bar = qobject_cast<MainMenuBar *>(menuBar());
    return bar ? bar->Item(QLatin1String(kShowInFinderItem)) : nullptr;
}

void Window1::EnableMenuItems()
{
    if (auto *item = ShowInFinderItem())
        item->setEnabled(!SelectedExistingFile().isEmpty());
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

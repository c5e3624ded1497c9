#include "Window1.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FileManager.h"
#include "FocusMark.h"
#include "FontChooser.h"
#include "Icon.h"
#include "myListBox.h"

#include "Engine.h"
#include "Filing.h"
#include "FontPaths.h"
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
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kContentWidth = 460;
constexpr int kContentHeight = 300;
constexpr int kListBottomGap = 52;   // strip under the list for the label and the button
constexpr int kButtonRightGap = 120; // 340 + 100 from the left at the initial width
constexpr int kLabelRightGap = 329;  // 131 from the left at the initial width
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
    connect(mEngine, &Filing::Engine::finished, this, &Window1::BatchFinished);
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
    Label1->setGeometry(w - kLabelRightGap, h - kControlBottomGap, 193, 20);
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
    DropIntake::Accept(event);
}

void Window1::dragMoveEvent(QDragMoveEvent *event)
{
    DropIntake::Accept(event);
}

void Window1::dropEvent(QDropEvent *event)
{
    if (DropIntake::Accept(event))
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
    ListBox1->clear();
    PushButtonRun->setEnabled(false);
    Label1->setText(QString());

    for (const QByteArray &font : Filing::CollectFonts(paths))
        ListBox1->AddRow(Filing::DisplayText(Filing::FileNameOf(font)), Icon::Get(font, 16), font);

    const int n = ListBox1->count();
    if (n == 0)
        return;
    Label1->setText(QString::number(n) + QLatin1Char(' ')
                    + (n == 1 ? Localized::kItem() : Localized::kItems()));
    ListBox1->SortRows();
    PushButtonRun->setEnabled(true);
    ShowFirstRow();
    BringFrontmostMe();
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
    if (IsRunning())
        return;
    const QList<QByteArray> chosen = FontChooser::Choose(this);
    if (!chosen.isEmpty())
        ListFonts(chosen);
}

void Window1::RemoveSelectedRows()
{
    // Only the list changes; the files stay where they are. Not while a batch
    // works through the rows.
    if (IsRunning())
        return;
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    qDeleteAll(selected);
    const int n = ListBox1->count();
    PushButtonRun->setEnabled(n > 0);
    Label1->setText(n == 0 ? QString()
                           : QString::number(n) + QLatin1Char(' ')
                                 + (n == 1 ? Localized::kItem() : Localized::kItems()));
    EnableMenuItems();
}

void Window1::BringFrontmostMe()
{
    raise();
    activateWindow();
}

void Window1::PushButtonRun_Action()
{
    const int rows = ListBox1->count();
    if (rows == 0 || mEngine->isRunning())
        return;
    QList<QByteArray> fonts;
    fonts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        fonts << ListBox1->RowTag(row);
    mEngine->start(fonts, Filing::Mode::File);
}

void Window1::BatchFinished(const Filing::Summary &summary)
{
    QString text = Localized::Completed();
    const int filed = summary.count(Filing::Code::Filed) + summary.count(Filing::Code::AlreadyFiled);
    text += QStringLiteral(": ") + Localized::FiledCount(filed);
    if (summary.kept() > 0)
        text += QStringLiteral(", ") + Localized::NotFiledCount(summary.kept());
    Label1->setText(text);
    Q_EMIT BatchEnded();
}

bool Window1::IsRunning() const
{
    return mEngine->isRunning();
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

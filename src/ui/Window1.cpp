#include "Window1.h"

#include "Appearance.h"
#include "DropIntake.h"
#include "FileManager.h"
#include "Icon.h"
#include "myListBox.h"

#include "Filing.h"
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

namespace {

constexpr int kContentWidth = 460;
constexpr int kContentHeight = 300;
constexpr int kListBottomGap = 52;   // strip under the list for the label and the button
constexpr int kButtonRightGap = 120; // 340 + 100 from the left at the initial width
constexpr int kLabelRightGap = 329;  // 131 from the left at the initial width
constexpr int kControlBottomGap = 40;

const char kShowInFinderItem[] = "FileShowInFinder";

bool isFontName(const QString &name)
{
    // Only the last four characters count: "FONT.OTF" yes, "font.otf.zip" and "otf" no.
    const QStringView tail = QStringView(name).right(4);
    return tail.compare(QLatin1String(".otf"), Qt::CaseInsensitive) == 0
           || tail.compare(QLatin1String(".ttf"), Qt::CaseInsensitive) == 0;
}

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

    PushButtonRun = new QPushButton(Localized::kRun(), mContent);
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

    connect(PushButtonRun, &QPushButton::clicked, this, &Window1::PushButtonRun_Action);
    connect(ListBox1, &myListBox::Dropped, this, &Window1::DropObject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &Window1::ListBox1_DoubleClick);
    // Keeps Show In Finder's shortcut in step with the selection as well.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &Window1::EnableMenuItems);
    connect(MainMenuBar::Instance(), &MainMenuBar::EnableMenuItems, this,
            &Window1::EnableMenuItems);
    if (auto *showInFinder = ShowInFinderItem())
        connect(showInFinder, &QAction::triggered, this, &Window1::ShowInFinder_SelecredRow);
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
    ListBox1->clear();
    PushButtonRun->setEnabled(false);
    Label1->setText(QString());

    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        // A folder may come with a trailing slash; its name is what counts.
        const QFileInfo file(QDir::cleanPath(url.toLocalFile()));
        const QString name = file.fileName();
        if (!isFontName(name))
            continue;
        ListBox1->AddRow(name, Icon::Get(file.filePath(), 16), file.absoluteFilePath());
    }

    const int n = ListBox1->count();
    if (n == 0)
        return;
    Label1->setText(QString::number(n) + QLatin1Char(' ')
                    + (n == 1 ? Localized::kItem() : Localized::kItems()));
    ListBox1->SortRows();
    PushButtonRun->setEnabled(true);
    BringFrontmostMe();
}

void Window1::BringFrontmostMe()
{
    raise();
    activateWindow();
}

void Window1::PushButtonRun_Action()
{
    const int rows = ListBox1->count();
    if (rows == 0)
        return;
    for (int row = 0; row < rows; ++row) {
        const QString font = ListBox1->RowTag(row);
        if (!font.isEmpty() && QFileInfo::exists(font))
            Run(font);
    }
    Label1->setText(Localized::Completed());
}

void Window1::Run(const QString &fontPath)
{
    // Failures are silent: a font that cannot be filed stays where it is.
    Filing::Run(mSpot, fontPath);
}

void Window1::ShowInFinder(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    FileManager::Reveal(path);
}

QString Window1::SelectedExistingFile() const
{
    const int row = ListBox1->SelectedRow();
    if (row < 0)
        return {};
    const QString path = ListBox1->RowTag(row);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return path;
}

void Window1::ShowInFinder_SelecredRow()
{
    const QString path = SelectedExistingFile();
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
    const QString path = SelectedExistingFile();
    if (path.isEmpty())
        return;
    QMenu menu(this);
    QAction *item = menu.addAction(LocalizedMenu::kShowInFinder());
    item->setData(0);
    const QAction *chosen = menu.exec(QCursor::pos());
    if (chosen && chosen->data().toInt() == 0)
        ShowInFinder(path);
}

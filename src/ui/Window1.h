#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QtGlobal>

namespace Filing {
class Engine;
struct Outcome;
struct Summary;
}

class QAction;
class QLabel;
class QMimeData;
class QPainter;
class QPushButton;
class myListBox;

// The one window: the font list, the Run button and the status label.
class Window1 : public QMainWindow
{
    Q_OBJECT
public:
    // `spot` is the tool that names each font's family.
    explicit Window1(const QString &spot, QWidget *parent = nullptr);

    // Operating-system version integer, read at Open; Paint compares it with 110000.
    qint64 SystemVer = 0;

    myListBox *ListBox1 = nullptr;
    QPushButton *PushButtonRun = nullptr;
    QLabel *Label1 = nullptr;

    // Replaces the list with the fonts of a drop.
    void DropObject(const QMimeData *data);
    // Replaces the list with the fonts the paths name (folders give the fonts
    // inside them), exactly as a drop of those paths would.
    void ListFonts(const QList<QByteArray> &paths);
    void BringFrontmostMe();
    // File > Add Fonts…: lists what the file dialog gives, exactly as a drop of it.
    void AddFonts();
    // Takes the selected rows off the list (never a file).
    void RemoveSelectedRows();

    // Starts filing every listed font, in list order, off the window's
    // thread; the label tells the outcome at the end.
    void PushButtonRun_Action();
    void Run(const QString &fontPath);
    bool IsRunning() const;

    void ShowInFinder(const QByteArray &path);
    void ShowInFinder_SelecredRow();
    void EnableMenuItems();
    void ListBox1_DoubleClick();

Q_SIGNALS:
    // The label tells the outcome of the run that just ended.
    void BatchEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class Content;
    friend class Content;

    void Open();
    void Paint(QPainter &painter, const QSize &surface);
    void LayOut(const QSize &content);
    QByteArray SelectedExistingFile() const;
    QAction *ShowInFinderItem() const;
    void BatchFinished(const Filing::Summary &summary);
    void ShowFirstRow();
    void ConnectListKeys();

    QString mSpot;
    Filing::Engine *mEngine = nullptr;
    Content *mContent = nullptr;
};

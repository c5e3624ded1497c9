#pragma once

#include <QMainWindow>
#include <QString>
#include <QtGlobal>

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
    void BringFrontmostMe();

    // Files every listed font that still exists, then says so.
    void PushButtonRun_Action();
    void Run(const QString &fontPath);

    void ShowInFinder(const QString &path);
    void ShowInFinder_SelecredRow();
    void EnableMenuItems();
    void ListBox1_DoubleClick();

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
    QString SelectedExistingFile() const;
    QAction *ShowInFinderItem() const;

    QString mSpot;
    Content *mContent = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Responder.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QtGlobal>

class FilingSession;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPainter;
class QProgressBar;
class QPushButton;
class myListBox;

// The one window: the font list, the Run button, the status label and a thin
// progress bar. It lays them out, draws, and hands the user's commands to its
// filing session, which holds the rows and the work.
class Window1 : public QMainWindow, public Responder::Taker
{
    Q_OBJECT
public:
    // `spot` is the tool that names each font's family.
    explicit Window1(const QString &spot, QWidget *parent = nullptr);
    ~Window1() override;

    // Operating-system version integer, read at Open; Paint compares it with 110000.
    qint64 SystemVer = 0;

    myListBox *ListBox1 = nullptr;
    QPushButton *PushButtonRun = nullptr;
    QLabel *Label1 = nullptr;
    // Shown while a plan, a run or Undo is under way.
    QProgressBar *ProgressBar1 = nullptr;

    FilingSession *Session() const { return mSession; }

    // Replaces the list with the fonts of a drop.
    void DropObject(const QMimeData *data);
    // Replaces the list with the fonts the paths name (folders give the fonts
    // inside them), exactly as a drop of those paths would.
    void ListFonts(const QList<QByteArray> &paths);
    void BringFrontmostMe();
    // File > Add Fonts…: lists what the file dialog gives, exactly as a drop of it.
    void AddFonts();
    // File > Add Folder…: the same for one folder.
    void AddFolder();
    // Takes the selected rows off the list (never a file).
    void RemoveSelectedRows();
    // Whether rows are selected and may be taken off now (no run, no Undo).
    bool CanRemoveSelectedRows() const;
    // Puts the selected rows' paths on the clipboard: as text, one a line,
    // and as file URLs that carry the exact bytes of any name.
    void CopySelectedPaths();
    // The rows' menu: Show in File Manager, Remove from List, Copy Path.
    QMenu *RowMenu() const { return mRowMenu; }
    void ShowRowMenu(const QPoint &at);
    // View > Only Fonts That Stay.
    void ShowOnlyStaying(bool only);

    // Files every listed font, in list order, off the window's thread;
    // pressed while a run is going, it stops the run after the font in hand.
    void PushButtonRun_Action();
    void StopRun();

    void ShowInFinder(const QByteArray &path);
    void ShowInFinder_SelecredRow();
    void EnableMenuItems();
    void ListBox1_DoubleClick();

    // Edit > Undo and Redo reach the window through the responder chain.
    bool RespondsTo(const QString &selector) const override;
    bool ValidateMenuItem(const QString &selector) const override;
    bool CanRedo() const override;
    void Perform(const QString &selector, int tag) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class Content;
    friend class Content;

    void Open();
    void Paint(QPainter &painter, const QSize &surface);
    void LayOut(const QSize &content);
    QByteArray SelectedExistingFile() const;
    QAction *MenuItem(const char *name) const;
    // The label's text, shortened to fit with the whole of it in the tooltip
    // and its accessible name.
    void SetStatus(const QString &text);
    // The buttons, the stop keys and the progress bar follow the session's state.
    void ShowState();
    void ShowProgress(int done, int total);
    void ShowFirstRow();
    void ConnectMenus();
    void MakeRowMenu();
    // Accepts a drag of files unless the session is busy; the list shows it.
    bool AcceptDrag(QDropEvent *event);

    FilingSession *mSession = nullptr;
    QString mStatus;
    QAction *mStopAction = nullptr;
    QMenu *mRowMenu = nullptr;
    QAction *mRowShow = nullptr;
    QAction *mRowRemove = nullptr;
    QAction *mRowCopy = nullptr;
    Content *mContent = nullptr;
};

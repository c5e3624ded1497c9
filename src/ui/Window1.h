#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QtGlobal>

#include "Moves.h"

namespace Filing {
class Engine;
struct Outcome;
struct Summary;
}
class QUndoStack;
class QThread;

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
    ~Window1() override;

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
    // thread, each row telling its font's outcome as it comes; pressed while
    // a run is going, it stops the run after the font in hand.
    void PushButtonRun_Action();
    void Run(const QString &fontPath);
    bool IsRunning() const;
    // Filing, or putting a run back, or filing it again (a plan is no work
    // that a drop or Run has to wait for).
    bool IsBusy() const;
    bool IsPlanning() const { return mPlanning; }
    void StopRun();

    QUndoStack *UndoStack() const { return mUndoStack; }
    // Moves the fonts of a run back (or forward again) off the window's
    // thread; the rows and the label follow when it is done.
    void MoveRun(QList<Filing::Move> *moves, bool back);

    void ShowInFinder(const QByteArray &path);
    void ShowInFinder_SelecredRow();
    void EnableMenuItems();
    void ListBox1_DoubleClick();

public Q_SLOTS:
    // Edit > Undo and Redo find the window through the responder chain.
    void undo();
    void redo();
    bool validateMenuItem(const QString &selector);
    bool canRedo();

Q_SIGNALS:
    // The label tells the outcome of the run that just ended.
    void BatchEnded();
    // An undo or redo has finished moving fonts.
    void MovesEnded();
    // The plan of the listed fonts is complete.
    void PlanEnded();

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
    // The label's text, shortened to fit with the whole of it in the tooltip.
    void SetStatus(const QString &text);
    void StartPlan();
    QString PlanText() const;
    void BatchOutcome(int index, const Filing::Outcome &outcome);
    void BatchProgress(int done, int total);
    void BatchFinished(const Filing::Summary &summary);
    void MovesFinished(QList<Filing::Move> *moves, const QList<bool> &moved, bool back);
    void SetBusy(bool filing, bool busy);
    void ShowFirstRow();
    void ConnectListKeys();

    QString mSpot;
    QString mStatus;
    Filing::Engine *mEngine = nullptr;
    QUndoStack *mUndoStack = nullptr;
    QAction *mStopAction = nullptr;
    QThread *mMover = nullptr;
    bool mFiling = false;
    bool mPlanning = false; // the dry run after a drop: where each font would go
    int mPlanToFile = 0;
    int mPlanWillStay = 0;
    bool mMoving = false;
    QList<Filing::Move> mRunMoves;
    bool mLastRunStopped = false; // Run again then goes on with the same work
    Content *mContent = nullptr;
};

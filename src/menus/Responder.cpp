// SPDX-License-Identifier: GPL-3.0-or-later
#include "Responder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

using Responder::Taker;

// The selector names that ScopeOf sorts into scopes; any other name ending in a colon, such as
// "performFindPanelAction:", falls to the focus chain and only a Taker can accept it.
const QLatin1String kClose("performClose:");
const QLatin1String kMiniaturize("performMiniaturize:");
const QLatin1String kZoom("performZoom:");
const QLatin1String kArrangeInFront("arrangeInFront:");
const QLatin1String kUndo("undo:");
const QLatin1String kRedo("redo:");
const QLatin1String kSelectAll("selectAll:");
const QLatin1String kCut("cut:");
const QLatin1String kCopy("copy:");
const QLatin1String kPaste("paste:");
const QLatin1String kDelete("delete:");

// Where a selector's target is looked for: nowhere for a malformed name, the active window, the
// application object, or the focus widget and its ancestors within one window.
enum class Scope { None, FocusChain, Window, Application };

Scope ScopeOf(const QString &selector)
{
    // A selector needs at least one character before its closing colon, so ":" or "copy" gives
    // None and TargetForAction, Validate and Perform then return nullptr or false.
    if (selector.size() < 2 || !selector.endsWith(QLatin1Char(':')))
        return Scope::None;
    if (selector == kClose || selector == kMiniaturize || selector == kZoom)
        return Scope::Window;
    if (selector == kArrangeInFront)
        return Scope::Application;
    return Scope::FocusChain;
}

Taker *TakerOf(QObject *object)
{
    // dynamic_cast rather than qobject_cast because Taker is not a QObject; a widget that also
    // derives from Taker is found through its QObject pointer.
    return dynamic_cast<Taker *>(object);
}

bool ClipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool IsTextEditor(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object);
}

// Whether the object takes the selector at all, whatever its current state; a Taker answers first,
// so a Taker that is also a QLineEdit decides for itself.
bool RespondsTo(QObject *object, const QString &selector)
{
    if (const Taker *taker = TakerOf(object))
        return taker->RespondsTo(selector);
    if (IsTextEditor(object))
        return selector == kUndo || selector == kRedo || selector == kSelectAll || selector == kCut
               || selector == kCopy || selector == kPaste || selector == kDelete;
    if (qobject_cast<const QAbstractItemView *>(object))
        return selector == kSelectAll;
    return false;
}

// QTextEdit and QPlainTextEdit share this part of their interface.
template <class Editor> bool ValidateTextEditor(const Editor *editor, const QString &selector)
{
    const bool editable = !editor->isReadOnly();
    const bool selected = editor->textCursor().hasSelection();
    if (selector == kUndo)
        return editable && editor->document()->isUndoAvailable();
    if (selector == kRedo)
        return editable && editor->document()->isRedoAvailable();
    // Select All needs only some text in the document, whatever the selection or read-only state.
    if (selector == kSelectAll)
        return !editor->document()->isEmpty();
    if (selector == kCut || selector == kDelete)
        return editable && selected;
    if (selector == kCopy)
        return selected;
    if (selector == kPaste)
        return editable && editor->canPaste();
    // Selectors not handled above count as enabled.
    return true;
}

bool ValidateLineEdit(const QLineEdit *edit, const QString &selector)
{
    const bool editable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    // A password's text must not reach the clipboard.
    const bool shown = edit->echoMode() == QLineEdit::Normal;
    // A read-only line edit keeps Undo and Redo enabled while it has history, unlike the text
    // editors above.
    if (selector == kUndo)
        return edit->isUndoAvailable();
    if (selector == kRedo)
        return edit->isRedoAvailable();
    if (selector == kSelectAll)
        return !edit->text().isEmpty();
    if (selector == kCut)
        return editable && selected && shown;
    if (selector == kCopy)
        return selected && shown;
    if (selector == kDelete)
        return editable && selected;
    if (selector == kPaste)
        return editable && ClipboardHasText();
    return true;
}

bool ValidateItemView(const QAbstractItemView *view, const QString &selector)
{
    // Only selectAll: is checked; any other selector counts as enabled.
    if (selector != kSelectAll)
        return true;
    // Select All needs a mode in which several items can be selected, and at least one row under
    // the root index: an empty model or SingleSelection gives false.
    switch (view->selectionMode()) {
    case QAbstractItemView::MultiSelection:
    case QAbstractItemView::ExtendedSelection:
    case QAbstractItemView::ContiguousSelection:
        return view->model() && view->model()->rowCount(view->rootIndex()) > 0;
    default:
        return false;
    }
}

bool ValidateWindow(const QWidget *window, const QString &selector)
{
    const Qt::WindowFlags flags = window->windowFlags();
    if (selector == kMiniaturize)
        return flags.testFlag(Qt::WindowMinimizeButtonHint);
    // Zoom also needs a resizable window: one whose minimum and maximum are both 400x300 keeps it
    // disabled.
    if (selector == kZoom)
        return flags.testFlag(Qt::WindowMaximizeButtonHint) && window->minimumSize() != window->maximumSize();
    // performClose: is always enabled once a window is the target.
    return true;
}

// Windows the user can see and bring forward: no pop-ups, tool tips or splash screens.
bool IsOrdinaryWindow(const QWidget *widget)
{
    // Hidden windows are never raised by Bring All to Front.
    if (!widget->isWindow() || !widget->isVisible())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

QList<QWidget *> OrdinaryWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (IsOrdinaryWindow(widget))
            windows.append(widget);
    }
    return windows;
}

void BringAllToFront()
{
    QWidget *front = QApplication::activeWindow();
    for (QWidget *window : OrdinaryWindows()) {
        // Minimized windows stay minimized; every other ordinary window is raised in
        // topLevelWidgets() order, the active one held back for last.
        if (window != front && !window->isMinimized())
            window->raise();
    }
    // The window the user was working in stays on top.
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

// QLineEdit, QTextEdit and QPlainTextEdit share these commands; Delete is each one's own.
template <class Editor> void PerformInEditor(Editor *editor, const QString &selector)
{
    // delete: is not handled here; Perform deletes in the way each editor type needs.
    if (selector == kUndo)
        editor->undo();
    else if (selector == kRedo)
        editor->redo();
    else if (selector == kSelectAll)
        editor->selectAll();
    else if (selector == kCut)
        editor->cut();
    else if (selector == kCopy)
        editor->copy();
    else if (selector == kPaste)
        editor->paste();
}

} // namespace

namespace Responder {

// Validate and Perform are meant to take the object this returns, with the same selector.
QObject *TargetForAction(const QString &selector)
{
    switch (ScopeOf(selector)) {
    case Scope::None:
        return nullptr;
    case Scope::Window:
        return QApplication::activeWindow();
    case Scope::Application:
        // With no visible ordinary window, Bring All to Front has no target and so stays disabled.
        return OrdinaryWindows().isEmpty() ? nullptr : QCoreApplication::instance();
    case Scope::FocusChain:
        break;
    }
    // With no focus widget, the walk starts and ends at the active window itself.
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        widget = QApplication::activeWindow();
    // Example: selectAll: with focus on a label inside an item view climbs to the view; cut: there
    // climbs until the window and returns nullptr unless a Taker takes it.
    for (; widget; widget = widget->parentWidget()) {
        if (RespondsTo(widget, selector))
            return widget;
        // Like AppKit, the chain ends at the window: a dialog never acts on its owner's widgets.
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

bool Validate(QObject *target, const QString &selector)
{
    if (!target)
        return false;
    switch (ScopeOf(selector)) {
    case Scope::None:
        return false;
    case Scope::Window:
        // A Window selector is enabled only on a widget target.
        return target->isWidgetType() && ValidateWindow(static_cast<QWidget *>(target), selector);
    case Scope::Application:
        // The target is not looked at beyond the null check; visible windows are counted afresh.
        return !OrdinaryWindows().isEmpty();
    case Scope::FocusChain:
        break;
    }
    // Same order as RespondsTo: a Taker first, then the editor classes, then item views.
    if (const Taker *taker = TakerOf(target))
        return taker->ValidateMenuItem(selector);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        return ValidateLineEdit(edit, selector);
    if (auto *edit = qobject_cast<QTextEdit *>(target))
        return ValidateTextEditor(edit, selector);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(target))
        return ValidateTextEditor(edit, selector);
    if (auto *view = qobject_cast<QAbstractItemView *>(target))
        return ValidateItemView(view, selector);
    return false;
}

// Editors use the full redo validation, which also needs them editable; any target that is neither
// an editor nor a Taker, an item view for one, gives false.
bool CanRedo(QObject *target)
{
    if (!target)
        return false;
    if (IsTextEditor(target))
        return Validate(target, kRedo);
    if (const Taker *taker = TakerOf(target))
        return taker->CanRedo();
    return false;
}

// Only whether the target takes the selector is checked here, not whether Validate allows it now.
bool Perform(QObject *target, const QString &selector, int tag)
{
    if (!target)
        return false;
    switch (ScopeOf(selector)) {
    case Scope::None:
        return false;
    case Scope::Application:
        // The target is ignored: every ordinary window is raised.
        BringAllToFront();
        return true;
    case Scope::Window: {
        if (!target->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(target);
        // The remaining Window selector, performZoom:, toggles between maximized and normal.
        if (selector == kClose)
            window->close();
        else if (selector == kMiniaturize)
            window->showMinimized();
        else if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        return true;
    }
    case Scope::FocusChain:
        break;
    }
    // A target that does not take the selector is left untouched and reported with false.
    if (!RespondsTo(target, selector))
        return false;
    if (Taker *taker = TakerOf(target)) {
        taker->Perform(selector, tag);
    } else if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        // QLineEdit::del() with no selection deletes the character after the cursor, so it is
        // called only when text is selected.
        if (selector != kDelete)
            PerformInEditor(edit, selector);
        else if (edit->hasSelectedText())
            edit->del();
    } else if (auto *edit = qobject_cast<QTextEdit *>(target)) {
        if (selector != kDelete)
            PerformInEditor(edit, selector);
        else
            edit->textCursor().removeSelectedText();
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(target)) {
        if (selector != kDelete)
            PerformInEditor(edit, selector);
        else
            edit->textCursor().removeSelectedText();
    } else if (auto *view = qobject_cast<QAbstractItemView *>(target)) {
        // selectAll: is the only selector an item view takes.
        view->selectAll();
    }
    return true;
}

} // namespace Responder

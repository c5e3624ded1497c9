// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontChooser.h"

#include "LocalizedTexts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

namespace FontChooser {

namespace {

// Qt's own dialog goes into a selected folder on Open and never returns one.
// Once its buttons exist (it is shown), Open takes a selection that holds a
// folder as it is. Native dialogs never build these widgets and are left alone.
class FolderChoice : public QObject
{
public:
    explicit FolderChoice(QFileDialog *dialog) : QObject(dialog), mDialog(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == mDialog && event->type() == QEvent::Show && !mHooked)
            Hook();
        return false;
    }

private:
    void Hook()
    {
        auto *buttons = mDialog->findChild<QDialogButtonBox *>();
        if (!buttons)
            return;
        mHooked = true;
        disconnect(buttons, &QDialogButtonBox::accepted, mDialog, nullptr);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            const QStringList chosen = mDialog->selectedFiles();
            bool folder = false;
            for (const QString &path : chosen)
                folder = folder || QFileInfo(path).isDir();
            // Open with nothing picked names the folder being shown; that ends nothing.
            const bool current = chosen.size() == 1
                                 && QDir(chosen.first()) == mDialog->directory();
            // QDialog's own slots: QFileDialog keeps its overrides protected.
            QDialog *dialog = mDialog;
            if (folder && !current)
                dialog->done(QDialog::Accepted);
            else
                dialog->accept();
        });
    }

    QPointer<QFileDialog> mDialog;
    bool mHooked = false;
};

} // namespace

QList<QByteArray> Choose(QWidget *parent)
{
    if (std::optional<QList<QByteArray>> given = Next().Take())
        return *given;

    QFileDialog dialog(parent, Localized::kAddFontsTitle());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({Localized::kFontFiles() + QStringLiteral(" (*.otf *.ttf *.otc *.ttc *.OTF *.TTF *.OTC *.TTC)")});
    new FolderChoice(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QList<QByteArray> paths;
    for (const QString &path : dialog.selectedFiles())
        paths << QFile::encodeName(path);
    return paths;
}

QByteArray ChooseFolder(QWidget *parent)
{
    if (std::optional<QList<QByteArray>> given = Next().Take())
        return given->value(0);
    const QString folder = QFileDialog::getExistingDirectory(parent, Localized::kAddFolderTitle());
    return folder.isEmpty() ? QByteArray() : QFile::encodeName(folder);
}

NextAnswer<QList<QByteArray>> &Next()
{
    static NextAnswer<QList<QByteArray>> next;
    return next;
}

} // namespace FontChooser

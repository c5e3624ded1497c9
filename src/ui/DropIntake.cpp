// SPDX-License-Identifier: GPL-3.0-or-later
#include "DropIntake.h"

#include "FileTypeGroup1.h"

#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace DropIntake {

bool CarriesFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file or folder among the URLs is enough for the whole drag to count.
    return std::any_of(urls.cbegin(), urls.cend(), FileTypeGroup1::Accepts);
}

bool Accept(QDropEvent *event)
{
    const Qt::DropActions possible = event->possibleActions();
    // Copy is preferred to link; a drag that offers only a move gets IgnoreAction and is refused.
    const Qt::DropAction action = possible.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : possible.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                      : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction || !CarriesFiles(event->mimeData())) {
        event->ignore();
        return false;
    }
    // Setting the action before accepting tells the source a copy or link took place, never a
    // move.
    event->setDropAction(action);
    event->accept();
    return true;
}

} // namespace DropIntake

#pragma once

#include <QMenuBar>

// The application's one menu bar.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    static MainMenuBar *Instance();

Q_SIGNALS:
    // Emitted just before a menu is shown or a shortcut is acted on, so that
    // windows can enable their own items (e.g. "FileShowInFinder").
    void EnableMenuItems();

private:
    explicit MainMenuBar(QWidget *parent = nullptr);
};

#include "MainMenuBar.h"

#include <QPointer>

MainMenuBar *MainMenuBar::Instance()
{
    static QPointer<MainMenuBar> instance;
    if (!instance)
        instance = new MainMenuBar;
    return instance;
}

MainMenuBar::MainMenuBar(QWidget *parent) : QMenuBar(parent) {}

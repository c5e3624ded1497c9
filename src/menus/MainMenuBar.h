#pragma once

#include <QMenuBar>

// The application's one menu bar.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    static MainMenuBar *Instance();

private:
    explicit MainMenuBar(QWidget *parent = nullptr);
};

#pragma once
#include <QSplashScreen>

class QProgressBar;

// The window of the program's start: the logo, the program's name and what is being done
// while the local server starts and, the first time, the database and its demo data are
// created. Closed when the main window opens.
class TFoAvvio : public QSplashScreen {
    Q_OBJECT
public:
    TFoAvvio();
    // Shows what is being done now and lets the window paint.
    void say(const QString &text);

    QProgressBar *ProgressBar1;  // moves while the work goes on
};

#pragma once
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// Plays the desktop's window manager for one window: whenever no modal window is open
// and the window is shown but not in front, it is brought back in front, as a window
// manager does with the window under a message box that closed. (The offscreen platform
// of the tests gives the activation back to nobody.)
namespace vlmtest {

class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QWidget *window);
    // How many times the window was brought back in front.
    int returns() const { return m_returns; }

private:
    void poll();
    QPointer<QWidget> m_window;
    QTimer *m_timer;
    int m_returns = 0;
};

}  // namespace vlmtest

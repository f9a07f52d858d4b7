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
    // True once the window, shown, came in front after the last message box of the program
    // had closed, and no box is open: whatever its return reads again has run (a second box
    // of the same user action would have come then). A hidden window is settled.
    bool settled() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void poll();
    QPointer<QWidget> m_window;
    QTimer *m_timer;
    int m_returns = 0;
    quint64 m_boxesAtActivation = 0;  // boxes run when the window last came in front
};

}  // namespace vlmtest

#include "support/WindowManager.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vlmtest {

WindowManager::WindowManager(QWidget *window) : m_window(window), m_timer(new QTimer(this))
{
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &WindowManager::poll);
    m_timer->start();
    window->installEventFilter(this);
    if (window->isActiveWindow()) m_boxesAtActivation = vlm::messageBoxesRun();
}

void WindowManager::poll()
{
    if (!m_window || !m_window->isVisible() || m_window->isActiveWindow()) return;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != m_window) return;
    // A box of the program being opened (made, not shown yet) or closed: a window manager
    // brings the window back once it is gone, not in between.
    if (vlm::messageBoxesOpen() > 0) return;
    ++m_returns;
    m_window->activateWindow();
}

bool WindowManager::eventFilter(QObject *o, QEvent *e)
{
    // Before the window's own handler: a box it shows on coming back counts as after it.
    if (o == m_window && e->type() == QEvent::ActivationChange && m_window->isActiveWindow())
        m_boxesAtActivation = vlm::messageBoxesRun();
    return false;
}

bool WindowManager::settled() const
{
    if (!m_window || !m_window->isVisible()) return true;
    return m_window->isActiveWindow() && vlm::messageBoxesOpen() == 0 && m_boxesAtActivation == vlm::messageBoxesRun();
}

}  // namespace vlmtest

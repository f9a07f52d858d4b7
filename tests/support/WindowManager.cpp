#include "support/WindowManager.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace vlmtest {

WindowManager::WindowManager(QWidget *window) : m_window(window), m_timer(new QTimer(this))
{
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &WindowManager::poll);
    m_timer->start();
}

void WindowManager::poll()
{
    if (!m_window || !m_window->isVisible() || m_window->isActiveWindow()) return;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != m_window) return;
    ++m_returns;
    m_window->activateWindow();
}

}  // namespace vlmtest

#include "platform/Guard.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

#include <QApplication>
#include <QTimer>

namespace vlm {

namespace {
// The text of the error box shown last in this user action: the rest of the action shows
// no second box with the same text. The action ends when the outermost guard returns, or
// when the program is back in an event loop waiting for the user (a window opened from a
// handler runs its own loop inside that handler's guard).
QString g_shownInThisAction;
bool g_actionEndPosted = false;
int g_depth = 0;  // guards running, one inside the other
}  // namespace

void showError(const QString &text)
{
    // One error box per user action: with the server out of reach every read of a handler
    // (the drop-downs, then the list, of a window being opened) fails the same way, and one
    // box says it.
    if (!g_shownInThisAction.isNull() && g_shownInThisAction == text) return;
    log::write(QStringLiteral("ERRORE"), text);
    messageBox(QApplication::applicationDisplayName(), text, QMessageBox::Critical, QMessageBox::Ok);
    g_shownInThisAction = text;
    if (!g_actionEndPosted) {
        g_actionEndPosted = true;
        // Runs once the handler has returned and the event loop takes the next event.
        QTimer::singleShot(0, qApp, [] {
            g_shownInThisAction = QString();
            g_actionEndPosted = false;
        });
    }
}

bool guard(const std::function<void()> &fn)
{
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth()
        {
            if (--g_depth == 0) g_shownInThisAction = QString();
        }
    } depth;
    try {
        fn();
        return true;
    } catch (const DbError &e) {
        showError(e.text());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("Errore sconosciuto"));
    }
    return false;
}

}  // namespace vlm

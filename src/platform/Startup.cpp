#include "platform/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include "platform/Log.h"

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vlm {

QString graphicalSessionMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    return QStringLiteral("Valdrena è un programma a finestre e va avviato in una sessione grafica "
                          "(nessun display disponibile: DISPLAY e WAYLAND_DISPLAY non sono impostate).");
#else
    return {};
#endif
}

bool installItalian(QCoreApplication *app)
{
    auto *qt = new QTranslator(app);
    // Qt's folder of translations, else a "translations" folder beside the program (as a
    // Windows installation ships them).
    for (const QString &dir : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}) {
        if (qt->load(QStringLiteral("qtbase_it"), dir)) {
            QCoreApplication::installTranslator(qt);
            return true;
        }
    }
    delete qt;
    return false;
}

#if defined(Q_OS_UNIX)
namespace {
// A signal handler may do next to nothing: it writes a byte that the event loop reads.
int g_signalPipe[2] = {-1, -1};
bool g_terminationRequested = false;
void onTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &c, 1);
}
}  // namespace
#endif

void quitOnTerminationRequest(QCoreApplication *app)
{
#if defined(Q_OS_UNIX)
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto *n = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(n, &QSocketNotifier::activated, app, [] {
        char c;
        [[maybe_unused]] const auto r = ::read(g_signalPipe[1], &c, 1);
        log::write(QStringLiteral("AVVIO"), QStringLiteral("Chiusura chiesta dal sistema"));
        // Remembered too: read by a start-up window's own loop (the backup's progress, a
        // notice), the request ends that loop, and main() must not then start its own.
        g_terminationRequested = true;
        QCoreApplication::exit(0);  // every running loop, modal windows' included
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
#else
    Q_UNUSED(app);
#endif
}

bool terminationRequested()
{
#if defined(Q_OS_UNIX)
    return g_terminationRequested;
#else
    return false;
#endif
}

}  // namespace vlm

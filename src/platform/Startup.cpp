#include "platform/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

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

}  // namespace vlm

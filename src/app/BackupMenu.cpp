/*
 * Builds the main window's Backup menu, hidden at first, and carries out its three actions: a
 * backup taken now and rotated, a folder chosen for later backups, and a restore from a .sql.gz
 * backup. Each action takes the window as the parent of its dialogs and progress windows. A
 * restore inspects the file before asking anything and asks a second time when the backup is of
 * another database. It then lets backup::restore replace the database and report the safety backup
 * it took, and an older backup goes on to the start-up check.
 */
#include "app/BackupMenu.h"

#include "app/DatabaseReady.h"
#include "platform/Backup.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Progress.h"
#include "platform/SchemaVersion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace vlm::backupmenu {

namespace {
// Every dialog and progress window here is titled with the application's display name.
QString title() { return QApplication::applicationDisplayName(); }
}  // namespace

QMenu *build(QMenuBar *bar, QWidget *window)
{
    QMenu *m = bar->addMenu(QStringLiteral("Backup"));
    m->setObjectName(QStringLiteral("Backup1"));
    m->menuAction()->setObjectName(QStringLiteral("Backup1Action"));
    // The slot captures the window and the function pointer by value, so it stays valid after
    // build returns; `m` is used only while build runs.
    auto add = [&](const char *name, const QString &text, void (*fn)(QWidget *)) {
        QAction *a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        on(a, &QAction::triggered, window, [window, fn] { fn(window); });
    };
    add("BackupOra1", QStringLiteral("Esegui un backup ora"), &backupNow);
    add("CartellaBackup1", QStringLiteral("Cartella dei backup..."), &chooseFolder);
    add("Ripristina1", QStringLiteral("Ripristina da un backup..."), &restore);
    // Only the menu's action is hidden, so the menu stays out of the bar until that action is made
    // visible.
    m->menuAction()->setVisible(false);
    return m;
}

void backupNow(QWidget *window)
{
    const QString folder = backup::defaultFolder();
    backup::Info b;
    {
        // The busy window lives only in this block, so it is closed before the result message
        // appears. It ticks on each callback from backup::take, and the byte count passed in is
        // ignored.
        Progress p(window, title(), QStringLiteral("Backup del database in %1 ...").arg(QDir::toNativeSeparators(folder)),
                   Progress::kBusy);
        b = backup::take(folder, [&](qint64) { p.tick(); });
        // Rotation runs after the new backup is written, with today's date.
        backup::rotate(folder, QDate::currentDate());
    }
    messageBox(title(),
               QStringLiteral("Backup scritto in\n%1 (%2)").arg(QDir::toNativeSeparators(b.file), backup::sizeText(QFileInfo(b.file).size())),
               QMessageBox::Information);
}

void chooseFolder(QWidget *window)
{
    // When the environment variable is set, it decides the folder and the chooser is not opened.
    if (!qEnvironmentVariableIsEmpty("VLM_BACKUP_DIR")) {
        messageBox(title(),
                   QStringLiteral("La cartella dei backup è fissata dall'impostazione VLM_BACKUP_DIR:\n") +
                       QDir::toNativeSeparators(qEnvironmentVariable("VLM_BACKUP_DIR")),
                   QMessageBox::Information);
        return;
    }
    QFileDialog dlg(window, QStringLiteral("Cartella dei backup"), backup::defaultFolder());
    dlg.setObjectName(QStringLiteral("FolderDialog1"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    // A cancelled dialog or an empty selection leaves the chosen folder as it was.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString folder = dlg.selectedFiles().first();
    // mkpath also succeeds for an existing folder. An unwritable folder throws DbError before
    // setChosenFolder, so nothing is stored.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        throw DbError(QStringLiteral("Impossibile scrivere nella cartella ") + QDir::toNativeSeparators(folder));
    backup::setChosenFolder(folder);
}

void restore(QWidget *window)
{
    const QString file = openFileName(window, QStringLiteral("Ripristina da un backup"), backup::defaultFolder(),
                                      QStringLiteral("Backup (*.sql.gz)"));
    if (file.isEmpty()) return;
    const backup::Info b = backup::inspect(file);  // a bad file stops here, with nothing changed
    const DbConfig &c = alias();
    // The first question names the target database, its server and the backup's date and time. A
    // "no" returns before anything is touched.
    if (!ask(title(), QStringLiteral("Sostituire il database \"%1\" sul server %2 con il backup del %3 alle %4?\n\n"
                                     "Lo stato attuale viene salvato prima in un altro backup. Chiudere il programma "
                                     "sulle altre postazioni prima di continuare.")
                          .arg(c.name, serverName(c), b.taken.toString(QStringLiteral("dd/MM/yyyy")),
                               b.taken.toString(QStringLiteral("HH:mm:ss")))))
        return;
    backup::Info safety;
    // A backup of another database is restored here only when the operator says so, with its name before him.
    if (b.database != c.name &&
        !ask(title(), QStringLiteral("Il backup è del database \"%1\", non di \"%2\".\nRipristinarlo comunque nel database \"%2\"?")
                          .arg(b.database, c.name)))
        return;
    {
        Progress p(window, title(), QStringLiteral("Ripristino del database ..."), Progress::kBusy);
        // The backup's own database name is passed on; when it differs from the configured one,
        // the operator has accepted it in the second question.
        safety = backup::restore(file, backup::defaultFolder(), b.database, [&](qint64) { p.tick(); });
    }
    messageBox(title(),
               QStringLiteral("Database ripristinato dal backup del %1 alle %2.\nLo stato di prima è nel backup\n%3")
                   .arg(b.taken.toString(QStringLiteral("dd/MM/yyyy")), b.taken.toString(QStringLiteral("HH:mm:ss")),
                        QDir::toNativeSeparators(safety.file)),
               QMessageBox::Information);
    // A backup of an older version: brought up to date on the own server, and on a shared
    // one the operator is told how.
    if (b.version < schema::programVersion()) startup::databaseReady(startup::ownServer(), window);
}

}  // namespace vlm::backupmenu

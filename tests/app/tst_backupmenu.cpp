// The main window's "Backup" menu: only for the highest level; a backup now into the
// backup folder; the folder chosen at the workstation; a restore that names the backup's
// day and time before it replaces anything.
#include "app/TFormMain.h"
#include "platform/Backup.h"
#include "platform/Db.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QtTest>

using vlmtest::Answerer;
using vlmtest::TestDb;
using vlmtest::pickFile;

namespace {

// Adds a login person with an empty password, 9 in five level fields and the given digit in
// LivelloP. The tests show that 9 there shows the Backup menu and 8 hides it.
qint64 addUser(const QString &utente, int digit)
{
    return TestDb::addPerson(QStringLiteral("Utente ") + utente, QStringLiteral("Utente,Password,LivelloF,LivelloM,LivelloS,LivelloV,LivelloA,LivelloP"),
                             QStringLiteral("'%1','',9,9,9,9,9,%2").arg(utente).arg(digit));
}

// Finds an action by its object name; returns null when there is none.
QAction *action(TFormMain &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }

// Joins the result of CHECKSUM TABLE on Elenchi with its row count; comparing two results tells
// whether the table's rows changed.
QString elenchi() { return TestDb::scalar(QStringLiteral("checksum table Elenchi")).toString() + TestDb::scalar(QStringLiteral("select count(*) from Elenchi")).toString(); }

}  // namespace

class TstBackupMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // QStandardPaths test mode puts the saved folder choice in a test location, away from the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);  // the chosen folder goes to a test settings file
        VLM_TEST_INIT;
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        // The admin account is used to reset the data and to drop the database named after the
        // test one plus "_restore", so each test starts without it.
        TestDb::useAdminAccount();
        TestDb::reset();
        TestDb::adminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1_restore`").arg(TestDb::name()));
        // The desks' account of the README's grants, as on a shared server.
        TestDb::useDeskAccount();
        // Backups go to the temporary folder. While this variable is set, the folder action only
        // reports it, as folderChosenAtTheWorkstation checks.
        qputenv("VLM_BACKUP_DIR", m_dir.path().toUtf8());
        // Emptied before each test, so backup::list counts only this test's backups.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }
    void cleanupTestCase()
    {
        // Dropping the program's database uses the admin account again.
        TestDb::useAdminAccount();
        TestDb::dropProgram();
    }

    void onlyForTheHighestLevel();
    void backupNowThenRestore();
    void folderChosenAtTheWorkstation();
    void anotherDatabasesBackupOnlyWhenConfirmed();

private:
    // Holds the backups for the whole test case; QTemporaryDir removes it when destroyed.
    QTemporaryDir m_dir;
};

// Level 8 hides the Backup menu and 9 shows it; logging out hides it again. The inner scope
// destroys the first window before the second is built.
void TstBackupMenu::onlyForTheHighestLevel()
{
    addUser(QStringLiteral("capo"), 9);
    addUser(QStringLiteral("quasi"), 8);
    vlmtest::setWorkstationUser("quasi");
    {
        TFormMain w;
        QVERIFY(w.userId() > 0);
        QVERIFY(!w.Backup1->menuAction()->isVisible());
    }
    vlmtest::setWorkstationUser("capo");
    TFormMain w;
    QVERIFY(w.Backup1->menuAction()->isVisible());
    w.Login1->trigger();  // logout
    QVERIFY(!w.Backup1->menuAction()->isVisible());
}

void TstBackupMenu::backupNowThenRestore()
{
    addUser(QStringLiteral("capo"), 9);
    vlmtest::setWorkstationUser("capo");
    TFormMain w;
    const QString before = elenchi();
    Answerer a;
    // One backup file appears, and the single message names its file.
    action(w, "BackupOra1")->trigger();
    const QList<vlm::backup::Info> made = vlm::backup::list(m_dir.path());
    QCOMPARE(made.size(), 1);
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(a.texts().first().contains(QFileInfo(made.first().file).fileName()));

    // Rows are deleted so that a restore shows up in the fingerprint.
    TestDb::exec(QStringLiteral("delete from Elenchi limit 5"));
    const QString changed = elenchi();
    // No: nothing replaced.
    a.clear();
    // After No there is a single question, which names the backup's day and time, and the table
    // stays as changed.
    a.answer(QMessageBox::No);
    pickFile(a, made.first().file);
    action(w, "Ripristina1")->trigger();
    QCOMPARE(a.messages().size(), 1);
    const QString question = a.texts().first();
    QVERIFY2(question.contains(made.first().taken.toString(QStringLiteral("dd/MM/yyyy"))) &&
                 question.contains(made.first().taken.toString(QStringLiteral("HH:mm:ss"))),
             qPrintable(question));
    QCOMPARE(elenchi(), changed);
    // Yes: the rows of the backup, and the state before kept in another backup.
    a.clear();
    a.answer(QMessageBox::Yes);
    pickFile(a, made.first().file);
    action(w, "Ripristina1")->trigger();
    // After Yes there are two messages, the question and the result. The table matches the state
    // before the deletion, and a second backup holds the state before the restore.
    QCOMPARE(a.messages().size(), 2);
    QVERIFY(a.texts().last().startsWith(QStringLiteral("Database ripristinato")));
    QCOMPARE(elenchi(), before);
    QCOMPARE(vlm::backup::list(m_dir.path()).size(), 2);

    // A file that is no backup: the error box, nothing replaced.
    const QString bad = m_dir.filePath(QStringLiteral("altro.sql.gz"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("niente");
    f.close();
    a.clear();
    pickFile(a, bad);
    action(w, "Ripristina1")->trigger();
    QCOMPARE(a.messages().size(), 1);
    QCOMPARE(a.messages().first().icon, QMessageBox::Critical);
    QCOMPARE(elenchi(), before);
}

void TstBackupMenu::folderChosenAtTheWorkstation()
{
    addUser(QStringLiteral("capo"), 9);
    vlmtest::setWorkstationUser("capo");
    TFormMain w;
    Answerer a;
    // Fixed by the setting: said so, nothing asked.
    action(w, "CartellaBackup1")->trigger();
    QCOMPARE(a.messages().size(), 1);
    QVERIFY(a.texts().first().contains(QStringLiteral("VLM_BACKUP_DIR")));

    // With the variable unset, the action asks for a folder through the dialog handled below.
    qunsetenv("VLM_BACKUP_DIR");
    const QString chosen = m_dir.filePath(QStringLiteral("disco-esterno"));
    QDir().mkpath(chosen);
    a.clear();
    a.onDialog(QStringLiteral("FolderDialog1"), [chosen](QWidget *d) {
        auto *fd = static_cast<QFileDialog *>(d);
        fd->setDirectory(chosen);
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
        static_cast<QDialog *>(fd)->accept();
    });
    action(w, "CartellaBackup1")->trigger();
    // Canonical paths are compared so that symlinks and relative forms do not matter.
    QCOMPARE(QDir(vlm::backup::defaultFolder()).canonicalPath(), QDir(chosen).canonicalPath());
    action(w, "BackupOra1")->trigger();
    QCOMPARE(vlm::backup::list(chosen).size(), 1);
    // The choice persists in the settings, so it is cleared before the next test.
    vlm::backup::setChosenFolder(QString());
}


void TstBackupMenu::anotherDatabasesBackupOnlyWhenConfirmed()
{
    addUser(QStringLiteral("capo"), 9);
    vlmtest::setWorkstationUser("capo");
    TFormMain w;
    const QString before = elenchi();
    // The backup is taken directly, without the menu.
    const vlm::backup::Info b = vlm::backup::take(m_dir.path());
    // The same backup, as taken from the database "altro".
    const QString other = m_dir.filePath(QStringLiteral("altro.sql.gz"));
    QProcess sh;
    // The shell pipeline unpacks the backup, sets database= on its first line to "altro", and
    // packs it again.
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("gzip -dc '%1' | sed '1s/database=[^ ]*/database=altro/' | gzip > '%2'")
                                                               .arg(b.file, other)});
    QVERIFY(sh.waitForFinished(60000) && sh.exitCode() == 0);
    TestDb::exec(QStringLiteral("delete from Elenchi limit 5"));
    const QString changed = elenchi();

    // The second question names the other database: no leaves everything as it was.
    Answerer a;
    // Queued in order: the first answer goes to the restore question, the second to the question
    // about the other database.
    a.answer(QMessageBox::Yes);
    a.answer(QMessageBox::No);
    pickFile(a, other);
    action(w, "Ripristina1")->trigger();
    QCOMPARE(a.messages().size(), 2);
    QVERIFY2(a.texts().last().contains(QStringLiteral("\"altro\"")) && a.texts().last().contains(TestDb::name()),
             qPrintable(a.texts().last()));
    QCOMPARE(elenchi(), changed);

    a.clear();
    // Answering Yes to both questions restores the rows even though the backup names another
    // database.
    a.answer(QMessageBox::Yes);
    a.answer(QMessageBox::Yes);
    pickFile(a, other);
    action(w, "Ripristina1")->trigger();
    QVERIFY(a.texts().last().startsWith(QStringLiteral("Database ripristinato")));
    QCOMPARE(elenchi(), before);
}

QTEST_MAIN(TstBackupMenu)
#include "tst_backupmenu.moc"

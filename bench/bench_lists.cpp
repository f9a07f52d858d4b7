// The lists and searches a desk user runs all day, at the volume of a large branch after ten
// years (bench/generate.sql), timed through the real windows side by side with the server's
// own time for the statements they sent.
//
// The server's time is read from its slow log (every statement, kept in mysql.slow_log for
// the run): the sum of the query times of what the program's connections sent during the
// operation, set-up statements of a new connection left out. Medians of 5 runs; a search is
// typed key by key and each key is one run, the worst key shown too.
//   VLM_BENCH_SEED  seed of the generated data (default 1)
//   VLM_BENCH_SCALE N times the data of one large branch, over the same ten years (default 1)
//   VLM_BENCH_SHOTS a folder: each list is also saved there as a picture, as it was drawn
#include "app/TFoEleScad.h"
#include "app/TFormMain.h"
#include "appointments/TFoEleApp.h"
#include "donors/TFoEleDon.h"
#include "platform/Controls.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/SqlScript.h"
#include "services/RisorsaLibera.h"
#include "services/TFoElenco.h"
#include "shifts/TFoTurni.h"
#include "stock/TFarmaci.h"
#include "support/Answerer.h"
#include "support/ModuleWindows.h"
#include "support/TestDb.h"
#include "support/Workstation.h"
#include "volunteers/TFoEleVds.h"
#include "volunteers/TFoVolontario.h"

#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>

using vlmtest::TestDb;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

qint64 testConnectionId() { return TestDb::scalar(QStringLiteral("select connection_id()")).toLongLong(); }

// Milliseconds the server spent on what the program sent since the last call.
double serverMs()
{
    const double ms = TestDb::scalar(QStringLiteral(
        "select coalesce(sum(time_to_sec(query_time)), 0) * 1000 from mysql.slow_log "
        "where thread_id <> %1 and sql_text not like 'SET %' and sql_text not like 'select 1'").arg(testConnectionId())).toDouble();
    TestDb::exec(QStringLiteral("truncate table mysql.slow_log"));
    return ms;
}

struct Figures {
    QList<double> program, server;
    int rows = 0;
};

void print(const char *what, const Figures &f, bool worst = false)
{
    const double p = median(f.program), s = median(f.server);
    std::printf("| %-44s | %7d | %9.1f | %9.1f | %6.2f |", what, f.rows, p, s, s > 0 ? p / s : 0.0);
    if (worst) {
        const double wp = *std::max_element(f.program.begin(), f.program.end());
        const double ws = *std::max_element(f.server.begin(), f.server.end());
        std::printf(" worst key %.1f ms (server %.1f ms)", wp, ws);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// One operation, `runs` times: program time around it, server time of what it sent.
Figures measure(int runs, const std::function<void()> &fn, const std::function<int()> &rows)
{
    Figures f;
    for (int i = 0; i < runs; ++i) {
        serverMs();
        QElapsedTimer t;
        t.start();
        fn();
        QCoreApplication::processEvents();  // painting and what the grid asks for
        f.program << t.nsecsElapsed() / 1e6;
        f.server << serverMs();
    }
    f.rows = rows();
    return f;
}

// A search typed key by key: each key is a run.
Figures typeKeys(const QString &word, const std::function<void(const QString &)> &type, const std::function<int()> &rows)
{
    Figures f;
    int worstRows = 0;
    for (int n = 1; n <= word.size(); ++n) {
        serverMs();
        QElapsedTimer t;
        t.start();
        type(word.left(n));
        QCoreApplication::processEvents();
        f.program << t.nsecsElapsed() / 1e6;
        f.server << serverMs();
        worstRows = qMax(worstRows, rows());
    }
    f.rows = worstRows;
    return f;
}

// The window as drawn, into VLM_BENCH_SHOTS when it is set.
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("VLM_BENCH_SHOTS");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// bench/generate.sql for `scale` branches: each count written {n} becomes the literal
// n * scale, {n-1} one less (the sequence tables seq_1_to_N need a literal).
QString scaledScript(const QString &script, qint64 scale)
{
    static const QRegularExpression count(QStringLiteral("\\{([0-9]+)(-1)?\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = count.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(script).mid(last, m.capturedStart() - last);
        out += QString::number(m.captured(1).toLongLong() * scale - (m.capturedLength(2) > 0 ? 1 : 0));
        last = m.capturedEnd();
    }
    out += QStringView(script).mid(last);
    return out;
}

long rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().split(' ').value(1).toLong() * 4096 / (1024 * 1024);
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bench_lists"));
    TestDb::initProgram();
    QFile gen(QStringLiteral(VLM_SOURCE_DIR "/bench/generate.sql"));
    gen.open(QIODevice::ReadOnly);
    const int seed = qEnvironmentVariableIsSet("VLM_BENCH_SEED") ? qEnvironmentVariableIntValue("VLM_BENCH_SEED") : 1;
    const int scale = qEnvironmentVariableIsSet("VLM_BENCH_SCALE") ? qEnvironmentVariableIntValue("VLM_BENCH_SCALE") : 1;
    if (scale < 1) {
        std::fprintf(stderr, "VLM_BENCH_SCALE must be a positive whole number\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    vlm::runSqlScript(QStringLiteral("TEST"),
                      QStringLiteral("SET @seed = %1;\n").arg(seed) + scaledScript(QString::fromUtf8(gen.readAll()), scale));
    std::printf("data (seed %d, scale %d): %lld people, %lld services, %lld clock records, %lld shift rows, %lld stock movements, "
                "%lld donors, %lld donations, %lld appointment slots; generated in %.1f s\n",
                seed, scale, TestDb::count(QStringLiteral("volontari")), TestDb::count(QStringLiteral("servizi")),
                TestDb::count(QStringLiteral("cartellini")), TestDb::count(QStringLiteral("Turni")),
                TestDb::count(QStringLiteral("Movimenti")), TestDb::count(QStringLiteral("donatori")),
                TestDb::count(QStringLiteral("donazioni")), TestDb::count(QStringLiteral("Appuntamenti")), t.elapsed() / 1000.0);

    TestDb::exec(QStringLiteral("set global log_output='TABLE'"));
    TestDb::exec(QStringLiteral("set global long_query_time=0"));
    TestDb::exec(QStringLiteral("set global slow_query_log=1"));
    vlm::disconnectAll();  // every program connection starts after the log is on

    std::printf("\n| operation | rows | program ms | server ms | ratio |\n|---|---|---|---|---|\n");
    vlmtest::Answerer answers;  // boxes are answered, none is expected
    {
        TFoElenco e;
        e.resize(1000, 700);
        e.show();
        const auto rows = [&] { return e.table()->rowCount(); };
        e.CheckBox2->setCheckState(Qt::Unchecked);
        e.CheckBox1->setCheckState(Qt::Unchecked);
        print("services list, coming", measure(5, [&] { e.CarElenco(); }, rows));
        e.CheckBox1->setCheckState(Qt::Checked);
        print("services list, \"Passati\"", measure(5, [&] { e.CarElenco(); }, rows));
        e.CheckBox1->setCheckState(Qt::PartiallyChecked);
        e.CheckBox2->setCheckState(Qt::PartiallyChecked);
        print("services list, every service", measure(5, [&] { e.CarElenco(); }, rows));
        // Scrolled down ten pages: the largest list, as open as a user gets it.
        for (int i = 0; i < 10; ++i) {
            e.SG1->scrollToBottom();
            QCoreApplication::processEvents();
        }
        std::printf("| (every service scrolled down: %d rows read) | | | | |\n", e.table()->rowCount());
        shot(&e, "elenco");
        // Scrolled to the end, a page at a time: each page starts after the last row read.
        print("services list, every service: scrolled to the end", measure(1, [&] {
                  e.CarElenco();
                  while (e.SG1->model()->canFetchMore(QModelIndex())) e.SG1->model()->fetchMore(QModelIndex());
              }, rows));
        std::printf("| (every service read: %ld MB resident, peak %ld MB) | | | | |\n", rssMb(), peakRssMb());
        // The whole list as print and mail read it: the rest in large pages.
        print("services list, every service: the rest at once", measure(1, [&] {
                  e.CarElenco();
                  e.model()->fetchAll();
              }, rows));
        // The same rows in one statement, sent by the command-line client (its memory is not
        // the program's): the server's time is the figure to compare with.
        print("  (the same rows in one statement, server alone)", measure(1, [&] {
                  QProcess c;
                  c.setStandardOutputFile(QProcess::nullDevice());
                  c.start(QStringLiteral("mariadb"), {QStringLiteral("-S"), qEnvironmentVariable("VLM_DB_SOCKET"), TestDb::name(), QStringLiteral("-e"),
                                                     QStringLiteral("select ID,dataservizio,orariopartenza,durata,cognomepz,luogoprelievo,siglamezzo,Autista,"
                                                                    "Volontario1,tipomezzo from servizic order by dataservizio desc,orariopartenza desc,ID desc")});
                  c.waitForFinished(-1);
              }, rows));
        // A click on the first column's title: the first page in that column's order.
        print("services list, every service: title click", measure(5, [&] {
                  e.CarElenco();
                  emit e.SG1->horizontalHeader()->sectionClicked(0);
              }, rows));
        print("services list, every service: title click on the name", measure(5, [&] {
                  e.CarElenco();
                  emit e.SG1->horizontalHeader()->sectionClicked(3);
              }, rows));
        print("services list, every service: title click on the crew", measure(5, [&] {
                  e.CarElenco();
                  emit e.SG1->horizontalHeader()->sectionClicked(6);
              }, rows));
        std::printf("| (peak memory with every service read: %ld MB, now %ld MB) | | | | |\n", peakRssMb(), rssMb());
        e.CheckBox2->setCheckState(Qt::Unchecked);
        e.CheckBox1->setCheckState(Qt::Checked);
        e.CarElenco();
        print("services search 'Gallo' per key, \"Passati\"",
              typeKeys(QStringLiteral("Gallo"), [&](const QString &s) { e.Edit1->setText(s); }, rows), true);
        e.Edit1->clear();
        print("services search 'Zzz' per key (no match)",
              typeKeys(QStringLiteral("Zzz"), [&](const QString &s) { e.Edit1->setText(s); }, rows), true);
        e.Edit1->clear();
    }
    {
        // The booking form checks each crew member and the vehicle as they are picked: is
        // the resource on another service of that day at that time?
        const QString persona = TestDb::scalar(QStringLiteral("select Nome from volontari order by ID limit 1")).toString();
        const QString mezzo = TestDb::scalar(QStringLiteral("select Siglamezzo from mezzi order by ID limit 1")).toString();
        const vlm::ServizioInCorso nuovo{QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("03:00"),
                                         QStringLiteral("00:30"), 0};
        print("booking: crew member check", measure(5, [&] { vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("V"), persona, nuovo); },
                                                  [] { return 0; }));
        print("booking: vehicle check", measure(5, [&] { vlm::RisorsaLibera(QStringLiteral("Db3"), QStringLiteral("M"), mezzo, nuovo); },
                                              [] { return 0; }));
    }
    {
        TFoEleApp a;
        a.show();
        const auto rows = [&] { return a.table()->rowCount(); };
        print("visits list, coming", measure(5, [&] { a.CarTabella(); }, rows));
        a.CheckBox1->setCheckState(Qt::Checked);
        print("visits list, \"Passati\"", measure(5, [&] { a.CarTabella(); }, rows));
        a.CheckBox1->setCheckState(Qt::PartiallyChecked);
        print("visits list, every visit", measure(5, [&] { a.CarTabella(); }, rows));
        print("visits list, every visit: title click on the time", measure(5, [&] { a.DBGrid1->clickTitle(3); }, rows));
        print("visits list, every visit: title click on the free slots", measure(5, [&] { a.DBGrid1->clickTitle(5); }, rows));
    }
    {
        TFoEleVds v;
        v.show();
        const auto rows = [&] { return v.table()->rowCount(); };
        print("volunteer list, state \"Attivo\"", measure(5, [&] { v.Aggiorna(); }, rows));
        print("volunteer list, per key of the name 'Rossi'",
              typeKeys(QStringLiteral("Rossi"), [&](const QString &s) { v.Edit1->setText(s); }, rows), true);
        shot(&v, "volontari");
        v.Edit1->clear();
        v.cbStato->setEditText(QString());
        print("volunteer list, everybody", measure(5, [&] { v.Aggiorna(); }, rows));
    }
    {
        // The record of the busiest person, its history tab: every clock-in, service and
        // shift of ten years.
        const qint64 id = TestDb::scalar(QStringLiteral("select IdAutista from servizi where IdAutista > 0 group by IdAutista order by count(*) desc limit 1")).toLongLong();
        TFoVolontario r;
        r.setCodice(id);
        r.show();
        QCoreApplication::processEvents();
        const auto rows = [&] { return r.DBGrid3->model()->rowCount(); };
        print("volunteer record, history tab", measure(5, [&] {
            r.PageControl1->setCurrentWidget(r.TabAnagrafici);
            r.PageControl1->setCurrentWidget(r.TabServizi);
        }, rows));
    }
    {
        TFarmaci f;
        f.show();
        const auto rows = [&] { return f.table()->rowCount(); };
        print("stock articles, whole list", measure(5, [&] { f.CarElenco(); }, rows));
        shot(&f, "farmaci");
        print("stock article search per key 'garza'",
              typeKeys(QStringLiteral("garza"), [&](const QString &s) { f.Edit1->setText(s); f.Edit1Edited(s); }, rows), true);
    }
    {
        TFoEleDon d;
        d.show();
        const auto rows = [&] { return d.table()->rowCount(); };
        print("donor list", measure(5, [&] { d.CarElenco(); }, rows));
        print("donor name per key 'Rossi'",
              typeKeys(QStringLiteral("Rossi"), [&](const QString &s) { d.Edit1->setText(s); }, rows), true);
        shot(&d, "donatori");
    }
    {
        // What falls due of every kind, for a user who sees them all: ten years of lots,
        // qualifications and people, the past still relevant and the next 60 days.
        TFoEleScad d(999999, 1);
        d.show();
        const auto rows = [&] { return d.table()->rowCount(); };
        print("deadlines, every kind, 60 days", measure(5, [&] { d.CarElenco(); }, rows));
        shot(&d, "scadenze");
    }
    {
        Figures f = measure(5, [] {
            TFoTurni r;
            r.show();
        }, [] { return 0; });
        TFoTurni r;
        r.show();
        f.rows = r.table()->rowCount();
        print("roster on opening", f);
        r.DBGrid1->scrollToBottom();
        QCoreApplication::processEvents();
        shot(&r, "turni");
    }
    std::printf("\npeak resident memory with the largest list open: %ld MB\n", peakRssMb());

    // Every module window, opened as its menu opens it: what a window reads when it opens
    // must not grow with the years either.
    std::printf("\n| window opened | | program ms | server ms | ratio |\n|---|---|---|---|---|\n");
    qint64 boxes = answers.messages().size();
    for (const vlmtest::ModuleWindow &m : vlmtest::moduleWindows()) {
        std::unique_ptr<QDialog> w;
        const Figures f = measure(3, [&] {
            w.reset(m.make());
            w->show();
        }, [] { return 0; });
        w.reset();
        print(m.name, f);
        const qint64 shown = answers.messages().size() - boxes;
        if (shown > 0) std::printf("|   (%lld boxes on opening: %s) | | | | |\n", shown, qPrintable(answers.texts().constLast()));
        boxes = answers.messages().size();
    }

    // Start-up to the main window of a user whose medicines level opens the expiry notice
    // (mailed already today, so nothing is sent); the notice is closed as soon as it shows.
    TestDb::exec(QStringLiteral("insert into volontari(Nome, stato, Utente, LivelloF) values('Farmacista Bench', 'Attivo', 'bench.farma', 6)"));
    TestDb::exec(QStringLiteral("delete from Dati where NOME='INVIOSCADENZE'"));
    TestDb::exec(QStringLiteral("insert into Dati(NOME, VALORE) values('INVIOSCADENZE', date_format(current_date, '%d/%m/%Y'))"));
    vlmtest::setWorkstationUser("bench.farma");
    QTimer closer;
    QList<double> noticeAt;
    QElapsedTimer start;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            noticeAt << start.nsecsElapsed() / 1e6;
            w->close();
        }
    });
    closer.start(1);
    Figures s;
    for (int i = 0; i < 5; ++i) {
        serverMs();
        start.start();
        TFormMain w;
        w.show();
        QCoreApplication::processEvents();
        s.program << start.nsecsElapsed() / 1e6;
        s.server << serverMs();
    }
    closer.stop();
    s.rows = noticeAt.size();
    print("start-up to the main window (notice shown)", s);
    std::printf("boxes answered: %lld\n", qint64(answers.messages().size()));
    for (const QString &t : answers.texts()) std::printf("  %s\n", qPrintable(t.section(QLatin1Char('\n'), 0, 0)));
    TestDb::exec(QStringLiteral("set global slow_query_log=0"));
    TestDb::exec(QStringLiteral("set global long_query_time=10"));
    TestDb::exec(QStringLiteral("set global log_output='FILE'"));
    TestDb::exec(QStringLiteral("truncate table mysql.slow_log"));
    TestDb::dropProgram();
    return 0;
}

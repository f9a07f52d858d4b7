/*
 * Runs an attendance terminal. Enter in the entry box looks up a person by key or fiscal code. If
 * the person has no open clock record (a cartellini row without exit time), one is opened for the
 * chosen activity; otherwise the open one is closed with its exit time and worked time. The
 * on-duty list shows open records, read by CarElenco at start, after each entry and at each timer
 * tick. The activity drop-down is filled from list E by FormActivate. Each handler holds the
 * kDBVlm connection through a ConnectionScope only for its own run.
 */
#include "volunteers/TFoPresenze.h"

#include "platform/Pictures.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Controls.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

using namespace vlm;

namespace {

// Now, to the second, as the clock records keep it.
QDateTime now()
{
    // Milliseconds are dropped, so a clock of 10:15:30.742 is stored as 10:15:30.
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

}  // namespace

TFoPresenze::TFoPresenze(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoPresenze"));
    setWindowTitle(QStringLiteral("Presenze"));
    setFixedSize(820, 846);

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar spans the fixed window width.
    menu->setGeometry(0, 0, width(), 24);
    QMenu *storico = menu->addMenu(QStringLiteral("Storico"));
    storico->menuAction()->setObjectName(QStringLiteral("Storico1"));
    QAction *elenco = storico->addAction(QStringLiteral("Elenco Attività"));
    elenco->setObjectName(QStringLiteral("ElencoAttivita1"));

    Form f(this);
    Image1 = f.label("Image1", QString(), 16, 34, 110, 110);
    Image1->setPixmap(logoPicture(110));

    QFont tf(QStringLiteral("Arial"));
    tf.setPixelSize(36);
    tf.setBold(true);
    f.label("Label1", QStringLiteral("Rilevazione Presenze"), 150, 46, 620, 44)->setFont(tf);
    QFont bf(QStringLiteral("Arial"));
    bf.setPixelSize(20);
    f.label("Label2", QStringLiteral("Comitato di Valdrena"), 150, 96, 620, 28)->setFont(bf);

    QFont lf(QStringLiteral("Arial"));
    lf.setPixelSize(15);
    lf.setBold(true);
    f.label("Label3", QStringLiteral("Inserire il Codice Fiscale"), 16, 158, 380, 22)->setFont(lf);

    QFont ef(QStringLiteral("Arial"));
    ef.setPixelSize(18);
    Edit1 = f.edit("Edit1", 16, 182, 380, 32);
    Edit1->setFont(ef);
    CB1 = f.dropDown("CB1", 412, 182, 392, 32);
    CB1->setFont(ef);
    // The starting activity; Edit1KeyPress keeps the first three characters of the trimmed text,
    // so "EM Servizio Sanitario di Emergenza" is stored as "EM ".
    CB1->setEditText(QStringLiteral("EM Servizio Sanitario di Emergenza"));

    f.label("Label4", QStringLiteral("Volontari in Servizio"), 16, 232, 380, 22)->setFont(lf);

    // A one-column table with exactly kLines fixed rows. It cannot be edited, selected, focused or
    // scrolled, so it works as a display board.
    Elenco = new QTableWidget(kLines, 1, this);
    Elenco->setObjectName(QStringLiteral("Elenco"));
    Elenco->horizontalHeader()->hide();
    Elenco->verticalHeader()->hide();
    Elenco->horizontalHeader()->setStretchLastSection(true);
    Elenco->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Elenco->verticalHeader()->setDefaultSectionSize(23);
    Elenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Elenco->setSelectionMode(QAbstractItemView::NoSelection);
    Elenco->setFocusPolicy(Qt::NoFocus);
    Elenco->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Elenco->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont gf(QStringLiteral("Courier New"));
    gf.setStyleHint(QFont::Monospace);
    gf.setPixelSize(19);
    gf.setBold(true);
    Elenco->setFont(gf);
    // The height fits every row without scrolling: 25 rows of 23 pixels plus 2, that is 577
    // pixels.
    Elenco->setGeometry(16, 256, 788, kLines * 23 + 2);
    // An item is created for each row up front, so CarElenco and lines() can call item(r, 0) on
    // any row without meeting a null item.
    for (int r = 0; r < kLines; ++r) Elenco->setItem(r, 0, new QTableWidgetItem);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 300000 ms is five minutes.
    Timer1->setInterval(300000);
    connect(Timer1, &QTimer::timeout, this, &TFoPresenze::Timer1Timer);

    on(Edit1, &QLineEdit::returnPressed, this, &TFoPresenze::Edit1KeyPress);

    // The first read runs before the timer starts, so the list is filled when the window first
    // appears.
    guard([this] { CarElenco(); });
    Timer1->start();
    Edit1->setFocus();
}

QStringList TFoPresenze::lines() const
{
    QStringList out;
    // Every row is returned, empty ones included, so the result always has kLines entries.
    for (int r = 0; r < Elenco->rowCount(); ++r) out << Elenco->item(r, 0)->text();
    return out;
}

void TFoPresenze::FormActivate()
{
    ConnectionScope own(kDBVlm);  // open only while a handler runs
    Query q(kDBVlm);
    // Each item is "CODICE DESCRIZIONE" in ID order; this shape is what the three-character code
    // taken at clock-in relies on.
    q.add(QStringLiteral("select * from Elenchi where tipo='E' order by ID"));
    q.open();
    QStringList items;
    for (; !q.eof(); q.next())
        items << q.str(QStringLiteral("CODICE")) + QLatin1Char(' ') + q.str(QStringLiteral("DESCRIZIONE"));
    q.close();
    CB1->setItems(items);  // the text in the box stays as typed or chosen
}

void TFoPresenze::CarElenco()
{
    ConnectionScope own(kDBVlm);  // open only while a handler runs
    // All lines are blanked first, so a person who clocked out does not stay on the board. Only
    // the first rowCount open records are shown; further ones are not.
    for (int r = 0; r < Elenco->rowCount(); ++r) Elenco->item(r, 0)->setText(QString());
    Query q(kDBVlm);
    q.add(QStringLiteral("select * from cartellini where isnull(uscita)"));
    q.open();
    for (int r = 0; !q.eof() && r < Elenco->rowCount(); q.next(), ++r) {
        const QDateTime entrata = q.dateTime(QStringLiteral("entrata"));
        // Each line holds the person key, the name, the entry time as dd/MM/yyyy HH:mm:ss and the
        // activity, separated by blanks.
        Elenco->item(r, 0)->setText(QString::number(q.integer(QStringLiteral("Codice"))) + QLatin1Char(' ')
                                    + q.str(QStringLiteral("Nome")) + QLatin1Char(' ')
                                    + entrata.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char(' ')
                                    + q.str(QStringLiteral("TIPO")));
    }
    q.close();
}

void TFoPresenze::Timer1Timer()
{
    // Stopped while the list is read; started again whatever happened, so that the
    // terminal goes on refreshing once the server answers again.
    Timer1->stop();
    // The read runs under guard, so a failure does not keep the start call below from running.
    guard([this] { CarElenco(); });
    Timer1->start();
}

void TFoPresenze::Edit1KeyPress()
{
    // The entry is trimmed and upper-cased, so a fiscal code typed in lower case still matches.
    const QString entry = Edit1->text().trimmed().toUpper();
    // An empty entry names nobody (it would match every person stored without a fiscal code).
    if (entry.isEmpty()) {
        Edit1->clear();
        return;
    }
    {
        ConnectionScope own(kDBVlm);  // open only while a handler runs
        Query q(kDBVlm);
        q.add(QStringLiteral("select id,nome from volontari where id=:cod or Trim(codicefiscale)=Trim(:cdf)"));
        // A numeric entry is also tried as the person key. Text that is no number becomes 0, so
        // "42" matches person 42 or a fiscal code "42", while a fiscal code matches only through
        // its own column.
        q.bindInt(QStringLiteral("cod"), strToIntDef(entry, 0));
        q.bindText(QStringLiteral("cdf"), entry);
        q.open();
        if (q.isEmpty()) {
            q.close();
            // The connection is closed before the message box waits for the user.
            vlm::disconnect(kDBVlm);
            messageBox(QStringLiteral("Errore"), QStringLiteral("Volontario non riconosciuto"));
            Edit1->clear();
            return;
        }
        // If the key of one person and the fiscal code of another both match, the first row
        // returned is the one clocked.
        const QString nome = q.str(QStringLiteral("Nome"));
        const qint64 id = q.integer(QStringLiteral("ID"));
        q.close();

        // The activity of the drop-down: its code and the blank after it.
        const QString tipo = CB1->currentText().trimmed().left(3);

        q.clear();
        // At most one open record is looked for per person; its presence decides between clock-in
        // and clock-out.
        q.add(QStringLiteral("select * from cartellini where codice=:cod and isnull(uscita)"));
        q.bindInt(QStringLiteral("cod"), id);
        q.open();
        // No open record: a clock-in row is written with the current time and the activity code,
        // and its exit stays NULL, which keeps it on the board.
        if (q.isEmpty()) {
            q.close();
            Query w(kDBVlm);
            w.add(QStringLiteral("insert into cartellini(codice,nome,entrata,tipo) values(:cod,:nom,:ent,:TPP)"));
            w.bindInt(QStringLiteral("cod"), id);
            w.bindText(QStringLiteral("nom"), nome);
            w.bindDateTime(QStringLiteral("ent"), now());
            w.bindText(QStringLiteral("TPP"), tipo);
            w.exec();
        } else {
            const qint64 idd = q.integer(QStringLiteral("ID"));
            q.close();
            Query w(kDBVlm);
            // The exit time is stored first; the worked time is computed by a second statement
            // from the stored entry and exit. Example: entry 08:30:00, exit 14:15:30 gives tempo
            // 05:45:30.
            w.add(QStringLiteral("update cartellini set uscita=:usc where id=:IDD"));
            w.bindDateTime(QStringLiteral("usc"), now());
            w.bindInt(QStringLiteral("IDD"), idd);
            w.exec();
            w.clear();
            w.add(QStringLiteral("update cartellini set tempo=timediff(uscita,entrata) where id=:IDD"));
            w.bindInt(QStringLiteral("IDD"), idd);
            w.exec();
        }
        // The box is cleared inside the scope, and the list is read after the scope ends;
        // CarElenco opens its own scope.
        Edit1->clear();
    }
    CarElenco();
}

/*
 * Shows one day's services as a sheet of 36 half-hour slots, 06:00 to 23:30. Row 0 holds the
 * titles and column 0 the slot times. Riempi rebuilds the whole sheet on connection kDb5, with one
 * column per vehicle or, when the hidden CheckBox1 is ticked, one per person. It writes each
 * service into the slots it overlaps and marks in red, with a tooltip, assignments whose licence
 * or inspection has expired. Button2 and Button3 step the day, and Button1 flips the view. In
 * "Auto" mode a two-minute timer returns to today and flips the view on every tick. dimensiona
 * scales columns, rows and font to the window.
 */
#include "services/TFoGiorno.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Guard.h"
#include "platform/Form.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <algorithm>

using namespace vlm;

namespace {
// Row r (1..36) starts at slotStart(r): row 1 is 21600 s (06:00), row 36 is 21600 + 35 × 1800 =
// 84600 s (23:30).
constexpr int kSlots = 36;                // 06:00 ... 23:30
constexpr int kFirstSlot = 6 * 3600;      // seconds
constexpr int kSlotLength = 30 * 60;
// 29 rather than 30 minutes, so a slot's end does not reach the next slot's start.
constexpr int kSlotSpan = 29 * 60;        // a slot covers its start to start + 29 minutes

int slotStart(int row) { return kFirstSlot + (row - 1) * kSlotLength; }

// A time column in seconds from midnight. A time past 24 hours keeps its hours; anything
// that is not a time is a conversion error.
int seconds(const Query &q, const QString &col)
{
    const QVariant v = q.value(col);
    // A valid QTime is used directly; any other value, including a null, goes through the text
    // parse below. A null becomes empty text, which fails the match and throws.
    if (v.typeId() == QMetaType::QTime && v.toTime().isValid()) return v.toTime().msecsSinceStartOfDay() / 1000;
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    // Optional sign, any number of hours, one or two digits of minutes and optional seconds:
    // "25:10" gives 90600 s and "-0:30" gives -1800 s.
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d+):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) throw DbError(QLatin1Char('\'') + t + QStringLiteral("' non è un orario valido"));
    const int s = m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60 + m.captured(4).toInt();
    return m.captured(1).isEmpty() ? s : -s;
}

// A service from start to end touches the slot starting at t when either end lies in the
// slot or the service covers it whole (all bounds included).
bool overlaps(int start, int end, int t)
{
    // Example: a service at 08:45 lasting 00:30 runs from 31500 to 33300 s. The 08:30 slot
    // (30600–32340) holds its start and the 09:00 slot (32400–34140) its end, so both are filled.
    // The 09:30 slot (34200–35940) holds neither end and is not covered, so it stays empty.
    const int te = t + kSlotSpan;
    return (start >= t && start <= te) || (end >= t && end <= te) || (start <= t && end >= te);
}

}  // namespace

TFoGiorno::TFoGiorno(QWidget *parent, int livello) : ListWindow(parent), m_giorno(QDate::currentDate())
{
    setObjectName(QStringLiteral("TFoGiorno"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(1100, 760);

    Form f(this);
    // Never shown: its tick only chooses the person view, and Button1 flips it.
    CheckBox1 = f.check("CheckBox1", QStringLiteral("Tipo"), 0, 0, 100, 30);
    CheckBox1->setVisible(false);

    CheckBox2 = f.check("CheckBox2", QStringLiteral("Auto"), 8, 6, 64, 28);
    CheckBox2->setAutoFillBackground(true);
    CheckBox2->setBackgroundRole(QPalette::Window);
    QPalette p = CheckBox2->palette();
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, Qt::black);
    CheckBox2->setPalette(p);
    // Ticked before the toggled signal is connected, so the handler does not run here; the timer
    // is started at the end of the constructor instead.
    CheckBox2->setChecked(true);

    Button1 = f.button("Button1", QStringLiteral(">"), 84, 6, 40, 28);
    Button2 = f.button("Button2", QStringLiteral("-"), 132, 6, 40, 28);
    Button3 = f.button("Button3", QStringLiteral("+"), 180, 6, 40, 28);
    QFont bf = Button1->font();
    bf.setBold(true);
    bf.setPointSize(12);
    for (QPushButton *b : {Button1, Button2, Button3}) b->setFont(bf);
    // Flipping the view by hand is allowed only while the timer is not flipping it.
    Button1->setEnabled(false);  // "Auto" starts ticked

    Foglio = new QTableWidget(this);
    Foglio->setObjectName(QStringLiteral("Foglio"));
    Foglio->horizontalHeader()->hide();
    Foglio->verticalHeader()->hide();
    Foglio->horizontalHeader()->setMinimumSectionSize(1);
    Foglio->verticalHeader()->setMinimumSectionSize(1);
    Foglio->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Foglio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Foglio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Foglio->setSelectionMode(QAbstractItemView::NoSelection);
    Foglio->setFocusPolicy(Qt::NoFocus);
    Foglio->setWordWrap(false);
    Foglio->setTextElideMode(Qt::ElideNone);  // a long name is cut at the cell's edge
    // One title row plus one row per slot; columns beyond the time column are added by each fill.
    Foglio->setRowCount(kSlots + 1);
    Foglio->setColumnCount(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 120000 ms, two minutes between automatic refreshes.
    Timer1->setInterval(120000);

    // Below level 7 the day cannot be changed, the view cannot be flipped and "Auto" cannot be
    // unticked, so the timer keeps running.
    const bool navigazione = livello >= 7;
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button3), static_cast<QWidget *>(CheckBox2)})
        w->setVisible(navigazione);

    on(Button1, &QPushButton::clicked, this, &TFoGiorno::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoGiorno::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoGiorno::Button3Click);
    on(CheckBox2, &QCheckBox::toggled, this, &TFoGiorno::CheckBox2Click);
    on(Timer1, &QTimer::timeout, this, &TFoGiorno::Timer1Timer);

    setWindowTitle(QStringLiteral("Servizi del Giorno ") + dateToStr(m_giorno));
    Timer1->start();
}

TFoGiorno::~TFoGiorno()
{
    // The timer is stopped before the connection closes, so no tick starts a fill during teardown.
    Timer1->stop();
    vlm::disconnect(kDb5);
}

bool TFoGiorno::personView() const { return CheckBox1->isChecked(); }
int TFoGiorno::intervallo() const { return Timer1->interval(); }
void TFoGiorno::setIntervallo(int ms) { Timer1->setInterval(ms); }

void TFoGiorno::resizeEvent(QResizeEvent *e)
{
    ListWindow::resizeEvent(e);
    // The sheet fills the window below the 40-pixel strip that holds the buttons.
    Foglio->setGeometry(0, 40, width(), height() - 40);
    dimensiona();
}

void TFoGiorno::FormShow() { Riempi(); }

void TFoGiorno::Button1Click()
{
    // The new tick only takes effect through the refill that follows.
    CheckBox1->setChecked(!CheckBox1->isChecked());
    Riempi();
}

void TFoGiorno::Button2Click()
{
    m_giorno = m_giorno.addDays(-1);
    Riempi();
}

void TFoGiorno::Button3Click()
{
    m_giorno = m_giorno.addDays(1);
    Riempi();
}

void TFoGiorno::CheckBox2Click()
{
    const bool automatico = CheckBox2->isChecked();
    // Button1 is enabled only while automatic refresh is off.
    if (automatico) Timer1->start();
    else Timer1->stop();
    Button1->setEnabled(!automatico);
}

void TFoGiorno::Timer1Timer()
{
    // An error in the rebuild leaves the timer stopped.
    Timer1->stop();
    // Each tick also calls Button1Click, so the automatic sheet shows today and alternates between
    // the vehicle and person views.
    m_giorno = QDate::currentDate();
    Button1Click();
    Timer1->start();
}

QColor TFoGiorno::cellBackground(int row, int col, const QString &text)
{
    // Column 0 is checked first, so the corner cell of the title row is red too.
    if (col == 0) return QColor(Qt::red);
    if (row == 0) return QColor(Qt::cyan);  // the title row (aqua)
    if (!text.isEmpty()) return QColor(Qt::yellow);
    return QColor(Qt::white);
}

void TFoGiorno::setCell(int row, int col, const QString &text)
{
    // Items are created on first use and reused on later fills.
    auto *it = Foglio->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        Foglio->setItem(row, col, it);
    }
    it->setText(text);
    it->setBackground(cellBackground(row, col, text));
    it->setForeground(QColor(Qt::black));
    // Foreground and tooltip are reset on each write, so a mark from an earlier fill or an earlier
    // service in the same cell is cleared; markCell must therefore follow setCell.
    it->setToolTip(QString());
    it->setTextAlignment(col == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TFoGiorno::markCell(int row, int col, const QString &why)
{
    auto *it = Foglio->item(row, col);
    // An empty reason leaves the cell as setCell left it.
    if (!it || why.isEmpty()) return;
    it->setForeground(QColor(Qt::red));
    it->setToolTip(why);
}

QHash<qint64, TFoGiorno::Expiry> TFoGiorno::expiries()
{
    Query q(kDb5);
    q.add(QStringLiteral("select s.ID, va.Nome AUTISTA, va.SCADPATVLM PATENTE, m.Siglamezzo MEZZO, m.Revisione REVISIONE"));
    q.add(QStringLiteral("from servizi s left join volontari va on va.ID=s.IdAutista left join mezzi m on m.ID=s.Idmezzo"));
    // Rows come only for services of the day whose assigned driver has no licence or one expiring
    // before the day, or whose vehicle inspection fell due before it. The map is keyed by service
    // ID, and a service not in it gives an empty Expiry.
    q.add(QStringLiteral("where s.dataservizio = :DTA and ((s.IdAutista > 0 and (va.SCADPATVLM is null or va.SCADPATVLM < :DTA))"));
    q.add(QStringLiteral("or m.Revisione < :DTA)"));
    q.bindDate(QStringLiteral("DTA"), m_giorno);
    q.open();
    QHash<qint64, Expiry> out;
    for (; !q.eof(); q.next()) {
        Expiry e;
        const QString autista = q.str(QStringLiteral("AUTISTA"));
        const QVariant patente = q.value(QStringLiteral("PATENTE"));
        // A licence message needs the driver's name; a null licence means he has none.
        if (!autista.isEmpty()) {
            if (patente.isNull()) e.driver = autista + QStringLiteral(" non ha la patente dell'associazione");
            else if (patente.toDate() < m_giorno)
                e.driver = QStringLiteral("Patente dell'associazione di ") + autista + QStringLiteral(" scaduta il ") +
                           dateToStr(patente.toDate());
        }
        const QVariant revisione = q.value(QStringLiteral("REVISIONE"));
        // A null inspection date gives no message, matching the query, where a null compared with
        // the day selects no row.
        if (!revisione.isNull() && revisione.toDate() < m_giorno)
            e.vehicle = QStringLiteral("Revisione del mezzo ") + q.str(QStringLiteral("MEZZO")) + QStringLiteral(" scaduta il ") +
                        dateToStr(revisione.toDate());
        out.insert(q.integer(QStringLiteral("ID")), e);
    }
    q.close();
    return out;
}

void TFoGiorno::addColumn(const QString &title)
{
    const int c = Foglio->columnCount();
    // Every slot row gets an empty item as well, so each cell has a white background and can be
    // marked later.
    Foglio->setColumnCount(c + 1);
    setCell(0, c, title);
    for (int r = 1; r <= kSlots; ++r) setCell(r, c, QString());
}

int TFoGiorno::columnOf(const QString &title) const
{
    const QString t = title.trimmed();
    // Column 0 is skipped. Titles are compared trimmed, and the first matching column wins; -1
    // means no column has that title.
    for (int c = 1; c < Foglio->columnCount(); ++c) {
        const auto *it = Foglio->item(0, c);
        if (it && it->text().trimmed() == t) return c;
    }
    return -1;
}

void TFoGiorno::Riempi()
{
    ConnectionScope disc(kDb5);  // the sheet's own connection is closed after every fill
    setWindowTitle(QStringLiteral("Servizi del Giorno ") + dateToStr(m_giorno));
    // Dropping back to the time column discards all columns of the previous fill.
    Foglio->setColumnCount(1);
    setCell(0, 0, QString());
    for (int r = 1; r <= kSlots; ++r)
        setCell(r, 0, QTime(0, 0).addSecs(slotStart(r)).toString(QStringLiteral("hh:mm:ss")));

    // Assignments the day does not allow are marked where they show.
    const QHash<qint64, Expiry> scadute = expiries();
    Query q(kDb5);
    if (personView()) {
        // First pass: every name that appears in any crew role that day.
        q.add(QStringLiteral("select Autista,Volontario1,Volontario2,Volontario3 from servizic where dataservizio = :DTA "));
        q.bindDate(QStringLiteral("DTA"), m_giorno);
        q.open();
        QStringList nomi;
        for (; !q.eof(); q.next()) {
            for (const char *col : {"Autista", "Volontario1", "Volontario2", "Volontario3"}) {
                const QString n = q.str(QString::fromLatin1(col));
                if (n.isEmpty()) continue;
                // Compared without case, so "Rossi" and "ROSSI" make one column, titled with the
                // first spelling met.
                if (!nomi.contains(n, Qt::CaseInsensitive)) nomi << n;
            }
        }
        q.close();
        // Sorted without case as well, so the columns are alphabetical whatever the capitals.
        std::stable_sort(nomi.begin(), nomi.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString &n : nomi) addColumn(n);

        for (int c = 1; c < Foglio->columnCount(); ++c) {
            q.clear();
            q.add(QStringLiteral("select * from servizic where dataservizio=:DTA"));
            q.add(QStringLiteral("and (Autista=:VOL or Volontario1=:VOL or Volontario2=:VOL or Volontario3=:VOL)"));
            q.add(QStringLiteral("order by orariopartenza"));
            q.bindDate(QStringLiteral("DTA"), m_giorno);
            // The column's title is the name searched for in all four roles.
            q.bindText(QStringLiteral("VOL"), Foglio->item(0, c)->text().trimmed());
            q.open();
            for (; !q.eof(); q.next()) {
                const int inizio = seconds(q, QStringLiteral("orariopartenza"));
                const int fine = inizio + seconds(q, QStringLiteral("durata"));
                // In the person view a cell shows the vehicle's code followed by a dot.
                const QString testo = q.str(QStringLiteral("siglamezzo")) + QLatin1Char('.');
                // The person's licence counts where he drives; the vehicle's inspection always.
                const Expiry e = scadute.value(q.integer(QStringLiteral("ID")));
                // The person counts as driver only when his name matches the service's Autista.
                const bool guida = q.str(QStringLiteral("Autista")).trimmed() == Foglio->item(0, c)->text().trimmed();
                // Joined and trimmed, so with only one reason there is no leading or trailing line
                // break.
                const QString why = QStringList{guida ? e.driver : QString(), e.vehicle}.join(QLatin1Char('\n')).trimmed();
                for (int r = 1; r <= kSlots; ++r)
                    if (overlaps(inizio, fine, slotStart(r))) {
                        setCell(r, c, testo);
                        markCell(r, c, why);
                    }
            }
            q.close();
        }
    } else {
        // Vehicle columns come first, in vehicle ID order; services with no vehicle make no
        // column.
        q.add(QStringLiteral("select siglamezzo from servizic where dataservizio = :DTA and IdMezzo > 0 group by Idmezzo"));
        q.add(QStringLiteral("order by Idmezzo"));
        q.bindDate(QStringLiteral("DTA"), m_giorno);
        q.open();
        for (; !q.eof(); q.next()) addColumn(q.str(QStringLiteral("siglamezzo")));
        q.close();

        q.clear();
        q.add(QStringLiteral("select siglamezzo from standby where date(dataservizio) = :DTA group by siglamezzo"));
        q.bindDate(QStringLiteral("DTA"), m_giorno);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString sigla = q.str(QStringLiteral("siglamezzo")).trimmed();
            // A vehicle that only has a stand-by that day gets its own column after the service
            // vehicles.
            if (columnOf(sigla) < 0) addColumn(sigla);
        }
        q.close();

        q.clear();
        q.add(QStringLiteral("select * from servizic where dataservizio=:DTA order by Idmezzo,orariopartenza"));
        q.bindDate(QStringLiteral("DTA"), m_giorno);
        q.open();
        for (; !q.eof(); q.next()) {
            const int c = columnOf(q.str(QStringLiteral("siglamezzo")));
            // A service whose vehicle code matches no column is not shown.
            if (c < 0) continue;
            const int inizio = seconds(q, QStringLiteral("orariopartenza"));
            const int fine = inizio + seconds(q, QStringLiteral("durata"));
            const QString testo = q.str(QStringLiteral("autista")) + QLatin1Char('.');
            // The cell names the driver: his licence; the column's title is the vehicle.
            const Expiry e = scadute.value(q.integer(QStringLiteral("ID")));
            // Marked on the title cell, which no later service overwrites. An empty reason does
            // nothing, so a mark set by one service of the vehicle stays for the rest of the fill.
            markCell(0, c, e.vehicle);
            for (int r = 1; r <= kSlots; ++r)
                if (overlaps(inizio, fine, slotStart(r))) {
                    // Services of the same vehicle come in start order, so where two overlap a
                    // slot the later one's driver and mark remain.
                    setCell(r, c, testo);
                    markCell(r, c, e.driver);
                }
        }
        q.close();

        q.clear();
        q.add(QStringLiteral("select * from standby where date(dataservizio)=:DTA order by siglamezzo,orainizio"));
        q.bindDate(QStringLiteral("DTA"), m_giorno);
        q.open();
        for (; !q.eof(); q.next()) {
            const int c = columnOf(q.str(QStringLiteral("siglamezzo")));
            if (c < 0) continue;
            // Unlike a service, a stand-by fills a slot only when the slot's start lies between
            // its start and end, both included. For example, 08:00 to 10:00 fills the five slots
            // 08:00 through 10:00.
            const int inizio = seconds(q, QStringLiteral("orainizio"));
            const int fine = seconds(q, QStringLiteral("durata"));  // the stand-by's end time
            // Stand-bys are drawn after services, so in a shared slot the stand-by's kind replaces
            // the driver's name and clears his mark.
            const QString testo = q.str(QStringLiteral("tiposervizio"));
            for (int r = 1; r <= kSlots; ++r) {
                const int t = slotStart(r);
                if (t >= inizio && t <= fine) setCell(r, c, testo);
            }
        }
        q.close();
    }
    vlm::disconnect(kDb5);
    dimensiona();
}

void TFoGiorno::dimensiona()
{
    const int colonne = Foglio->columnCount();
    // Dividing by 1.02 × the column count keeps the total just inside the sheet: 1000 pixels over
    // 5 columns gives 196 each, 980 in all.
    const int larghezza = static_cast<int>(Foglio->width() / (colonne * 1.02));
    for (int c = 0; c < colonne; ++c) Foglio->setColumnWidth(c, larghezza);
    // Rows are height/40 for 37 rows, leaving some space at the bottom; for a height of 720 rows
    // are 18 pixels.
    const int altezza = Foglio->height() / 40;
    for (int r = 0; r < Foglio->rowCount(); ++r) Foglio->setRowHeight(r, altezza);
    QFont f = Foglio->font();
    // The font is 0.625 of the row height, at least 1: 18-pixel rows give 11-point text.
    f.setPointSize(qMax(1, static_cast<int>(altezza * 0.625)));
    Foglio->setFont(f);
}

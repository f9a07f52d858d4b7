/*
 * Lists the deadlines that fall due up to a chosen number of days from today and opens the record
 * behind a row. The deadlines come from identity documents, driving licences, qualifications,
 * vehicle inspections and medicine lots. The constructor picks the kinds the user's level allows
 * and decides whether the people's kinds cover everyone or only the user. readList builds one
 * union statement from statement and part, binds its :LIMn and :IDUn parameters, and fills the
 * TIPO and GIORNI columns that the query does not return. Row colours follow GIORNI through
 * urgency and urgencyColor, and printing copies the rows already read.
 */
#include "app/TFoEleScad.h"

#include "core/AccessLevel.h"
#include "platform/Controls.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "reports/TQRScadenze.h"
#include "stock/TFoFarMov.h"
#include "vehicles/TFoMezzi.h"
#include "volunteers/TFoVolontario.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

using namespace vlm;

namespace {

constexpr int kPanel = 200;  // width of the filter column on the right
// Default horizon in days for the Entro giorni spin box.
constexpr int kDefaultHorizon = 60;

// A date before this is no date: an empty identity document date is kept as 1000-01-01 and
// other windows store an empty date as 30/12/1899.
const QString kNoDate = QStringLiteral("'1900-01-01'");

// One part of the statement per kind: KIND, IDR (the key of the record that keeps the
// deadline: person, vehicle or article), CHI, COSA, SCADENZA, from the past up to :LIMn. `n` makes its parameters its own; %OWN% (and %OWNB%) is
// where the people's parts take the condition on one person.
QString part(int kind, int n)
{
    // Each part's limit is named after its position, :LIM1, :LIM2 and so on, and every one is
    // bound to the same date in readList.
    const QString lim = QStringLiteral(":LIM%1").arg(n);
    switch (kind) {
    // For example, a type "CI" with an empty number gives COSA "CI", because nullif turns '' into
    // null and concat_ws skips nulls. With both empty, the concatenation is '', nullif makes it
    // null, and coalesce gives "Documento". The second document uses its own :LIMnB.
    case TFoEleScad::Documento:
        // The two documents of a person are two deadlines; one without type or number is
        // named by its place.
        return QStringLiteral("select %1 KIND, v.ID IDR, v.Nome CHI, "
                              "coalesce(nullif(concat_ws(' ', nullif(v.TipoDoc,''), nullif(v.Documento,'')), ''), 'Documento') COSA, "
                              "v.ScadDoc SCADENZA from volontari v where v.stato='Attivo' and v.ScadDoc >= %2 and v.ScadDoc <= %3")
                   .arg(kind).arg(kNoDate, lim) +
               QStringLiteral(" %OWN% union all select %1, v.ID, v.Nome, "
                              "coalesce(nullif(concat_ws(' ', nullif(v.TipoDoc2,''), nullif(v.Documento2,'')), ''), 'Secondo documento'), "
                              "v.ScadDoc2 from volontari v where v.stato='Attivo' and v.ScadDoc2 >= %2 and v.ScadDoc2 <= %3B %OWNB%")
                   .arg(kind).arg(kNoDate, lim);
    // Only licences whose state is 'Valida' are listed. COSA is "Patente" followed by whichever of
    // the two fields are not empty.
    case TFoEleScad::Patente:
        return QStringLiteral("select %1 KIND, v.ID IDR, v.Nome CHI, concat_ws(' ', 'Patente', nullif(v.PATVLM,''), nullif(v.PATVLMN,'')) COSA, v.SCADPATVLM SCADENZA "
                              "from volontari v where v.stato='Attivo' and v.STATOPATVLM='Valida' and v.SCADPATVLM >= %2 and v.SCADPATVLM <= %3 %OWN%")
            .arg(kind).arg(kNoDate, lim);
    // Example: with two rows of the same code for one person, only the later expiry can be listed;
    // if that one is beyond the horizon, neither row shows. Without a list entry of type 'A', COSA
    // falls back to the code.
    case TFoEleScad::Titolo:
        // A qualification renewed (a later expiry of the same code for the same person) is
        // no longer due.
        return QStringLiteral("select %1 KIND, v.ID IDR, v.Nome CHI, coalesce((select e.DESCRIZIONE from Elenchi e where e.TIPO='A' and e.CODICE=t.CODICE "
                              "limit 1), t.CODICE) COSA, t.SCADENZA SCADENZA from Titoli t join volontari v on v.ID=t.IDVOLONTARIO "
                              "where v.stato='Attivo' and t.SCADENZA >= %2 and t.SCADENZA <= %3 and not exists (select 1 from Titoli r "
                              "where r.IDVOLONTARIO=t.IDVOLONTARIO and r.CODICE=t.CODICE and r.SCADENZA > t.SCADENZA) %OWN%")
            .arg(kind).arg(kNoDate, lim);
    case TFoEleScad::Revisione:
        // A vehicle at the mechanic or broken down is still the branch's: only a dismissed one is out.
        return QStringLiteral("select %1 KIND, m.ID IDR, m.Siglamezzo CHI, concat_ws(' ', 'Revisione', nullif(m.Targamezzo,'')) COSA, m.Revisione SCADENZA "
                              "from mezzi m where m.Stato<>'Dismesso' and m.Revisione >= %2 and m.Revisione <= %3")
            .arg(kind).arg(kNoDate, lim);
    // COSA shows what is left of the lot: 10 loaded with 4 used reads "Lotto <RIFE>: 6 pz".
    case TFoEleScad::Lotto:
        // An open lot: something left of what was loaded, as the stock counts it.
        return QStringLiteral("select %1 KIND, f.ID IDR, f.NOME CHI, concat('Lotto ', mv.RIFE, ': ', mv.QUANTITA - mv.Q_USATA, ' pz') COSA, mv.SCADENZA SCADENZA "
                              "from Movimenti mv join Farmaci f on f.ID=mv.IDF where mv.APERTO=1 and mv.QUANTITA > 0 "
                              "and mv.SCADENZA >= %2 and mv.SCADENZA <= %3")
            .arg(kind).arg(kNoDate, lim);
    }
    return {};
}

// The kinds that take the one-person condition.
bool isPeople(int kind) { return kind == TFoEleScad::Documento || kind == TFoEleScad::Patente || kind == TFoEleScad::Titolo; }

}  // namespace

// A lot is labelled "Farmaco"; an unknown kind gets an empty label.
QString TFoEleScad::kindName(int kind)
{
    switch (kind) {
    case Documento: return QStringLiteral("Documento");
    case Patente: return QStringLiteral("Patente");
    case Titolo: return QStringLiteral("Titolo");
    case Revisione: return QStringLiteral("Revisione");
    case Lotto: return QStringLiteral("Farmaco");
    }
    return {};
}

// Days are counted from today: -1 is Past, 0 to 7 is Week, 8 to 30 is Month, and 31 or more is
// None.
TFoEleScad::Urgency TFoEleScad::urgency(int days)
{
    if (days < 0) return Urgency::Past;
    if (days <= 7) return Urgency::Week;
    if (days <= 30) return Urgency::Month;
    return Urgency::None;
}

// Roles other than background and foreground, and the None urgency, give an empty value, so the
// grid keeps its default colours.
QVariant TFoEleScad::urgencyColor(Urgency u, int role)
{
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole) return {};
    switch (u) {
    case Urgency::Past: return role == Qt::BackgroundRole ? QColor(Qt::red) : QColor(Qt::white);
    case Urgency::Week: return role == Qt::BackgroundRole ? QColor(255, 165, 0) : QColor(Qt::black);
    case Urgency::Month: return role == Qt::BackgroundRole ? QColor(Qt::yellow) : QColor(Qt::black);
    case Urgency::None: break;
    }
    return {};
}

// n counts from 1 in list order, so {Documento, Revisione} with `own` gives :LIM1, :LIM1B, :IDU1,
// :IDU1B and :LIM2. No kinds gives an empty statement. Ordering down to IDR keeps rows with the
// same date in a fixed order.
QString TFoEleScad::statement(const QList<int> &kinds, bool own)
{
    QStringList parts;
    int n = 0;
    for (const int k : kinds) {
        ++n;
        QString p = part(k, n);
        // The people's parts: every person's, or only the user's own.
        const bool one = own && isPeople(k);
        p.replace(QStringLiteral("%OWN%"), one ? QStringLiteral("and v.ID=:IDU%1").arg(n) : QString());
        p.replace(QStringLiteral("%OWNB%"), one ? QStringLiteral("and v.ID=:IDU%1B").arg(n) : QString());
        parts << p;
    }
    if (parts.isEmpty()) return {};
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") s order by SCADENZA, KIND, CHI, IDR");
}

TFoEleScad::TFoEleScad(qint64 livello, qint64 userId, QWidget *parent)
    : ListWindow(parent), m_livello(livello), m_userId(userId)
{
    setObjectName(QStringLiteral("TFoEleScad"));
    setWindowTitle(QStringLiteral("Scadenze"));
    resize(1000, 560);
    setSizeGripEnabled(true);

    // The people's deadlines for the list of volunteers, or one's own for whoever may open
    // only his own record; the vehicles and the lots for those who may manage them.
    m_allPeople = levelDigit(livello, DigitVolunteers) >= 8;
    // Users who may see neither everyone's records nor a record of their own get no people's kinds
    // at all.
    if (m_allPeople || userId > 0) m_kinds << Documento << Patente << Titolo;
    if (levelDigit(livello, DigitVehicles) >= 6) m_kinds << Revisione;
    if (levelDigit(livello, DigitMedicines) >= 6) m_kinds << Lotto;

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::text("TIPO", 20, 90), col::text("CHI", 100, 200), col::text("COSA", 150, 250),
                                 col::date("SCADENZA", 100), col::integer("GIORNI", 70), col::integer("KIND").hidden(),
                                 col::integer("IDR").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // Each row's colour is derived from its GIORNI value; a row index outside the table gets no
    // colour.
    m_model->setColorFn([this](int row, const QString &, int role) -> QVariant {
        if (row < 0 || row >= m_table->rowCount()) return {};
        return urgencyColor(urgency(int(m_table->integer(row, QStringLiteral("GIORNI")))), role);
    });

    Label3 = new QLabel(QStringLiteral("0"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont big = Label3->font();
    big.setPointSize(20);
    big.setBold(true);
    Label3->setFont(big);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel *l1 = f.label("Label1", QStringLiteral("Tipo"), 0, 0);
    // Index 0 is "Tutte", and index i maps to m_kinds[i-1], as readList expects.
    QStringList tipi{QStringLiteral("Tutte")};
    for (const int k : m_kinds) tipi << kindName(k);
    ComboBox1 = f.choice("ComboBox1", 0, 0, 0, tipi);
    QLabel *l2 = f.label("Label2", QStringLiteral("Entro giorni"), 0, 0);
    SpinBox1 = new QSpinBox(this);
    SpinBox1->setObjectName(QStringLiteral("SpinBox1"));
    // At 0, the list holds only deadlines up to today, the past ones included.
    SpinBox1->setRange(0, 3650);
    SpinBox1->setValue(kDefaultHorizon);
    Button1 = f.button("Button1", QStringLiteral("Apri"), 0, 0, 0);
    Button2 = f.button("Button2", QStringLiteral("Stampa"), 0, 0, 0);

    // Changing the kind or the horizon reloads the list; the Apri button and a double-click open
    // the same row.
    on(ComboBox1, &QComboBox::currentIndexChanged, this, &TFoEleScad::CarElenco);
    on(SpinBox1, &QSpinBox::valueChanged, this, &TFoEleScad::CarElenco);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleScad::DBGrid1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFoEleScad::DBGrid1DblClick);
    on(Button2, &QPushButton::clicked, this, &TFoEleScad::Button2Click);

    setListLayout(ListLayout(DBGrid1)
                      .column(kPanel)
                      .add(Label3, 40)
                      .space(12)
                      .labeled(l1, ComboBox1)
                      .labeled(l2, SpinBox1)
                      .space(12)
                      .buttons({Button1, Button2}, 32));
}

TFoEleScad::~TFoEleScad() = default;

void TFoEleScad::CarElenco() { ListWindow::readList(m_model, [this] { readList(); }); }

void TFoEleScad::readList()
{
    QList<int> kinds = m_kinds;
    const int scelto = ComboBox1->currentIndex();
    // An index outside the kinds, such as -1, keeps every allowed kind.
    if (scelto > 0 && scelto <= m_kinds.size()) kinds = {m_kinds.at(scelto - 1)};
    // `own` matters only for the people's kinds; the vehicle and lot parts ignore it.
    const bool own = !m_allPeople;
    const QString sql = statement(kinds, own);
    // The table is cleared before the early return, so an empty statement leaves an empty grid and
    // a count of 0.
    m_table->clear();
    if (sql.isEmpty()) {
        m_model->refresh();
        Label3->setText(QStringLiteral("0"));
        return;
    }
    const QDate oggi = QDate::currentDate();
    // Only the upper bound moves with the horizon. Deadlines already past stay listed down to the
    // no-date floor, so 60 means everything overdue plus the next 60 days.
    const QDate limite = oggi.addDays(SpinBox1->value());
    ConnectionScope scope(kDB);  // closed however the reading ends
    Query q(kDB);
    q.add(sql);
    const QStringList names = q.paramNames();
    // Parameters are bound by prefix, so :LIM1B and :IDU1B get the same values as :LIM1 and :IDU1.
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("LIM"), Qt::CaseInsensitive)) q.bindDate(name, limite);
        else if (name.startsWith(QLatin1String("IDU"), Qt::CaseInsensitive)) q.bindInt(name, m_userId);
    }
    // Only the five query columns are read; TIPO and GIORNI are filled below.
    m_model->readFrom(q, {{QStringLiteral("KIND"), QStringLiteral("KIND")},
                          {QStringLiteral("IDR"), QStringLiteral("IDR")},
                          {QStringLiteral("CHI"), QStringLiteral("CHI")},
                          {QStringLiteral("COSA"), QStringLiteral("COSA")},
                          {QStringLiteral("SCADENZA"), QStringLiteral("SCADENZA")}});
    for (int r = 0; r < m_table->rowCount(); ++r) {
        m_table->set(r, QStringLiteral("TIPO"), kindName(int(m_table->integer(r, QStringLiteral("KIND")))));
        // GIORNI is negative for past deadlines: one due three days ago holds -3 and is shown red.
        m_table->set(r, QStringLiteral("GIORNI"), oggi.daysTo(m_table->value(r, QStringLiteral("SCADENZA")).toDate()));
    }
    m_model->refresh();
    // The first row is selected whenever there is one.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
    Label3->setText(QString::number(m_table->rowCount()));
}

void TFoEleScad::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openRow(r); });
}

void TFoEleScad::openRow(int row)
{
    const int kind = int(m_table->integer(row, QStringLiteral("KIND")));
    const qint64 id = m_table->integer(row, QStringLiteral("IDR"));
    // Rows without a positive record key are not opened.
    if (id <= 0) return;
    stepAside([&] {
        switch (kind) {
        case Revisione: {
            TFoMezzi f(this);
            f.selectVehicle(id);
            showModal(&f);
            break;
        }
        case Lotto: {
            TFoFarMov f(this);
            f.setArticolo(id);
            f.setUserId(m_userId);
            showModal(&f);
            break;
        }
        // Every people's kind opens the volunteer record, with only the volunteers digit of the
        // level passed on.
        default: {
            TFoVolontario f(this);
            f.setCodice(id);
            f.setLivello(levelDigit(m_livello, DigitVolunteers));
            showModal(&f);
            break;
        }
        }
    });
}

// The title carries the horizon and, when one kind is chosen, its name. Only the five visible
// columns of the rows already read are copied, so the printout matches the screen without a new
// query.
void TFoEleScad::Button2Click()
{
    TQRScadenze r(this);
    QString titolo = QStringLiteral("Scadenze entro %1 giorni").arg(SpinBox1->value());
    if (ComboBox1->currentIndex() > 0) titolo += QStringLiteral(" - ") + ComboBox1->currentText();
    r.QRLabel1->setText(titolo);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int n = r.Tb1->append();
        for (const char *field : {"TIPO", "CHI", "COSA", "SCADENZA", "GIORNI"})
            r.Tb1->set(n, QString::fromLatin1(field), m_table->value(row, QString::fromLatin1(field)));
    }
    r.preview(this);
}

/*
 * Lists the organisation's driving licences stored on the volontari rows in a grid. The list can
 * be filtered by person state, licence state, name and a three-state expiry box, and rows are
 * coloured by expiry. Refresh rebuilds the list statement held in m_sql from the current filters,
 * binds them through bindFilters and copies the rows into the grid table. A title click only
 * rewrites that statement's ordering and re-sorts the rows already loaded. The same statement,
 * bound again, feeds the printed report, and the buttons and the double click open the person or
 * licence dialog for the current row.
 */
#include "volunteers/TFoPatenti.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "reports/TQR2.h"
#include "platform/Controls.h"
#include "volunteers/TFoPatente.h"
#include "volunteers/TFoVolontario.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

using namespace vlm;

namespace {

// The column of the list statement behind each field of the grid table.
QString columnOf(const QString &field)
{
    // Grid fields renamed at load are mapped back to their database columns, so the ordering a
    // title click writes names a real column: "TIPO" becomes "PATVLM", "NUMERO" becomes "PATVLMN",
    // and any other field, such as "NOME", is already a column name and is returned as it is.
    if (field == QLatin1String("TIPO")) return QStringLiteral("PATVLM");
    if (field == QLatin1String("NUMERO")) return QStringLiteral("PATVLMN");
    return field;
}
}  // namespace

// The widgets, the colour rule and the title-click hook are built first, FormCreate fills the
// drop-downs, and the filter signals are connected only afterwards. Setting the starting texts and
// the drop-down items therefore runs no Refresh on a half-built window.
TFoPatenti::TFoPatenti(int livello, QWidget *parent)
    : ListWindow(parent), m_livello(livello), m_sql(std::make_unique<Query>(kDB))
{
    setObjectName(QStringLiteral("TFoPatenti"));
    setWindowTitle(QStringLiteral("FoPatenti"));
    setMinimumSize(654, 375);
    resize(760, 460);
    setSizeGripEnabled(true);

    Form f(this);  // placed by the layout
    Label1 = f.label("Label1", QStringLiteral("Nome"), 0, 0);
    Edit1 = f.edit("Edit1", 0, 0, 0);

    DBGrid1 = f.grid("DBGrid1", {col::text("NOME", 0, 220), col::text("TIPO", 0, 70),
                                 col::date("ESAMEPATVLM", 100).titled(QStringLiteral("DATA ESAME")),
                                 col::date("SCADPATVLM", 110).titled(QStringLiteral("DATA SCADENZA")), col::integer("ANNO", 60),
                                 col::integer("ID").hidden(), col::text("NUMERO", 0).hidden(),
                                 col::text("STATOPATVLM", 0).hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // Asked per cell with the row's expiry date. It returns a background colour for
    // Qt::BackgroundRole and a text colour for any other role it is asked for, or an empty variant
    // for rows that expire later. Example, with today as day D: an expiry of D+10 is not expired
    // but earlier than D+45, so the row shows yellow with blue text; an expiry of D-5 is red with
    // yellow text; an expiry of D+60 gets no colour.
    m_model->setColorFn([this](int row, const QString &, int role) -> QVariant {
        const QDate scad = m_table->value(row, QStringLiteral("SCADPATVLM")).toDate();
        const QDate today = QDate::currentDate();
        // A licence without an expiry date counts as expired.
        const bool expired = !scad.isValid() || scad < today;
        // Expired rows also count as expiring, but the expired test is checked first, so they keep
        // the red colouring.
        const bool expiring = expired || scad < today.addDays(45);
        if (expired) return role == Qt::BackgroundRole ? QColor(Qt::red) : QColor(Qt::yellow);
        if (expiring) return role == Qt::BackgroundRole ? QColor(Qt::yellow) : QColor(Qt::blue);
        return {};
    });
    DBGrid1->setTitleClick([this](const QString &field) { guard([&] { DBGrid1TitleClick(field); }); });

    Label2 = f.label("Label2", QStringLiteral("Volontari"), 0, 0);
    ComboBox1 = f.dropDown("ComboBox1", 0, 0, 0);
    // The list opens on active people with a valid licence; both texts are bound as parameters by
    // bindFilters once Refresh runs.
    ComboBox1->setEditText(QStringLiteral("Attivo"));
    Label3 = f.label("Label3", QStringLiteral("Patente"), 0, 0);
    ComboBox2 = f.dropDown("ComboBox2", 0, 0, 0);
    ComboBox2->setEditText(QStringLiteral("Valida"));

    CheckBox3 = new GreyCheckBox(QStringLiteral("In scadenza"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setTristate(true);
    // Partially checked is the starting state and means no expiry condition at all (the default
    // branch of the switch in Refresh).
    CheckBox3->setCheckState(Qt::PartiallyChecked);

    Button1 = f.button("Button1", QStringLiteral("Scheda"), 0, 0, 0);
    Button2 = f.button("Button2", QStringLiteral("Stampa"), 0, 0, 0);

    // FormCreate runs under guard like the other handlers; the drop-downs keep their starting edit
    // texts while their items are set.
    guard([this] { FormCreate(); });

    on(ComboBox1, &QComboBox::editTextChanged, this, &TFoPatenti::Refresh);
    on(ComboBox2, &QComboBox::editTextChanged, this, &TFoPatenti::Refresh);
    on(Edit1, &QLineEdit::textChanged, this, &TFoPatenti::Refresh);
    on(CheckBox3, &QCheckBox::clicked, this, &TFoPatenti::Refresh);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoPatenti::DBGrid1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFoPatenti::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoPatenti::Button2Click);

    setListLayout(ListLayout(DBGrid1)
                      .margin(12)
                      .top(26)
                      .add(Label1, 50)
                      .add(Edit1, 200)
                      .column(150, 10)
                      .labeled(Label2, ComboBox1)
                      .labeled(Label3, ComboBox2)
                      .add(CheckBox3, 24)
                      .buttons({Button1, Button2}, 32));
}

TFoPatenti::~TFoPatenti() = default;

void TFoPatenti::resizeEvent(QResizeEvent *e)
{
    // The base class lays the widgets out first, so the grid's geometry read below is already
    // final for this size.
    ListWindow::resizeEvent(e);
    // The name box reaches the grid's right edge.
    Edit1->setGeometry(Edit1->x(), Edit1->y(), DBGrid1->geometry().right() + 1 - Edit1->x(), Edit1->height());
}

void TFoPatenti::FormCreate()
{
    // Runs a one-off query on kDB and collects one column in row order; the "group by" in each
    // caller gives one item per distinct value.
    auto items = [](const QString &sql, const QString &col) {
        Query q(kDB);
        q.add(sql);
        q.open();
        QStringList l;
        for (; !q.eof(); q.next()) l << q.str(col);
        q.close();
        return l;
    };
    ComboBox1->setItems(items(QStringLiteral("select stato from volontari group by stato"), QStringLiteral("stato")));
    // Rows with a NULL licence state are left out, so the list offers only stored states; "No
    // Patente" is handled by Refresh, which also matches NULL states for it.
    ComboBox2->setItems(items(QStringLiteral("select statopatvlm from volontari where NOT ISNULL(statopatvlm) group by statopatvlm"),
                              QStringLiteral("statopatvlm")));
}

void TFoPatenti::FormShow() { Refresh(); }

void TFoPatenti::bindFilters(Query &q) const
{
    // Only the parameters the statement actually contains are bound, because Refresh adds :NME and
    // :STP only when their boxes hold text. The same code binds the report's copy of the statement
    // in Button2Click.
    const QStringList names = q.paramNames();
    if (names.contains(QLatin1String("NME"), Qt::CaseInsensitive))
        q.bindText(QStringLiteral("NME"), likeContains(Edit1->text().trimmed()));
    if (names.contains(QLatin1String("STA"), Qt::CaseInsensitive))
        q.bindText(QStringLiteral("STA"), ComboBox1->currentText().trimmed());
    if (names.contains(QLatin1String("STP"), Qt::CaseInsensitive))
        q.bindText(QStringLiteral("STP"), ComboBox2->currentText().trimmed());
}

void TFoPatenti::Refresh()
{
    // The grid is emptied and redrawn before the statement is rebuilt, so a query that fails below
    // leaves an empty grid rather than old rows under new filters.
    m_table->clear();
    m_model->refresh();

    // The person-state condition is always present: an empty state box is bound as the empty text
    // and then matches only rows whose state is that empty text.
    QString cond = QStringLiteral(" where stato=:STA ");
    // Checked keeps expired, expiring and undated licences. Unchecked keeps only licences expiring
    // more than 45 days from today. Partially checked adds nothing.
    switch (CheckBox3->checkState()) {
    case Qt::Checked:
        // Expired, expiring within 45 days, or without an expiry date (which counts as expired).
        cond += QStringLiteral(" and (ISNULL(scadpatvlm) OR date(scadpatvlm) <= date_add(current_date, interval 45 day))");
        break;
    case Qt::Unchecked:
        // An undated licence never passes this test, because a comparison with NULL is not true.
        // This agrees with the colour rule, which treats an undated licence as expired.
        cond += QStringLiteral(" and date(scadpatvlm) > date_add(current_date, interval 45 day)");
        break;
    default: break;
    }
    // With a licence state chosen, rows must have that state; the choice "No Patente" also takes
    // the rows whose licence state is NULL, closing the bracket opened here.
    if (!ComboBox2->currentText().isEmpty()) {
        cond += QStringLiteral(" and (statopatvlm=:STP ");
        cond += ComboBox2->currentText() == QLatin1String("No Patente") ? QStringLiteral(" OR ISNULL(statopatvlm) )")
                                                                         : QStringLiteral(" )");
    }
    // The name condition is added only when the box has text; bindFilters then finds :NME and
    // binds it.
    if (!Edit1->text().isEmpty()) cond += QStringLiteral(" and nome like :NME");

    Query &q = *m_sql;
    q.close();
    q.clear();
    // ANNO is the expiry year, computed by the database from SCADPATVLM.
    q.add(QStringLiteral("select ID,NOME,PATVLM,PATVLMN,ESAMEPATVLM,STATOPATVLM,SCADPATVLM,YEAR(SCADPATVLM) ANNO from volontari"));
    q.add(cond);
    q.add(QStringLiteral(" order by Nome"));
    bindFilters(q);
    q.open();
    // Query columns are copied into grid fields, with PATVLM stored as TIPO and PATVLMN as NUMERO;
    // columnOf reverses these two names when the ordering is rewritten.
    m_table->fillFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("NOME"), QStringLiteral("NOME")},
                          {QStringLiteral("PATVLM"), QStringLiteral("TIPO")},
                          {QStringLiteral("ESAMEPATVLM"), QStringLiteral("ESAMEPATVLM")},
                          {QStringLiteral("SCADPATVLM"), QStringLiteral("SCADPATVLM")},
                          {QStringLiteral("PATVLMN"), QStringLiteral("NUMERO")},
                          {QStringLiteral("ANNO"), QStringLiteral("ANNO")},
                          {QStringLiteral("STATOPATVLM"), QStringLiteral("STATOPATVLM")}});
    q.close();
    // The grid keeps the order chosen by the last title click.
    m_table->sortBy(m_sortField);
    m_model->refresh();
    // The first row is selected whenever there is one, so "Scheda" and the double click act on a
    // row straight after a refresh.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoPatenti::DBGrid1TitleClick(const QString &field)
{
    // The list statement takes the clicked column as its ordering (what "Stampa" prints);
    // it is not run again.
    QString sql = m_sql->sql();
    // The statement is cut at its last "order by" (any case) and its trailing blanks, and the new
    // ordering is appended. Example: "... where stato=:STA  order by Nome" with TIPO clicked
    // becomes "... where stato=:STA order by PATVLM".
    const int at = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
    if (at >= 0) sql = sql.left(at);
    while (sql.endsWith(QLatin1Char(' '))) sql.chop(1);
    // The statement is closed before its text is replaced.
    m_sql->close();
    m_sql->setSql(sql + QStringLiteral(" order by ") + columnOf(field));
    // The field is remembered so that the next Refresh sorts the reloaded rows the same way.
    m_sortField = field;
    m_table->sortBy(field);
    m_model->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}


void TFoPatenti::DBGrid1DblClick()
{
    const int r = currentRow();
    if (r < 0) return;
    // Rows without a valid date give the dialog the text of the date dateFromSerial returns for 0
    // instead of an empty text.
    const QDate zero = dateFromSerial(0);
    auto dateText = [&](const char *field) {
        const QDate d = m_table->value(r, QString::fromLatin1(field)).toDate();
        return dateToStr(d.isValid() ? d : zero);
    };
    // The licence dialog lives only inside this lambda: it is filled from the current row, shown
    // modally and destroyed when the lambda returns. r stays valid because the row is read before
    // the dialog opens.
    stepAside([&] {
        TFoPatente f(this);
        f.Text1->setText(m_table->text(r, QStringLiteral("NOME")));
        f.Edit4->setText(m_table->text(r, QStringLiteral("NUMERO")));
        f.Edit1->setText(m_table->text(r, QStringLiteral("TIPO")));
        f.Edit2->setText(dateText("ESAMEPATVLM"));
        f.Edit3->setText(dateText("SCADPATVLM"));
        f.ComboBox1->setEditText(m_table->text(r, QStringLiteral("STATOPATVLM")));
        // The person's key tells the licence dialog which volontari row it belongs to.
        f.setIdv(m_table->integer(r, QStringLiteral("ID")));
        showModal(&f);
    });
}

void TFoPatenti::Button1Click()
{
    const int r = currentRow();
    if (r < 0) return;
    // The key is read before the dialog opens, so the record opened is the one of the row selected
    // at the click.
    const qint64 id = m_table->integer(r, QStringLiteral("ID"));
    stepAside([&] {
        TFoVolontario f(this);
        f.setCodice(id);
        // Level 2 is below every threshold applyAccess checks in the volunteer record (3, 5, 8 and
        // 9), so the history and Altro tabs are hidden and the personal boxes, preferences and
        // state are disabled.
        f.setLivello(2);
        showModal(&f);
    });
}

void TFoPatenti::Button2Click()
{
    TQR2 r(this);
    // The report gets the list statement's current text, including the ordering of the last title
    // click, and its filters are bound again from the boxes as they are now.
    r.Query1->setSql(m_sql->sql());
    bindFilters(*r.Query1);
    r.Query1->open();
    r.setQuery(r.Query1);
    r.preview(this);
    // The report query is closed only after the preview returns.
    r.Query1->close();
}

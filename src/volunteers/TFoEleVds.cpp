#include "volunteers/TFoEleVds.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"
#include "volunteers/TFoVolontario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace vlm;

namespace {
constexpr int kPanel = 230;  // width of the filter column on the right

// The preference columns of volontari a list can be filtered by ("SI" or nothing).
const QStringList &interessi()
{
    static const QStringList l = {QStringLiteral("Area1"),      QStringLiteral("Area2"),       QStringLiteral("Area3"),
                                  QStringLiteral("Area4"),      QStringLiteral("Area5"),       QStringLiteral("Area6"),
                                  QStringLiteral("Ordinarie "), QStringLiteral("Emergenza"),   QStringLiteral("NoAmbulanza"),
                                  QStringLiteral("Opem"),       QStringLiteral("OpemN"),       QStringLiteral("SerCivile")};
    return l;
}

// The column an interest text names. Only the known preference columns go into the
// statement: a typed text is never written into SQL, so anything else is refused as the
// server refuses an unknown column.
QString interestColumn(const QString &typed)
{
    const QString t = typed.trimmed();
    for (const QString &c : interessi())
        if (c.trimmed().compare(t, Qt::CaseInsensitive) == 0) return c.trimmed();
    throw DbError(QStringLiteral("Unknown column '%1' in 'where clause'").arg(t));
}

QDate dateOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}
}  // namespace

TFoEleVds::TFoEleVds(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoEleVds"));
    setWindowTitle(QStringLiteral("Elenco Volontari"));
    resize(1100, 660);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::text("Nome", 40, 205).keptWhole(),  // pages go on after the whole name
                                 col::text("Area1", 15, 92), col::text("Stato", 15, 90), col::date("LastData", 90),
                                 col::integer("Livello", 60), col::date("DatatTitolo", 90), col::integer("RecNo").hidden(),
                                 col::text("Mail", 40).hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    m_model->setColorFn([this](int row, const QString &, int role) -> QVariant {
        const QVariant bg = rowColor(row);
        if (!bg.isValid()) return {};
        if (role == Qt::BackgroundRole) return bg;
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        return {};
    });
    DBGrid1->setColumnHidden(5, true);
    DBGrid1->viewport()->installEventFilter(this);

    f.label("Label1", QStringLiteral("Stato"), 0, 0);
    cbStato = f.dropDown("cbStato", 0, 0, 0);
    cbStato->setEditText(QStringLiteral("Attivo"));
    f.label("Label2", QStringLiteral("Livello "), 0, 0);
    CB1 = f.dropDown("CB1", 0, 0, 0);
    f.label("Label3", QStringLiteral("Nome"), 0, 0);
    Edit1 = f.edit("Edit1", 0, 0, 0);
    f.label("Label4", QStringLiteral("Titolo"), 0, 0);
    ComboBox1 = f.dropDown("ComboBox1", 0, 0, 0);
    f.label("Label5", QStringLiteral("Data Esame <"), 0, 0);
    MaskEdit1 = f.date("MaskEdit1", 0, 0);
    f.label("Label7", QStringLiteral("Interessi"), 0, 0);
    ComboBox2 = f.combo("ComboBox2", 0, 0, 0, interessi());
    CheckBox2 = f.check("CheckBox2", QStringLiteral("No"), 0, 0, 0);

    Label6 = f.label("Label6", QStringLiteral("123"), 0, 0);
    QFont big = Label6->font();
    big.setPointSize(22);
    big.setBold(true);
    Label6->setFont(big);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Button1 = f.button("Button1", QStringLiteral("Nuovo"), 0, 0, 0);
    Button2 = f.button("Button2", QStringLiteral("Import"), 0, 0, 0);
    Button3 = f.button("Button3", QStringLiteral("Export (Google)"), 0, 0, 0);
    Button4 = f.button("Button4", QStringLiteral("Invio Mail"), 0, 0, 0);
    Button5 = f.button("Button5", QStringLiteral("Stampa"), 0, 0, 0);

    for (QComboBox *c : {static_cast<QComboBox *>(cbStato), static_cast<QComboBox *>(CB1),
                         static_cast<QComboBox *>(ComboBox1), ComboBox2})
        on(c, &QComboBox::editTextChanged, this, &TFoEleVds::Aggiorna);
    on(Edit1, &QLineEdit::textChanged, this, &TFoEleVds::Aggiorna);
    on(CheckBox2, &QCheckBox::clicked, this, &TFoEleVds::Aggiorna);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleVds::DBGrid1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFoEleVds::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoEleVds::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoEleVds::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TFoEleVds::Button4Click);
    on(Button5, &QPushButton::clicked, this, &TFoEleVds::Button5Click);

    setListLayout(ListLayout(DBGrid1)
                      .rowsInView(39)
                      .column(kPanel)
                      .labeled("Label1", cbStato)
                      .labeled("Label2", CB1)
                      .labeled("Label3", Edit1)
                      .labeled("Label4", ComboBox1)
                      .labeled("Label5", MaskEdit1)
                      .labeled("Label7", ComboBox2)
                      .beside(CheckBox2, 52)  // "No" beside the interest it negates
                      .add(Label6, 44)
                      .buttons({Button1, Button2, Button3, Button4, Button5}, 32));
}

TFoEleVds::~TFoEleVds() = default;

bool TFoEleVds::eventFilter(QObject *o, QEvent *e)
{
    // A double click below the last row (or in an empty list) counts as one on the grid.
    if (o == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!DBGrid1->indexAt(me->position().toPoint()).isValid()) {
            guard([this] { DBGrid1DblClick(); });
            return true;
        }
    }
    return ListWindow::eventFilter(o, e);
}

void TFoEleVds::resizeEvent(QResizeEvent *e)
{
    ListWindow::resizeEvent(e);
    // Name and role keep their widths; the other columns follow the font the layout chose.
    const QFontMetrics fm(DBGrid1->font());
    const int data = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14;
    DBGrid1->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("Dipendente")) + 8);
    DBGrid1->setColumnWidth(3, data);
    DBGrid1->setColumnWidth(4, fm.horizontalAdvance(QStringLiteral("Livello")) + 14);
    DBGrid1->setColumnWidth(5, data);
}

void TFoEleVds::FormShow() { Aggiorna(); }

void TFoEleVds::FormActivate()
{
    CB1->setItems(columnTexts(kDB, QStringLiteral("select LivelloA1 from volontari group by LivelloA1"), true));
    ComboBox1->setItems(columnTexts(kDB, QStringLiteral("select descrizione from Titolic group by descrizione")));
    cbStato->setItems(columnTexts(kDB, QStringLiteral("select stato from volontari group by stato")));

    MaskEdit1->setText(dateToStr(QDate::currentDate().addDays(-365)));
}

void TFoEleVds::bindFilter(Query &q) const
{
    if (!m_stato.isEmpty()) q.bindText(QStringLiteral("STA"), m_stato);
    if (!m_nome.isNull()) q.bindText(QStringLiteral("NME"), likeContains(m_nome));
    if (!m_ruolo.isNull()) q.bindText(QStringLiteral("LIV"), m_ruolo);
    if (!m_titolo.isNull()) q.bindText(QStringLiteral("TIT"), m_titolo);
}

void TFoEleVds::Aggiorna() { ListWindow::readList(m_model, [this] { readList(); }); }

void TFoEleVds::readList()
{
    const bool conTitolo = !ComboBox1->currentText().isEmpty();
    QStringList sql;
    sql << QStringLiteral("select volontari.*,");
    // The last service as driver or first crew member: the later of the two, each read from
    // its own index (one look-up with "or" walks every service by date).
    sql << QStringLiteral("greatest(coalesce(%1,%2),coalesce(%2,%1)) dt1last")
               .arg(QStringLiteral("(select dataservizio from servizi where idAutista=volontari.ID order by dataservizio desc limit 1)"),
                    QStringLiteral("(select dataservizio from servizi where idVolontario1=volontari.ID order by dataservizio desc limit 1)"));
    sql << QStringLiteral(",(select entrata from cartellini where codice=volontari.ID order by entrata desc limit 1) dt2last");
    sql << QStringLiteral(",(select dataf from Eve_Vol left join Eventi on Eventi.ID=Eve_Vol.ID_EV where ID_VOL=volontari.ID order by data desc limit 1) dt3last");
    sql << QStringLiteral(",(select Data from Turni where Turni.IDV=volontari.ID order by data desc limit 1) dt4last");
    const QString esame = QStringLiteral("(select MAX(DATAESAME) from Titolic where Titolic.IDVOLONTARIO=volontari.ID and Titolic.DESCRIZIONE=:TDE)");
    if (conTitolo) sql << QStringLiteral(",") + esame + QStringLiteral(" dataesame");
    DBGrid1->setColumnHidden(5, !conTitolo);
    sql << QStringLiteral(" from volontari ");

    // The filters, in a fixed order; what was typed is bound, never written into the text.
    m_filtro.clear();
    m_stato = cbStato->currentText();
    m_nome = Edit1->text().isEmpty() ? QString() : Edit1->text().trimmed();
    m_ruolo = CB1->currentText().isEmpty() ? QString() : CB1->currentText().trimmed();
    m_titolo = conTitolo ? ComboBox1->currentText() : QString();
    auto join = [this] { return m_filtro.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and "); };
    if (!m_stato.isEmpty()) m_filtro = QStringLiteral(" where stato=:STA");
    if (!m_nome.isNull()) m_filtro += join() + QStringLiteral(" nome like :NME");
    if (!m_ruolo.isNull()) m_filtro += join() + QStringLiteral(" LivelloA1=:LIV");
    if (conTitolo)
        m_filtro += join() + QStringLiteral(" (select count(*) from Titolic where descrizione=:TIT and Titolic.IDVOLONTARIO=volontari.ID) > 0");
    if (!ComboBox2->currentText().isEmpty()) {
        const QString col = interestColumn(ComboBox2->currentText());
        m_filtro += join();
        if (CheckBox2->isChecked()) m_filtro += QStringLiteral(" NOT");
        m_filtro += QLatin1Char(' ') + col + QStringLiteral("='SI'");
    }
    // With a qualification, nobody whose exam is after the limit date; no exam date counts
    // as the zero date, on or before any limit. The server applies it, so that a page holds
    // only listed people and the count is the list's.
    QString filtro = m_filtro;
    QDate dopo;  // the day after the limit (the exam dates may carry a time)
    if (conTitolo) {
        dopo = strToDate(MaskEdit1->text()).addDays(1);  // a limit that is no date stops here
        filtro += join() + QStringLiteral(" (%1 is null or %1 < :DOPO)").arg(esame);
    }
    sql << filtro;
    const QString head = sql.join(QLatin1Char('\n'));
    m_lastSql = head + QStringLiteral("\n order by Nome,ID ");

    // The values are those of this refresh: a page read later binds what the statement
    // was built from, whatever the boxes hold by then.
    const auto bind = [this, conTitolo, titolo = ComboBox1->currentText().trimmed(), dopo](Query &q) {
        bindFilter(q);
        if (!conTitolo) return;
        q.bindText(QStringLiteral("TDE"), titolo);
        q.bindDate(QStringLiteral("DOPO"), dopo);
    };

    // How many are listed: the list itself is read a page at a time, as the grid scrolls.
    const qint64 quanti = countRows(kDB, QStringLiteral("volontari ") + filtro, bind);
    // Each page after the last person read, by name and key.
    PagedQuery src = PagedQuery::ofStatement(kDB, head, !filtro.isEmpty(),
                                             {{QStringLiteral("Nome"), QStringLiteral("volontari.ID")}, {QStringLiteral("Nome"), QStringLiteral("RecNo")}},
                                             bind);
    src.fill = [conTitolo](GridTable &t, Query &q) {
        // Columns found once per page, not once per row.
        const int id = q.fieldIndex(QStringLiteral("ID")), nome = q.fieldIndex(QStringLiteral("Nome")),
                  ruolo = q.fieldIndex(QStringLiteral("LivelloA1")), stato = q.fieldIndex(QStringLiteral("Stato")),
                  livello = q.fieldIndex(QStringLiteral("Livello")), mail = q.fieldIndex(QStringLiteral("Mail")),
                  esame = conTitolo ? q.fieldIndex(QStringLiteral("dataesame")) : -1;
        const int last[] = {q.fieldIndex(QStringLiteral("dt1last")), q.fieldIndex(QStringLiteral("dt2last")),
                            q.fieldIndex(QStringLiteral("dt3last")), q.fieldIndex(QStringLiteral("dt4last"))};
        for (; !q.eof(); q.next()) {
            QDate ultima = zeroDate();
            for (const int c : last) {
                const QDate d = dateOf(q.valueAt(c));
                if (d.isValid() && d > ultima) ultima = d;
            }
            const int r = t.append();
            t.set(r, QStringLiteral("RecNo"), q.valueAt(id));
            t.set(r, QStringLiteral("Nome"), q.valueAt(nome));
            t.set(r, QStringLiteral("Area1"), q.valueAt(ruolo));
            t.set(r, QStringLiteral("Stato"), q.valueAt(stato));
            t.set(r, QStringLiteral("Livello"), q.valueAt(livello));
            t.set(r, QStringLiteral("Mail"), q.valueAt(mail));
            t.set(r, QStringLiteral("LastData"), ultima);
            if (esame >= 0) t.set(r, QStringLiteral("DatatTitolo"), dateOf(q.valueAt(esame)));
        }
    };
    m_model->loadPaged(std::move(src));
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
    Label6->setText(QString::number(quanti));
}

QDate TFoEleVds::zeroDate() { return kDayZero; }

QVariant TFoEleVds::rowColor(int row) const
{
    if (row < 0 || row >= m_table->rowCount()) return {};
    const QDate oggi = QDate::currentDate();
    QDate last = m_table->value(row, QStringLiteral("LastData")).toDate();
    if (!last.isValid()) last = zeroDate();
    QVariant c;
    if (last < oggi.addDays(-31)) c = QColor(Qt::yellow);
    if (last < oggi.addDays(-120)) c = QColor(Qt::red);
    return c;
}

void TFoEleVds::openRecord(qint64 id, const QString &caption)
{
    stepAside([&] {
        TFoVolontario f(this);
        f.setCodice(id);
        f.setLivello(m_livello);
        if (!caption.isNull()) f.setWindowTitle(caption);
        showModal(&f);
    });
}

void TFoEleVds::DBGrid1DblClick()
{
    const int r = currentRow();
    // In an empty list the row's key is 0: the record of a new person.
    if (r < 0) {
        openRecord(0, QString());
        return;
    }
    openRecord(m_table->integer(r, QStringLiteral("RecNo")), m_table->text(r, QStringLiteral("Nome")));
}

void TFoEleVds::Button1Click() { openRecord(0, QString()); }

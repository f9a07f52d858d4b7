/*
 * Lists the visits in Visite with each visit's slot count and free-slot count (slots with an empty
 * NOME), filtered by the chosen specialist and the three-state "Passati" box. The list is loaded a
 * page at a time over connection kDb2. FormCreate fills the specialist list from active doctors
 * during construction. Changing the specialist or the box reloads through CarTabella, and a title
 * click re-sorts. "+" and a double click open TFoAppunta for a new or the chosen visit, and "-"
 * deletes the chosen visit.
 */
#include "appointments/TFoEleApp.h"

#include "appointments/TFoAppunta.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QPushButton>
#include <QTime>

using namespace vlm;

namespace {

// A QTime is formatted and cut to hh:mm; any other value is cut to its first five characters, so
// "09:30:00" becomes 09:30. Null gives an empty text.
QString hhmm(const Query &q, const QString &col)
{
    const QVariant v = q.value(col);
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("hh:mm:ss")).left(5);
    return v.toString().left(5);
}
}  // namespace

TFoEleApp::TFoEleApp(QWidget *parent)
    : ListWindow(parent), m_model(nullptr), m_sortField(QStringLiteral("MEDICO"))
{
    setObjectName(QStringLiteral("TFoEleApp"));
    setWindowTitle(QStringLiteral("Elenco Appuntamenti"));
    resize(760, 480);
    setSizeGripEnabled(true);

    Form f(this);
    ComboBox1 = f.combo("ComboBox1", 12, 12, 240, {}, 28);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    CheckBox1 = new GreyCheckBox(QStringLiteral("Passati"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Unchecked lists coming visits, checked lists past ones, and the third state lists all
    // visits.
    CheckBox1->setCheckState(Qt::Unchecked);
    CheckBox1->setGeometry(268, 14, 120, 24);

    // Texts kept whole: the next page starts after the last one's value.
    DBGrid1 = f.grid("DBGrid1", {col::text("MEDICO", 30, 220).keptWhole(), col::text("STANZA", 10, 90).keptWhole(),
                                 col::date("DATA", 100), col::text("ORARIOP", 5, 60).titled("ORA"),
                                 col::integer("POSTI", 60), col::integer("LIBERI", 60), col::integer("ID").hidden(),
                                 col::time("KORA").hidden()});  // the start as the server holds it
    // KORA keeps the start time exactly as the server returned it, so the next page's condition
    // compares the server's own value, not the hh:mm text.
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    m_model->setColorFn([this](int row, const QString &field, int role) { return cellColor(row, field, role); });
    // The list keeps the order of the last title clicked, MEDICO until then.
    DBGrid1->setTitleClick([this](const QString &field) {
        m_sortField = field;
        sortList();
    });

    // Placed by the layout, as the grid.
    Button1 = f.button("Button1", QStringLiteral(" + "), 0, 52, 72, 48);
    Button2 = f.button("Button2", QStringLiteral(" - "), 0, 112, 72, 48);
    QFont bf = Button1->font();
    bf.setPointSize(16);
    bf.setBold(true);
    Button1->setFont(bf);
    Button2->setFont(bf);

    // Runs before the handlers are connected, so filling the doctor box does not start a reload.
    guard([this] { FormCreate(); });

    on(ComboBox1, &QComboBox::currentTextChanged, this, &TFoEleApp::ComboBox1Change);
    on(CheckBox1, &QCheckBox::clicked, this, &TFoEleApp::CheckBox1Click);
    on(Button1, &QPushButton::clicked, this, &TFoEleApp::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoEleApp::Button2Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleApp::DBGrid1DblClick);
    // The specialist and "Passati" stay above the grid, where they were put.
    setListLayout(ListLayout(DBGrid1).margin(12).rowsInView(35).top(28).column(72).buttons({Button1, Button2}, 48));
}

TFoEleApp::~TFoEleApp()
{
    // Closes kDb2, the connection this window's queries use.
    vlm::disconnect(kDb2);
}

void TFoEleApp::FormCreate()
{
    ConnectionScope scope(kDb2);
    Query q(kDb2);
    q.add(QStringLiteral("select * from Medici where stato='ATTIVO'"));
    q.open();
    // Clearing and refilling would otherwise emit currentTextChanged and reload the list once per
    // doctor.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (; !q.eof(); q.next()) ComboBox1->addItem(q.str(QStringLiteral("Nome")));
    q.close();
    // No doctor is chosen at first, so the first load lists every doctor's visits.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
}

void TFoEleApp::FormShow() { CarTabella(); }

void TFoEleApp::ComboBox1Change() { CarTabella(); }

void TFoEleApp::CheckBox1Click() { CarTabella(); }

void TFoEleApp::CarTabella()
{
    // A page at a time, in the list's order (the doctor, then the newest or the next visit
    // first), closed by the key; the order of the title clicked last is then the server's.
    const QString medico = ComboBox1->currentText().trimmed();
    const bool scelto = !ComboBox1->currentText().isEmpty();
    const Qt::CheckState stato = CheckBox1->checkState();
    // Both subqueries serve as selected columns and as sort expressions for the POSTI and LIBERI
    // titles.
    const QString posti = QStringLiteral("(select count(*) from Appuntamenti where IDVISITA=Visite.ID)");
    const QString liberi = QStringLiteral("(select count(*) from Appuntamenti where IDVISITA=Visite.ID and NOME='')");
    PagedQuery src;
    src.connection = kDb2;
    src.disconnectAfter = true;
    // Each page continues after the last row's medico, data, orainizio and ID. Doctors are always
    // ascending; the rest is ascending for coming visits (nearest first) and descending for past
    // or all visits (newest first).
    auto keyset = std::make_shared<PagedQuery::Keyset>();
    keyset->columns = {QStringLiteral("medico"), QStringLiteral("data"), QStringLiteral("orainizio"), QStringLiteral("ID")};
    keyset->fields = {QStringLiteral("MEDICO"), QStringLiteral("DATA"), QStringLiteral("KORA"), QStringLiteral("ID")};
    const bool recenti = stato != Qt::Unchecked;  // past or every visit: the newest first
    keyset->columnDescending = {false, recenti, recenti, recenti};
    src.keyset = keyset;
    // Maps each sortable title to the server expression it orders by. For ORARIOP the row value
    // compared is KORA, not the shown text.
    src.sortColumns = {{QStringLiteral("MEDICO"), QStringLiteral("medico"), {}},
                       {QStringLiteral("STANZA"), QStringLiteral("LUOGO"), {}},
                       {QStringLiteral("DATA"), QStringLiteral("data"), {}},
                       {QStringLiteral("ORARIOP"), QStringLiteral("orainizio"), QStringLiteral("KORA")},
                       {QStringLiteral("POSTI"), posti, {}},
                       {QStringLiteral("LIBERI"), liberi, {}}};
    src.build = [=](Query &q, const PagedQuery::Page &page) {
        q.add(QStringLiteral("select *,%1 POSTI,%2 LIBERI from Visite").arg(posti, liberi));
        QStringList where;
        if (stato == Qt::Unchecked) where << QStringLiteral("data >= current_date()");  // coming visits, today included
        if (stato == Qt::Checked) where << QStringLiteral("data < current_date()");     // past visits
        if (scelto) where << QStringLiteral("medico=:MED");
        // page.after is the key condition that starts this page after the previous one; it is
        // empty for the first page.
        if (!page.after.isEmpty()) where << page.after;
        if (!where.isEmpty()) q.add(QStringLiteral("where ") + where.join(QStringLiteral(" and ")));
        q.add(QStringLiteral("order by ") + page.order);
        q.add(page.limit);
        // The parameter is bound only when its condition was added.
        if (scelto) q.bindText(QStringLiteral("MED"), medico);
    };
    src.fill = [](GridTable &t, Query &q) {
        for (; !q.eof(); q.next()) {
            const int r = t.append();
            t.set(r, QStringLiteral("ID"), q.integer(QStringLiteral("ID")));
            t.set(r, QStringLiteral("MEDICO"), q.str(QStringLiteral("MEDICO")));
            t.set(r, QStringLiteral("DATA"), q.date(QStringLiteral("DATA")));
            t.set(r, QStringLiteral("ORARIOP"), hhmm(q, QStringLiteral("Orainizio")));
            t.set(r, QStringLiteral("KORA"), q.value(QStringLiteral("Orainizio")));
            t.set(r, QStringLiteral("POSTI"), q.integer(QStringLiteral("POSTI")));
            t.set(r, QStringLiteral("LIBERI"), q.integer(QStringLiteral("LIBERI")));
            t.set(r, QStringLiteral("STANZA"), q.str(QStringLiteral("LUOGO")));
        }
    };
    m_model->loadPaged(std::move(src));
    // Any other order is applied after the load; the name is compared without regard to case.
    if (m_sortField.compare(QStringLiteral("MEDICO"), Qt::CaseInsensitive) != 0) sortList();
    else if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoEleApp::sortList()
{
    // The first row becomes current only when sortBy applied the order and rows exist.
    if (m_model->sortBy(m_sortField) && m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

QVariant TFoEleApp::cellColor(int row, const QString &field, int role) const
{
    // Only a LIBERI cell with a non-zero count is marked: green background with black text.
    const bool liberi = field == QLatin1String("LIBERI") && m_table->integer(row, QStringLiteral("LIBERI")) != 0;
    if (role == Qt::BackgroundRole) return liberi ? QVariant(QColor(0, 255, 0)) : QVariant();
    if (role == Qt::ForegroundRole) {
        if (liberi) return QColor(0, 0, 0);
        // The visits draw Thursday in black, the other days in their weekday colour.
        const QDate d = m_table->value(row, QStringLiteral("DATA")).toDate();
        return d.isValid() && dayOfWeek(d) == 5 ? QColor(Qt::black) : weekdayColor(d);
    }
    return QVariant();
}

void TFoEleApp::openVisit(int row)
{
    stepAside([&] {
        TFoAppunta f(this);
        // A new visit: its doctor box offers this window's doctors with none chosen.
        if (row < 0) {
            f.setVisitId(0);
            QStringList medici;
            for (int i = 0; i < ComboBox1->count(); ++i) medici << ComboBox1->itemText(i);
            f.ComboBox1->addItems(medici);
            f.ComboBox1->setCurrentIndex(-1);
            f.ComboBox1->setEditText(QString());
        } else {
            f.setVisitId(m_table->integer(row, QStringLiteral("ID")));
        }
        showModal(&f);
    });
}

void TFoEleApp::Button1Click() { openVisit(-1); }

void TFoEleApp::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openVisit(r); });
}

void TFoEleApp::Button2Click()
{
    // Nothing happens without a selected row.
    if (currentRow() < 0) return;
    if (messageBox(QStringLiteral("Cancellazione"), QStringLiteral("Vuoi Cancellare l'appuntamento selezionato ?"),
                   QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    ConnectionScope scope(kDb2);
    // The chosen Visite row is deleted by its ID, passed as :IDS.
    deleteCurrent(kDb2, {QStringLiteral("delete from Visite where ID=:IDS")}, QStringLiteral("IDS"));
}

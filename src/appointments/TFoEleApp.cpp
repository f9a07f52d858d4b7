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
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTime>

using namespace vlm;

namespace {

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
    m_model = new GridModel(this);  // owns the table, outlives the grid
    m_table = m_model->table();
    setObjectName(QStringLiteral("TFoEleApp"));
    setWindowTitle(QStringLiteral("Elenco Appuntamenti"));
    resize(760, 480);
    setSizeGripEnabled(true);

    m_table->addText(QStringLiteral("MEDICO"), 30)
        .addDate(QStringLiteral("DATA"))
        .addText(QStringLiteral("ORARIOP"), 5)
        .addInt(QStringLiteral("POSTI"))
        .addInt(QStringLiteral("LIBERI"))
        .addInt(QStringLiteral("ID"))
        .addText(QStringLiteral("STANZA"), 10)
        .addField(QStringLiteral("KORA"), FieldType::Time)  // the start as the server holds it
        // Texts kept whole: the next page starts after the last one's value.
        .keepWhole(QStringLiteral("MEDICO"))
        .keepWhole(QStringLiteral("STANZA"));

    // Placed by resizeEvent.
    Form f(this);
    ComboBox1 = f.combo("ComboBox1", 12, 12, 240, {}, 28);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    CheckBox1 = new GreyCheckBox(QStringLiteral("Passati"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setCheckState(Qt::Unchecked);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model->setColumns({{QStringLiteral("MEDICO"), QStringLiteral("MEDICO"), 220},
                         {QStringLiteral("STANZA"), QStringLiteral("STANZA"), 90},
                         {QStringLiteral("DATA"), QStringLiteral("DATA"), 100},
                         {QStringLiteral("ORA"), QStringLiteral("ORARIOP"), 60},
                         {QStringLiteral("POSTI"), QStringLiteral("POSTI"), 60},
                         {QStringLiteral("LIBERI"), QStringLiteral("LIBERI"), 60}});
    m_model->setColorFn([this](int row, const QString &field, int role) { return cellColor(row, field, role); });
    DBGrid1->setGridModel(m_model);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The list keeps the order of the last title clicked, MEDICO until then.
    DBGrid1->setTitleClick([this](const QString &field) {
        m_sortField = field;
        sortList();
    });

    Button1 = f.button("Button1", QStringLiteral(" + "), 0, 52, 72, 48);
    Button2 = f.button("Button2", QStringLiteral(" - "), 0, 112, 72, 48);
    QFont bf = Button1->font();
    bf.setPointSize(16);
    bf.setBold(true);
    Button1->setFont(bf);
    Button2->setFont(bf);

    guard([this] { FormCreate(); });

    on(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    on(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, [this] { DBGrid1DblClick(); });
}

TFoEleApp::~TFoEleApp()
{
    vlm::disconnect(kDb2);
}

void TFoEleApp::FormCreate()
{
    ConnectionScope scope(kDb2);
    Query q(kDb2);
    q.add(QStringLiteral("select * from Medici where stato='ATTIVO'"));
    q.open();
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (; !q.eof(); q.next()) ComboBox1->addItem(q.str(QStringLiteral("Nome")));
    q.close();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
}

void TFoEleApp::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    ComboBox1->setGeometry(12, 12, 240, 28);
    CheckBox1->setGeometry(268, 14, 120, 24);
    DBGrid1->setGeometry(12, 52, w - 12 - 96, h - 52 - 12);
    Button1->setGeometry(w - 84, 52, 72, 48);
    Button2->setGeometry(w - 84, 112, 72, 48);
    QFont f = DBGrid1->font();
    f.setPointSize(qMax(1, DBGrid1->height() / 35));
    DBGrid1->setFont(f);
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void TFoEleApp::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    guard([this] { FormShow(); });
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
    const QString posti = QStringLiteral("(select count(*) from Appuntamenti where IDVISITA=Visite.ID)");
    const QString liberi = QStringLiteral("(select count(*) from Appuntamenti where IDVISITA=Visite.ID and NOME='')");
    PagedQuery src;
    src.connection = kDb2;
    src.disconnectAfter = true;
    auto keyset = std::make_shared<PagedQuery::Keyset>();
    keyset->columns = {QStringLiteral("medico"), QStringLiteral("data"), QStringLiteral("orainizio"), QStringLiteral("ID")};
    keyset->fields = {QStringLiteral("MEDICO"), QStringLiteral("DATA"), QStringLiteral("KORA"), QStringLiteral("ID")};
    const bool recenti = stato != Qt::Unchecked;  // past or every visit: the newest first
    keyset->columnDescending = {false, recenti, recenti, recenti};
    src.keyset = keyset;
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
        if (!page.after.isEmpty()) where << page.after;
        if (!where.isEmpty()) q.add(QStringLiteral("where ") + where.join(QStringLiteral(" and ")));
        q.add(QStringLiteral("order by ") + page.order);
        q.add(page.limit);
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
    if (m_sortField.compare(QStringLiteral("MEDICO"), Qt::CaseInsensitive) != 0) sortList();
    else if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoEleApp::sortList()
{
    if (m_model->sortBy(m_sortField) && m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

QVariant TFoEleApp::cellColor(int row, const QString &field, int role) const
{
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
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_table->rowCount()) return;
    openVisit(r);
}

void TFoEleApp::Button2Click()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_table->rowCount()) return;
    if (messageBox(QStringLiteral("Cancellazione"), QStringLiteral("Vuoi Cancellare l'appuntamento selezionato ?"),
                   QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    {
        ConnectionScope scope(kDb2);
        Query q(kDb2);
        q.add(QStringLiteral("delete from Visite where ID=:IDS"));
        q.bindInt(QStringLiteral("IDS"), m_table->integer(r, QStringLiteral("ID")));
        q.exec();
    }
    CarTabella();
}

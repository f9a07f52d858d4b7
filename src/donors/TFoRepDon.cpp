/*
 * Lists the donations between two dates with the donor's name, sex and group and the type's
 * description, narrowed by the drop-downs, and shows their count. FormShow fills the type
 * drop-down from the lists table and builds the list. After that, CarReport runs again when a date
 * box loses the focus to another control, when a drop-down text changes, or when a column title is
 * clicked, which also sets the order. Each build reads every matching row at once into the table.
 */
#include "donors/TFoRepDon.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/Controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>

using namespace vlm;

namespace {
constexpr int kPanel = 230;  // width of the column of filters on the right
}  // namespace

TFoRepDon::TFoRepDon(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoRepDon"));
    setWindowTitle(QStringLiteral("Donazioni"));
    resize(980, 620);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::date("data", 90), col::text("descrizione", 100, 150), col::text("Nome", 100, 260),
                                 col::text("Sesso", 5, 50), col::text("Gruppo", 10, 70)});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // A title click orders the list by that column on the server.
    DBGrid1->setTitleClick([this](const QString &field) {
        guard([this, field] {
            m_ordine = field;
            CarReport();
        });
    });

    f.label("Label1", QStringLiteral("Dal"), 0, 0);
    MaskEdit1 = f.date("MaskEdit1", 0, 0);
    f.label("Label2", QStringLiteral("Al"), 0, 0);
    MaskEdit2 = f.date("MaskEdit2", 0, 0);
    f.label("Label3", QStringLiteral("Gruppo Sanguigno"), 0, 0);
    ComboBox1 = f.dropDown("ComboBox1", 0, 0, 0);
    ComboBox1->setItems({QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"), QStringLiteral("B-"),
                         QStringLiteral("0+"), QStringLiteral("0-")});
    // The filter boxes start empty, so no group, sex or type narrows the first list.
    ComboBox1->setEditText(QString());
    f.label("Label4", QStringLiteral("Sesso"), 0, 0);
    ComboBox2 = f.dropDown("ComboBox2", 0, 0, 0);
    ComboBox2->setItems({QStringLiteral("M"), QStringLiteral("F")});
    ComboBox2->setEditText(QString());
    f.label("Label5", QStringLiteral("Tipo"), 0, 0);
    ComboBox3 = f.dropDown("ComboBox3", 0, 0, 0);
    ComboBox3->setEditText(QString());

    Label6 = f.label("Label6", QStringLiteral("Donazioni"), 0, 0);
    QFont big = Label6->font();
    big.setPointSize(20);
    big.setBold(true);
    Label6->setFont(big);
    Label6->setAlignment(Qt::AlignCenter);
    Label7 = f.label("Label7", QStringLiteral("0"), 0, 0);
    Label7->setFont(big);
    Label7->setAlignment(Qt::AlignCenter);

    // Leaving a date box builds the list again.
    MaskEdit1->installEventFilter(this);
    MaskEdit2->installEventFilter(this);
    for (DropDownBox *c : {ComboBox1, ComboBox2, ComboBox3}) on(c, &QComboBox::editTextChanged, this, &TFoRepDon::CarReport);

    setListLayout(ListLayout(DBGrid1)
                      .column(kPanel)
                      .labeled("Label1", MaskEdit1)
                      .labeled("Label2", MaskEdit2)
                      .labeled("Label3", ComboBox1)
                      .labeled("Label4", ComboBox2)
                      .labeled("Label5", ComboBox3)
                      .space(24)
                      .add(Label6, 44)
                      .add(Label7, 44));
}

TFoRepDon::~TFoRepDon() = default;

void TFoRepDon::setPeriodo(const QString &dal, const QString &al)
{
    // Only the texts are set; the list follows on the next build.
    MaskEdit1->setText(dal);
    MaskEdit2->setText(al);
}

bool TFoRepDon::eventFilter(QObject *o, QEvent *e)
{
    // Leaving a date box for another control builds the list again; the window losing the
    // focus (to a message box, the error box of that very build included, or to another
    // program) does not: with the server out of reach one move would bring two boxes.
    if (e->type() == QEvent::FocusOut && (o == MaskEdit1 || o == MaskEdit2) && isVisible()) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) guard([this] { CarReport(); });
    }
    return ListWindow::eventFilter(o, e);
}

void TFoRepDon::FormShow()
{
    Query q(kDB);
    q.add(QStringLiteral("select Descrizione from Elenchi where Tipo='D'"));
    q.open();
    QStringList tipi;
    for (; !q.eof(); q.next()) tipi << q.str(QStringLiteral("Descrizione"));
    q.close();
    {
        // The blocker keeps the new items from firing editTextChanged and building the list before
        // CarReport is called once below.
        const QSignalBlocker b(ComboBox3);
        ComboBox3->setItems(tipi);
    }
    CarReport();
}

void TFoRepDon::CarReport()
{
    // The table and the count are emptied first, so a build that fails leaves an empty list
    // showing 0 rather than the previous one.
    m_table->clear();
    m_model->refresh();
    Label7->setText(QStringLiteral("0"));

    Query q(kDB);
    q.add(QStringLiteral("select data,descrizione,Nome,Sesso,Gruppo from donazioni  left join donatori on "
                         "donatori.ID=donazioni.IDDONATORE  left join Elenchi on Elenchi.Tipo='D' and "
                         "codice=donazioni.Tipo  where DATA <= :DTF and DATA >= :DTI "));
    // The chosen values are bound, never written into the statement.
    const QString gruppo = ComboBox1->currentText().trimmed();
    const QString sesso = ComboBox2->currentText().trimmed();
    const QString tipo = ComboBox3->currentText().trimmed();
    // These tests on the untrimmed texts match the bind tests below one for one, so each
    // placeholder gets a value; the bound values are trimmed.
    if (!ComboBox1->currentText().isEmpty()) q.add(QStringLiteral(" and gruppo=:GRP"));
    if (!ComboBox2->currentText().isEmpty()) q.add(QStringLiteral(" and Sesso=:SES"));
    if (!ComboBox3->currentText().isEmpty()) q.add(QStringLiteral(" and descrizione=:DES"));
    q.add(QStringLiteral("order by ") + m_ordine);
    // Both dates are inclusive bounds: from 01/01 to 31/01 takes the donations of both those days.
    q.bindDate(QStringLiteral("DTI"), strToDate(MaskEdit1->text()));
    q.bindDate(QStringLiteral("DTF"), strToDate(MaskEdit2->text()));
    if (!ComboBox1->currentText().isEmpty()) q.bindText(QStringLiteral("GRP"), gruppo);
    if (!ComboBox2->currentText().isEmpty()) q.bindText(QStringLiteral("SES"), sesso);
    if (!ComboBox3->currentText().isEmpty()) q.bindText(QStringLiteral("DES"), tipo);
    // The text is kept before the open, so it is there even when the open fails.
    m_lastSql = q.sql();

    q.open();
    m_table->fillFrom(q);
    q.close();
    // The connection is closed once the rows are copied.
    vlm::disconnect(kDB);
    m_model->refresh();
    Label7->setText(QString::number(m_table->rowCount()));
}

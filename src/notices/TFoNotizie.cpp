#include "notices/TFoNotizie.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace vlm;

TFoNotizie::TFoNotizie(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoNotizie"));
    setWindowTitle(QStringLiteral("Notizie"));
    setFixedSize(780, 470);

    Form f(this);
    DBGrid1 = f.grid("DBGrid1", {col::date("DATA", 90), col::integer("ID", 60)}, 8, 8, 190, 454);
    m_model = DBGrid1->gridModel();
    Tb1 = DBGrid1->table();
    Label1 = f.label(QStringLiteral("Data"), 210, 12, 40, 21);
    MaskEdit1 = f.date("MaskEdit1", 252, 10, 100, 24);
    Memo1 = f.memo("Memo1", 210, 42, 470, 420);
    Button1 = f.button("Button1", QStringLiteral("Del"), 692, 42, 80, 28);
    Button2 = f.button("Button2", QStringLiteral("New"), 692, 78, 80, 28);
    Button3 = f.button("Button3", QStringLiteral("Salva "), 692, 114, 80, 28);

    // The notice's columns, the parameters of its save and the boxes that show them.
    m_fields.day(QStringLiteral("DATA"), QStringLiteral("DTT"), MaskEdit1)
        .text(QStringLiteral("NOTIZIA"), QStringLiteral("NTZ"), Memo1);

    on(Button1, &QPushButton::clicked, this, &TFoNotizie::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoNotizie::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoNotizie::Button3Click);
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &i) { guard([this, row = i.row()] { DBGrid1CellClick(row); }); });
}

TFoNotizie::~TFoNotizie() = default;

void TFoNotizie::FormShow() { CarTabella(); }

// Rebuilds the list and empties the boxes; the current notice stays what it was.
void TFoNotizie::CarTabella()
{
    Memo1->clear();
    MaskEdit1->setText(QString());
    Tb1->clear();
    m_model->refresh();
    Query q(vlm::kDB);
    q.add(QStringLiteral("Select * from Notizie order by Data,ID"));
    m_model->readFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("DATA"), QStringLiteral("DATA")}});
    DBGrid1->setCurrentRow(0);
}

void TFoNotizie::DBGrid1CellClick(int row)
{
    if (row < 0 || row >= Tb1->rowCount()) return;  // a click under the last row
    m_idn = Tb1->integer(row, QStringLiteral("ID"));
    Query q(vlm::kDB);
    q.add(QStringLiteral("select DATA,NOTIZIA from Notizie where ID=:IDN"));
    q.bindInt(QStringLiteral("IDN"), m_idn);
    q.open();
    m_fields.load(q);
    q.close();
    markSaved();
}

// "Del": deletes the current notice, without asking.
void TFoNotizie::Button1Click()
{
    if (m_idn > 0) {
        Query q(vlm::kDB);
        q.add(QStringLiteral("delete from Notizie where ID=:IDN"));
        q.bindInt(QStringLiteral("IDN"), m_idn);
        q.exec();
    }
    CarTabella();
    markSaved();
}

// "New": the next save adds a notice.
void TFoNotizie::Button2Click()
{
    m_idn = 0;
    Memo1->clear();
    MaskEdit1->setText(dateToStr(QDate::currentDate()));
    markSaved();  // a blank notice: nothing typed yet
}

// "Salva ": changes the current notice, or adds one when there is none.
void TFoNotizie::Button3Click()
{
    Query q(vlm::kDB);
    if (m_idn != 0) {
        q.add(QStringLiteral("Update Notizie set Data=:DTT, Notizia=:NTZ where ID=:IDN"));
        q.bindInt(QStringLiteral("IDN"), m_idn);
    } else {
        q.add(QStringLiteral("Insert into Notizie(Data,Notizia) value(:DTT,:NTZ)"));
    }
    m_fields.bind(q);
    q.exec();
    CarTabella();
    markSaved();
}

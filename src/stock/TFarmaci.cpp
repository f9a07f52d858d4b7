#include "stock/TFarmaci.h"

#include "platform/Controls.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Form.h"
#include "stock/Barcode.h"
#include "stock/TFoFarMov.h"
#include "stock/TFoFarma.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace vlm;

TFarmaci::TFarmaci(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFarmaci"));
    setWindowTitle(QStringLiteral("Farmaci"));
    setSizeGripEnabled(true);

    QFont big = font();
    big.setPointSize(16);
    Form f(this);
    Label1 = f.label("Label1", QStringLiteral("Articolo"), 16, 14, 100, 32);
    Label1->setFont(big);
    Edit1 = f.edit("Edit1", 120, 12, 360, 36);
    Edit1->setFont(big);
    Label1->setBuddy(Edit1);
    Edit1->installEventFilter(this);
    keepGroupSeparator(Edit1);

    CheckBox1 = f.check("CheckBox1", QStringLiteral("Sottoscorta"), 500, 18, 110);
    CheckBox2 = f.check("CheckBox2", QStringLiteral("Giacenza zero"), 615, 18, 125);
    CheckBox3 = f.check("CheckBox3", QStringLiteral("Con Scaduti"), 745, 18, 115);

    // Placed by the layout.
    DBGrid1 = f.grid("DBGrid1", {col::text("CODICE", 0, 90), col::text("ARTICOLO", 30, 230),
                                 col::text("DESCRIZIONE", 50, 300), col::text("EAN", 25, 140),
                                 col::integer("QUANTITA", 90), col::integer("ID").hidden(),
                                 col::integer("SC_MINIMA").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    m_model->setColorFn([this](int row, const QString &field, int role) { return cellColor(row, field, role); });
    DBGrid1->viewport()->installEventFilter(this);

    Button1 = f.button("Button1", QStringLiteral("Nuovo"), 0, 0, 100, 30);
    Button2 = f.button("Button2", QStringLiteral("Movimentazione"), 0, 0, 100, 30);

    on(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Edited(Edit1->text()); });
    on(CheckBox1, &QCheckBox::clicked, this, &TFarmaci::CarElenco);
    on(CheckBox2, &QCheckBox::clicked, this, &TFarmaci::CarElenco);
    on(CheckBox3, &QCheckBox::clicked, this, &TFarmaci::CarElenco);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFarmaci::DBGrid1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFarmaci::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFarmaci::Button2Click);

    // The search and the filters stay above the grid, where they were put.
    setListLayout(ListLayout(DBGrid1).margin(16).rowsInView(50).top(28).bottom(40).add(Button1, 140).add(Button2, 180));
    resize(960, 600);
}

TFarmaci::~TFarmaci() = default;

bool TFarmaci::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guard([this, key] { Edit1KeyPress(key); });
            return true;  // Enter belongs to the search, it presses no button
        }
    }
    // A double click on the grid where no row stands (an empty list) opens a new record.
    if (o == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick && m_table->rowCount() == 0) {
        guard([this] { DBGrid1DblClick(); });
        return true;
    }
    return ListWindow::eventFilter(o, e);
}

void TFarmaci::FormShow() { CarElenco(); }

// Each change of the search box narrows the list to what is now in the box.
void TFarmaci::Edit1Edited(const QString &text)
{
    m_search = text;
    CarElenco();
}

// Enter ends a scanned package code: the list is searched by the EAN inside it. A short
// text keeps the search it already made. The box is emptied for the next code.
void TFarmaci::Edit1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    const QString text = Edit1->text();
    if (text.length() > kScanLength) m_search = EanDaCodice(text);
    Edit1->clear();
    CarElenco();
}

void TFarmaci::CarElenco()
{
    Query q(kDB);
    q.add(QStringLiteral("select CODICE,EAN,NOME,DESCRIZIONE,ID,SCORTA,"));
    // The open lots (quantity above quantity used) of each article, read from the index of
    // open lots alone: the lots used up over the years are not walked.
    q.add(QStringLiteral("(select sum(QUANTITA-Q_USATA) FROM Movimenti WHERE APERTO=1 and IDF=Farmaci.ID) QTA,"));
    q.add(QStringLiteral("(select min(SCADENZA) FROM Movimenti WHERE APERTO=1 and IDF=Farmaci.ID) SCAD"));
    q.add(QStringLiteral("from Farmaci"));
    const QString cerca = m_search.trimmed();
    if (!cerca.isEmpty()) {
        q.add(QStringLiteral("where ") +
              QStringLiteral(" (UPPER(CODICE) LIKE :CER OR UPPER(NOME) LIKE :CER OR UPPER(DESCRIZIONE) LIKE :CER ") +
              QStringLiteral(" OR UPPER(EAN) LIKE :CER OR UPPER(PRODUTTORE) LIKE :CER ) "));
        q.bindText(QStringLiteral("CER"), likeContains(cerca.toUpper()));
    }
    q.add(QStringLiteral("order by nome"));

    m_table->clear();
    m_model->refresh();
    q.open();
    const QDate today = QDate::currentDate();
    const QDate zero = dateFromSerial(0);
    for (; !q.eof(); q.next()) {
        const qint64 qta = q.integer(QStringLiteral("QTA"));
        const qint64 scorta = q.integer(QStringLiteral("SCORTA"));
        const QDate scad = q.value(QStringLiteral("SCAD")).isNull() ? zero : q.date(QStringLiteral("SCAD"));
        if (CheckBox1->isChecked() && qta > scorta) continue;
        if (CheckBox2->isChecked() && qta != 0) continue;
        if (CheckBox3->isChecked() && !(scad < today && qta != 0)) continue;
        const int r = m_table->append();
        m_table->set(r, QStringLiteral("CODICE"), q.str(QStringLiteral("CODICE")));
        m_table->set(r, QStringLiteral("ARTICOLO"), q.str(QStringLiteral("NOME")));
        m_table->set(r, QStringLiteral("DESCRIZIONE"), q.str(QStringLiteral("DESCRIZIONE")));
        m_table->set(r, QStringLiteral("EAN"), q.str(QStringLiteral("EAN")));
        m_table->set(r, QStringLiteral("QUANTITA"), qta);
        m_table->set(r, QStringLiteral("ID"), q.integer(QStringLiteral("ID")));
        m_table->set(r, QStringLiteral("SC_MINIMA"), scorta);
    }
    q.close();
    m_model->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
    Edit1->setFocus();
}

// Under the minimum stock: blue on yellow; no stock at all: yellow on red, which wins.
QVariant TFarmaci::cellColor(int row, const QString &field, int role) const
{
    Q_UNUSED(field);
    const qint64 qta = m_table->integer(row, QStringLiteral("QUANTITA"));
    const qint64 minima = m_table->integer(row, QStringLiteral("SC_MINIMA"));
    QColor bg, fg;
    if (qta < minima) {
        bg = QColor(255, 255, 0);
        fg = QColor(0, 0, 255);
    }
    if (qta == 0) {
        bg = QColor(255, 0, 0);
        fg = QColor(255, 255, 0);
    }
    if (role == Qt::BackgroundRole && bg.isValid()) return bg;
    if (role == Qt::ForegroundRole && fg.isValid()) return fg;
    return QVariant();
}

void TFarmaci::openEditor(bool existing)
{
    TFoFarma f(this);
    if (existing) {
        const int r = currentRow();
        f.carica(r >= 0 ? m_table->integer(r, QStringLiteral("ID")) : 0);
        if (r >= 0) f.LabelValore->setText(QString::number(m_table->integer(r, QStringLiteral("QUANTITA"))));
    }
    stepAside([&] { showModal(&f); });
}

void TFarmaci::DBGrid1DblClick() { openEditor(true); }

void TFarmaci::Button1Click() { openEditor(false); }

// The movements of the selected article (none when the list is empty), with the user as
// the operator of every movement.
void TFarmaci::Button2Click()
{
    const int r = currentRow();
    TFoFarMov f(this);
    f.setUserId(m_userId);
    f.setArticolo(r >= 0 ? m_table->integer(r, QStringLiteral("ID")) : 0);
    stepAside([&] { showModal(&f); });
}

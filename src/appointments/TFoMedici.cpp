/*
 * Lists the specialists from the Medici table in a grid, filtered by the state chosen in the
 * drop-down, and opens the record window TFoMedico for a new or a selected specialist. The
 * constructor builds the widgets and connects them, FormShow and every change of the drop-down
 * rebuild the list through CarTabella, and openRecord fills the record window from the grid row
 * and shows it modally.
 */
#include "appointments/TFoMedici.h"

#include "appointments/TFoMedico.h"
#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vlm;


TFoMedici::TFoMedici(QWidget *parent) : ListWindow(parent), m_model(nullptr)
{
    setObjectName(QStringLiteral("TFoMedici"));
    setWindowTitle(QStringLiteral("Elenco Medici"));
    resize(760, 460);
    setSizeGripEnabled(true);

    // Placed by the layout.
    Form f(this, 28);
    ComboBox1 = f.combo("ComboBox1", 12, 12, 160,
                        {QStringLiteral("ATTIVO"), QStringLiteral("DISMESSO"), QStringLiteral("TUTTI")});
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Index 0 is "ATTIVO", so the first list shows only active specialists.
    ComboBox1->setCurrentIndex(0);
    Button1 = f.button("Button1", QStringLiteral("Nuovo"), 0, 10, 100);

    DBGrid1 = f.grid("DBGrid1", {col::text("Nome", 40, 200), col::text("Specializzazione", 40, 170),
                                 col::text("Note", 50, 220), col::text("STATO", 15, 80), col::integer("ID", 40)});
    DBGrid1->horizontalHeader()->setStretchLastSection(false);  // the key's column keeps its width
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();

    on(ComboBox1, &QComboBox::currentTextChanged, this, &TFoMedici::ComboBox1Change);
    on(Button1, &QPushButton::clicked, this, &TFoMedici::Button1Click);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoMedici::DBGrid1DblClick);
    // The state filter stays at the top left, "Nuovo" goes to the top right.
    setListLayout(ListLayout(DBGrid1).margin(12).top(28, true).add(Button1, 100));
}

TFoMedici::~TFoMedici() = default;

void TFoMedici::FormShow() { CarTabella(); }

void TFoMedici::ComboBox1Change() { CarTabella(); }

void TFoMedici::CarTabella()
{
    Query q(kDB);
    q.add(QStringLiteral("SELECT * FROM Medici "));
    const QString stato = ComboBox1->currentText();
    // "TUTTI", or any other text, adds no WHERE clause, so every specialist is listed.
    if (stato == QLatin1String("ATTIVO")) q.add(QStringLiteral("WHERE STATO='ATTIVO'"));
    if (stato == QLatin1String("DISMESSO")) q.add(QStringLiteral("WHERE STATO='DISMESSO'"));
    // Each pair links a column of the query to a column of the grid; openRecord later reads the
    // state back under the grid's name "STATO".
    m_model->readFrom(q, {{QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("Nome"), QStringLiteral("Nome")},
                          {QStringLiteral("Specializzazione"), QStringLiteral("Specializzazione")},
                          {QStringLiteral("Note"), QStringLiteral("Note")},
                          {QStringLiteral("Stato"), QStringLiteral("STATO")}});
    // A first row is made current so the grid has a selection; an empty list sets none.
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoMedici::openRecord(int row)
{
    stepAside([&] {
        TFoMedico f(this);
        // A negative row means a new specialist: id 0 makes the record window insert on save, and
        // the state starts as "ATTIVO".
        if (row < 0) {
            f.setRecordId(0);
            f.ComboBox1->setEditText(QStringLiteral("ATTIVO"));
        } else {
            // The full notes, not the piece the grid shows.
            const qint64 id = m_table->integer(row, QStringLiteral("ID"));
            f.setRecordId(id);
            f.Edit1->setText(m_table->text(row, QStringLiteral("Nome")));
            f.Edit2->setText(m_table->text(row, QStringLiteral("Specializzazione")));
            f.ComboBox1->setEditText(m_table->text(row, QStringLiteral("STATO")));
            const QVariant note = scalar(kDB, QStringLiteral("select Note from Medici where ID=:IDM"), {{QStringLiteral("IDM"), id}});
            // When the query returns no value, for instance if the row is gone from the server,
            // the grid's text is used instead.
            f.Memo1->setPlainText(note.isValid() ? note.toString() : m_table->text(row, QStringLiteral("Note")));
        }
        showModal(&f);
    });
}

// -1 asks openRecord for an empty record.
void TFoMedici::Button1Click() { openRecord(-1); }

void TFoMedici::DBGrid1DblClick()
{
    withCurrentRow([this](int r) { openRecord(r); });
}

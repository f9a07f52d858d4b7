#include "stock/TFoCheck.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Form.h"
#include "reports/TQR5.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <limits>

using namespace vlm;

namespace {
const QString fQta = QStringLiteral("QUANTITA");
const QString fCod = QStringLiteral("CODICE");
const QString fDes = QStringLiteral("DESCRIZIONE");
const QString fSca = QStringLiteral("SCADENZA");
const QString fPos = QStringLiteral("POSIZIONE");
const QString fId = QStringLiteral("ID");
const QString fIdf = QStringLiteral("IDF");
// What an item without expiry date is stored with: day 0 of the date count, which the
// expiry notice always lists.
constexpr QDate kNoDate = kDayZero;
}  // namespace

TFoCheck::TFoCheck(QWidget *parent) : RecordWindow(parent)
{
    setObjectName(QStringLiteral("TFoCheck"));
    setWindowTitle(QString());
    setSizeGripEnabled(true);

    Form f(this);
    Label1 = f.label("Label1", QStringLiteral("Mezzo"), 16, 16, 50, 22);
    ComboBox1 = f.combo("ComboBox1", 70, 14, 200);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(ComboBox1);

    // Every shown column but the description is typed into: a number box for the quantity,
    // a drop-down with every article name, a date box for the expiry and a box of 25
    // characters for the position.
    DBGrid1 = new EditGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_table = DBGrid1->table();
    m_table->addInt(fQta)
        .addText(fCod, 40)
        .addText(fDes, 50)
        .addDate(fSca)
        .addText(fPos, 25)
        .addInt(fId)
        .addInt(fIdf);
    DBGrid1->setColumns(
        {EditColumn{fQta, fQta, 80}.integerCell(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()),
         EditColumn{fCod, fCod, 260}.withPicks([this] { return m_nomi; }), EditColumn{fSca, fSca, 100}.dateCell(),
         EditColumn{fPos, fPos, 180}.maxChars(25), EditColumn{fDes, fDes, 240}.readOnly()});
    DBGrid1->setTitleSort(true);
    DBGrid1->setEditTriggers(DBGrid1->editTriggers() | QAbstractItemView::SelectedClicked);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // A name typed or picked brings its article's description and key, looked up as typed
    // (the cell keeps 40 characters of it).
    DBGrid1->editModel()->setSetFn([this](int row, const QString &field, const QVariant &typed) {
        if (field == fCod) takeArticle(row, typed.toString());
        return typed;
    });
    DBGrid1->editModel()->setAfterSet([this](int row, const QString &) {
        EditGridModel *m = DBGrid1->editModel();
        Q_EMIT m->dataChanged(m->index(row, 0), m->index(row, m->columnCount() - 1));
    });
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    // Placed by resizeEvent.
    Button1 = f.button("Button1", QStringLiteral("Salva"), 0, 0, 100, 30);
    Button2 = f.button("Button2", QStringLiteral(" - "), 0, 0, 100, 30);
    Button3 = f.button("Button3", QStringLiteral("Stampa"), 0, 0, 100, 30);

    on(ComboBox1, &QComboBox::editTextChanged, this, &TFoCheck::ComboBox1Change);
    on(DBGrid1, &EditGrid::newRowWanted, this, &TFoCheck::appendRow);
    on(Button1, &QPushButton::clicked, this, &TFoCheck::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoCheck::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoCheck::Button3Click);

    resize(960, 560);
}

TFoCheck::~TFoCheck() = default;

void TFoCheck::changeEvent(QEvent *e)
{
    RecordWindow::changeEvent(e);
    // Back from the print preview (or another program) the lists are read afresh; back
    // from a message box (the error box of a failed read) nothing is read again.
    if (m_activation.refreshes(this, e) && isVisible()) guard([this] { FormActivate(); });
}

void TFoCheck::resizeEvent(QResizeEvent *e)
{
    RecordWindow::resizeEvent(e);
    const int w = width(), h = height();
    DBGrid1->setGeometry(16, 52, w - 32, h - 52 - 60);
    Button1->setGeometry(16, h - 48, 110, 34);
    Button2->setGeometry(140, h - 48, 60, 34);
    Button3->setGeometry(214, h - 48, 110, 34);
}

bool TFoCheck::eventFilter(QObject *o, QEvent *e)
{
    // Moving down past the last row, or Insert, starts a new row (the grid asks for it);
    // so does typing into an empty list, and a double click on it.
    if (o == DBGrid1 && e->type() == QEvent::KeyPress && m_table->rowCount() == 0 &&
        !static_cast<QKeyEvent *>(e)->text().trimmed().isEmpty())
        guard([this] { appendRow(); });
    if (o == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick && m_table->rowCount() == 0) {
        guard([this] { appendRow(); });
        return true;
    }
    return RecordWindow::eventFilter(o, e);
}

// A new row nobody has typed into yet.
bool TFoCheck::isBlankNewRow(int row) const
{
    return m_table->integer(row, fId) == 0 && m_table->value(row, fQta).isNull() && m_table->text(row, fCod).isEmpty() &&
           m_table->value(row, fSca).isNull() && m_table->text(row, fPos).isEmpty();
}

void TFoCheck::appendRow()
{
    postEdit();
    const int last = m_table->rowCount() - 1;
    if (last >= 0 && isBlankNewRow(last)) {  // one new row at a time
        DBGrid1->setCurrentIndex(model()->index(last, std::max(0, DBGrid1->currentIndex().column())));
        return;
    }
    const int column = std::max(0, DBGrid1->currentIndex().column());
    const int r = model()->appendRow();
    m_table->set(r, fId, 0);
    m_table->set(r, fIdf, 0);
    DBGrid1->setCurrentIndex(model()->index(r, column));
}

void TFoCheck::postEdit() { DBGrid1->commitEdits(); }

void TFoCheck::reject()
{
    postEdit();
    RecordWindow::reject();
}

void TFoCheck::setCell(int row, const QString &field, const QVariant &value)
{
    EditGridModel *m = model();
    int c = m->columnCount() - 1;
    while (c >= 0 && m->column(c).field != field) --c;
    if (row < 0 || row >= m_table->rowCount() || c < 0 || !m->column(c).editable) return;
    // A day is typed as its text; no day as an empty box.
    const bool day = value.typeId() == QMetaType::QDate;
    m->setData(m->index(row, c), day ? QVariant(value.toDate().isValid() ? dateToStr(value.toDate()) : QString()) : value);
}

void TFoCheck::takeArticle(int row, const QString &name)
{
    // A name from the list brings its article's description and key; any other text is
    // looked up by name when the list is saved.
    const auto it = m_articoli.constFind(name.trimmed());
    m_table->set(row, fDes, it != m_articoli.constEnd() ? it->second : QString());
    m_table->set(row, fIdf, it != m_articoli.constEnd() ? it->first : 0);
}

void TFoCheck::FormActivate()
{
    // The box keeps its text (and the grid its vehicle) while the lists are refilled.
    const QString testo = ComboBox1->currentText();
    {
        QSignalBlocker b(ComboBox1);
        ComboBox1->clear();
        Query q(kDB);
        q.add(QStringLiteral("select * from mezzi order by siglamezzo"));
        q.open();
        for (; !q.eof(); q.next()) ComboBox1->addItem(q.str(QStringLiteral("siglamezzo")));
        q.close();
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(testo);
    }
    m_nomi.clear();
    m_articoli.clear();
    Query q(kDB);
    q.add(QStringLiteral("select * from Farmaci order by NOME"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString nome = q.str(QStringLiteral("nome"));
        m_nomi << nome;
        if (!m_articoli.contains(nome.trimmed()))
            m_articoli.insert(nome.trimmed(), {q.integer(QStringLiteral("ID")), q.str(QStringLiteral("DESCRIZIONE"))});
    }
    q.close();
}

void TFoCheck::ComboBox1Change()
{
    m_table->clear();
    model()->refresh();
    Query q(kDB);
    q.add(QStringLiteral("select ID from mezzi where siglamezzo=:SGL"));
    q.bindText(QStringLiteral("SGL"), ComboBox1->currentText().trimmed());
    q.open();
    m_idm = q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
    q.close();
    CarTabella();
}

void TFoCheck::CarTabella()
{
    m_table->clear();
    model()->refresh();
    Query q(kDB);
    q.add(QStringLiteral("select * from checklist left join Farmaci on Farmaci.ID=checklist.IDF where IDM=:IDM"));
    q.bindInt(QStringLiteral("IDM"), m_idm);
    q.open();
    // The join repeats ID and QUANTITA: the checklist's come first, the article's carry
    // the suffix _1.
    m_table->fillFrom(q, {{QStringLiteral("QUANTITA"), fQta},
                          {QStringLiteral("NOME"), fCod},
                          {QStringLiteral("DESCRIZIONE"), fDes},
                          {QStringLiteral("SCADENZA"), fSca},
                          {QStringLiteral("POSIZIONE"), fPos},
                          {QStringLiteral("ID"), fId},
                          {QStringLiteral("IDF"), fIdf}});
    q.close();
    model()->refresh();
    if (m_table->rowCount() > 0) DBGrid1->setCurrentIndex(model()->index(0, 0));
    markSaved();
}

void TFoCheck::Button1Click()
{
    postEdit();
    Query f(kDB), w(kDB);
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const qint64 id = m_table->integer(r, fId);
        if (id == 0 && isBlankNewRow(r)) continue;  // a new row left untouched is no item
        f.clear();
        f.add(QStringLiteral("select ID from Farmaci where NOME=:NME"));
        f.bindText(QStringLiteral("NME"), m_table->text(r, fCod).trimmed());
        f.open();
        // The grid holds 40 characters of a name: a longer name finds nothing, and the row
        // keeps the article it was read or picked with.
        const qint64 idf = f.isEmpty() ? m_table->integer(r, fIdf) : f.integer(QStringLiteral("ID"));
        f.close();

        w.clear();
        if (id != 0) {
            w.add(QStringLiteral("Update checklist set IDM=:IDM,IDV=:IDV,QUANTITA=:QTN,IDF=:IDF,SCADENZA=:SCA,POSIZIONE=:POS where ID=:IDC"));
            w.bindInt(QStringLiteral("IDC"), id);
        } else {
            w.add(QStringLiteral("Insert into checklist(IDM,IDV,QUANTITA,IDF,SCADENZA,POSIZIONE) VALUES(:IDM,:IDV,:QTN,:IDF,:SCA,:POS)"));
        }
        const QVariant sca = m_table->value(r, fSca);
        w.bindInt(QStringLiteral("IDM"), m_idm)
            .bindInt(QStringLiteral("IDV"), 0)
            .bindInt(QStringLiteral("QTN"), m_table->integer(r, fQta))
            .bindInt(QStringLiteral("IDF"), idf)
            .bindDate(QStringLiteral("SCA"), sca.isNull() ? kNoDate : sca.toDate())
            .bindText(QStringLiteral("POS"), m_table->text(r, fPos));
        // A row written once is updated, not inserted again, if a later row fails.
        if (id == 0) m_table->set(r, fId, insertWithKey(w));
        else w.exec();
    }
    CarTabella();
}

void TFoCheck::Button2Click()
{
    postEdit();
    const int r = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    Query q(kDB);
    q.add(QStringLiteral("delete from checklist where ID=:IDC"));
    q.bindInt(QStringLiteral("IDC"), r >= 0 ? m_table->integer(r, fId) : 0);
    q.exec();
    CarTabella();
}

void TFoCheck::Button3Click()
{
    postEdit();
    TQR5 rep(this);
    const QString titolo = QStringLiteral("Check List ") + ComboBox1->currentText() + QStringLiteral(" Del ") +
                           dateToStr(QDate::currentDate());
    rep.QRLabel1->setText(titolo);
    rep.setReportTitle(titolo);
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (isBlankNewRow(r)) continue;
        const int n = rep.Tb1->append();
        rep.Tb1->set(n, QStringLiteral("ARTICOLO"), m_table->text(r, fCod));
        rep.Tb1->set(n, QStringLiteral("DESCRIZIONE"), m_table->text(r, fDes));
        rep.Tb1->set(n, QStringLiteral("SCADENZA"), m_table->value(r, fSca));
        rep.Tb1->set(n, QStringLiteral("QUANTITA"), QString::number(m_table->integer(r, fQta)));
        rep.Tb1->set(n, QStringLiteral("POSIZIONE"), m_table->text(r, fPos));
    }
    rep.ordina();
    rep.preview(this);
}

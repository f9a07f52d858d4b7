/*
 * Shows the donor register as a paged, filtered grid, and drives the record window and the two
 * file imports. CarElenco rebuilds the list whenever a filter changes. readList builds one
 * statement and one binding function, which the row count and the paged source both use, and
 * rowColor colours each row from the LastData and TipoLast columns filled there. A double click or
 * Nuovo opens TFoDonatore modally with this window's digit and group items. Stampa reads every
 * page before filling the report, and the imports read a file as fixed-column lines, writing each
 * change with its own statement on kDB.
 */
#include "donors/TFoEleDon.h"

#include "donors/DonorFile.h"
#include "donors/TFoDonatore.h"
#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Progress.h"
#include "reports/TQRDonatori.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>

#include <memory>

using namespace vlm;

namespace {
constexpr int kPanel = 250;  // width of the filter column on the right
}  // namespace

TFoEleDon::TFoEleDon(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoEleDon"));
    setWindowTitle(QStringLiteral("Elenco Donatori"));
    resize(1000, 640);

    Form f(this);  // placed by the layout
    // The hidden RecNo column carries the donor's key, which readList fills from ID, and TipoLast
    // carries the type of the last donation; the double click and rowColor both read them back.
    DBGrid1 = f.grid("DBGrid1", {col::text("Nome", 40, 300).keptWhole(),  // pages go on after the whole name
                                 col::text("Gruppo", 10, 80), col::text("Stato", 20, 110), col::date("LastData", 110),
                                 col::integer("RecNo").hidden(), col::text("TipoLast", 3).hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();
    // Only rows that rowColor colours get a background, and then black text on it; for any other
    // row or role the empty QVariant leaves the model's default.
    m_model->setColorFn([this](int row, const QString &, int role) -> QVariant {
        const QVariant bg = rowColor(row);
        if (!bg.isValid()) return {};
        if (role == Qt::BackgroundRole) return bg;
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        return {};
    });

    Label5 = new QLabel(QStringLiteral("0"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont big = Label5->font();
    big.setPointSize(22);
    big.setBold(true);
    Label5->setFont(big);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    f.label("Label1", QStringLiteral("Stato"), 0, 0);
    ComboBox1 = f.dropDown("ComboBox1", 0, 0, 0);
    // The status filter starts on Attivo, so the list, once built, shows only that status until
    // the box is cleared.
    ComboBox1->setEditText(QStringLiteral("Attivo"));
    f.label("Label2", QStringLiteral("Gruppo Sanguigno"), 0, 0);
    ComboBox2 = f.dropDown("ComboBox2", 0, 0, 0);
    f.label("Label3", QStringLiteral("Nome"), 0, 0);
    Edit1 = f.edit("Edit1", 0, 0, 0);
    f.label("Label4", QStringLiteral("Sesso"), 0, 0);
    ComboBox3 = f.choice("ComboBox3", 0, 0, 0, {QString(), QStringLiteral("M"), QStringLiteral("F")});
    Button1 = f.button("Button1", QStringLiteral("Nuovo"), 0, 0, 0);
    Button2 = f.button("Button2", QStringLiteral("Import Anagrafiche"), 0, 0, 0);
    Button3 = f.button("Button3", QStringLiteral("Import Donazioni"), 0, 0, 0);
    Button4 = f.button("Button4", QStringLiteral("Stampa"), 0, 0, 0);

    // Every filter change rebuilds the list at once, and the name box does so on each keystroke.
    on(ComboBox1, &QComboBox::editTextChanged, this, &TFoEleDon::CarElenco);
    on(ComboBox2, &QComboBox::editTextChanged, this, &TFoEleDon::CarElenco);
    on(Edit1, &QLineEdit::textChanged, this, &TFoEleDon::CarElenco);
    on(ComboBox3, &QComboBox::currentTextChanged, this, &TFoEleDon::CarElenco);
    on(DBGrid1, &DBGrid::rowDoubleClicked, this, &TFoEleDon::DBGrid1DblClick);
    on(Button1, &QPushButton::clicked, this, &TFoEleDon::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TFoEleDon::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TFoEleDon::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TFoEleDon::Button4Click);

    setListLayout(ListLayout(DBGrid1)
                      .rowsInView(39)
                      .column(kPanel)
                      .add(Label5, 48)
                      .space(16)
                      .labeled("Label1", ComboBox1)
                      .labeled("Label2", ComboBox2)
                      .labeled("Label3", Edit1)
                      .labeled("Label4", ComboBox3)
                      .space(16)
                      .buttons({Button1, Button2, Button3, Button4}, 36));
}

TFoEleDon::~TFoEleDon() = default;

void TFoEleDon::FormActivate()
{
    // The drop-downs take the distinct values stored in the donors table, and the connection is
    // closed after both reads.
    ComboBox2->setItems(columnTexts(kDB, QStringLiteral("select gruppo from donatori group by gruppo"), true));
    ComboBox1->setItems(columnTexts(kDB, QStringLiteral("select stato from donatori group by stato")));
    vlm::disconnect(kDB);
}

void TFoEleDon::CarElenco() { ListWindow::readList(m_model, [this] { readList(); }); }

void TFoEleDon::readList()
{
    QStringList sql;
    sql << QStringLiteral("select donatori.*,");
    sql << QStringLiteral("(select max(data) from donazioni where idDonatore=donatori.ID ) dt1last");
    sql << QStringLiteral(",(select Tipo from donazioni where iddonatore=donatori.ID order by data desc limit 1) TipoLast");
    sql << QStringLiteral(" from donatori ");

    // The filters, in a fixed order; what was typed is bound, never written into the text.
    QString filtro;
    // Gives where for the first filter added and and for each later one; the status filter is
    // always tested first, so it writes where itself.
    auto join = [&filtro] { return filtro.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and "); };
    const QString stato = ComboBox1->currentText();
    // An empty box yields a null string, and the name, group and sex filters below test for null,
    // so an empty box adds no condition; the status filter tests for empty instead.
    const QString nome = Edit1->text().isEmpty() ? QString() : Edit1->text().trimmed();
    const QString gruppo = ComboBox2->currentText().isEmpty() ? QString() : ComboBox2->currentText().trimmed();
    const QString sesso = ComboBox3->currentText().isEmpty() ? QString() : ComboBox3->currentText().trimmed();
    if (!stato.isEmpty()) filtro += QStringLiteral(" where stato=:STA");
    if (!nome.isNull()) filtro += join() + QStringLiteral(" nome like :NME");
    if (!gruppo.isNull()) filtro += join() + QStringLiteral(" gruppo=:GRP");
    if (!sesso.isNull()) filtro += join() + QStringLiteral(" Sesso=:SES");
    sql << filtro;
    const QString head = sql.join(QLatin1Char('\n'));
    m_lastSql = head + QStringLiteral("\n order by Nome,ID ");
    // The binding repeats the filter tests one for one, so each placeholder written into filtro
    // gets a value; it captures the texts by value because both the count and the paged source
    // call it.
    const auto bind = [stato, nome, gruppo, sesso](Query &q) {
        if (!stato.isEmpty()) q.bindText(QStringLiteral("STA"), stato);
        if (!nome.isNull()) q.bindText(QStringLiteral("NME"), likeContains(nome));
        if (!gruppo.isNull()) q.bindText(QStringLiteral("GRP"), gruppo);
        if (!sesso.isNull()) q.bindText(QStringLiteral("SES"), sesso);
    };

    // How many are listed: the list itself is read a page at a time, as the grid scrolls.
    const qint64 quanti = countRows(kDB, QStringLiteral("donatori ") + filtro, bind);
    // Each page after the last donor read, by name and key: the key ends the order, so that
    // the pages follow one another without a gap.
    PagedQuery src = PagedQuery::ofStatement(kDB, head, !filtro.isEmpty(),
                                             {{QStringLiteral("Nome"), QStringLiteral("donatori.ID")}, {QStringLiteral("Nome"), QStringLiteral("RecNo")}},
                                             bind);
    src.fill = [](GridTable &t, Query &q) {
        t.appendFrom(q, {{QStringLiteral("ID"), QStringLiteral("RecNo")},
                         {QStringLiteral("Nome"), QStringLiteral("Nome")},
                         {QStringLiteral("gruppo"), QStringLiteral("Gruppo")},
                         {QStringLiteral("stato"), QStringLiteral("Stato")},
                         {QStringLiteral("dt1last"), QStringLiteral("LastData")},
                         {QStringLiteral("TipoLast"), QStringLiteral("TipoLast")}});
    };
    // The grid moves to the first row only when the first page brought rows, and the label shows
    // the full count, not the rows read so far.
    m_model->loadPaged(std::move(src));
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
    Label5->setText(QString::number(quanti));
}

QVariant TFoEleDon::rowColor(int row) const
{
    // Rows outside the table get no colour.
    if (row < 0 || row >= m_table->rowCount()) return {};
    const QDate oggi = QDate::currentDate();
    const QVariant v = m_table->value(row, QStringLiteral("LastData"));
    // A donor who never donated has no date, which is older than any limit.
    const QDate last = v.isValid() && !v.isNull() ? v.toDate() : QDate();
    QVariant c;
    // The later tests overwrite the earlier ones. A last donation 40 days before today gives
    // yellow, 150 days before gives yellow and then red, and 10 days before gives nothing. A
    // TipoLast of 00 turns any of these to cyan.
    if (!last.isValid() || last < oggi.addDays(-31)) c = QColor(Qt::yellow);
    if (!last.isValid() || last < oggi.addDays(-120)) c = QColor(Qt::red);
    if (m_table->text(row, QStringLiteral("TipoLast")) == QLatin1String("00")) c = QColor(Qt::cyan);
    return c;
}

void TFoEleDon::openRecord(qint64 id, const QString &caption)
{
    // The group items are copied before stepAside, so the record window gets the same list as this
    // window's drop-down.
    QStringList gruppi;
    for (int i = 0; i < ComboBox2->count(); ++i) gruppi << ComboBox2->itemText(i);
    // The record window lives on the stack while it is shown modally; key 0 opens a new donor, and
    // a null caption keeps the window's own title.
    stepAside([&] {
        TFoDonatore f(this);
        f.setCodice(id);
        f.setLivello(m_livello);
        if (!caption.isNull()) f.setWindowTitle(caption);
        f.setGruppi(gruppi);
        showModal(&f);
    });
}

void TFoEleDon::DBGrid1DblClick()
{
    // The key comes from the hidden RecNo column and the caption is the donor's name.
    withCurrentRow([this](int r) { openRecord(m_table->integer(r, QStringLiteral("RecNo")), m_table->text(r, QStringLiteral("Nome"))); });
}

void TFoEleDon::Button1Click() { openRecord(0, QString()); }

namespace {
// The lines of a text file, without their line ends.
QStringList readLines(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened stops with a DbError naming the path.
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Impossibile aprire il file ") + path);
    QStringList lines = righeFile(f.readAll());
    f.close();
    return lines;
}
}  // namespace

void TFoEleDon::Button2Click()
{
    const QString path = openFileName(this, QStringLiteral("Import Anagrafiche"));
    // An empty path reads nothing.
    if (path.isEmpty()) return;
    importAnagrafiche(readLines(path));
}

void TFoEleDon::Button3Click()
{
    const QString path = openFileName(this, QStringLiteral("Import Donazioni"));
    // Without a file the count is 0, and the message still reports it.
    const int n = path.isEmpty() ? 0 : importDonazioni(readLines(path));
    messageBox(QStringLiteral("Import Donazioni"), QStringLiteral("Sono state inserite ") + QString::number(n) +
                                                       QStringLiteral(" Donazioni"));
}

int TFoEleDon::importDonazioni(const QStringList &lines)
{
    // count holds the rows inserted and riga the lines read so far; riga also numbers the line in
    // the quantity error, 1 for the first line.
    int count = 0;
    int riga = 0;
    Progress progress(this, QStringLiteral("Import Donazioni"), QStringLiteral("Importazione delle donazioni in corso…"),
                      int(lines.size()));
    for (const QString &line : lines) {
        progress.setValue(riga);
        ++riga;
        // Each line is fixed-column text: the agenda code, the day, the type and the quantity are
        // taken from set positions through cols, and a line with a blank agenda code is skipped.
        const QString agenda = cols(line, 1, 15).trimmed();
        if (agenda.isEmpty()) continue;
        Query q(kDB);
        q.add(QStringLiteral("select * from donatori where IDAGENDA=:IDA"));
        q.bindText(QStringLiteral("IDA"), agenda);
        q.open();
        // An empty result gives key 0, which the next test treats as an unknown donor.
        const qint64 id = q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
        q.close();
        if (id == 0) continue;  // nobody of the register has this code

        // The day of the donation, yyyymmdd. A text that is no day stops the import here,
        // before anything of this line is written.
        const QString giorno = cols(line, 17, 24);
        const QDate data = QDate::fromString(giorno, QStringLiteral("yyyyMMdd"));
        if (giorno.size() != 8 || !data.isValid())
            throw DbError(QStringLiteral("'%1' non è una data valida").arg(giorno));

        Query d(kDB);
        d.add(QStringLiteral("select * from donazioni where IDDONATORE=:IDD AND DATA=:DTA"));
        d.bindInt(QStringLiteral("IDD"), id).bindText(QStringLiteral("DTA"), giorno);
        d.open();
        const bool presente = !d.isEmpty();
        d.close();
        if (presente) continue;  // one donation a day per donor

        // A quantity that is no whole number stops the import with the conversion error; a
        // donation of nothing or less than nothing stops it too, naming the line.
        const QString quantita = cols(line, 30, 32);
        const qint64 qtn = strToInt(quantita);
        if (qtn <= 0)
            throw DbError(QStringLiteral("Riga %1: la quantità '%2' non è valida").arg(riga).arg(quantita.trimmed()));

        Query i(kDB);
        // Example: of 10 lines, 2 without a code, 1 of an unknown donor and 1 already present for
        // that day, 6 are inserted and counted.
        i.add(QStringLiteral("INSERT INTO donazioni(IDDONATORE,DATA,TIPO,QUANTITA) VALUE(:IDD,:DTA,:TPP,:QTN)"));
        i.bindInt(QStringLiteral("IDD"), id)
            .bindText(QStringLiteral("DTA"), giorno)
            .bindText(QStringLiteral("TPP"), cols(line, 28, 29))
            .bindInt(QStringLiteral("QTN"), qtn);
        i.exec();
        ++count;
    }
    // The bar is set to the line count at the end, and the connection is closed only when the loop
    // finishes without an error.
    progress.setValue(riga);
    vlm::disconnect(kDB);
    return count;
}

void TFoEleDon::Button4Click()
{
    if (!m_model->fetchAll()) return;  // every listed donor, not only the rows scrolled through
    TQRDonatori r(this);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // Each listed row becomes one report row: the group goes into the report's CDF field and
        // the last donation date into LASTD.
        const int n = r.Tb1->append();
        r.Tb1->set(n, QStringLiteral("NOME"), m_table->value(row, QStringLiteral("Nome")));
        r.Tb1->set(n, QStringLiteral("CDF"), m_table->value(row, QStringLiteral("Gruppo")));
        r.Tb1->set(n, QStringLiteral("LASTD"), m_table->value(row, QStringLiteral("LastData")));
    }
    r.preview(this);
}

void TFoEleDon::importAnagrafiche(const QStringList &lines)
{
    // Every question offers Yes, No and Cancel. Yes writes that one field and No leaves it. Cancel
    // ends the whole import at once, keeping what was already written.
    const QMessageBox::StandardButtons ync = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) continue;  // a blank line names nobody
        // The name is the two fixed-column fields, each trimmed, joined by one space.
        const QString nome = cols(line, 6, 40).trimmed() + QLatin1Char(' ') + cols(line, 42, 76).trimmed();
        // The birth date comes as year, month and day fields and is rebuilt as day/month/year, so
        // 1980, 03 and 07 give 07/03/1980.
        const QString anno = cols(line, 79, 82), mese = cols(line, 83, 84), giorno = cols(line, 85, 86);
        // A line without a birth date gives no date at all, not a row of separators.
        const QString data = (anno + mese + giorno).trimmed().isEmpty()
                                 ? QString()
                                 : giorno + QLatin1Char('/') + mese + QLatin1Char('/') + anno;
        const QString cf = cols(line, 87, 102);
        const QString agenda = cols(line, 183, 197);

        qint64 id = 0;
        QString nomeDb, cfDb, agendaDb, dataDb;
        // take copies the key and the stored fields of the found donor into the locals compared
        // below.
        auto take = [&](Query &q) {
            id = q.integer(QStringLiteral("ID"));
            nomeDb = q.str(QStringLiteral("NOME"));
            cfDb = q.str(QStringLiteral("codicefiscale"));
            agendaDb = q.str(QStringLiteral("IDAGENDA"));
            dataDb = dateToStr(q.date(QStringLiteral("Datadinascita")));
        };

        // When the line has a tax code, the donor is looked up by it first; a name that differs
        // from the stored one, trimmed, brings the name question.
        if (!cf.trimmed().isEmpty()) {
            Query q(kDB);
            q.add(QStringLiteral("select * from donatori where codicefiscale=:CDF"));
            q.bindText(QStringLiteral("CDF"), cf.trimmed());
            q.open();
            if (!q.isEmpty()) take(q);
            q.close();
            if (id > 0 && nome != nomeDb.trimmed()) {
                const auto r = messageBox(cf, QStringLiteral("Il nome ") + nomeDb + QStringLiteral(" Diventa ") + nome +
                                                  QStringLiteral(" aggiorno ?"),
                                          QMessageBox::Question, ync);
                if (r == QMessageBox::Cancel) return;
                if (r == QMessageBox::Yes) {
                    Query u(kDB);
                    u.add(QStringLiteral("update donatori set Nome=:NME where ID=:IDV"));
                    u.bindText(QStringLiteral("NME"), nome).bindInt(QStringLiteral("IDV"), id);
                    u.exec();
                }
            }
        }
        // Without a tax-code match, the donor is looked up by the exact name built from the line.
        if (id == 0) {
            Query q(kDB);
            q.add(QStringLiteral("select * from donatori where Nome=:NOM"));
            q.bindText(QStringLiteral("NOM"), nome);
            q.open();
            if (!q.isEmpty()) take(q);
            q.close();
        }
        if (id == 0) continue;  // the import never creates donors

        // Later questions are titled with the name as it was read from the database, even after
        // the name was updated above.
        auto ask = [&](const QString &text) {
            return messageBox(nomeDb, text, QMessageBox::Question, ync);
        };
        // The tax code and the agenda code are compared trimmed on both sides, so a difference of
        // padding alone asks nothing.
        if (cfDb.trimmed() != cf.trimmed()) {
            const auto r = ask(QStringLiteral("Il codice fiscale ") + cfDb + QStringLiteral(" Diventa ") + cf +
                               QStringLiteral(" aggiorno ?"));
            if (r == QMessageBox::Cancel) return;
            if (r == QMessageBox::Yes) {
                Query u(kDB);
                u.add(QStringLiteral("update donatori set codicefiscale=:CDF where ID=:IDV"));
                u.bindText(QStringLiteral("CDF"), cf).bindInt(QStringLiteral("IDV"), id);
                u.exec();
            }
        }
        if (agendaDb.trimmed() != agenda.trimmed()) {
            const auto r = ask(QStringLiteral("L' ID Sirevo ") + agendaDb + QStringLiteral(" Diventa ") + agenda +
                               QStringLiteral(" aggiorno ?"));
            if (r == QMessageBox::Cancel) return;
            if (r == QMessageBox::Yes) {
                Query u(kDB);
                u.add(QStringLiteral("update donatori set IDAGENDA=:IDA where ID=:IDD"));
                u.bindText(QStringLiteral("IDA"), agenda).bindInt(QStringLiteral("IDD"), id);
                u.exec();
            }
        }
        // The stored date is turned into text by dateToStr and compared with the file's
        // day/month/year text; a line without a date, for a donor who has one, asks to clear it.
        if (dataDb.trimmed() != data) {
            const auto r = ask(QStringLiteral("La Data di Nascita ") + dataDb + QStringLiteral(" Diventa ") + data +
                               QStringLiteral(" aggiorno ?"));
            if (r == QMessageBox::Cancel) return;
            if (r == QMessageBox::Yes) {
                Query u(kDB);
                u.add(QStringLiteral("update donatori set Datadinascita=:DTN where ID=:IDD"));
                // The column holds a date: the file's date converted (a text that is no
                // date stops the import with the conversion error), none when the line has none.
                if (data.isEmpty()) u.bindNull(QStringLiteral("DTN"));
                else u.bindDate(QStringLiteral("DTN"), strToDate(data));
                u.bindInt(QStringLiteral("IDD"), id);
                u.exec();
            }
        }
    }
}

#include "shifts/TFoTurni.h"

#include "platform/Convert.h"
#include "platform/Db.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/GridTable.h"
#include "platform/Guard.h"
#include "platform/Progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace vlm;


TFoTurni::TFoTurni(QWidget *parent) : ListWindow(parent)
{
    setObjectName(QStringLiteral("TFoTurni"));
    setWindowTitle(QStringLiteral("FoTurni"));
    resize(900, 520);

    Form f(this);  // placed by the layout
    DBGrid1 = f.grid("DBGrid1", {col::date("DATA", 85), col::text("GIORNO", 10, 85), col::text("MEZZO", 15, 90),
                                 col::text("TIPO", 15, 90), col::text("ORARIO", 15, 100), col::text("VOLONTARIO", 30, 220),
                                 // The order's values as the server holds them: the next page starts after them.
                                 col::text("KMEZZO", 0).hidden(), col::text("KORAI", 0).hidden(),
                                 col::text("KTIPO", 0).hidden(), col::integer("KID").hidden()});
    m_model = DBGrid1->gridModel();
    m_table = DBGrid1->table();

    CheckBox1 = f.check("CheckBox1", QStringLiteral("Sovrascrivere"), 0, 0, 0);
    CheckBox1->setChecked(true);
    Button1 = f.button("Button1", QStringLiteral("Import"), 0, 0, 0);
    Button1->setAutoDefault(true);  // as dialog buttons always were here
    ComboBox1 = f.combo("ComboBox1", 0, 0, 0);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);

    on(Button1, &QPushButton::clicked, this, &TFoTurni::Button1Click);
    // A day picked from the list, or a date typed and confirmed (Enter or leaving the box).
    on(ComboBox1, &QComboBox::currentIndexChanged, this, &TFoTurni::ComboBox1Change);
    on(ComboBox1, &QComboBox::textActivated, this, &TFoTurni::ComboBox1Change);
    on(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, &TFoTurni::ComboBox1Change);

    setListLayout(ListLayout(DBGrid1).column(140, 12).add(CheckBox1, 22).add(Button1, 30).space(4).add(ComboBox1, 26));
}

TFoTurni::~TFoTurni() = default;

// The days of the drop-down: the last seven days and every later day with a roster.
void TFoTurni::FormShow()
{
    m_filling = true;
    ComboBox1->clear();
    Query q(kDB);
    q.add(QStringLiteral("SELECT DATA FROM Turni WHERE DATA > CURRENT_DATE - INTERVAL 7 DAY GROUP BY DATA ORDER BY DATA "));
    q.open();
    while (!q.eof()) {
        ComboBox1->addItem(dateToStr(q.date(QStringLiteral("DATA"))));
        q.next();
    }
    q.close();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    m_filling = false;
    CarTabella();
}

void TFoTurni::ComboBox1Change()
{
    if (m_filling) return;
    // Picking a day fires more than one signal: build the view once per text.
    if (ComboBox1->currentText() == m_shown) return;
    CarTabella();
}

void TFoTurni::CarTabella()
{
    const QString day = ComboBox1->currentText();
    m_shown = day;
    // The whole roster is years of rows: read a page at a time as the grid scrolls. The
    // row key closes the order, so that the pages follow one another without a gap.
    PagedQuery src;
    src.connection = kDB;
    auto keyset = std::make_shared<PagedQuery::Keyset>();
    keyset->columns = {QStringLiteral("Turni.DATA"), QStringLiteral("Turni.MEZZO"), QStringLiteral("Turni.ORAI"),
                       QStringLiteral("Turni.TIPO"), QStringLiteral("Turni.ID")};
    keyset->fields = {QStringLiteral("DATA"), QStringLiteral("KMEZZO"), QStringLiteral("KORAI"), QStringLiteral("KTIPO"),
                      QStringLiteral("KID")};
    src.keyset = keyset;
    src.build = [day](Query &q, const PagedQuery::Page &page) {
        q.add(QStringLiteral("SELECT Turni.*,volontari.NOME FROM Turni left join volontari on Turni.IDV=volontari.ID "));
        QStringList where;
        if (!day.isEmpty()) {
            where << QStringLiteral("DATA=:DTT");
            q.bindDate(QStringLiteral("DTT"), strToDate(day));
        }
        if (!page.after.isEmpty()) where << page.after;
        if (!where.isEmpty()) q.add(QStringLiteral("WHERE ") + where.join(QStringLiteral(" and ")));
        q.add(QStringLiteral("ORDER BY DATA,MEZZO,ORAI,TIPO,Turni.ID"));
        q.add(page.limit);
    };
    src.fill = [](GridTable &t, Query &q) {
        for (; !q.eof(); q.next()) {
            const int r = t.append();
            const QDate data = q.date(QStringLiteral("DATA"));
            t.set(r, QStringLiteral("DATA"), data);
            t.set(r, QStringLiteral("GIORNO"), italianWeekday(data));
            t.set(r, QStringLiteral("TIPO"), q.str(QStringLiteral("TIPO")));
            t.set(r, QStringLiteral("ORARIO"), q.str(QStringLiteral("ORAI")) + QLatin1Char('-') + q.str(QStringLiteral("ORAF")));
            t.set(r, QStringLiteral("MEZZO"), q.str(QStringLiteral("MEZZO")));
            t.set(r, QStringLiteral("VOLONTARIO"),
                  q.integer(QStringLiteral("IDV")) != 0 ? q.str(QStringLiteral("NOME")) : QStringLiteral("."));
            t.set(r, QStringLiteral("KMEZZO"), q.str(QStringLiteral("MEZZO")));
            t.set(r, QStringLiteral("KORAI"), q.str(QStringLiteral("ORAI")));
            t.set(r, QStringLiteral("KTIPO"), q.str(QStringLiteral("TIPO")));
            t.set(r, QStringLiteral("KID"), q.integer(QStringLiteral("ID")));
        }
    };
    m_model->loadPaged(std::move(src));
    if (m_table->rowCount() > 0) DBGrid1->setCurrentRow(0);
}

void TFoTurni::Button1Click()
{
    const QString fileName = openFileName(this, QStringLiteral("Apri"), QString(),
                                          QStringLiteral("File CSV (*.csv);;Tutti i file (*)"));
    if (fileName.isEmpty()) return;
    importa(fileName);
    CarTabella();
}

// The volunteer of a roster cell: family name first, then a given name or an initial with
// a full stop. Both pieces must occur in the name; the first volunteer found is taken.
qint64 TFoTurni::cercaVolontario(const QString &cell)
{
    const QString name = cell.trimmed();
    const int blank = name.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? name : name.left(blank);
    QString rest = blank < 0 ? QString() : name.mid(blank + 1);
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0) rest = rest.left(dot);
    rest = rest.trimmed();

    Query q(kDB);
    q.add(QStringLiteral("SELECT ID FROM volontari WHERE Nome Like CONCAT('%',:NOM,'%')"));
    q.bindText(QStringLiteral("NOM"), likeLiteral(first));
    if (!rest.isEmpty()) {
        q.add(QStringLiteral("AND Nome Like CONCAT('%',:RST,'%')"));
        q.bindText(QStringLiteral("RST"), likeLiteral(rest));
    }
    q.open();
    const qint64 id = q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
    q.close();
    return id;
}

void TFoTurni::importa(const QString &fileName)
{
    Query q(kDB);
    q.add(QStringLiteral("TRUNCATE TurniTmp"));
    q.exec();

    // The file name goes into the statement as a string literal: quotes and backslashes
    // in a folder or file name are escaped so that they cannot end or change it.
    const QString path = QDir::fromNativeSeparators(fileName);
    // The server is told the file's character set: left to itself it reads the file in the
    // database's default, and on a latin1 database an accented name arrives garbled and
    // matches nobody. A sheet saved as UTF-8 is read as such, any other as Windows Latin-1.
    bool utf8 = true;
    {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly)) fileText(f.readAll(), &utf8);
    }
    q.clear();
    q.add(QStringLiteral("LOAD DATA LOCAL INFILE ") + letterale(path) + QStringLiteral(" INTO TABLE TurniTmp CHARACTER SET ") +
          (utf8 ? QStringLiteral("utf8mb4") : QStringLiteral("latin1")) +
          QStringLiteral(" FIELDS TERMINATED BY ',' (`Giorno`, `WEEKDAY`, `TIPO`, `T1`, `T2`, "
                         "`T3`, `T4`, `T5`, `T6`, `T7`, `T8`)"));
    q.exec();

    // Lines in file order: the staging key follows the order of loading.
    Query tmp(kDB);
    tmp.add(QStringLiteral("select * from TurniTmp ORDER BY ID"));
    tmp.open();
    Progress progress(this, QStringLiteral("Import"), QStringLiteral("Importazione dei turni in corso…"), tmp.rowCount());
    int letti = 0;
    auto cell = [&tmp](int col) { return tmp.eof() ? QString() : tmp.str(QStringLiteral("T%1").arg(col)); };

    // Title: month name and year.
    const QString title = tmp.eof() ? QString() : tmp.str(QStringLiteral("TIPO")).trimmed();
    const QString mese = meseDaTitolo(title);
    const QString anno = annoDaTitolo(title);
    if (!tmp.eof()) tmp.next();

    // Vehicles: an empty cell takes the vehicle of the column to its left.
    QString mezzo[7];
    for (int c = 1; c <= 6; ++c) {
        const QString v = cell(c);
        mezzo[c] = v.isEmpty() ? mezzo[c - 1] : v;
    }
    if (!tmp.eof()) tmp.next();

    // Hours of each column.
    QString orai[7], oraf[7];
    for (int c = 1; c <= 6; ++c) {
        const auto o = orario(cell(c));
        orai[c] = o.first;
        oraf[c] = o.second;
    }
    if (!tmp.eof()) tmp.next();

    QDate data = strToDate(QStringLiteral("01/") + mese + QLatin1Char('/') + anno);

    Query del(kDB);
    del.add(QStringLiteral("DELETE FROM Turni where DATA=:DTA"));
    Query ins(kDB);
    ins.add(QStringLiteral("INSERT INTO Turni(DATA,TIPO,ORAI,ORAF,IDV,MEZZO) VALUES(:DTA,:TIP,:ORI,:ORF,:IDV,:MZZ)"));

    while (!tmp.eof()) {
        bool ok = false;
        const qint64 giorno = tmp.str(QStringLiteral("Giorno")).trimmed().toLongLong(&ok);
        if (ok && giorno > 0) {
            const QString gg = QStringLiteral("%1").arg(giorno, 2, 10, QLatin1Char('0'));
            data = strToDate(gg + QLatin1Char('/') + mese + QLatin1Char('/') + anno);
            if (CheckBox1->isChecked()) {
                del.bindDate(QStringLiteral("DTA"), data);
                del.exec();
            }
        }
        const QString tipo = tmp.str(QStringLiteral("TIPO"));
        if (!tipo.isEmpty()) {
            for (int c = 1; c <= 6; ++c) {
                const QString nome = cell(c);
                if (nome.trimmed().isEmpty()) continue;
                const qint64 idv = cercaVolontario(nome);
                ins.bindDate(QStringLiteral("DTA"), data)
                    .bindText(QStringLiteral("TIP"), tipo)
                    .bindText(QStringLiteral("ORI"), orai[c])
                    .bindText(QStringLiteral("ORF"), oraf[c])
                    .bindInt(QStringLiteral("IDV"), idv)
                    .bindText(QStringLiteral("MZZ"), mezzo[c]);
                ins.exec();
            }
        }
        tmp.next();
        progress.setValue(++letti + 3);  // after the title, vehicles and hours lines
    }
    tmp.close();
}

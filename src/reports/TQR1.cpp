/*
 * Prints the sheet for one service. The query reads the row of servizic whose ID is bound to :IDS,
 * plus a barcode column. The detail band shows that record as label and bold value pairs in two
 * columns, with the notes in a frame. A child band under it carries captions with blank lines,
 * where the crew writes times, the people carried and notes by hand. Every item is placed at fixed
 * coordinates: rows are 24 units apart, and the child band's height is worked out from the last
 * line it places.
 */
#include "reports/TQR1.h"

#include "platform/Db.h"

using namespace vlm;

namespace {
// The writing line of 30 underscores that follows each handwritten caption; the note lines below
// join copies of it.
const QString kLinea = QStringLiteral("______________________________");
}

TQR1::TQR1(QObject *parent) : Report(QStringLiteral("TQR1"), parent), m_query(std::make_unique<Query>(vlm::kDB))
{
    Query1 = m_query.get();
    // The extra column wraps the fiscal code in asterisks (for example ABC becomes *ABC*) and is
    // the column that QRBarcode1 prints.
    Query1->add(QStringLiteral("select *,concat('*',codicefiscale,'*') barcode from servizic where ID=:IDS"));
    setReportTitle(QStringLiteral("Servizio Sanitario"));
    setMargins(10);

    const QFont normal = reportFont(10);
    const QFont bold = reportFont(10, true);
    // The x positions of the four columns: left captions at 0, their values at 110, right captions
    // at 380, and their values at 490.
    const double lx = 0, vx = 110, rx = 380, rvx = 490;

    // Upper part: every label followed by its value in bold.
    DetailBand1 = &detail();
    Band &d = *DetailBand1;
    d.setHeight(500);
    int n = 0;
    // One counter is shared by both bands, so every generated name is unique: the first call gives
    // QRLabel_1, the next QRDBText_2, and so on.
    auto name = [&n](const char *prefix) { return QString::fromLatin1(prefix) + QLatin1Char('_') + QString::number(++n); };
    auto label = [&](double x, double y, double w, const QString &text) { return d.addLabel(name("QRLabel"), {x, y, w, 20}, text, normal); };
    auto field = [&](double x, double y, double w, const QString &col) { return d.addField(name("QRDBText"), {x, y, w, 20}, col, bold); };

    label(lx, 0, 105, QStringLiteral("Servizio N°"));
    field(vx, 0, 200, QStringLiteral("ID"));
    label(rx, 0, 105, QStringLiteral("Data Stampa "));
    d.addSysDate(QStringLiteral("QRSysData1"), {rvx, 0, 228, 20}, bold);
    label(lx, 24, 105, QStringLiteral("NRE"));
    field(vx, 24, 260, QStringLiteral("NRE"));
    label(rx, 24, 105, QStringLiteral("Data Servizio "));
    field(rvx, 24, 228, QStringLiteral("dataservizio"));
    label(lx, 48, 105, QStringLiteral("Ora Partenza"));
    field(vx, 48, 260, QStringLiteral("orariopartenza"));
    label(rx, 48, 105, QStringLiteral("Servizio"));
    field(rvx, 48, 228, QStringLiteral("servizio"));
    label(lx, 72, 105, QStringLiteral("Trasportato"));
    field(vx, 72, 200, QStringLiteral("nomepz"));
    // The surname starts 205 units after the name, which is the name's 200 width plus a 5 unit
    // gap.
    field(vx + 205, 72, 400, QStringLiteral("cognomepz"));
    label(lx, 96, 105, QStringLiteral("C.F."));
    field(vx, 96, 260, QStringLiteral("codicefiscale"));
    d.addBarcode(QStringLiteral("QRBarcode1"), {vx, 120, 340, 40}, QStringLiteral("barcode"));
    label(lx, 168, 105, QStringLiteral("Indirizzo"));
    field(vx, 168, 380, QStringLiteral("indirizzoabitazione"));
    field(vx + 385, 168, 223, QStringLiteral("comuneabitazione"));
    label(lx, 192, 105, QStringLiteral("Telefono "));
    field(vx, 192, 260, QStringLiteral("telefonoab"));
    label(rx, 192, 105, QStringLiteral("Orario visita"));
    field(rvx, 192, 228, QStringLiteral("orariovisita"));
    label(lx, 216, 105, QStringLiteral("Partenza"));
    field(vx, 216, 260, QStringLiteral("luogoprelievo"));
    label(rx, 216, 105, QStringLiteral("Piano"));
    field(rvx, 216, 228, QStringLiteral("pianoabitazione"));
    label(lx, 240, 105, QStringLiteral("Destinazione"));
    field(vx, 240, 608, QStringLiteral("destinazionepz"));
    label(lx, 264, 105, QStringLiteral("Peso"));
    field(vx, 264, 60, QStringLiteral("pesopz"));
    // QRLabel30 and QRLabel31 are kept in members, unlike the other labels, and start with a blank
    // text.
    QRLabel30 = d.addLabel(QStringLiteral("QRLabel30"), {vx + 65, 264, 190, 20}, QStringLiteral(" "), bold);
    label(rx, 264, 105, QStringLiteral("Portare"));
    QRLabel31 = d.addLabel(QStringLiteral("QRLabel31"), {rvx, 264, 228, 20}, QString(), bold);
    label(lx, 288, 105, QStringLiteral("Mezzo"));
    field(vx, 288, 120, QStringLiteral("siglamezzo"));
    field(vx + 125, 288, 135, QStringLiteral("targamezzo"));
    label(rx, 288, 105, QStringLiteral("Autista"));
    field(rvx, 288, 228, QStringLiteral("Autista"));
    label(lx, 312, 105, QStringLiteral("Soccorritore"));
    field(vx, 312, 380, QStringLiteral("Volontario1"));
    field(vx, 336, 380, QStringLiteral("Volontario2"));
    field(vx, 360, 380, QStringLiteral("Volontario3"));
    label(lx, 392, 105, QStringLiteral("Note"));
    QRShape1 = d.addFrame(QStringLiteral("QRShape1"), {vx, 392, 600, 100});
    // The field sits 4 units inside the frame on every side: 600 - 8 = 592 wide and 100 - 8 = 92
    // high, from (114, 396).
    QRDBText20 = d.addField(QStringLiteral("QRDBText20"), {vx + 4, 396, 592, 92}, QStringLiteral("note"), bold);
    // Word wrap keeps long notes on several lines within the frame's width, not on one cut line.
    QRDBText20->setWordWrap(true);

    // Lower part: the crew writes the times, the people carried and notes by hand.
    ChildBand1 = &addChild(d, QStringLiteral("ChildBand1"), 430);
    Band &c = *ChildBand1;
    c.setFrame(Qt::TopEdge);
    auto hand = [&](double x, double y, const QString &text) {
        // Each caption is 355 wide, so the two columns at 0 and 362 keep a 7 unit gap between
        // them.
        c.addLabel(name("QRLabel"), {x, y, 355, 20}, text + QLatin1Char(' ') + kLinea, normal);
    };
    const QStringList tempi = {QStringLiteral("Km Partenza"),         QStringLiteral("Ora Inizio missione"),
                               QStringLiteral("Arrivo Obbiettivo"),   QStringLiteral("Km Arrivo"),
                               QStringLiteral("Partenza Obbiettivo"), QStringLiteral("Arrivo a Destinazione"),
                               QStringLiteral("Fine Missione"),       QStringLiteral("Ora Libero in sede")};
    // Even entries go on the left and odd ones at 362, two to a row. For example, i = 5 lands at x
    // 362, y 10 + 2*24 = 58.
    for (int i = 0; i < tempi.size(); ++i) hand(i % 2 ? 362 : 0, 10 + (i / 2) * 24, tempi[i]);
    // This starts below the four rows of times, with an 8 unit gap: 10 + 96 + 8 = 114.
    double y = 10 + 4 * 24 + 8;
    // Each person's block takes four 24 unit steps and one of 30, so y goes 114 to 240 to 366.
    for (const QString &chi : {QStringLiteral("PRIMO TRASPORTATO"), QStringLiteral("SECONDO TRASPORTATO")}) {
        c.addLabel(name("QRLabel"), {0, y, 400, 20}, chi, bold);
        y += 24;
        hand(0, y, QStringLiteral("Cognome"));
        hand(362, y, QStringLiteral("Nome"));
        y += 24;
        hand(0, y, QStringLiteral("Data Nascita"));
        hand(362, y, QStringLiteral("Luogo di Nascita"));
        y += 24;
        hand(0, y, QStringLiteral("Residente a:"));
        hand(362, y, QStringLiteral("Prov"));
        y += 24;
        hand(0, y, QStringLiteral("Via"));
        y += 30;
    }
    c.addLabel(name("QRLabel"), {0, y, 718, 20}, QStringLiteral("Note ") + kLinea + kLinea, normal);
    for (int i = 1; i <= 3; ++i)
        c.addLabel(name("QRLabel"), {0, y + i * 24, 718, 20}, kLinea + kLinea + kLinea.left(10), normal);
    // The last note line starts at y + 72 and is 20 high; the height y + 100 covers it with a
    // small margin (466 with y = 366).
    c.setHeight(y + 4 * 24 + 4);
}

TQR1::~TQR1() = default;

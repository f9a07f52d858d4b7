// Printed sheets: bands, pagination, data from a query or a grid table, barcodes, the PDF
// output and the preview. The PDFs are read back with pdftotext and pdftoppm.
#include "platform/Db.h"
#include "platform/GridTable.h"
#include "platform/Report.h"
#include "support/Answerer.h"
#include "support/Drivers.h"
#include "support/FileMode.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vlm;
using vlmtest::TestDb;
using vlmtest::pdfText;

namespace {

int pdfPages(const QString &path)
{
    // Runs pdfinfo and waits up to 30 seconds. If the tool is missing or prints no "Pages:" line,
    // the result is -1, which fails any page-count comparison.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Dark runs along a horizontal line of an image.
int darkRuns(const QImage &img, int y, int x0, int x1)
{
    int runs = 0;
    bool in = false;
    // A run is counted when a dark pixel (gray below 128) follows a light one or starts the range.
    // Light, dark, dark, light, dark gives 2. x1 is excluded.
    for (int x = x0; x < x1; ++x) {
        const bool dark = qGray(img.pixel(x, y)) < 128;
        if (dark && !in) ++runs;
        in = dark;
    }
    return runs;
}

// A small list sheet over a grid table.
struct ListSheet {
    // The table is declared before r, so it is built first and destroyed after the report that
    // holds a pointer to it.
    GridTable table;
    // The name TQRProva becomes the PDF's file name in previewWritesReportDir, unlike the title
    // set below.
    Report r{QStringLiteral("TQRProva")};
    explicit ListSheet(int rows)
    {
        table.addText(QStringLiteral("NOME"), 35).addText(QStringLiteral("NOTE"), 60).addDate(QStringLiteral("DATA"));
        for (int i = 1; i <= rows; ++i) {
            const int row = table.append();
            // Names are zero-padded to three digits, so Persona001 to Persona150 also sort as
            // text. Row i's date is i days after 1 March 2026.
            table.set(row, QStringLiteral("NOME"), QStringLiteral("Persona%1").arg(i, 3, 10, QLatin1Char('0')));
            table.set(row, QStringLiteral("NOTE"), QStringLiteral("nota%1").arg(i));
            table.set(row, QStringLiteral("DATA"), QDate(2026, 3, 1).addDays(i));
        }
        r.setReportTitle(QStringLiteral("Elenco Prova"));
        r.setMargins(10);
        r.title().setHeight(40);
        r.title().addLabel(QStringLiteral("QRLabel1"), {0, 0, 400, 30}, QStringLiteral("Elenco Prova"), reportFont(16, true));
        r.columnHeads().setHeight(24);
        r.columnHeads().setFrame(Qt::BottomEdge);
        r.columnHeads().addLabel(QStringLiteral("QRLabel2"), {0, 2, 200, 20}, QStringLiteral("Nominativo"), reportFont(10, true));
        r.columnHeads().addLabel(QStringLiteral("QRLabel3"), {260, 2, 200, 20}, QStringLiteral("Annotazioni"), reportFont(10, true));
        r.columnHeads().addLabel(QStringLiteral("QRLabel4"), {560, 2, 120, 20}, QStringLiteral("Giorno"), reportFont(10, true));
        r.detail().setHeight(20);
        r.detail().addField(QStringLiteral("QRDBText1"), {0, 2, 250, 18}, QStringLiteral("NOME"));
        r.detail().addField(QStringLiteral("QRDBText2"), {260, 2, 290, 18}, QStringLiteral("NOTE"));
        r.detail().addField(QStringLiteral("QRDBText3"), {560, 2, 120, 18}, QStringLiteral("DATA"));
        r.summary().setHeight(30);
        r.summary().addLabel(QStringLiteral("QRLabel5"), {0, 6, 300, 20}, QStringLiteral("Fine elenco"));
        r.pageFooter().setEnabled(true);
        r.pageFooter().setHeight(20);
        // The returned item's text is printed before the number, giving "Pagina 1" on the first
        // page.
        r.pageFooter().addPageNumber(QStringLiteral("QRSysData2"), {600, 2, 100, 18})->setText(QStringLiteral("Pagina "));
        // The table is set last, after all the bands that read its fields.
        r.setTable(&table);
    }
};

}  // namespace

class TstReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { VLM_TEST_INIT; }
    void init() { TestDb::reset(); }
    void cleanupTestCase() { TestDb::dropProgram(); }

    void sheetTextReadBackFromPdf();
    void paginationRepeatsHeadsOnEveryPage();
    void bandsAdjustedAtRunTime();
    void wrappedTextStretchesItsBand();
    void queryDataAndMissingColumn();
    void barcodeDrawsCode39Bars();
    void previewClosedLeavesNothing();
    void previewWritesReportDir();
    void previewSavesPdfFromItsToolBar();
};

void TstReport::sheetTextReadBackFromPdf()
{
    QTemporaryDir dir;
    ListSheet s(3);
    // The date item is put in the title beside the heading. Its text is printed before today's
    // date in day/month/year form.
    s.r.title().addSysDate(QStringLiteral("QRSysData1"), {450, 0, 250, 20})->setText(QStringLiteral("Stampato il "));
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    QVERIFY(s.r.toPdf(pdf));
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("Elenco Prova")), 1);
    QCOMPARE(text.count(QStringLiteral("Nominativo")), 1);
    QVERIFY(text.contains(QStringLiteral("Stampato il ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // Rows in order, each on its line with its own columns.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList rowLines;
    // pdftotext spreads the columns with spaces, so each row line is collapsed with simplified
    // before comparing.
    for (const QString &l : lines)
        if (l.contains(QStringLiteral("Persona"))) rowLines << l.simplified();
    // Row i's date is i days after 1 March, so Persona001 shows 02/03/2026.
    QCOMPARE(rowLines, (QStringList{"Persona001 nota1 02/03/2026", "Persona002 nota2 03/03/2026", "Persona003 nota3 04/03/2026"}));
    QVERIFY(text.indexOf(QStringLiteral("Nominativo")) < text.indexOf(QStringLiteral("Persona001")));
    QVERIFY(text.indexOf(QStringLiteral("Persona003")) < text.indexOf(QStringLiteral("Fine elenco")));
    QVERIFY(text.contains(QStringLiteral("Pagina 1")));

    // An unwritable path is reported, not ignored.
    QVERIFY(!s.r.toPdf(QStringLiteral("/nonexistent/folder/a.pdf")));
}

void TstReport::paginationRepeatsHeadsOnEveryPage()
{
    QTemporaryDir dir;
    ListSheet s(150);
    const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
    QVERIFY(s.r.toPdf(pdf));
    const int pages = pdfPages(pdf);
    // 150 rows of 20 must need at least 3 pages. The page count is printed if not.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // pageCount comes from the report's own layout and must match the pages written to the PDF.
    QCOMPARE(s.r.pageCount(), pages);

    QStringList names;
    for (int p = 1; p <= pages; ++p) {
        // Pages are numbered from 1 when reading one page's text.
        const QString text = pdfText(pdf, p);
        QCOMPARE(text.count(QStringLiteral("Nominativo")), 1);  // heads on every page
        QCOMPARE(text.count(QStringLiteral("Elenco Prova")), p == 1 ? 1 : 0);  // title once
        QCOMPARE(text.count(QStringLiteral("Fine elenco")), p == pages ? 1 : 0);
        QVERIFY(text.contains(QStringLiteral("Pagina %1").arg(p)));
        const QRegularExpression re(QStringLiteral("Persona(\\d{3})"));
        auto it = re.globalMatch(text);
        int onPage = 0;
        while (it.hasNext()) {
            names << it.next().captured(1);
            ++onPage;
        }
        // Every page carries at least one detail row.
        QVERIFY(onPage > 0);
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i) expected << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);  // every row once, in order, across the pages

    // No band crosses the footer or the bottom margin.
    for (const ReportPage &pg : s.r.layout())
        for (const ReportPlacedBand &b : pg.bands)
            QVERIFY(b.rect.bottom() <= s.r.contentRect().bottom() + 0.01);
}

void TstReport::bandsAdjustedAtRunTime()
{
    QTemporaryDir dir;
    ListSheet s(2);
    s.r.summary().setEnabled(false);
    // label finds an item by name wherever it is; QRLabel1 lives in the title band.
    s.r.label(QStringLiteral("QRLabel1"))->setText(QStringLiteral("Titolo cambiato"));
    s.r.columnHeads().item(QStringLiteral("QRLabel3"))->setVisible(false);
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    QVERIFY(s.r.toPdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY(!text.contains(QStringLiteral("Fine elenco")));
    QVERIFY(!text.contains(QStringLiteral("Elenco Prova")));
    QVERIFY(text.contains(QStringLiteral("Titolo cambiato")));
    QVERIFY(!text.contains(QStringLiteral("Annotazioni")));
    QVERIFY(text.contains(QStringLiteral("Persona002")));

    // A child band follows its parent each time and goes off on its own.
    Band &child = s.r.addChild(s.r.detail(), QStringLiteral("ChildBand1"), 20);
    // The child band prints once after each detail row, so the two rows print it twice.
    child.addLabel(QStringLiteral("QRLabel9"), {0, 0, 200, 18}, QStringLiteral("Riga figlia"));
    QVERIFY(s.r.toPdf(pdf));
    QCOMPARE(pdfText(pdf).count(QStringLiteral("Riga figlia")), 2);
    child.setEnabled(false);
    QVERIFY(s.r.toPdf(pdf));
    QCOMPARE(pdfText(pdf).count(QStringLiteral("Riga figlia")), 0);

    // A taller detail band takes more room: fewer rows per page.
    ListSheet t(100);
    // pageCount is computed from the layout without writing a PDF. After the new height it is
    // computed again.
    const int before = t.r.pageCount();
    t.r.detail().setHeight(60);
    QVERIFY(t.r.pageCount() > before);
}

void TstReport::wrappedTextStretchesItsBand()
{
    ListSheet s(1);
    s.table.set(0, QStringLiteral("NOTE"), QStringLiteral("una nota molto lunga che non entra in una riga sola della colonna"));
    ReportItem *note = s.r.item(QStringLiteral("QRDBText2"));
    // Narrowed to 120 and wrapping, the long note needs several lines.
    note->setWidth(120);
    note->setWordWrap(true);
    const QList<ReportPage> &pages = s.r.layout();
    const ReportPlacedBand *detail = nullptr;
    // The placed detail band is found by comparing its band pointer with the report's detail band.
    for (const ReportPlacedBand &b : pages[0].bands)
        if (b.band == &s.r.detail()) detail = &b;
    QVERIFY(detail);
    // The detail band was set to 20 high, and with the wrapped note it must be more than twice
    // that.
    QVERIFY2(detail->rect.height() > 40, qPrintable(QString::number(detail->rect.height())));
}

void TstReport::queryDataAndMissingColumn()
{
    // The rows go in out of date order. The query's order by Data puts the earlier one first.
    TestDb::exec("insert into Notizie(Data,Notizia) values ('2026-02-01','seconda'),('2026-01-15','prima')");
    QTemporaryDir dir;
    Query q(QStringLiteral("DB"));
    q.add(QStringLiteral("select * from Notizie order by Data"));
    q.open();
    Report r(QStringLiteral("TQRNotizie"));
    r.detail().addField(QStringLiteral("QRDBText1"), {0, 0, 100, 18}, QStringLiteral("Data"));
    // NOTIZIA finds the column Notizia, so field names match regardless of case.
    r.detail().addField(QStringLiteral("QRDBText2"), {120, 0, 300, 18}, QStringLiteral("NOTIZIA"));
    r.setQuery(&q);
    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    QVERIFY(r.toPdf(pdf));
    QVERIFY(r.toPdf(pdf));  // the rows are read once and kept
    QStringList lines;
    // No title or heading is set, so the only non-empty lines are the two rows.
    for (const QString &l : pdfText(pdf).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) lines << l.simplified();
    QCOMPARE(lines, (QStringList{"15/01/2026 prima", "01/02/2026 seconda"}));
    q.close();

    Query q2(QStringLiteral("DB"));
    q2.add(QStringLiteral("select ID from Notizie"));
    q2.open();
    Report bad(QStringLiteral("TQRBad"));
    // NONESISTE is not a column of q2, and layout refuses with DbError.
    bad.detail().addField(QStringLiteral("QRDBText1"), {0, 0, 100, 18}, QStringLiteral("NONESISTE"));
    bad.setQuery(&q2);
    QVERIFY_THROWS_EXCEPTION(DbError, bad.layout());
    vlm::disconnect(QStringLiteral("DB"));
}

void TstReport::barcodeDrawsCode39Bars()
{
    // Code 39: every character, start and stop included, is five bars.
    QCOMPARE(Report::code39Bars(QStringLiteral("*RSSMRA80A01H501U*")).size(), (16 + 2) * 5);
    // Without asterisks, the start and stop are added: 3 + 2 characters give 25 bars.
    QCOMPARE(Report::code39Bars(QStringLiteral("ABC")).size(), 5 * 5);
    QCOMPARE(Report::code39Bars(QStringLiteral("*ABC*")), Report::code39Bars(QStringLiteral("ABC")));
    // Only start and stop with nothing between, an empty text, and a character outside Code 39
    // each give no bars.
    QVERIFY(Report::code39Bars(QStringLiteral("**")).isEmpty());
    QVERIFY(Report::code39Bars(QString()).isEmpty());
    QVERIFY(Report::code39Bars(QStringLiteral("è")).isEmpty());

    GridTable t;
    t.addText(QStringLiteral("BARCODE"), 40);
    t.set(t.append(), QStringLiteral("BARCODE"), QStringLiteral("*AB12*"));
    Report r(QStringLiteral("TQRBar"));
    r.detail().setHeight(80);
    r.detail().addBarcode(QStringLiteral("QRDBText9"), {100, 10, 300, 50}, QStringLiteral("BARCODE"));
    r.setTable(&t);

    // On an image of the page: 30 bars across the item, nothing outside it.
    const double dpi = 150, f = dpi / 96.0;
    const QImage img = r.renderPage(0, dpi);
    const QRectF c = r.contentRect();
    const int y = int((c.top() + 35) * f);
    // The scan runs from 98 to 402, just past the item's 100 to 400. "*AB12*" is 6 characters of 5
    // bars, so 30 dark runs.
    QCOMPARE(darkRuns(img, y, int((c.left() + 98) * f), int((c.left() + 402) * f)), 30);
    // The item's top is 10, so the line at 5 lies above it, and nothing else on the sheet may
    // darken it.
    QCOMPARE(darkRuns(img, int((c.top() + 5) * f), 0, img.width()), 0);

    // And in the PDF, rendered back by poppler.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("e.pdf"));
    QVERIFY(r.toPdf(pdf));
    QProcess p;
    // -singlefile makes pdftoppm write e.pgm without a page suffix, and -gray keeps one channel
    // for darkRuns.
    p.start(QStringLiteral("pdftoppm"), {"-r", "150", "-gray", "-singlefile", pdf, dir.filePath("e")});
    QVERIFY(p.waitForFinished(30000));
    QImage fromPdf(dir.filePath(QStringLiteral("e.pgm")));
    QVERIFY(!fromPdf.isNull());
    QCOMPARE(darkRuns(fromPdf, y, int((c.left() + 98) * f), int((c.left() + 402) * f)), 30);
}

void TstReport::previewClosedLeavesNothing()
{
    QTemporaryDir dir;
    // The current folder is a temporary one and VLM_REPORT_DIR is unset, so any file the preview
    // leaves behind would show up in the listing below.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qunsetenv("VLM_REPORT_DIR");

    QWidget owner;
    // QPointer goes null when the report is deleted, which is how the deletion below is confirmed.
    QPointer<Report> sheet = new Report(QStringLiteral("TQR1"), &owner);
    sheet->detail().addLabel(QStringLiteral("QRLabel1"), {0, 0, 200, 20}, QStringLiteral("Servizio"));
    bool shown = false;
    int pagesInPreview = -1;
    vlmtest::Answerer a;
    // The Answerer calls this when the preview dialog appears. It records whether the dialog is
    // visible and how many pages it shows, then rejects it.
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [&](QWidget *w) {
        shown = w->isVisible();
        auto *pw = w->findChild<QPrintPreviewWidget *>();
        pagesInPreview = pw ? pw->pageCount() : -1;
        static_cast<QDialog *>(w)->reject();
    });
    sheet->preview(&owner);
    QVERIFY(shown);
    QCOMPARE(pagesInPreview, 1);
    delete sheet.data();
    QVERIFY(sheet.isNull());
    // Lets posted events run before checking that nothing is left behind.
    QCoreApplication::processEvents();

    QDir::setCurrent(oldCwd);
    // The folder is read after the current folder is restored, and it must hold no entry at all.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QPrintPreviewDialog *>(w));
    QVERIFY(a.messages().isEmpty());
}

void TstReport::previewWritesReportDir()
{
    vlmtest::OpenUmask umask;  // the sheets and their folder are the user's only all the same
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("pdf"));
    // The folder does not exist yet. The preview creates it and writes the sheet there, named
    // after the report's name.
    qputenv("VLM_REPORT_DIR", out.toLocal8Bit());
    ListSheet s(4);
    vlmtest::Answerer a;
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    s.r.preview(nullptr);
    // Unset at once so the following tests do not write into this folder.
    qunsetenv("VLM_REPORT_DIR");
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("TQRProva.pdf")});
    // Even with the open umask, the folder gets 0700 and the file 0600.
    QCOMPARE(vlmtest::fileMode(out), 0700);
    QCOMPARE(vlmtest::fileMode(QDir(out).filePath(QStringLiteral("TQRProva.pdf"))), 0600);
    const QString text = pdfText(QDir(out).filePath(QStringLiteral("TQRProva.pdf")));
    QVERIFY(text.contains(QStringLiteral("Elenco Prova")));
    QVERIFY(text.contains(QStringLiteral("Persona004")));
}

void TstReport::previewSavesPdfFromItsToolBar()
{
    vlmtest::OpenUmask umask;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elenco.pdf"));
    qunsetenv("VLM_REPORT_DIR");
    ListSheet s(2);
    vlmtest::Answerer a;
    QString suggested;
    // Records the file name the dialog suggests, types the target path into its file name box and
    // accepts.
    a.onDialog(QStringLiteral("OpenDialog1"), [&](QWidget *w) {
        auto *d = static_cast<QFileDialog *>(w);
        suggested = QFileInfo(d->selectedFiles().value(0)).fileName();
        d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(d)->accept();
    });
    a.onDialog(QStringLiteral("QPrintPreviewDialog"), [](QWidget *w) {
        // Triggering the toolbar's PDF action opens the file dialog handled above. The preview is
        // then rejected.
        auto *pdf = w->findChild<QAction *>(QStringLiteral("PdfAction"));
        QVERIFY(pdf);
        QCOMPARE(pdf->text(), QStringLiteral("PDF"));
        pdf->trigger();
        static_cast<QDialog *>(w)->reject();
    });
    s.r.preview(nullptr);
    // The suggestion comes from the sheet's title, not from the report's name TQRProva.
    QCOMPARE(suggested, QStringLiteral("Elenco Prova.pdf"));  // named after the sheet
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(vlmtest::fileMode(path), 0600);
    const QString text = pdfText(path);
    QVERIFY(text.contains(QStringLiteral("Elenco Prova")));
    QVERIFY(text.contains(QStringLiteral("Persona002")));
    QVERIFY(a.messages().isEmpty());
}

QTEST_MAIN(TstReport)
#include "tst_report.moc"

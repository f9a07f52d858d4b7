/*
 * Lays out and draws banded reports on A4 portrait sheets. A Report owns its bands and each band
 * owns its items. layout() reads the rows of a query, or uses a grid table, and turns bands and
 * rows into pages of placed bands and items in sheet units. paintPage then scales those units to
 * the resolution of a printer, a PDF writer or an image. Text is always measured on one fixed
 * 96-dpi image, so page breaks do not depend on the output device. toPdf, renderPage and preview
 * each run layout() first; print() paints the pages from the last layout.
 */
#include "platform/Report.h"

#include "platform/Db.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Env.h"
#include "platform/Files.h"
#include "platform/GridTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <QtMath>
#include <zint.h>

namespace vlm {

namespace {

// The sheet in millimetres; pageSize() turns it into units with kUnitsPerMm.
const QSizeF kA4Mm(210.0, 297.0);

// Texts are measured on an image of 96 dots per inch, where one dot is one sheet unit.
const QImage &measureDevice()
{
    // Made once on first use. A 1x1 image is enough because font metrics only need its resolution:
    // 96/0.0254 rounds to 3780 dots per metre.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(96.0 / 0.0254));
        i.setDotsPerMeterY(qRound(96.0 / 0.0254));
        return i;
    }();
    return img;
}

int textFlags(const ReportItem &it)
{
    // Wrapped items break lines inside their width. Other items stay on one line and may run past
    // their rectangle without being clipped.
    int f = int(it.alignment());
    if (it.wordWrap()) f |= Qt::TextWordWrap;
    else f |= Qt::TextSingleLine | Qt::TextDontClip;
    return f;
}

// The kinds that carry text and so can grow with word wrap.
bool isText(const ReportItem &it)
{
    return it.kind() == ReportItem::Kind::Label || it.kind() == ReportItem::Kind::Field ||
           it.kind() == ReportItem::Kind::SysData;
}

}  // namespace

// Point sizes, so drawn text follows the resolution of whatever device paints it.
QFont reportFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

// ------------------------------------------------------------------ bands

ReportItem *Band::add(ReportItem *it)
{
    // The band takes ownership of the item; the returned pointer stays valid as long as the band
    // exists.
    m_items.emplace_back(it);
    return it;
}

ReportItem *Band::addLabel(const QString &name, const QRectF &r, const QString &text, const QFont &f)
{
    auto *it = new ReportItem(ReportItem::Kind::Label, name);
    it->m_rect = r;
    it->m_text = text;
    it->m_font = f;
    return add(it);
}

ReportItem *Band::addField(const QString &name, const QRectF &r, const QString &column, const QFont &f)
{
    auto *it = new ReportItem(ReportItem::Kind::Field, name);
    it->m_rect = r;
    it->m_column = column;
    it->m_font = f;
    return add(it);
}

ReportItem *Band::addSysDate(const QString &name, const QRectF &r, const QFont &f, const QString &format)
{
    auto *it = new ReportItem(ReportItem::Kind::SysData, name);
    it->m_rect = r;
    it->m_font = f;
    it->m_format = format;
    it->m_sys = ReportItem::SysData::DateTime;
    return add(it);
}

ReportItem *Band::addPageNumber(const QString &name, const QRectF &r, const QFont &f)
{
    auto *it = new ReportItem(ReportItem::Kind::SysData, name);
    it->m_rect = r;
    it->m_font = f;
    it->m_sys = ReportItem::SysData::PageNumber;
    return add(it);
}

ReportItem *Band::addFrame(const QString &name, const QRectF &r, double penWidth)
{
    auto *it = new ReportItem(ReportItem::Kind::Frame, name);
    it->m_rect = r;
    it->m_pen = penWidth;
    return add(it);
}

ReportItem *Band::addLine(const QString &name, const QLineF &l, double penWidth)
{
    auto *it = new ReportItem(ReportItem::Kind::Line, name);
    it->m_line = l;
    // A line's rect is the box between its two ends: a line from (50,10) to (10,30) gets a rect at
    // (10,10), 40 wide and 20 high.
    it->m_rect = QRectF(l.p1(), l.p2()).normalized();
    it->m_pen = penWidth;
    return add(it);
}

ReportItem *Band::addBarcode(const QString &name, const QRectF &r, const QString &column)
{
    auto *it = new ReportItem(ReportItem::Kind::Barcode, name);
    it->m_rect = r;
    it->m_column = column;
    return add(it);
}

ReportItem *Band::item(const QString &name) const
{
    // The first item with the name wins; nullptr when none has it.
    for (const auto &it : m_items)
        if (it->name() == name) return it.get();
    return nullptr;
}

QList<ReportItem *> Band::items() const
{
    QList<ReportItem *> out;
    for (const auto &it : m_items) out << it.get();
    return out;
}

// ------------------------------------------------------------------ report

Report::Report(const QString &className, QObject *parent) : QObject(parent)
{
    setObjectName(className);
    auto make = [this](Band::Type t, const QString &name, double h) {
        m_bands.emplace_back(new Band(t, name, h));
        return m_bands.back().get();
    };
    // Every report has these five bands, kept in m_bands like child bands. Below, every height
    // except the detail band's 20 is set to 0.
    m_titleBand = make(Band::Type::Title, QStringLiteral("TitleBand1"), 40);
    m_heads = make(Band::Type::ColumnHeads, QStringLiteral("ColumnHeaderBand1"), 24);
    m_detail = make(Band::Type::Detail, QStringLiteral("DetailBand1"), 20);
    m_summary = make(Band::Type::Summary, QStringLiteral("SummaryBand1"), 30);
    m_footer = make(Band::Type::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    // Bands without items print nothing and take no room until a sheet gives them content.
    m_titleBand->setHeight(0);
    m_heads->setHeight(0);
    m_summary->setHeight(0);
    m_footer->setHeight(0);
    // A disabled footer is neither placed nor given room at the bottom of the page by layout().
    m_footer->setEnabled(false);
}

Report::~Report() = default;

void Report::setMargins(double leftMm, double topMm, double rightMm, double bottomMm)
{
    m_ml = leftMm;
    m_mt = topMm;
    m_mr = rightMm;
    m_mb = bottomMm;
}

QSizeF Report::pageSize() const { return kA4Mm * kUnitsPerMm; }

QRectF Report::contentRect() const
{
    const QSizeF s = pageSize();
    // With margins of 10, 15, 10 and 15 mm, the content area is 190 by 267 mm of the 210 by 297
    // sheet, in units.
    return QRectF(m_ml * kUnitsPerMm, m_mt * kUnitsPerMm, s.width() - (m_ml + m_mr) * kUnitsPerMm,
                  s.height() - (m_mt + m_mb) * kUnitsPerMm);
}

Band &Report::addChild(Band &parent, const QString &name, double height)
{
    // Child bands are also owned through m_bands, so band() finds them. The parent keeps only a
    // pointer, and layout() places each enabled child right after its parent.
    m_bands.emplace_back(new Band(Band::Type::Child, name, height));
    parent.m_children << m_bands.back().get();
    return *m_bands.back();
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name) return b.get();
    return nullptr;
}

ReportItem *Report::item(const QString &name) const
{
    for (const auto &b : m_bands)
        if (ReportItem *it = b->item(name)) return it;
    return nullptr;
}

void Report::setQuery(Query *q)
{
    // Choosing a source drops rows read from the previous one, so the next readData() reads again.
    m_query = q;
    m_table = nullptr;
    m_dataRead = false;
    m_rows.clear();
    m_queryColumns.clear();
}

void Report::setTable(const GridTable *t)
{
    m_table = t;
    m_query = nullptr;
    m_dataRead = false;
    m_rows.clear();
    m_queryColumns.clear();
}

void Report::readData()
{
    // Reads only once per source; a table is not copied here but read cell by cell through
    // valueOf.
    if (m_dataRead || !m_query) return;
    if (!m_query->isOpen()) m_query->open();
    m_queryColumns = m_query->fieldNames();
    // Names are kept upper-case, and lookups upper-case the name they are given, so field names
    // match query columns whatever their case.
    for (QString &c : m_queryColumns) c = c.toUpper();
    while (!m_query->eof()) {
        QHash<QString, QString> row;
        // Each row is kept as text by column; the query is left positioned at its end.
        for (const QString &c : m_queryColumns) row.insert(c, m_query->str(c));
        m_rows << row;
        m_query->next();
    }
    m_dataRead = true;
}

QString Report::valueOf(const QString &column, int row) const
{
    // Row -1 stands for no data row, so fields in bands placed for it print empty.
    if (row < 0 || column.isEmpty()) return QString();
    if (m_query) return m_rows.value(row).value(column.toUpper());
    if (m_table) return m_table->text(row, column);
    return QString();
}

double Report::bandHeight(const Band &b, int row) const
{
    // The designed height is the minimum and only grows. For example, a 20-high band with an item
    // at top 2 that is 12 high has 6 below it; wrapped text needing 30 makes the band 2+30+6 = 38.
    double h = b.height();
    for (const auto &it : b.m_items) {
        if (!it->isVisible() || !isText(*it) || !it->wordWrap()) continue;
        const QString text = it->kind() == ReportItem::Kind::Field ? valueOf(it->column(), row) : it->text();
        QFontMetricsF fm(it->font(), &measureDevice());
        // Measured in a box of the item's width and practically unlimited height, using the same
        // flags used for drawing, so measuring and painting wrap alike.
        const double need =
            fm.boundingRect(QRectF(0, 0, it->rect().width(), 1e6), textFlags(*it), text).height();
        // The band grows with the item and keeps the room it had below it.
        const double below = std::max(0.0, b.height() - it->rect().bottom());
        h = std::max(h, it->rect().top() + std::max(it->rect().height(), need) + below);
    }
    return h;
}

ReportPlacedBand Report::place(const Band &b, int row, double top, int pageNo) const
{
    // Item rects are relative to their band and are moved by the content's left edge and the
    // band's top.
    ReportPlacedBand pb;
    pb.band = &b;
    const QRectF content = contentRect();
    pb.rect = QRectF(content.left(), top, content.width(), bandHeight(b, row));
    const QPointF origin(content.left(), top);
    for (const auto &itp : b.m_items) {
        const ReportItem &it = *itp;
        if (!it.isVisible()) continue;
        ReportPlacedItem pi;
        pi.item = &it;
        pi.rect = it.rect().translated(origin);
        switch (it.kind()) {
        case ReportItem::Kind::Label: pi.text = it.text(); break;
        case ReportItem::Kind::Field: pi.text = valueOf(it.column(), row); break;
        case ReportItem::Kind::SysData:
            // The item's own text is followed by the page number or by m_printed in the item's
            // format. m_printed is set once per layout, so every page shows the same moment.
            pi.text = it.text() + (it.sysData() == ReportItem::SysData::PageNumber
                                       ? QString::number(pageNo)
                                       : m_printed.toString(it.format()));
            break;
        case ReportItem::Kind::Line: pi.line = it.line().translated(origin); break;
        case ReportItem::Kind::Frame: break;
        case ReportItem::Kind::Barcode: {
            // A barcode without a column encodes its own text.
            pi.text = it.column().isEmpty() ? it.text() : valueOf(it.column(), row);
            // Bars come as fractions of the symbol's width. In a 200-wide item, a bar at 0.1 that
            // is 0.02 wide starts 20 units in, is 4 units wide and is as tall as the item.
            for (const auto &[x, w] : code39Bars(pi.text))
                pi.bars << QRectF(pi.rect.left() + x * pi.rect.width(), pi.rect.top(), w * pi.rect.width(),
                                  pi.rect.height());
            break;
        }
        }
        if (isText(it) && it.wordWrap()) {
            QFontMetricsF fm(it.font(), &measureDevice());
            const double need =
                fm.boundingRect(QRectF(0, 0, it.rect().width(), 1e6), textFlags(it), pi.text).height();
            // The same measurement bandHeight used, so the text gets the room its band grew by and
            // is not cut.
            if (need > pi.rect.height()) pi.rect.setHeight(need);
        }
        pb.items << pi;
    }
    return pb;
}

const QList<ReportPage> &Report::layout()
{
    readData();
    // Every column a field or a barcode names must be in the data.
    if (m_query || m_table) {
        for (const auto &b : m_bands) {
            for (const auto &it : b->m_items) {
                if (it->column().isEmpty()) continue;
                if (it->kind() != ReportItem::Kind::Field && it->kind() != ReportItem::Kind::Barcode) continue;
                const bool known = m_query ? m_queryColumns.contains(it->column().toUpper())
                                           : m_table->fieldIndex(it->column()) >= 0;
                if (!known) throw DbError(QStringLiteral("Campo '%1' non trovato").arg(it->column()));
            }
        }
    }

    // The pages are rebuilt from scratch on every call, while rows already read are kept.
    m_printed = QDateTime::currentDateTime();
    m_pages.clear();
    const QRectF content = contentRect();
    // -1 means no source: the detail band is then placed once with empty fields. A source with
    // zero rows places no detail band at all.
    const int rows = m_query ? int(m_rows.size()) : m_table ? m_table->rowCount() : -1;
    const double footerH = m_footer->isEnabled() ? m_footer->height() : 0;
    // bottom is where the footer starts; body bands must end above it.
    const double bottom = content.bottom() - footerH;

    ReportPage page;
    double y = content.top();
    bool body = false;  // something beside the title and the heads is on the page

    // Places the band at y without checking the room left; the page number is the count of
    // finished pages plus one.
    auto putNoBreak = [&](const Band &b, int row) {
        ReportPlacedBand pb = place(b, row, y, int(m_pages.size()) + 1);
        y += pb.rect.height();
        page.bands << pb;
    };
    // The title band goes only on the first page; the column heads and their children go on every
    // page.
    auto beginPage = [&](int row) {
        page = ReportPage();
        y = content.top();
        body = false;
        auto withChildren = [&](const Band &b) {
            if (!b.isEnabled()) return;
            putNoBreak(b, row);
            for (const Band *c : b.children())
                if (c->isEnabled()) putNoBreak(*c, row);
        };
        if (m_pages.isEmpty()) withChildren(*m_titleBand);
        withChildren(*m_heads);
    };
    // The footer is set at bottom however far the body reached, so it always sits at the foot of
    // the page.
    auto endPage = [&](int row) {
        if (m_footer->isEnabled()) {
            y = bottom;
            putNoBreak(*m_footer, row);
        }
        m_pages << page;
    };
    auto put = [&](const Band &b, int row) {
        if (!b.isEnabled()) return;
        auto one = [&](const Band &band) {
            const double h = bandHeight(band, row);
            // A band moves to a new page only when some body band is already on this one. A band
            // taller than the room left after the title and heads is placed there anyway and
            // overflows, instead of opening empty pages without end. The 0.01 absorbs rounding.
            if (body && y + h > bottom + 0.01) {
                endPage(row);
                beginPage(row);
            }
            putNoBreak(band, row);
            body = true;
        };
        one(b);
        // Each child is checked on its own, so it can move to the next page without its parent.
        for (const Band *c : b.children())
            if (c->isEnabled()) one(*c);
    };

    // The first page's heads are placed for row 0, or for -1 when there are no rows.
    beginPage(rows > 0 ? 0 : -1);
    if (rows < 0) put(*m_detail, -1);
    for (int r = 0; r < rows; ++r) put(*m_detail, r);
    const int last = rows > 0 ? rows - 1 : -1;
    // The summary is placed with the last row's values (-1 with no rows), then the open page is
    // closed, so layout always yields at least one page.
    put(*m_summary, last);
    endPage(last);
    return m_pages;
}

// Encodes the value as Code 39 with zint and returns the bars as (left, width) pairs in fractions
// of the symbol's width, sorted left to right. Surrounding stars are dropped, so "*AB*" and "AB"
// give the same bars. An empty value, or one zint rejects, gives no bars.
QList<QPair<double, double>> Report::code39Bars(const QString &value)
{
    QString data = value;
    if (data.size() >= 2 && data.startsWith(QLatin1Char('*')) && data.endsWith(QLatin1Char('*')))
        data = data.mid(1, data.size() - 2);  // the start and stop characters; the encoder adds them
    QList<QPair<double, double>> bars;
    if (data.isEmpty()) return bars;
    const QByteArray bytes = data.toUtf8();
    zint_symbol *s = ZBarcode_Create();
    if (!s) return bars;
    s->symbology = BARCODE_CODE39;
    s->show_hrt = 0;
    s->whitespace_width = 0;
    s->border_width = 0;
    // No quiet zones, whitespace or border, so the bars span the item's width from edge to edge.
    s->output_options |= BARCODE_NO_QUIET_ZONES;
    int err = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    // Results below ZINT_ERROR are warnings and still let the symbol be drawn; errors leave the
    // list empty.
    if (err < ZINT_ERROR) err = ZBarcode_Buffer_Vector(s, 0);
    if (err < ZINT_ERROR && s->vector && s->vector->width > 0) {
        const double w = s->vector->width;
        for (zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
            if (r->colour == -1) bars.append({r->x / w, r->width / w});
        std::sort(bars.begin(), bars.end());
    }
    // Freed on every path once it was created.
    ZBarcode_Delete(s);
    return bars;
}

void Report::paintPage(QPainter &p, const ReportPage &page, double dpiX, double dpiY) const
{
    // Units are 96 per inch, so a 300-dpi device scales by 3.125: a 20-unit band becomes 62.5
    // dots.
    const double fx = dpiX / 96.0, fy = dpiY / 96.0;
    auto dev = [&](const QRectF &r) { return QRectF(r.left() * fx, r.top() * fy, r.width() * fx, r.height() * fy); };
    auto pen = [&](double w) {
        QPen pn(Qt::black);
        // Pen widths scale too, but never drop below one device dot, so thin lines stay visible at
        // low resolution.
        pn.setWidthF(std::max(w * fx, 1.0));
        return pn;
    };
    p.save();
    // Lines, frames and bars are drawn without antialiasing, while text stays smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReportPlacedBand &pb : page.bands) {
        const Qt::Edges fr = pb.band->frame();
        if (fr) {
            p.setPen(pen(pb.band->m_framePen));
            const QRectF r = dev(pb.rect);
            if (fr & Qt::TopEdge) p.drawLine(r.topLeft(), r.topRight());
            if (fr & Qt::BottomEdge) p.drawLine(r.bottomLeft(), r.bottomRight());
            if (fr & Qt::LeftEdge) p.drawLine(r.topLeft(), r.bottomLeft());
            if (fr & Qt::RightEdge) p.drawLine(r.topRight(), r.bottomRight());
        }
        for (const ReportPlacedItem &pi : pb.items) {
            const ReportItem &it = *pi.item;
            switch (it.kind()) {
            case ReportItem::Kind::Label:
            case ReportItem::Kind::Field:
            case ReportItem::Kind::SysData:
                if (pi.text.isEmpty()) break;
                p.setPen(Qt::black);
                p.setFont(it.font());  // point sizes follow the device's own resolution
                p.drawText(dev(pi.rect), textFlags(it), pi.text);
                break;
            case ReportItem::Kind::Frame:
                p.setPen(pen(it.penWidth()));
                p.setBrush(Qt::NoBrush);
                p.drawRect(dev(pi.rect));
                break;
            case ReportItem::Kind::Line:
                p.setPen(pen(it.penWidth()));
                p.drawLine(QPointF(pi.line.x1() * fx, pi.line.y1() * fy), QPointF(pi.line.x2() * fx, pi.line.y2() * fy));
                break;
            case ReportItem::Kind::Barcode:
                for (const QRectF &bar : pi.bars) p.fillRect(dev(bar), Qt::black);
                break;
            }
        }
    }
    p.restore();
}

void Report::configure(QPrinter *printer) const
{
    // No margins and the full page, so device coordinates start at the sheet's corner, as the
    // layout's positions do.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer->setFullPage(true);
    printer->setDocName(m_title.isEmpty() ? className() : m_title);
}

void Report::print(QPrinter *printer)
{
    QPainter p;
    // Paints the pages of the last layout() without laying out again; nothing happens if the
    // printer cannot be opened.
    if (!p.begin(printer)) return;
    const double dx = printer->logicalDpiX(), dy = printer->logicalDpiY();
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0) printer->newPage();
        paintPage(p, m_pages[i], dx, dy);
    }
    p.end();
}

static bool writePdf(const QString &path, const QString &title, const QList<ReportPage> &pages,
                     const std::function<void(QPainter &, const ReportPage &, double, double)> &paint)
{
    QFile file(path);
    // The file is opened by files::openPrivate before the writer uses it; if that fails, nothing
    // is written and false is returned.
    if (!files::openPrivate(file, QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QPdfWriter w(&file);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // At 300 dpi, paintPage scales units by 3.125.
    w.setResolution(300);
    w.setTitle(title);
    w.setCreator(QStringLiteral("Valdrena"));
    QPainter p;
    if (!p.begin(&w)) return false;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) w.newPage();
        paint(p, pages[i], w.logicalDpiX(), w.logicalDpiY());
    }
    // The result is p.end()'s, which tells whether the document was finished.
    return p.end();
}

bool Report::toPdf(const QString &path)
{
    layout();
    return writePdf(path, m_title.isEmpty() ? className() : m_title, m_pages,
                    [this](QPainter &p, const ReportPage &pg, double dx, double dy) { paintPage(p, pg, dx, dy); });
}

QImage Report::renderPage(int index, double dpi)
{
    layout();
    // The page's unit size is scaled from 96 to dpi, and the image size is rounded up.
    const QSizeF s = pageSize() * (dpi / 96.0);
    QImage img(qCeil(s.width()), qCeil(s.height()), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    // An index out of range still gives a blank white page rather than an error.
    if (index < 0 || index >= m_pages.size()) return img;
    QPainter p(&img);
    paintPage(p, m_pages[index], dpi, dpi);
    return img;
}

void Report::preview(QWidget *parent)
{
    layout();
    const QString dir = env::reportDir();
    // When env::reportDir() names a folder, each preview also writes className().pdf there,
    // replacing any earlier one.
    if (!dir.isEmpty()) {
        files::privateFolder(dir, false);
        toPdf(QDir(dir).filePath(className() + QStringLiteral(".pdf")));
    }
    QPrinter printer(QPrinter::HighResolution);
    configure(&printer);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setWindowTitle(m_title.isEmpty() ? className() : m_title);
    dlg.resize(900, 860);
    // The dialog asks for pages whenever it redraws; print() paints the layout made above.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *pr) { print(pr); });
    // "PDF" on the preview's tool bar: the sheet saved as a PDF file where the user says,
    // named after the sheet by default.
    if (auto *bar = dlg.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("PdfAction"));
        pdf->setToolTip(QStringLiteral("Salva come PDF"));
        connect(pdf, &QAction::triggered, &dlg, [this, &dlg] {
            guard([&] {
                const QString name = (m_title.isEmpty() ? className() : m_title) + QStringLiteral(".pdf");
                const QString path = saveFileName(&dlg, QStringLiteral("Salva come PDF"),
                                                  QDir(env::exportDir()).filePath(name),
                                                  QStringLiteral("Documenti PDF (*.pdf)"));
                // An empty path ends the action without writing anything.
                if (path.isEmpty()) return;
                if (!toPdf(path)) throw DbError(QStringLiteral("Impossibile scrivere il file ") + path);
            });
        });
    }
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.exec();
}

}  // namespace vlm

#include "platform/ErrorText.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

namespace vlm {

namespace {

const QString kHidden = QStringLiteral("…");

// The server's messages that quote a value of the data, up to the last quote before the
// words that follow it (a value may hold quotes itself: D'Angelo).
const QList<QRegularExpression> &valueMessages()
{
    static const QList<QRegularExpression> r{
        // 1062, 1586: Duplicate entry 'RSSMRA80A01H501U' for key 'Codicefiscale'
        QRegularExpression(QStringLiteral("(Duplicate entry ')(.*)(' for key)"), QRegularExpression::DotMatchesEverythingOption),
        // 1366, 1292, 1411, 1525: Incorrect integer value: 'abc' for column ... / Truncated incorrect DOUBLE value: 'x'
        QRegularExpression(QStringLiteral("(value: ')(.*)('(?= for )|'$)"), QRegularExpression::DotMatchesEverythingOption),
        // 1064: ... right syntax to use near 'values ('Mario', ...' at line 1
        QRegularExpression(QStringLiteral("(near ')(.*)(' at line)"), QRegularExpression::DotMatchesEverythingOption),
        // 1690: BIGINT value is out of range in '(`d`.`t`.`c` - 1)'
        QRegularExpression(QStringLiteral("(out of range in ')(.*)('$)"), QRegularExpression::DotMatchesEverythingOption),
    };
    return r;
}

// The words after which the server quotes a name of the schema, not a value.
bool namesSchema(const QString &before)
{
    static const QStringList words{
        QStringLiteral("key"),    QStringLiteral("column"),   QStringLiteral("table"),     QStringLiteral("database"),
        QStringLiteral("field"),  QStringLiteral("in"),       QStringLiteral("constraint"), QStringLiteral("index"),
        QStringLiteral("user"),   QStringLiteral("function"), QStringLiteral("procedure"), QStringLiteral("view"),
        QStringLiteral("trigger"), QStringLiteral("variable"), QStringLiteral("schema"),    QStringLiteral("sequence"),
        QStringLiteral("on"),     QStringLiteral("socket"),   QStringLiteral("host")};
    if (before.endsWith(QLatin1Char('@'))) return true;  // 'user'@'host'
    int end = before.size();
    while (end > 0 && before.at(end - 1).isSpace()) --end;
    int start = end;
    while (start > 0 && (before.at(start - 1).isLetter() || before.at(start - 1) == QLatin1Char('_'))) --start;
    return words.contains(before.mid(start, end - start).toLower());
}

}  // namespace

QString withoutValues(const QString &serverText)
{
    QString t = serverText.trimmed();
    for (const QRegularExpression &re : valueMessages())
        t.replace(re, QStringLiteral("\\1") + kHidden + QStringLiteral("\\3"));

    // Any other quoted text, unless it follows the word for a name of the schema. A quote
    // between two letters is an apostrophe (Can't, D'Angelo), neither opening nor closing.
    auto quoteAt = [&t](int from) {
        for (int k = t.indexOf(QLatin1Char('\''), from); k >= 0; k = t.indexOf(QLatin1Char('\''), k + 1))
            if (k == 0 || k + 1 >= t.size() || !t.at(k - 1).isLetter() || !t.at(k + 1).isLetter()) return k;
        return -1;
    };
    QString out;
    int i = 0;
    while (i < t.size()) {
        const int open = quoteAt(i);
        if (open < 0) {
            out += t.mid(i);
            break;
        }
        out += t.mid(i, open - i + 1);
        const int close = quoteAt(open + 1);
        const QString inside = close < 0 ? t.mid(open + 1) : t.mid(open + 1, close - open - 1);
        out += (inside == kHidden || namesSchema(t.left(open))) ? inside : kHidden;
        if (close < 0) break;
        out += QLatin1Char('\'');
        i = close + 1;
    }
    if (out.size() > kServerTextMax) out = out.left(kServerTextMax) + kHidden;
    return out;
}

QString serverErrorLine(int code, const QString &serverText)
{
    const QString text = withoutValues(serverText);
    if (code == 0) return text;
    return QStringLiteral("Errore %1 del server: %2").arg(code).arg(text);
}

QString serverErrorLine(const QSqlError &e)
{
    const QString words = e.databaseText().trimmed().isEmpty() ? e.driverText() : e.databaseText();
    return serverErrorLine(e.nativeErrorCode().toInt(), words);
}

QString statementHead(const QString &sql)
{
    // The first words that are only letters, digits and the signs of a name; the first that
    // holds anything else (a bracket, a quote, "=") ends it there.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_`.$]+"));
    QStringList out;
    const QStringList words = sql.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        const QString head = word.match(w).captured(0);
        if (!head.isEmpty()) out << head;
        if (head.size() != w.size() || out.size() == 4) break;
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace vlm

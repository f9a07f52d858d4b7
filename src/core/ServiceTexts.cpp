// The texts the shared services put together without a server or a process: the mail's
// message file and the mail client's arguments, and the blanks of a link.
#include "core/Services.h"

namespace vlm {

namespace {

// A header value stays on its own line: a line break typed into the subject must not
// start a header line of its own (another "Bcc:" for instance).
QString headerValue(const QString &s)
{
    QString v = s;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Splits a text into lines at CR LF, CR or LF; a last line without an ending still counts.
QStringList splitLines(const QString &text)
{
    QStringList out;
    QString cur;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out << cur;
            cur.clear();
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty()) out << cur;
    return out;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// A letter or digit of any alphabet (an accented name is a name), or an ASCII one.
bool isWordChar(QChar c) { return isAsciiAlnum(c) || (c.unicode() > 127 && c.isLetterOrNumber()); }

// The part before the "@": words and the few signs an address may hold, joined by single
// dots; no blank, quote, bracket, comma, colon or control character.
bool plausibleLocal(const QString &s)
{
    static const QString signs = QStringLiteral("!#$%&'*+-/=?^_`{|}~");
    if (s.isEmpty() || s.startsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char('.')) ||
        s.startsWith(QLatin1Char('-')) || s.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : s)
        if (!isWordChar(c) && c != QLatin1Char('.') && !signs.contains(c)) return false;
    return true;
}

// The part after the "@": names of letters, digits and inner hyphens joined by dots.
bool plausibleDomain(const QString &s)
{
    if (s.isEmpty()) return false;
    for (const QString &label : s.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
        for (const QChar c : label)
            if (!isWordChar(c) && c != QLatin1Char('-')) return false;
    }
    return true;
}

}  // namespace

namespace mail {

QStringList pieces(const QString &text)
{
    QStringList out;
    QString cur;
    auto take = [&] {
        const QString r = cur.trimmed();
        if (!r.isEmpty()) out << r;
        cur.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) take();
        else cur += c;
    }
    take();
    return out;
}

bool plausibleAddress(const QString &piece)
{
    const int at = piece.indexOf(QLatin1Char('@'));
    if (at < 0 || piece.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
    return plausibleLocal(piece.left(at)) && plausibleDomain(piece.mid(at + 1));
}

Message recipients(const QString &dest, const QString &ccn)
{
    Message m;
    auto sort = [&m](const QString &text, QStringList &into) {
        for (const QString &p : pieces(text)) {
            if (plausibleAddress(p)) into << p;
            else m.refused << p;
        }
    };
    sort(dest, m.to);
    sort(ccn, m.bcc);
    return m;
}

Message compose(const QString &dest, const QString &oggetto, const QStringList &corpo, const QString &ccn)
{
    Message m = recipients(dest, ccn);

    // Only the header lines name the recipients: the client reads them (-t).
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("To:") + m.to.join(QLatin1Char(';')) + crlf;
    if (!m.bcc.isEmpty()) text += QStringLiteral("Bcc:") + m.bcc.join(QLatin1Char(';')) + crlf;
    text += QStringLiteral("Subject:") + headerValue(oggetto) + crlf;
    text += QStringLiteral("\n\r");
    for (const QString &line : corpo) text += line + crlf;
    for (const QString &line : splitLines(text)) {
        m.text += line.toUtf8();
        m.text += "\r\n";
    }
    return m;
}

QStringList arguments(const QString &config) { return {QStringLiteral("-C"), config, QStringLiteral("-t")}; }

}  // namespace mail

QString SpaziUrl(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char(' ')) out += QStringLiteral("%20");
        else out += c;
    }
    return out;
}

}  // namespace vlm

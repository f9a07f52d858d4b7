/*
 * Reads and writes the CSV text of the volunteer import and export. lines() cuts a file's text
 * first, then googleFields() or quarvoFields() cuts each line, and value() unquotes each field;
 * phones() calls value() itself. familyName(), givenName(), header() and cell() build the Google
 * export. lines() and googleFields() track quotes with a simple toggle, so a doubled quote inside
 * a field flips the state twice and leaves it as it was.
 */
#include "volunteers/ContactsCsv.h"

namespace vlm::contacts {

QStringList lines(const QString &text)
{
    QStringList out;
    QString line;
    bool quoted = false;
    for (const QChar c : text) {
        // The toggle comes before the line-feed test, and the quote is still added to the line, so
        // quoting reaches googleFields() unchanged.
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char('\n') && !quoted) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            out << line;
            line.clear();
            continue;
        }
        line += c;
    }
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Text ending in a line feed adds no empty last line ("a\nb\n" gives two lines), but empty
    // lines in the middle are kept ("a\n\nb" gives three).
    if (!line.isEmpty()) out << line;
    return out;
}

QStringList googleFields(const QString &line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            out << field;
            field.clear();
            continue;
        }
        field += c;
    }
    // The last field is always added, so an empty line gives one empty field and "a,,b" gives
    // three fields.
    out << field;
    return out;
}

// A trailing semicolon gives a trailing empty field: "a;b;" gives "a", "b", "".
QStringList quarvoFields(const QString &line) { return line.split(QLatin1Char(';')); }

QString value(const QString &field)
{
    const QString t = field.trimmed();
    // The size check keeps a lone quote from counting as both the opening and the closing quote.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    return t;
}

Phones phones(const QString &field)
{
    const QString t = value(field);
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon < 0) return {t, QString()};
    // For "333 1 ::: 347 2" the first colon is at 6, so first is "333 1" and mid(9, 15) gives "
    // 347 2", trimmed to "347 2". Without a colon the whole text is first and second is empty.
    return {t.left(colon).trimmed(), t.mid(colon + 3, 15).trimmed()};
}

QString familyName(const QString &nome)
{
    const qsizetype blank = nome.indexOf(QLatin1Char(' '));
    // "Rossi Mario" has its blank at 5, so the result is "Rossi " with the blank kept.
    return blank < 0 ? nome : nome.left(blank + 1);
}

QString givenName(const QString &nome)
{
    const qsizetype blank = nome.indexOf(QLatin1Char(' '));
    // For "Rossi Mario" this is mid(5, 30), " Mario", with its leading blank kept.
    return blank < 0 ? QString() : nome.mid(blank, 30);
}

const QStringList &header()
{
    // The static list is built on the first call; every later call returns a reference to the same
    // list.
    static const QStringList h = {
        QStringLiteral("Name"),
        QStringLiteral("Given Name"),
        QStringLiteral("Additional Name"),
        QStringLiteral("Family Name"),
        QStringLiteral("Yomi Name"),
        QStringLiteral("Given Name Yomi"),
        QStringLiteral("Additional Name Yomi"),
        QStringLiteral("Family Name Yomi"),
        QStringLiteral("Name Prefix"),
        QStringLiteral("Name Suffix"),
        QStringLiteral("Initials"),
        QStringLiteral("Nickname"),
        QStringLiteral("Short Name"),
        QStringLiteral("Maiden Name"),
        QStringLiteral("Birthday"),
        QStringLiteral("Gender"),
        QStringLiteral("Location"),
        QStringLiteral("Billing Information"),
        QStringLiteral("Directory Server"),
        QStringLiteral("Mileage"),
        QStringLiteral("Occupation"),
        QStringLiteral("Hobby"),
        QStringLiteral("Sensitivity"),
        QStringLiteral("Priority"),
        QStringLiteral("Subject"),
        QStringLiteral("Notes"),
        QStringLiteral("Language"),
        QStringLiteral("Photo"),
        QStringLiteral("Group Membership"),
        QStringLiteral("E-mail 1 - Type"),
        QStringLiteral("E-mail 1 - Value"),
        QStringLiteral("E-mail 2 - Type"),
        QStringLiteral("E-mail 2 - Value"),
        QStringLiteral("IM 1 - Type"),
        QStringLiteral("IM 1 - Service"),
        QStringLiteral("IM 1 - Value"),
        QStringLiteral("Phone 1 - Type"),
        QStringLiteral("Phone 1 - Value"),
        QStringLiteral("Phone 2 - Type"),
        QStringLiteral("Phone 2 - Value"),
        QStringLiteral("Phone 3 - Type"),
        QStringLiteral("Phone 3 - Value"),
        QStringLiteral("Address 1 - Type"),
        QStringLiteral("Address 1 - Formatted"),
        QStringLiteral("Address 1 - Street"),
        QStringLiteral("Address 1 - City"),
        QStringLiteral("Address 1 - PO Box"),
        QStringLiteral("Address 1 - Region"),
        QStringLiteral("Address 1 - Postal Code"),
        QStringLiteral("Address 1 - Country"),
        QStringLiteral("Address 1 - Extended Address"),
        QStringLiteral("Custom Field 1 - Type"),
        QStringLiteral("Custom Field 1 - Value"),
        QStringLiteral("Custom Field 2 - Type"),
        QStringLiteral("Custom Field 2 - Value"),
        QStringLiteral("Custom Field 3 - Type"),
        QStringLiteral("Custom Field 3 - Value"),
        QStringLiteral("Custom Field 4 - Type"),
        QStringLiteral("Custom Field 4 - Value"),
    };
    return h;
}

QString cell(const QString &value, bool quoted)
{
    // "Via Roma, 1" becomes "\"Via Roma, 1\"", and a value holding a quote gets that quote doubled
    // inside the added quotes.
    const bool needs = quoted || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!needs) return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

}  // namespace vlm::contacts

/*
 * Checks a backup text and turns it into a stream of statements. feed splits incoming bytes into
 * lines and holds a trailing partial line. line() runs a lexer whose state (quotes, block and
 * versioned comments, code seen so far) carries across lines, building one statement's text until
 * a top-level semicolon. endStatement sends that text to parse, which tokenizes it and accepts
 * only the statement shapes a backup of the program contains, passing each one to m_each. finish
 * must follow the last feed. Every refusal throws DbError naming the line.
 */
#include "platform/DumpReader.h"

#include "platform/Db.h"

#include <cstring>
#include <vector>

namespace vlm::backup {

namespace {

// A line or a statement longer than this is no backup's.
constexpr qint64 kMaxLine = qint64(256) << 20;

// The words the command-line client takes as its own commands at the start of a line.
const char *const kClientCommands[] = {"?",     "charset", "clear",  "connect", "delimiter", "edit",   "ego",
                                       "exit",  "go",      "help",   "nopager", "notee",     "nowarning", "pager",
                                       "print", "prompt",  "quit",   "rehash",  "source",    "status", "system",
                                       "tee",   "use",     "warnings"};

// The one client command a dump of this MariaDB starts with; the loader never sends it.
const QByteArray kSandboxLine = QByteArrayLiteral("/*M!999999\\- enable the sandbox mode */");

// Throws DbError with the line number in front of the reason.
[[noreturn]] void refuse(qint64 line, const QString &why)
{
    throw DbError(QStringLiteral("riga %1: %2").arg(line).arg(why));
}

// Bytes of 0x80 and above count as word characters, so multibyte UTF-8 letters stay inside one
// word.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// A token stores only its kind and a half-open byte range into the statement, not a copy of the
// text.
struct Tok {
    enum T { Word, Num, Ident, Str, Var, Punct } t;
    int b, e;  // [b, e) of the statement text
};

std::vector<Tok> tokenize(const QByteArray &s, qint64 line)
{
    std::vector<Tok> out;
    out.reserve(size_t(s.size() / 4));
    const char *d = s.constData();
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(d[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        const int b = i;
        // The whole number is one token, exponent sign included: "1.5e-3" runs through '1', '.',
        // '5', 'e', then takes '-' because a digit follows, then '3'. "0x1F" is one Num because
        // 'x' is a word character.
        if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(d[i + 1])))) {
            while (i < n && (wordChar(static_cast<unsigned char>(d[i])) || d[i] == '.')) {
                const char last = d[i++];
                if ((last == 'e' || last == 'E') && i + 1 < n && (d[i] == '-' || d[i] == '+') &&
                    std::isdigit(static_cast<unsigned char>(d[i + 1])))
                    ++i;
            }
            out.push_back({Tok::Num, b, i});
        } else if (wordChar(c)) {
            while (i < n && wordChar(static_cast<unsigned char>(d[i]))) ++i;
            out.push_back({Tok::Word, b, i});
        } else if (c == '`' || c == '\'' || c == '"') {
            ++i;
            for (;;) {
                if (i >= n) refuse(line, QStringLiteral("testo tra virgolette non chiuso"));
                // A backslash escapes the next byte in strings but not in backtick names. A
                // doubled quote character stays inside the token. Reaching the end throws.
                if (c != '`' && d[i] == '\\') {
                    i += 2;
                    continue;
                }
                if (d[i] == char(c)) {
                    if (i + 1 < n && d[i + 1] == char(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({c == '`' ? Tok::Ident : Tok::Str, b, i});
        } else if (c == '@' && i + 1 < n && (d[i + 1] == '@' || wordChar(static_cast<unsigned char>(d[i + 1])))) {
            i += d[i + 1] == '@' ? 2 : 1;
            while (i < n && (wordChar(static_cast<unsigned char>(d[i])) || d[i] == '.')) ++i;
            out.push_back({Tok::Var, b, i});
        } else {
            ++i;
            out.push_back({Tok::Punct, b, i});
        }
    }
    return out;
}

// Holds a reference to the statement bytes, so it must not outlive the array passed in. The tokens
// are made in the constructor.
class Checker {
public:
    Checker(const QByteArray &sql, qint64 line) : s(sql), line(line), t(tokenize(sql, line)) {}

    Statement run();

private:
    const QByteArray &s;
    qint64 line;
    std::vector<Tok> t;

    int size() const { return int(t.size()); }
    QByteArray text(int i) const { return s.mid(t[i].b, t[i].e - t[i].b); }
    // Case-insensitive comparison of a whole word token. It is false past the end, so callers can
    // test ahead without bounds checks.
    bool is(int i, const char *w) const
    {
        return i < size() && t[i].t == Tok::Word && qstrnicmp(s.constData() + t[i].b, t[i].e - t[i].b, w, qsizetype(std::strlen(w))) == 0;
    }
    bool punct(int i, char c) const { return i < size() && t[i].t == Tok::Punct && s[t[i].b] == c; }
    [[noreturn]] void no(const QString &why) const { refuse(line, why); }
    [[noreturn]] void notOurs() const { no(QStringLiteral("istruzione che un backup del programma non contiene")); }

    // A table or view name of the database itself: one name, never "other.name".
    QString name(int i) const
    {
        // A dot after the name means a qualified name and is refused. Backticks are stripped and
        // doubled ones collapsed: `My``T` gives my`t.
        if (i >= size() || (t[i].t != Tok::Ident && t[i].t != Tok::Word)) notOurs();
        if (punct(i + 1, '.')) no(QStringLiteral("istruzione su un altro database"));
        QString n = QString::fromUtf8(text(i));
        if (t[i].t == Tok::Ident) n = n.mid(1, n.size() - 2).replace(QStringLiteral("``"), QStringLiteral("`"));
        if (n.isEmpty()) notOurs();
        return n.toLower();
    }
    void forbid(int from, std::initializer_list<const char *> words) const
    {
        for (int i = from; i < size(); ++i)
            for (const char *w : words)
                if (is(i, w)) no(QStringLiteral("istruzione che un backup del programma non contiene (%1)").arg(QString::fromLatin1(w)));
    }
    void set();
    void insertValues();
    void createTable();
    Statement createView();
};

// Accepts either SET NAMES x [COLLATE y], or a comma list of assignments, each exactly name =
// value. Anything longer, such as a = b + 1, is refused.
void Checker::set()
{
    static const char *const settable[] = {"character_set_client", "character_set_results", "collation_connection",
                                           "time_zone", "unique_checks", "foreign_key_checks", "sql_mode", "sql_notes"};
    int i = 1;
    if (is(1, "NAMES")) {
        if (size() < 3 || (t[2].t != Tok::Word && t[2].t != Tok::Str)) notOurs();
        if (size() == 3) return;
        if (size() == 5 && is(3, "COLLATE") && (t[4].t == Tok::Word || t[4].t == Tok::Str)) return;
        notOurs();
    }
    for (;;) {
        // The second byte tells @x from @@x: only single-@ variables and the listed settings may
        // be assigned.
        bool ok = i < size() && t[i].t == Tok::Var && s[t[i].b + 1] != '@';  // a variable of the session's own
        for (const char *w : settable) ok = ok || is(i, w);
        if (!ok || !punct(i + 1, '=') || i + 2 >= size()) notOurs();
        const Tok::T v = t[i + 2].t;
        if (v != Tok::Var && v != Tok::Word && v != Tok::Str && v != Tok::Num) notOurs();
        i += 3;
        if (i == size()) return;
        if (!punct(i, ',')) notOurs();
        ++i;
    }
}

// Rows of literal values only: numbers, texts, NULL, hexadecimal and bit values.
void Checker::insertValues()
{
    // Tokens 0 to 3 are INSERT INTO name VALUES.
    int i = 4;
    for (;;) {
        if (!punct(i++, '(')) notOurs();
        for (;;) {
            while (punct(i, '-') || punct(i, '+')) ++i;
            if (i >= size()) notOurs();
            const Tok &v = t[i];
            if (v.t == Tok::Num || v.t == Tok::Str || is(i, "NULL") || is(i, "TRUE") || is(i, "FALSE")) {
                ++i;
            } else if (v.t == Tok::Word && i + 1 < size() && t[i + 1].t == Tok::Str && t[i + 1].b == v.e &&
                       (s[v.b] == '_' || is(i, "b") || is(i, "x"))) {
                i += 2;  // _binary'...', b'0101', x'1F'
            } else {
                notOurs();
            }
            if (punct(i, ',')) {
                ++i;
                continue;
            }
            if (!punct(i++, ')')) notOurs();
            break;
        }
        if (i == size()) return;
        if (!punct(i++, ',')) notOurs();
    }
}

void Checker::createTable()
{
    // Columns, keys and the table's options; no copy of another table, no file elsewhere.
    forbid(3, {"SELECT", "LIKE", "DIRECTORY", "CONNECTION", "UNION", "INTO", "LOAD_FILE", "OUTFILE", "DUMPFILE"});
    // The column list must follow the name directly.
    if (!punct(3, '(')) notOurs();
    // Every ENGINE clause is checked, written with or without '='.
    for (int i = 3; i < size(); ++i) {
        if (!is(i, "ENGINE")) continue;
        const int e = punct(i + 1, '=') ? i + 2 : i + 1;
        if (!(is(e, "InnoDB") || is(e, "MyISAM") || is(e, "Aria") || is(e, "MEMORY"))) no(QStringLiteral("tabella di un tipo che un backup non contiene"));
    }
}

// CREATE [ALGORITHM=x] [DEFINER=user@host] [SQL SECURITY x] VIEW name [(columns)] AS select
Statement Checker::createView()
{
    int i = 1;
    QByteArray algorithm = "UNDEFINED";
    if (is(i, "ALGORITHM")) {
        if (!punct(i + 1, '=') || i + 2 >= size() || t[i + 2].t != Tok::Word) notOurs();
        algorithm = text(i + 2).toUpper();
        if (algorithm != "UNDEFINED" && algorithm != "MERGE" && algorithm != "TEMPTABLE") notOurs();
        i += 3;
    }
    // The definer is read past and dropped; the rebuilt text always says SQL SECURITY INVOKER.
    if (is(i, "DEFINER")) {  // left out: the view is the invoker's
        if (!punct(i + 1, '=') || i + 2 >= size()) notOurs();
        i += 2;
        if (is(i, "CURRENT_USER")) {
            ++i;
            if (punct(i, '(') && punct(i + 1, ')')) i += 2;
        } else {
            if (t[i].t != Tok::Ident && t[i].t != Tok::Word && t[i].t != Tok::Str) notOurs();
            ++i;
            // user@host tokenizes either as Punct '@' then a quoted host, or as one Var "@host"
            // when the host is a bare word.
            if (punct(i, '@') && i + 1 < size()) i += 2;
            else if (i < size() && t[i].t == Tok::Var) ++i;
        }
    }
    if (is(i, "SQL")) {
        if (!is(i + 1, "SECURITY") || !(is(i + 2, "INVOKER") || is(i + 2, "DEFINER"))) notOurs();
        i += 3;
    }
    if (!is(i, "VIEW")) notOurs();
    Statement st;
    st.kind = Stmt::CreateView;
    st.object = name(i + 1);
    const int nameTok = i + 1;
    i += 2;
    if (punct(i, '(')) {
        while (i < size() && !punct(i, ')')) ++i;
        ++i;
    }
    if (!is(i, "AS") || i + 1 >= size()) notOurs();
    forbid(i + 1, {"INTO", "OUTFILE", "DUMPFILE", "LOAD_FILE"});
    // Text from the name up to AS is kept verbatim, then AS and the select, trimmed. CREATE
    // DEFINER=`u`@`h` VIEW `v` AS select 1 becomes CREATE ALGORITHM=UNDEFINED SQL SECURITY INVOKER
    // VIEW `v` AS select 1.
    st.sql = "CREATE ALGORITHM=" + algorithm + " SQL SECURITY INVOKER VIEW " + s.mid(t[nameTok].b, t[i].b - t[nameTok].b) +
             s.mid(t[i].b).trimmed();
    return st;
}

Statement Checker::run()
{
    if (t.empty()) notOurs();
    Statement st;
    st.line = line;
    st.sql = s.trimmed();
    if (is(0, "SET")) {
        set();
        st.kind = Stmt::Set;
    } else if (is(0, "DROP") && (is(1, "TABLE") || is(1, "VIEW")) && is(2, "IF") && is(3, "EXISTS")) {
        st.kind = is(1, "TABLE") ? Stmt::DropTable : Stmt::DropView;
        st.object = name(4);
        if (size() != 5) notOurs();
    } else if (is(0, "CREATE") && is(1, "TABLE")) {
        st.kind = Stmt::CreateTable;
        st.object = name(2);
        createTable();
    } else if (is(0, "CREATE")) {
        const qint64 l = st.line;
        st = createView();
        st.line = l;
    } else if (is(0, "LOCK") && is(1, "TABLES") && size() == 4 && is(3, "WRITE")) {
        st.kind = Stmt::LockTables;
        st.object = name(2);
    } else if (is(0, "UNLOCK") && is(1, "TABLES") && size() == 2) {
        st.kind = Stmt::UnlockTables;
    } else if (is(0, "ALTER") && is(1, "TABLE") && size() == 5 && (is(3, "DISABLE") || is(3, "ENABLE")) && is(4, "KEYS")) {
        st.kind = Stmt::Keys;
        st.object = name(2);
    } else if (is(0, "INSERT") && is(1, "INTO")) {
        st.kind = Stmt::Insert;
        st.object = name(2);
        if (!is(3, "VALUES")) notOurs();
        insertValues();
    } else {
        notOurs();
    }
    return st;
}

}  // namespace

Statement DumpReader::parse(const QByteArray &sql, qint64 line) { return Checker(sql, line).run(); }

// A complete line that did not span chunks is passed straight from the buffer without copying.
// Only the held partial line is checked against the length limit.
void DumpReader::feed(const char *data, qint64 n)
{
    const char *p = data;
    const char *end = data + n;
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!nl) {
            m_pending.append(p, end - p);
            if (m_pending.size() > kMaxLine) refuse(m_lineNo + 1, QStringLiteral("riga troppo lunga"));
            return;
        }
        if (m_pending.isEmpty()) {
            line(p, nl - p);
        } else {
            m_pending.append(p, nl - p);
            line(m_pending.constData(), m_pending.size());
            m_pending.clear();
        }
        p = nl + 1;
    }
}

// Flushes a last line that had no newline. It then refuses a text that ends inside a quote, a
// comment, a versioned comment or an unterminated statement.
void DumpReader::finish()
{
    if (!m_pending.isEmpty()) {
        const QByteArray last = m_pending;
        m_pending.clear();
        line(last.constData(), last.size());
    }
    if (m_lex != Lex::Code || m_versioned || m_hasCode)
        refuse(m_lineNo, QStringLiteral("il testo finisce a metà di un'istruzione"));
}

void DumpReader::line(const char *s, qint64 n)
{
    ++m_lineNo;
    // A line ends with its carriage returns (a file saved on Windows, or passed through a
    // tool that doubled them): every one of them, so that the text sent reads back the same.
    while (n > 0 && s[n - 1] == '\r') --n;
    // No statement is in progress here, so the buffer restarts. The sandbox line is skipped only
    // when it stands alone on a line between statements.
    const bool atStart = m_lex == Lex::Code && !m_versioned && !m_hasCode;
    if (atStart) {
        m_code.clear();
        m_startLine = m_lineNo;
        if (QByteArray::fromRawData(s, n).trimmed() == kSandboxLine) return;
    }
    for (qint64 i = 0; i < n; ++i) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        switch (m_lex) {
        // Quoted text is copied verbatim. A backslash takes the next byte with it and a doubled
        // quote stays inside, so neither ends the string.
        case Lex::Single:
        case Lex::Double: {
            m_code += c;
            if (c == '\\' && i + 1 < n) {
                m_code += next;
                ++i;
            } else if (c == (m_lex == Lex::Single ? '\'' : '"')) {
                if (next == c) {
                    m_code += next;
                    ++i;
                } else {
                    m_lex = Lex::Code;
                }
            }
            continue;
        }
        case Lex::Backtick:
            m_code += c;
            if (c == '`') {
                if (next == '`') {
                    m_code += next;
                    ++i;
                } else {
                    m_lex = Lex::Code;
                }
            }
            continue;
        // A block comment is dropped and replaced by one space when it closes, so the tokens on
        // either side stay apart.
        case Lex::Block:
            if (c == '*' && next == '/') {
                m_lex = Lex::Code;
                m_code += ' ';
                ++i;
            }
            continue;
        case Lex::Code:
            break;
        }
        // '#', or "--" followed by whitespace or the end of the line, comments out the rest of the
        // line.
        if (c == '#' || (c == '-' && next == '-' && (i + 2 >= n || std::isspace(static_cast<unsigned char>(s[i + 2]))))) {
            break;  // a comment to the end of the line
        } else if (c == '-' && next == '-') {
            // Not a comment here, but one once the loader's text is cut differently: no
            // backup writes it.
            refuse(m_lineNo, QStringLiteral("istruzione che un backup del programma non contiene"));
        } else if (c == '/' && next == '*') {
            qint64 k = i + 2;
            if (k < n && s[k] == 'M' && k + 1 < n && s[k + 1] == '!') ++k;
            if (k < n && s[k] == '!') {
                if (m_versioned) refuse(m_lineNo, QStringLiteral("commento non chiuso"));
                ++k;
                while (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
                m_versioned = true;
                m_code += ' ';
                i = k - 1;
            } else {
                m_lex = Lex::Block;
                ++i;
            }
            continue;
        } else if (c == '*' && next == '/' && m_versioned) {
            m_versioned = false;
            m_code += ' ';
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            m_code += c;
            continue;
        }
        // Checks the first word of each line sent. '?' counts as part of the word so the "?"
        // command matches.
        if (m_atLineStart) {
            // The first word of a line of the text sent: the client would take some as its
            // own commands.
            m_atLineStart = false;
            qint64 j = i;
            while (j < n && (wordChar(static_cast<unsigned char>(s[j])) || s[j] == '?')) ++j;
            const QByteArray word = QByteArray(s + i, j - i).toLower();
            for (const char *command : kClientCommands)
                if (word == command) refuse(m_lineNo, QStringLiteral("comando del client (%1)").arg(QString::fromLatin1(command)));
        }
        // A lone semicolon does not start a statement, so ";;" produces nothing.
        if (!m_hasCode && c != ';') {
            m_hasCode = true;
            m_startLine = m_lineNo;
        }
        if (c == '\'' || c == '"' || c == '`') {
            m_lex = c == '\'' ? Lex::Single : c == '"' ? Lex::Double : Lex::Backtick;
            m_code += c;
        } else if (c == ';') {
            // A semicolon inside a versioned comment is refused.
            if (m_versioned) refuse(m_lineNo, QStringLiteral("istruzione che un backup del programma non contiene"));
            endStatement();
        } else if (c == '\\') {
            refuse(m_lineNo, QStringLiteral("comando del client"));
        } else {
            m_code += c;
        }
    }
    // Carriage returns left before a comment the line ended with end the line too: sent,
    // they would be its end and read back as nothing.
    if (m_lex == Lex::Code)
        while (m_code.endsWith('\r')) m_code.chop(1);
    // Inside quotes the newline belongs to the string; inside a block comment it is dropped with
    // the comment.
    if (m_lex != Lex::Block) m_code += '\n';
    // The next line's first word is checked only when this line ended at code level.
    if (m_lex == Lex::Code) m_atLineStart = true;
    if (m_code.size() > kMaxLine) refuse(m_startLine, QStringLiteral("istruzione troppo lunga"));
}

// A statement of only whitespace and comments is dropped. Otherwise it is checked with the line it
// started on, and the buffer is cleared before the callback runs.
void DumpReader::endStatement()
{
    const bool any = m_hasCode;
    m_hasCode = false;
    if (!any) {
        m_code.clear();
        return;
    }
    const Statement st = parse(m_code, m_startLine);
    m_code.clear();
    m_each(st);
}

}  // namespace vlm::backup

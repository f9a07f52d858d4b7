#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The SQL text of a backup, read as statements and held to what a backup of this program
// holds: tables dropped and created, their rows inserted, views created, session settings.
// Anything else (a client command such as "\!" or "system", USE, GRANT, CREATE USER,
// SET PASSWORD, SELECT ... INTO OUTFILE, a statement on another database, a routine or a
// trigger) stops the reading with an error naming the line: such a file is refused before
// it changes anything.
namespace vlm::backup {

enum class Stmt { Set, DropTable, CreateTable, LockTables, UnlockTables, Keys, Insert, DropView, CreateView };

struct Statement {
    Stmt kind = Stmt::Set;
    // The table or view it names, in lower case; empty for SET and UNLOCK TABLES.
    QString object;
    // As the loader sends it: without comments and version markers, a view without its
    // definer and with the invoker's rights.
    QByteArray sql;
    qint64 line = 0;  // the line of the file where it starts (1 is the first)
};

class DumpReader {
public:
    using Each = std::function<void(const Statement &)>;
    // `firstLine`: the line of the file the text starts on.
    explicit DumpReader(Each each, qint64 firstLine = 1) : m_each(std::move(each)), m_lineNo(firstLine - 1) {}

    // The next piece of the text; `each` hears every statement completed by it. Throws
    // DbError for a statement a backup never holds.
    void feed(const char *data, qint64 n);
    // The end of the text: throws when it stops inside a statement.
    void finish();

    qint64 lines() const { return m_lineNo; }

    // Reads one statement text (without its ";") as the reader would; for tests.
    static Statement parse(const QByteArray &sql, qint64 line = 1);

private:
    void line(const char *s, qint64 n);
    void endStatement();

    Each m_each;
    QByteArray m_pending;  // the start of a line not ended yet
    QByteArray m_code;     // the statement read so far
    qint64 m_lineNo = 0;
    qint64 m_startLine = 0;
    enum class Lex { Code, Single, Double, Backtick, Block } m_lex = Lex::Code;
    bool m_versioned = false;  // inside /*!NNNNN ... */, whose text is SQL
    bool m_atLineStart = true;
    bool m_hasCode = false;     // the statement has begun (more than blanks)  // nothing but blanks yet on this line of the text sent
};

}  // namespace vlm::backup

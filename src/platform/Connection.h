#pragma once
#include <QString>
#include <functional>

// The names of the database connections, in one place, and the two things every window
// does with them: close one on every way out of a piece of work, and insert a row and read
// back the key the server gave it as one unit.
namespace vlm {

// The main window's shared connection; module windows use it and the main window closes
// it after them.
inline const QString kDB = QStringLiteral("DB");
// The own connections of the few windows that have one.
inline const QString kDb2 = QStringLiteral("Db2");
inline const QString kDb3 = QStringLiteral("Db3");
inline const QString kDb5 = QStringLiteral("Db5");
inline const QString kDBVlm = QStringLiteral("DBVlm");
// The short-lived connection of each shared-service call (mail, audit log, settings).
inline const QString kDB1 = QStringLiteral("DB1");

// Closes a connection when the scope ends, however it ends (normally or by an error):
//   ConnectionScope scope(kDb2);  ... queries on Db2 ...
class ConnectionScope {
public:
    explicit ConnectionScope(QString name) : m_name(std::move(name)) {}
    ~ConnectionScope();
    ConnectionScope(const ConnectionScope &) = delete;
    ConnectionScope &operator=(const ConnectionScope &) = delete;
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// A transaction on a connection for the length of a scope: started when made, committed by
// commit(); a scope left any other way (an error thrown) rolls it back and closes the
// connection, so that nothing of the unit is stored and the next statement opens a fresh one.
//   Transaction t(kDb3);  ... statements on Db3 ...  t.commit();
class Transaction {
public:
    explicit Transaction(QString name);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    // What the window undoes of its own state when the unit is rolled back (keys it took).
    void onRollback(std::function<void()> fn) { m_undo = std::move(fn); }

private:
    QString m_name;
    bool m_done = false;
    std::function<void()> m_undo;
};

class Query;

// Runs an insert (a Query holding an INSERT, its parameters bound) and returns the key the
// server gave the new row, as one unit: an error (of the insert, of the key read, of the
// commit, or a connection lost in between) means nothing of it is stored, so that the
// error box never hides a stored row that a second "Salva" would store again.
//  - On a connection without an open transaction the insert and the key read run in a
//    transaction of their own, committed once the key is read.
//  - Inside the caller's transaction (startTransaction on the same connection) they run
//    in it, without a new start that would commit the caller's work; the caller commits.
// On any error the transaction is rolled back (the caller's included: nothing of it is
// stored, and its commit then fails) and the error is thrown; a connection that cannot
// even roll back is closed, so that the next statement opens a fresh one.
// The key is LAST_INSERT_ID() of the inserting connection, never max(ID), which another
// workstation's insert can overtake; a key that is not positive is an error too.
qint64 insertWithKey(Query &insert);

// For tests: runs between an insert of insertWithKey and its key read (with the
// connection's name), so that a test can fail the key read or drop the connection there.
// An empty function removes it.
void setBeforeKeyReadHook(std::function<void(const QString &)> hook);

}  // namespace vlm

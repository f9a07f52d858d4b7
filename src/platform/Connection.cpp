#include "platform/Connection.h"

#include "platform/Db.h"

namespace vlm {

ConnectionScope::~ConnectionScope()
{
    // Closing never throws out of a destructor: a connection that cannot close cleanly
    // is gone anyway.
    try {
        disconnect(m_name);
    } catch (...) {
    }
}

Transaction::Transaction(QString name) : m_name(std::move(name)) { startTransaction(m_name); }

void Transaction::commit()
{
    vlm::commit(m_name);
    m_done = true;
}

Transaction::~Transaction()
{
    if (m_done) return;
    try {
        rollback(m_name);
    } catch (...) {
        // The connection is lost: the server drops what was not committed; the error the
        // caller shows is the one that stopped the unit.
    }
    try {
        disconnect(m_name);
    } catch (...) {
    }
    if (m_undo) m_undo();
}

namespace {

std::function<void(const QString &)> &beforeKeyRead()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

qint64 readInsertedKey(const QString &connectionName)
{
    Query k(connectionName);
    k.add(QStringLiteral("select LAST_INSERT_ID() NEWID"));
    k.open();
    const qint64 id = k.integer(QStringLiteral("NEWID"));
    k.close();
    if (id <= 0) throw DbError(QStringLiteral("Il server non ha restituito la chiave della riga inserita"));
    return id;
}

qint64 insertOnce(Query &insert, bool own)
{
    const QString c = insert.connectionName();
    try {
        if (own) startTransaction(c);
        insert.exec();
        if (beforeKeyRead()) beforeKeyRead()(c);
        const qint64 id = readInsertedKey(c);
        if (own) commit(c);
        return id;
    } catch (...) {
        try {
            rollback(c);
        } catch (...) {
            // The connection is gone (and with it, on the server, the transaction): closed
            // here, the next statement opens a fresh one.
            try {
                disconnect(c);
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace

void setBeforeKeyReadHook(std::function<void(const QString &)> hook) { beforeKeyRead() = std::move(hook); }

qint64 insertWithKey(Query &insert)
{
    const QString c = insert.connectionName();
    const bool own = !inTransaction(c);
    // In a transaction of its own, a unit that lost to another desk's save of the same rows
    // (undone whole by the server) runs once more; inside the caller's, the caller's whole
    // work is lost and the error goes to the caller.
    for (int attempt = 0;; ++attempt) {
        try {
            return insertOnce(insert, own);
        } catch (const DbError &e) {
            if (!own || attempt > 0 || e.code() != kConflictError) throw;
        }
    }
}

}  // namespace vlm

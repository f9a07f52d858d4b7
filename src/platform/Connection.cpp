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

qint64 lastInsertId(const QString &connectionName)
{
    Query k(connectionName);
    k.add(QStringLiteral("select LAST_INSERT_ID() NEWID"));
    k.open();
    const qint64 id = k.integer(QStringLiteral("NEWID"));
    k.close();
    return id;
}

}  // namespace vlm

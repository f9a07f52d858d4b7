/*
 * Looks up the key of a person by name or of a vehicle by code, with one parameterized select on
 * the given connection. The input is trimmed first.
 */
#include "core/Lookups.h"

#include "platform/Db.h"

namespace vlm {

qint64 personKey(const QString &connectionName, const QString &name)
{
    // A blank name gives 0 without building a query.
    if (name.trimmed().isEmpty()) return 0;
    Query q(connectionName);
    q.add(QStringLiteral("select ID from volontari where nome=:NME"));
    q.bindText(QStringLiteral("NME"), name.trimmed());
    q.open();
    return q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
}

qint64 vehicleKey(const QString &connectionName, const QString &code)
{
    if (code.trimmed().isEmpty()) return 0;
    Query q(connectionName);
    q.add(QStringLiteral("select ID from mezzi where siglamezzo=:MZZ"));
    q.bindText(QStringLiteral("MZZ"), code.trimmed());
    q.open();
    return q.isEmpty() ? 0 : q.integer(QStringLiteral("ID"));
}

}  // namespace vlm

#pragma once
#include <QString>

// The names of the database connections, in one place, and the two things every window
// does with them: close one on every way out of a piece of work, and read back the key
// the server gave the row just inserted on it.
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

// The key the server gave the last row inserted on this connection (LAST_INSERT_ID()).
// Read on the inserting connection, never as max(ID), which another workstation's insert
// can overtake.
qint64 lastInsertId(const QString &connectionName);

}  // namespace vlm

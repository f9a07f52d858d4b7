#pragma once
#include "platform/Db.h"

// The database server out of reach, as a stopped server or a cut network leaves it.
namespace vlmtest {

// The same database on a server that does not exist.
inline vlm::DbConfig outOfReach(vlm::DbConfig c)
{
    c.host.clear();
    c.port = 0;
    c.socket = QStringLiteral("/nonexistent/mysqld.sock");
    return c;
}

// While it lives, the program's new connections go to a server that does not exist; the
// configuration before comes back with back(), or when it goes, however the test ends.
class ServerOutOfReach {
public:
    ServerOutOfReach() : m_good(vlm::alias()) { vlm::setAlias(outOfReach(m_good)); }
    ~ServerOutOfReach() { back(); }
    ServerOutOfReach(const ServerOutOfReach &) = delete;
    ServerOutOfReach &operator=(const ServerOutOfReach &) = delete;
    void back() { vlm::setAlias(m_good); }

private:
    vlm::DbConfig m_good;
};

}  // namespace vlmtest

#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

// The program's own MariaDB server, used when no shared server is configured: data under
// the user's data folder, a private socket, no network. Created with the schema, the demo
// data and an administrator account for the workstation's user on first use.
//
// One server per data folder, shared by every instance of the program that uses that
// folder. Each instance is an owner while it runs (a lock file of its own under
// "owners/", which a crashed instance leaves stale); the last owner to leave stops the
// server. A server left running by an instance that crashed is found and reused, one
// that died with its socket left behind is started again. Starting and stopping are
// serialised between instances by "server.lock".
namespace vlm {

class LocalServer {
public:
    // Told what is being done, for a start-up window ("Creazione del database locale…").
    using Progress = std::function<void(const QString &)>;

    explicit LocalServer(QString baseDir = QString());
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // Joins the server of this data folder: reuses it when it answers, starts it
    // otherwise; creates the database on first use and points the alias at it. Throws
    // DbError when it cannot (and then owns nothing).
    void start(const Progress &progress = {});
    // Leaves the server; the last owner to leave stops it. Does nothing when not joined.
    void stop();

    QString socketPath() const;
    QString baseDir() const { return m_base; }
    bool joined() const { return m_owner != nullptr; }
    // True when start() created the database (the first start in this folder).
    bool createdDatabase() const { return m_created; }

    // The user's data folder's server folder.
    static QString defaultBaseDir();
    // The running instances that own the server of this folder; crashed ones are not
    // counted (their stale lock files are removed on the way).
    static int owners(const QString &baseDir);

private:
    QString findProgram(const QString &name) const;
    bool answers() const;
    void launch(const Progress &progress);
    void shutdown();
    void createDatabase(const Progress &progress);

    QString m_base;
    std::unique_ptr<QLockFile> m_owner;
    qint64 m_pid = 0;  // the server process this instance started, 0 when it reused one
    bool m_created = false;
};

}  // namespace vlm

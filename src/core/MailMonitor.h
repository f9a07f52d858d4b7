#pragma once
#include <QObject>
#include <QString>

// What became of the mails handed to the mail client. When a client ends, its mail is
// written to the program's log (sent, or not sent with the client's exit status and its
// own words); a failure is also announced here, so that the main window can show it
// without stopping anybody's work.
namespace vlm {

class MailMonitor : public QObject {
    Q_OBJECT
public:
    static MailMonitor *instance();
    // Mails whose client has not ended yet.
    int pending() const { return m_pending; }

    // Called by the mail dispatch.
    void started() { ++m_pending; }
    void ended(bool ok, const QString &message);

Q_SIGNALS:
    void sent(const QString &message);
    void failed(const QString &message);

private:
    int m_pending = 0;
};

}  // namespace vlm

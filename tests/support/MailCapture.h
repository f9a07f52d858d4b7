#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// A fake mail client for tests: a small script that records the arguments it was started
// with, the bytes it read on its standard input and its working directory. While a
// MailCapture lives, VLM_MAIL_CLIENT points at the script, VLM_TEMP_DIR at a folder of
// its own, so the message files the program writes land there too, and VLM_MSMTP_CONFIG
// at a configuration the program accepts.
namespace vlmtest {

struct CapturedMail {
    QStringList arguments;  // every argument, in order
    QByteArray input;       // the exact bytes read on standard input
    QString workingDir;

    // The addresses the client sends to: those of the To: and Bcc: lines, which it reads
    // (-t), then any address also given on its command line (a second copy to it).
    QStringList recipients() const;
    // The addresses given on the command line only (none is expected).
    QStringList commandLineRecipients() const;
    QString text() const { return QString::fromUtf8(input); }
    // The value of a header line ("To", "Bcc", "Subject"); null when the line is missing.
    QString header(const QString &name) const;
    // The body lines: the lines after the two empty lines that end the header.
    QStringList body() const;
};

// A mail configuration the program accepts: a file of the user's own, readable by the
// user only, in a folder of its own, named by VLM_MSMTP_CONFIG while the object lives.
class MailConfig {
public:
    explicit MailConfig(const QByteArray &content = "account default\nhost 127.0.0.1\n");
    ~MailConfig();
    MailConfig(const MailConfig &) = delete;
    MailConfig &operator=(const MailConfig &) = delete;
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QByteArray m_old;
    bool m_had = false;
};

class MailCapture {
public:
    MailCapture();
    ~MailCapture();
    MailCapture(const MailCapture &) = delete;
    MailCapture &operator=(const MailCapture &) = delete;

    // The folder the program writes its message files into.
    QString tempDir() const;
    // The configuration handed to the client.
    QString configPath() const { return m_config.path(); }
    // How many mails the fake client has finished recording.
    int count() const;
    // Waits (running the event loop) until at least n mails are recorded or the time is
    // up, and returns those recorded, in the order they finished.
    QList<CapturedMail> waitFor(int n, int timeoutMs = 10000);
    // What is recorded now, after letting the event loop run for settleMs.
    QList<CapturedMail> mails(int settleMs = 0);
    // Forgets what was recorded.
    void clear();

private:
    MailConfig m_config;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_record, m_temp;
    QByteArray m_oldClient, m_oldTemp;
    bool m_hadClient = false, m_hadTemp = false;
};

}  // namespace vlmtest

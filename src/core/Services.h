#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The operations every module shares: mail dispatch through the external mail client, the
// audit log, the settings store and the link helper. None of them ever reports an error:
// a failure is dropped and the caller goes on.
namespace vlm {

// Writes one message file (To:, Bcc: when there is a blind copy, Subject:, two empty
// lines, the body; CR LF line ends) and hands it to the mail client without waiting for it.
// `dest` and `ccn` may hold several addresses separated by ";" or line breaks; a piece that
// is no address is sent nothing and written to the audit log.
void InviaMail(const QString &dest, const QString &oggetto, const QStringList &corpo, const QString &ccn);

// Appends a line to the audit log LogVlm with this workstation's name.
void ScriviLog(const QString &testo);

// Stores a setting of the table Dati (insert or update).
void ScriviDato(const QString &nome, const QString &valore);
// The trimmed value of a setting; empty when missing or on any failure.
QString LeggiDato(const QString &nome);

// Every blank becomes "%20"; nothing else changes.
QString SpaziUrl(const QString &s);

// The parts of InviaMail that need no server and no process (and their tests).
namespace mail {
struct Message {
    QByteArray text;        // the message file's bytes
    QStringList to, bcc;    // the recipients the header lines name, in order
    QStringList refused;    // the recipient pieces that are no address, in order
};
// A message without text: the addresses of `dest` and of `ccn` sorted into its To: and
// Bcc: recipients, every piece that is no address into `refused`.
Message recipients(const QString &dest, const QString &ccn);
// The recipients of `dest` go into the To: line and those of `ccn` into the Bcc: line,
// joined by ";"; nothing else names a recipient.
Message compose(const QString &dest, const QString &oggetto, const QStringList &corpo, const QString &ccn);
// The mail client's arguments: the configuration file `config` (an absolute path) and -t,
// the recipients read from the To: and Bcc: lines (the client takes the Bcc: line out
// before sending). No address is an argument: the client would send to it a second time.
QStringList arguments(const QString &config);
// The pieces of a recipient text: split at ";", CR and LF, trimmed, empty ones dropped.
QStringList pieces(const QString &text);
// One address, local part "@" domain, with nothing a mail client could read as more:
// no blank, no line break, no second "@", no leading "-", no quote, bracket or comma.
bool plausibleAddress(const QString &piece);
}  // namespace mail

// Hands a message already composed (mail::compose, mail::composeInvitation) to the mail client
// as InviaMail does: its own message file, the client not waited for, the refused recipient
// pieces written to the audit log. `oggetto` only names the message in the log.
void InviaMessaggio(const mail::Message &m, const QString &oggetto);

}  // namespace vlm

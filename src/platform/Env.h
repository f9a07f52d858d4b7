#pragma once
#include <QString>
#include <optional>

// What the program reads from the workstation it runs on.
namespace vlm::env {

QString userName();      // the account the program runs as, from the system (never the environment)
// Tests only: userName() answers `name` instead of the account; std::nullopt ends that.
void setUserNameForTests(const std::optional<QString> &name);
QString computerName();  // COMPUTERNAME, else the host name
QString tempDir();       // VLM_TEMP_DIR, else "posta" in the user's data folder (created, owner only)
QString exportDir();     // VLM_EXPORT_DIR, else "Valdrena" in the user's documents (not created)
QString mailClient();    // VLM_MAIL_CLIENT, else msmtp from PATH
// The mail client's configuration, as an absolute path: VLM_MSMTP_CONFIG, else msmtp.cfg in
// the user's configuration folder. Never the folder the program was started in, which
// anyone could have put a msmtp.cfg into.
QString mailConfig();
QString reportDir();     // VLM_REPORT_DIR, empty when unset

}  // namespace vlm::env

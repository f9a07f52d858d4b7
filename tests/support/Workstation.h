#pragma once
#include "platform/Env.h"

#include <QByteArray>
#include <optional>

namespace vlmtest {

// The workstation account the silent login sees (vlm::env::userName), as if the program
// ran under that account. The program itself asks the system, never the environment.
inline void setWorkstationUser(const QByteArray &account) { vlm::env::setUserNameForTests(QString::fromUtf8(account)); }
// Back to the account the tests really run under.
inline void realWorkstationUser() { vlm::env::setUserNameForTests(std::nullopt); }

}  // namespace vlmtest

#pragma once
#include <QString>

// People and vehicles are shown by name (volontari.Nome, mezzi.Siglamezzo) and found
// again by that name.
namespace vlm {

// The key of the person or vehicle of this name on the connection; a name that is empty
// or finds nothing gives 0.
qint64 personKey(const QString &connectionName, const QString &name);
qint64 vehicleKey(const QString &connectionName, const QString &code);

}  // namespace vlm

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text files of the blood bank's booking agenda (master data and donations): one
// record a line, each field at fixed columns.
namespace vlm {

// The lines of a file's bytes, without their line ends. UTF-8 when the bytes are valid
// UTF-8, otherwise the Windows code page the agenda writes.
QStringList righeFile(const QByteArray &bytes);

// Columns `from` to `to` of a line, counted from 1; what the line lacks is left out.
QString cols(const QString &line, int from, int to);

}  // namespace vlm

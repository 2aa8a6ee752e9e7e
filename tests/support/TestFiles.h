#pragma once

#include <QByteArray>
#include <QString>

// Whole-file helpers for the tests.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

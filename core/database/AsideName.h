#pragma once
#include <QString>

// The name a file that must not be used is put aside under: "<path>.<time>.bad", numbered
// ("<path>.<time>-<n>.bad") when a file of that name is there already.
QString AsideName(const QString &path);

#pragma once

#include "core/fiscal/fixedrecord.h"

#include <QString>

// The master-data files the point-of-sale program imports from its folder.
namespace syspdv {

enum class File { Customers, AuxiliaryCodes, Groups, Products, Sections, SubGroups };

QString fileName(File file);

struct Written
{
    int records = 0;
    QList<fixedrecord::Cut> cuts;
};

// Reads the file's table and writes the file whole into `folder`; `progress`
// is called with the rows read so far and their total. Throws
// fixedrecord::NumberTooWide (nothing written) and std::runtime_error when the
// file cannot be written.
Written writeFile(File file, const QString &folder,
                  const std::function<void(int done, int total)> &progress = {});

} // namespace syspdv

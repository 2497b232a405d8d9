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
    fixedrecord::Cuts cuts;
};

// Reads the file's table and writes the file whole into `folder`; `progress`
// is told the rows written so far and their total as the count moves by a
// percent. A text longer than its field is cut and a number wider than its
// picture written whole, both noted in `cuts`. Throws std::runtime_error when
// the file cannot be written and platform::DatabaseError when its rows cannot
// be read; nothing of it reaches the folder then.
Written writeFile(File file, const QString &folder,
                  const std::function<void(int done, int total)> &progress = {});

} // namespace syspdv

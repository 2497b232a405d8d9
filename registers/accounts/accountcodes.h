#pragma once

#include <QString>

#include <functional>

// The code of a new account of the accounting plan: its parent's code, a point
// and the sequence number, written with two digits at levels 1 to 3 and three
// at level 4 (under root 1: 1.01, 1.01.01, 1.01.01.01, 1.01.01.01.001).
QString accountCode(const QString &parentCode, int sequence, int level);

// The code of the next account under a parent that has `siblings` accounts:
// the sequence number is their count plus one, and goes on past any code
// already taken (accounts removed outside the program leave the count short).
QString nextAccountCode(const QString &parentCode, int siblings, int level,
                        const std::function<bool(const QString &)> &taken);

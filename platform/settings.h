#pragma once

#include <QString>

namespace platform {

// The folder of the program file: sys.txt, banco.txt and tarvelo.ini live there.
QString programFolder();
// Tests point the program folder elsewhere; an empty text restores the real one.
void setProgramFolder(const QString &folder);

// A value of tarvelo.ini beside the program ("grupo/chave"); the environment
// variable TARVELO_<GRUPO>_<CHAVE> (upper case) wins when set, so a test run or
// a service can supply secrets without writing them to disk.
QString setting(const QString &key, const QString &defaultValue = {});

// Windows paths named by the screens ("C:\bkp\banco.txt", "\bkp\sys.txt",
// "c:\Grafico.bmp") live under one root folder on this machine: the setting
// caminhos/raiz_windows, else the folder "windows" beside the program. The
// drive letter becomes a folder ("c"); each part of the path is matched
// against existing entries without regard to letter case, as Windows would.
// A path that is not a Windows path is returned unchanged.
QString windowsPath(const QString &path);
QString windowsRoot();

} // namespace platform

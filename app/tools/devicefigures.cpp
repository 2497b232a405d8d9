/*
 * Reads the machine's memory and disk into plain byte counts, and separately turns such counts
 * into the display texts and gauge percentages. The formatting half touches no hardware, so it can
 * be run on made-up figures. The reading half leaves the screen size unset; the caller must fill
 * it before formatting.
 */
#include "app/tools/devicefigures.h"

#include "platform/numbers/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>

namespace {

QString gigabytes(quint64 bytes)
{
    return platform::FormatFloat(QStringLiteral("##,##0.00"),
                                 double(bytes) / 1024.0 / 1024.0 / 1024.0);
}

quint64 megabytes(quint64 bytes)
{
    return bytes / 1048576;
}

} // namespace

DeviceFigures deviceFigures(const MachineStatus &s)
{
    DeviceFigures f;
    // The counts are unsigned, so a free figure above the total would wrap to a huge number
    // without this check.
    const quint64 used = s.diskBytes >= s.diskFreeBytes ? s.diskBytes - s.diskFreeBytes : 0;
    f.diskFree = gigabytes(s.diskFreeBytes) + QStringLiteral(" GB Livres no HD");
    f.diskSize = gigabytes(s.diskBytes) + QStringLiteral(" GB Tamanho do HD");
    f.diskUsed = gigabytes(used) + QStringLiteral(" GB Usados do HD");
    const quint64 physicalMb = megabytes(s.physicalBytes);
    const quint64 availableMb = megabytes(s.availableBytes);
    f.physical = QStringLiteral("Total de memória física : %1").arg(physicalMb);
    f.used = QStringLiteral("Total de memória utilizada : %1%").arg(s.memoryLoad);
    f.video = QStringLiteral("Resolução do Vídeo: %1 X %2").arg(s.screen.width()).arg(s.screen.height());
    // One is added after rounding down: 8,000,000,000 bytes show as 7629 in the physical text and
    // 7630 here.
    f.memoryTotal = QStringLiteral("Memória Total : %1 MB").arg(physicalMb + 1);
    f.inUse = QStringLiteral("Em uso : %1 %").arg(s.memoryLoad);
    f.free = QStringLiteral("Livre : %1 MB").arg(availableMb + 1);
    // Signed, so the difference cannot wrap; the added ones would cancel out.
    f.inUseMb = QStringLiteral("Em uso : %1 MB").arg(qint64(physicalMb) - qint64(availableMb));
    f.freePercent = QStringLiteral("Livre : %1 %").arg(100 - s.memoryLoad);
    f.memoryGauge = s.memoryLoad;
    f.freeMemoryGauge = 100 - s.memoryLoad;
    if (s.diskBytes > 0) {
        // A gauge's percent of the disk: not a money figure.
        f.diskFreeGauge = int(std::lround(double(s.diskFreeBytes) * 100.0 / double(s.diskBytes)));
        // Taken as the complement, so the two gauges add up to 100 even after rounding, as in 33
        // and 67.
        f.diskUsedGauge = 100 - f.diskFreeGauge;
    }
    return f;
}

MachineStatus readMachineStatus(const QString &folder)
{
    MachineStatus s;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        // Squeezing the padding to single spaces makes the number the second field; a missing one
        // counts as 0.
        const auto kilobytes = [](const QByteArray &line) {
            return line.simplified().split(' ').value(1).toULongLong() * 1024;
        };
        // Read whole because files under /proc report size 0, which makes an atEnd() loop stop at
        // once.
        for (const QByteArray &line : meminfo.readAll().split('\n')) {
            if (line.startsWith("MemTotal:"))
                s.physicalBytes = kilobytes(line);
            else if (line.startsWith("MemAvailable:"))
                s.availableBytes = kilobytes(line);
        }
    }
    // A whole percent of the memory, from whole bytes: not a money figure.
    if (s.physicalBytes > 0 && s.availableBytes <= s.physicalBytes)
        s.memoryLoad = int((s.physicalBytes - s.availableBytes) * 100 / s.physicalBytes);
    // The disk of the folder, or of the nearest folder above it that exists.
    QString path = QDir::cleanPath(folder);
    // The root is its own parent, which ends the climb.
    while (!QFileInfo(path).isDir() && path != QFileInfo(path).path())
        path = QFileInfo(path).path();
    const QStorageInfo disk(path);
    if (disk.isValid() && disk.bytesTotal() > 0) {
        s.diskBytes = quint64(disk.bytesTotal());
        s.diskFreeBytes = quint64(disk.bytesAvailable());
    }
    return s;
}

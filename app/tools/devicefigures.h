#pragma once

#include <QSize>
#include <QString>

// What the device test reads of the machine.
struct MachineStatus
{
    quint64 physicalBytes = 0;
    quint64 availableBytes = 0; // physical memory free for use
    int memoryLoad = 0;         // per cent of the physical memory in use
    quint64 diskBytes = 0;      // 0: the disk could not be read
    quint64 diskFreeBytes = 0;  // free to this user
    QSize screen;               // the main window's size
};

// The device test's texts and where its gauges end.
struct DeviceFigures
{
    QString printer, serial; // Label2, Label3 (filled by the window)
    QString diskFree, diskSize, diskUsed;              // Label16, Label14, Label15
    QString physical, used, video;                     // Label4, Label5, Label1
    QString memoryTotal, inUse, free, inUseMb, freePercent; // Label9 .. Label13
    int memoryGauge = 0, freeMemoryGauge = 0;          // Gauge1, Gauge2
    int diskFreeGauge = 0, diskUsedGauge = 0;          // Gauge3, Gauge4
};

// Megabytes are bytes divided by 1,048,576 rounded down; gigabytes bytes
// divided by 1024 three times.
DeviceFigures deviceFigures(const MachineStatus &status);

// The memory and disk of this machine (the disk that holds the folder).
MachineStatus readMachineStatus(const QString &folder);

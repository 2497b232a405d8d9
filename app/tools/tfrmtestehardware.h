#pragma once

#include "app/tfrmmodelo.h"
#include "app/tools/devicefigures.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The device test: the workstation's memory, disk, printer and screen.
class TfrmTesteHardware : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmTesteHardware(QWidget *owner = nullptr);

    QPushButton *SpeedButton1 = nullptr; // Sair
    QPushButton *SpeedButton2 = nullptr; // Apagar Arq. Temporários da Internet
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr,
           *Label16 = nullptr;
    QProgressBar *Gauge1 = nullptr, *Gauge2 = nullptr, *Gauge3 = nullptr, *Gauge4 = nullptr;
    QTimer *Timer2 = nullptr;

    // Shows the figures and sets the gauges off towards them.
    void showFigures(const DeviceFigures &figures);
    void Timer2Timer();
    void SpeedButton1Click();
    // Asks, then empties the program's own cache folder: the temporary files
    // the program may touch are its own, not those of the desktop's browser.
    void SpeedButton2Click();

private:
    void createControls();
    void layOut();
    void FormCreate();

    DeviceFigures m_figures;
};

/*
 * Gathers figures on memory, disk, screen, printer and volume serial once, when the window is
 * built, and shows them as texts and as four gauges that climb to their values. FormCreate
 * collects them, showFigures keeps them in m_figures and starts Timer2, and Timer2Timer moves the
 * gauges until none is short of its figure. The controls and the timer's connection must therefore
 * exist before FormCreate runs. The second button empties the cache folder and leaves the figures
 * as they are.
 */
#include "app/tools/tfrmtestehardware.h"

#include "app/formlayout.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

TfrmTesteHardware::TfrmTesteHardware(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTesteHardware"));
    setWindowTitle(QStringLiteral("Teste de Hardware"));
    createControls();
    layOut();
    onClick(SpeedButton1, &TfrmTesteHardware::SpeedButton1Click);
    onClick(SpeedButton2, &TfrmTesteHardware::SpeedButton2Click);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    FormCreate();
}

void TfrmTesteHardware::createControls()
{
    SpeedButton1 = HeaderButton("SpeedButton1", QStringLiteral("Sair"), 6);
    SpeedButton2 = button("SpeedButton2", QStringLiteral("Apagar Arq. Temporários da Internet"), 4);
    // The array holds the addresses of the members so that the loop can assign them. It must match
    // names in order and length. The numbers jump from 5 to 9, so the names cannot be made from
    // the index.
    QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label9, &Label10,
                         &Label11, &Label12, &Label13, &Label14, &Label15, &Label16};
    const char *names[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label9", "Label10",
                           "Label11", "Label12", "Label13", "Label14", "Label15", "Label16"};
    for (size_t i = 0; i < std::size(labels); ++i)
        *labels[i] = label(names[i]);
    QProgressBar **gauges[] = {&Gauge1, &Gauge2, &Gauge3, &Gauge4};
    for (int i = 0; i < 4; ++i) {
        *gauges[i] = new QProgressBar(this);
        (*gauges[i])->setObjectName(QStringLiteral("Gauge%1").arg(i + 1));
        (*gauges[i])->setRange(0, 100);
    }
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Sets the wait before the first tick; Timer2Timer shortens the interval from then on.
    Timer2->setInterval(10);
}

void TfrmTesteHardware::layOut()
{
    setClientSize(560, 420);
    LayOutHeaderButtons({SpeedButton1});
    using namespace layout;
    // In the memory group three labels stand beside two; the Stretch under the two keeps them at
    // the top of their column.
    VBox{Label2,
         Label3,
         Label1,
         Group{QStringLiteral("Memória"),
               VBox{Label4, Label5,
                    HBox{VBox{Label9, Label10, Label11},
                         VBox{Label12, Label13, Stretch{}}},
                    Form{{u"Status da Memória em Uso:", Gauge1},
                         {u"Status da Memória Livre", Gauge2}}}},
         Group{QStringLiteral("Disco"), VBox{Label16, Label14, Label15,
                              Form{{u"Livre:", Gauge3}, {u"Usado:", Gauge4}}}},
         HBox{SpeedButton2, Stretch{}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmTesteHardware::FormCreate()
{
    MachineStatus status =
        readMachineStatus(platform::windowsPath(WindowsDriveText()));
    // The screen's own size, not the main window's (which the panel and the
    // title bar make smaller than the screen).
    status.screen = QGuiApplication::primaryScreen()->geometry().size();
    // deviceFigures works from status, so the screen size has to be set before this call. The
    // printer and the serial do not pass through status and are added to the result.
    DeviceFigures figures = deviceFigures(status);
    figures.printer = QStringLiteral("Impressora Padrão: ") + DefaultPrinterText();
    // The serial is read for the current folder's path, while the disk figures above come from the
    // Windows drive's path.
    figures.serial = QStringLiteral("Serial do HD: ") + VolumeSerialHex(QDir::currentPath());
    showFigures(figures);
}

void TfrmTesteHardware::showFigures(const DeviceFigures &f)
{
    // The ticks come after this method has returned, when the caller's figures may be gone, so the
    // gauges work from a copy.
    m_figures = f;
    const std::pair<QLabel *, QString> texts[] = {
        {Label2, f.printer},     {Label3, f.serial},   {Label16, f.diskFree},
        {Label14, f.diskSize},   {Label15, f.diskUsed}, {Label4, f.physical},
        {Label5, f.used},        {Label1, f.video},    {Label9, f.memoryTotal},
        {Label10, f.inUse},      {Label11, f.free},    {Label12, f.inUseMb},
        {Label13, f.freePercent}};
    for (const auto &[label, text] : texts)
        label->setText(text);
    // Starting from zero makes the gauges climb afresh when figures are shown a second time.
    for (QProgressBar *gauge : {Gauge1, Gauge2, Gauge3, Gauge4})
        gauge->setValue(0);
    Timer2->start();
}

// Each gauge climbs one step a tick, 2 ms apart, up to its figure.
void TfrmTesteHardware::Timer2Timer()
{
    Timer2->setInterval(2);
    // With targets 40, 60, 25 and 75, the third gauge stops after 25 ticks and the fourth after
    // 75; tick 76 finds nothing to raise and stops the timer. Targets must not exceed 100: a
    // progress bar ignores values beyond its range, so the timer would go on running.
    const std::pair<QProgressBar *, int> targets[] = {{Gauge1, m_figures.memoryGauge},
                                                      {Gauge2, m_figures.freeMemoryGauge},
                                                      {Gauge3, m_figures.diskFreeGauge},
                                                      {Gauge4, m_figures.diskUsedGauge}};
    bool climbing = false;
    for (const auto &[gauge, target] : targets) {
        if (gauge->value() < target) {
            gauge->setValue(gauge->value() + 1);
            climbing = true;
        }
    }
    if (!climbing)
        Timer2->stop();
}

void TfrmTesteHardware::SpeedButton1Click()
{
    close();
}

void TfrmTesteHardware::SpeedButton2Click()
{
    if (!platform::Ask(this, QStringLiteral("Deseja apagar todos os Arquivos Temporários de Internet?"),
                       platform::titles::Atencao))
        return;
    // Every entry is tried; what could not go is named, not passed over.
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QStringList kept;
    // The list is taken before anything is deleted, so the removals do not disturb the loop.
    // NoDotAndDotDot matters most here, as ".." would lead to the parent folder. An empty or
    // absent folder gives no entries, and the handler ends without a message.
    for (const QFileInfo &entry :
         cache.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // isDir is also true for a link to a folder. The isSymLink test sends such a link to
        // QFile::remove, so that the contents of the folder it points to are not deleted.
        const bool gone = entry.isDir() && !entry.isSymLink()
                              ? QDir(entry.absoluteFilePath()).removeRecursively()
                              : QFile::remove(entry.absoluteFilePath());
        // A folder that could be emptied only in part is named here as a whole, by its own name.
        if (!gone)
            kept << entry.fileName();
    }
    if (!kept.isEmpty())
        platform::Warn(this, QStringLiteral("Não foi possível apagar: %1.").arg(kept.join(QStringLiteral(", "))),
                       platform::titles::Atencao);
}

TARVELO_REGISTER_WINDOW(TfrmTesteHardware)

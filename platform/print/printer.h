#pragma once

#include "platform/print/printjob.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;

namespace platform {

// How a printer is driven, by its name: a name holding GRAFICO, HP, DESKJET,
// LASERJET, INKJET, STYLUS, EPL or USB is a graphic printer; EPSON, GENERICO,
// LX-300, LX-810, FX-2170, FX-1170, LQ-1170, LQ-2170 or OKIDATA an Epson dot-
// matrix; RIMA or EMILIA a Rima; PCL an HP PCL; DARUMA, SIGTRON, SWEDA or
// BEMATECH a 40-column roll printer. The first key found in that order wins,
// in any letter case; a name holding none is printed as graphics, which every
// printer with a driver can take.
enum class PrinterMode { Graphic, Epson, Rima, Pcl, Roll };
PrinterMode printerMode(const QString &printerName);
// Whether the mode takes the Epson byte stream rather than drawn pages.
bool takesRawCodes(PrinterMode mode);

// The queue the program prints to when nobody chose one: the CUPS default
// destination; empty when there is none.
QString defaultPrinter();

// Sends the bytes unchanged (raw) to a CUPS queue as one job.
bool sendRaw(const QByteArray &data, const QString &queue, const QString &jobTitle,
             QString *error = nullptr);
// Writes the bytes to a file (a printer device or a file the user named),
// put in place whole (platform/savefile.h).
bool writeRaw(const QByteArray &data, const QString &path, QString *error = nullptr);

// A character-mode job on paper: the Epson bytes for a dot-matrix queue, the
// drawn pages for any other; the pages and copies of the selection.
bool printJobTo(const PrintJob &job, const QString &printerName, QString *error = nullptr,
                const PageSelection &selection = {});
// To the default printer; a failure is told in a box titled "Atenção".
void printJob(const PrintJob &job, QWidget *parent = nullptr);

// The drawn pages of a character-mode job: white paper, black letters (red
// where the printout asks), each text at its pitch and place. On an image
// the whole image is made white first, whatever it held.
void paintJobPage(QPainter &painter, const PrintJob &job, int pageIndex);
// A page of a character-mode job laid out once, its letters drawn as
// paintJobPage draws them but on a device already white, left as it is where
// nothing is drawn. paint draws the page's lines `first` to
// `first + count - 1` (from 0; count < 0: to the end) and gives the area drawn
// on, in the device's pixels (with room for what a letter's shape takes
// beyond its place): a page drawn a few lines at a time, top to bottom, is
// the page drawn whole. The job must outlive it.
class JobPageLines
{
public:
    JobPageLines(const PrintJob &job, int pageIndex);
    ~JobPageLines();
    JobPageLines(const JobPageLines &) = delete;
    JobPageLines &operator=(const JobPageLines &) = delete;

    QList<QRect> paint(QPainter &painter, int first = 0, int count = -1);

    struct Page; // the layout and faces, where the page is drawn

private:
    std::unique_ptr<Page> m_page;
};

// How many of a page's lines, from the top, are to be drawn for the page to
// be whole down to the pixel row `bottom` at `dpiY` (more than the page has
// is all of them).
int jobLinesDownTo(const PrintJob &job, double dpiY, int bottom);
bool saveJobPdf(const PrintJob &job, const QString &path, QString *error = nullptr,
                const PageSelection &selection = {});
// The selected pages as a PDF put in place whole: `setUp` gives the writer
// its title and paper. False with the box's message in `error` when the
// file cannot be written; the file that was there is then kept.
bool writePdf(const QString &path, const std::function<void(QPdfWriter &)> &setUp, int pageCount,
              const PageSelection &selection, const std::function<void(QPainter &, int page)> &paint,
              QString *error = nullptr);

// What the user chose in the print dialog: the range (all pages unless he
// gave one) and the copies. The printer is set back to one copy, since the
// copies are drawn by paintSelection and never left to the driver.
PageSelection takeSelection(QPrinter &printer);
// Draws the selected pages on a paged device that the painter has begun.
void paintSelection(QPagedPaintDevice &device, QPainter &painter, int pageCount,
                    const PageSelection &selection,
                    const std::function<void(QPainter &, int page)> &paint);
// The print dialog, with the page range offered for `pageCount` pages; false
// when the user cancels.
bool askPrinter(QPrinter &printer, int pageCount, QWidget *parent);

// The modal preview of a job (preview.h); gives the dialog's result.
int previewJob(const PrintJob &job, QWidget *parent = nullptr);

} // namespace platform

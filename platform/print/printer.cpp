#include "platform/print/printer.h"

#include <algorithm>
#include <cmath>

#include "platform/dialogs.h"
#include "platform/print/epson.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/printjob.h"
#include "platform/savefile.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QRawFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <map>
#include <optional>

namespace platform {

PrinterMode printerMode(const QString &printerName)
{
    struct Key
    {
        const char *text;
        PrinterMode mode;
    };
    static const Key keys[] = {
        {"GRAFICO", PrinterMode::Graphic}, {"HP", PrinterMode::Graphic},
        {"DESKJET", PrinterMode::Graphic}, {"LASERJET", PrinterMode::Graphic},
        {"INKJET", PrinterMode::Graphic},  {"STYLUS", PrinterMode::Graphic},
        {"EPL", PrinterMode::Graphic},     {"USB", PrinterMode::Graphic},
        {"EPSON", PrinterMode::Epson},     {"GENERICO", PrinterMode::Epson},
        {"LX-300", PrinterMode::Epson},    {"LX-810", PrinterMode::Epson},
        {"FX-2170", PrinterMode::Epson},   {"FX-1170", PrinterMode::Epson},
        {"LQ-1170", PrinterMode::Epson},   {"LQ-2170", PrinterMode::Epson},
        {"OKIDATA", PrinterMode::Epson},   {"RIMA", PrinterMode::Rima},
        {"EMILIA", PrinterMode::Rima},     {"PCL", PrinterMode::Pcl},
        {"DARUMA", PrinterMode::Roll},     {"SIGTRON", PrinterMode::Roll},
        {"SWEDA", PrinterMode::Roll},      {"BEMATECH", PrinterMode::Roll},
    };
    const QString name = printerName.toUpper();
    for (const Key &key : keys) {
        if (name.contains(QLatin1String(key.text)))
            return key.mode;
    }
    return PrinterMode::Graphic;
}

bool takesRawCodes(PrinterMode mode)
{
    return mode == PrinterMode::Epson || mode == PrinterMode::Rima || mode == PrinterMode::Roll;
}

QString defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

static bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool sendRaw(const QByteArray &data, const QString &queue, const QString &jobTitle, QString *error)
{
    if (queue.isEmpty())
        return fail(error, QStringLiteral("Nenhuma impressora foi escolhida."));
    const QByteArray name = queue.toUtf8();
    const QByteArray title = jobTitle.isEmpty() ? QByteArray("Tarvelo") : jobTitle.toUtf8();
    const auto cupsError = [&] {
        return QStringLiteral("Não foi possível imprimir em %1: %2")
            .arg(queue, QString::fromUtf8(cupsLastErrorString()));
    };
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job == 0)
        return fail(error, cupsError());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        const QString message = cupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(error, message);
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) !=
        HTTP_STATUS_CONTINUE) {
        const QString message = cupsError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(error, message);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return fail(error, cupsError());
    return true;
}

bool writeRaw(const QByteArray &data, const QString &path, QString *error)
{
    return saveFile(path, data, error);
}

namespace {

// The letters of one face, each looked up once. A letter drawn by itself
// through drawText is itemized, shaped and laid out anew every time, and a
// page holds thousands of them: on the screen's image the same glyph is
// drawn straight from the font, at the same place and through the same
// glyph cache, so the pixels are the same. Only what drawText would draw as
// one plain glyph of the face takes this way; anything else (a letter the
// face lacks and a fallback font supplies, a surrogate, a control
// character) is drawn as before.
class FaceGlyphs
{
public:
    explicit FaceGlyphs(const QFont &font) : m_raw(QRawFont::fromFont(font)) {}

    struct Glyph
    {
        QGlyphRun run;
        QRectF ink; // where it puts pixels, from its place on the baseline
    };

    // Empty when the letter is not one plain glyph of the face.
    const Glyph *glyph(QChar letter)
    {
        const auto found = m_glyphs.constFind(letter.unicode());
        if (found != m_glyphs.constEnd())
            return found->run.glyphIndexes().isEmpty() ? nullptr : &*found;
        Glyph glyph;
        QGlyphRun &run = glyph.run;
        if (m_raw.isValid() && letter.isPrint() && !letter.isSurrogate() &&
            (letter.script() == QChar::Script_Common || letter.script() == QChar::Script_Latin)) {
            const QList<quint32> indexes = m_raw.glyphIndexesForString(QString(letter));
            if (indexes.size() == 1 && indexes.first() != 0) {
                run.setRawFont(m_raw);
                run.setGlyphIndexes(indexes);
                run.setPositions({QPointF(0, 0)});
                glyph.ink = m_raw.boundingRect(indexes.first());
            }
        }
        const auto added = m_glyphs.insert(letter.unicode(), glyph);
        return added->run.glyphIndexes().isEmpty() ? nullptr : &*added;
    }

private:
    QRawFont m_raw;
    QHash<char16_t, Glyph> m_glyphs;
};

} // namespace

namespace {

double lineHeightOf(const PrintProfile &profile, double dpiY)
{
    return dpiY / (profile.linesPerInch > 0 ? profile.linesPerInch : 6);
}

// The page's faces by bold, italic and underline, each with the width of
// its letter M (what a letter is stretched from) and, on an image, its
// glyphs; underlined letters keep drawText, which draws the line.
struct Face
{
    Face(const QFont &base, const matrix::Segment &segment, QPaintDevice *device)
        : font(base)
    {
        font.setBold(segment.bold);
        font.setItalic(segment.italic);
        font.setUnderline(segment.underline);
        natural = QFontMetricsF(font, device).horizontalAdvance(u'M');
    }
    QFont font;
    double natural = 0;
    std::optional<FaceGlyphs> glyphs;
};

} // namespace

// A page laid out once, with the faces it was drawn in, kept while the same
// page is drawn on devices of the same resolution.
struct JobPageLines::Page
{
    const PrintJob *job = nullptr;
    QList<matrix::Line> lines;
    std::map<int, Face> faces;
    QPointF facesDpi;

    // `first` and `count` choose the page's lines drawn (count < 0: to the end).
    QList<QRect> paint(QPainter &painter, bool whiten, int first, int count);
};

QList<QRect> JobPageLines::Page::paint(QPainter &painter, bool whiten, int first, int count)
{
    const PrintProfile &profile = job->profile();
    const double dpiX = painter.device()->logicalDpiX();
    const double dpiY = painter.device()->logicalDpiY();
    const double unit = dpiX / matrix::UnitsPerInch;
    const double lineHeight = lineHeightOf(profile, dpiY);
    const QPointF origin(matrix::MarginInches * dpiX, matrix::MarginInches * dpiY);
    // Glyphs straight from the font on an image only: a PDF or a printer
    // keeps the text drawText gives it (its letters searchable and copied).
    const bool onImage = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;

    painter.save();
    if (whiten && onImage) {
        // The whole image, to the last pixel, in one aligned fill.
        painter.save();
        painter.resetTransform();
        painter.fillRect(QRect(0, 0, painter.device()->width(), painter.device()->height()), Qt::white);
        painter.restore();
    } else if (whiten) {
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(matrix::paperInches(profile).width() * dpiX,
                                                      matrix::paperInches(profile).height() * dpiY)),
                         Qt::white);
    }
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, int(lineHeight * 0.72)));
    // The faces hold the font's measures for the device's resolution.
    if (facesDpi != QPointF(dpiX, dpiY)) {
        faces.clear();
        facesDpi = QPointF(dpiX, dpiY);
    }
    const QTransform base = painter.worldTransform();
    // Where this page put anything, in the device's pixels, each side a few
    // pixels further for the smoothing and hinting of its edges.
    // Kept as a list, overlaps and all: a region made one rectangle at a
    // time costs more than making the overlaps white twice.
    QList<QRect> drawn;
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    const auto mark = [&](const QRectF &area) {
        if (!area.isEmpty())
            if (const QRect r = base.mapRect(area).toAlignedRect().adjusted(-3, -3, 3, 3) & device;
                !r.isEmpty())
                drawn.append(r);
    };

    const int end = count < 0 ? int(lines.size()) : std::min(int(lines.size()), first + count);
    for (int l = std::max(0, first); l < end; ++l) {
        const double top = origin.y() + l * lineHeight;
        for (const PrintItem *item : lines.at(l).pictures) {
            // The size the printer gives it: each pixel two dots of 1/120 inch
            // across and one dot of 1/72 inch down.
            const QRectF target(
                origin.x() + (item->column - 1) * matrix::charUnits(profile.cpi) * unit, top,
                item->picture.width() * dpiX / 60.0, item->picture.height() * dpiY / 72.0);
            painter.drawImage(target, item->picture);
            mark(target);
        }
        for (const matrix::Segment &segment : lines.at(l).segments) {
            const int key = int(segment.bold) | int(segment.italic) << 1 | int(segment.underline) << 2;
            Face &face = faces.try_emplace(key, font, segment, painter.device()).first->second;
            painter.setFont(face.font);
            // From the font as the painter holds it for this device: the very
            // face drawText would take.
            if (onImage && !segment.underline && !face.glyphs)
                face.glyphs.emplace(painter.font());
            painter.setPen(segment.colour);
            const double charWidth = matrix::charUnits(segment.cpi) * unit;
            const double stretch = face.natural > 0 ? charWidth / face.natural : 1.0;
            const double baseline = top + lineHeight * 0.78;
            FaceGlyphs *glyphs = face.glyphs ? &*face.glyphs : nullptr;
            // The shapes of the segment's glyphs; a letter left to drawText
            // (another font's, an underline) is given its place with a line
            // and two letters' room around it.
            QRectF ink;
            for (qsizetype i = 0; i < segment.text.size(); ++i) {
                const QChar letter = segment.text.at(i);
                if (letter == u' ' && !segment.underline)
                    continue;
                // The same place and stretch as the painter's own translate
                // and scale would give.
                QTransform at = base;
                at.translate(origin.x() + segment.x * unit + i * charWidth, baseline);
                at.scale(stretch, 1.0);
                painter.setWorldTransform(at);
                const double x = origin.x() + segment.x * unit + i * charWidth;
                if (const FaceGlyphs::Glyph *glyph = glyphs ? glyphs->glyph(letter) : nullptr) {
                    painter.drawGlyphRun(QPointF(0, 0), glyph->run);
                    ink |= QRectF(x + glyph->ink.left() * stretch, baseline + glyph->ink.top(),
                                  glyph->ink.width() * stretch, glyph->ink.height());
                } else {
                    painter.drawText(QPointF(0, 0), QString(letter));
                    mark(QRectF(x - 2 * charWidth, top - lineHeight, 5 * charWidth, 3 * lineHeight));
                }
            }
            mark(ink);
            painter.setWorldTransform(base);
        }
    }
    painter.restore();
    return drawn;
}

void paintJobPage(QPainter &painter, const PrintJob &job, int pageIndex)
{
    JobPageLines::Page page{&job, matrix::layoutPage(job, pageIndex), {}, {}};
    page.paint(painter, true, 0, -1);
}

JobPageLines::JobPageLines(const PrintJob &job, int pageIndex)
    : m_page(std::make_unique<Page>(Page{&job, matrix::layoutPage(job, pageIndex), {}, {}}))
{
}

JobPageLines::~JobPageLines() = default;

QList<QRect> JobPageLines::paint(QPainter &painter, int first, int count)
{
    return m_page->paint(painter, false, first, count);
}

int jobLinesDownTo(const PrintJob &job, double dpiY, int bottom)
{
    // A line's letters reach a little above its top (accents, tall
    // capitals): two lines more than those that begin above the row.
    const double lineHeight = lineHeightOf(job.profile(), dpiY);
    const double top = matrix::MarginInches * dpiY;
    // Lines of a page, from dots: not a money figure.
    return std::max(0, int(std::floor((bottom - top) / lineHeight)) + 3);
}

static QPageSize pageSizeOf(const PrintProfile &profile)
{
    return QPageSize(matrix::paperInches(profile), QPageSize::Inch, profile.title,
                     QPageSize::ExactMatch);
}

PageSelection takeSelection(QPrinter &printer)
{
    PageSelection selection;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        selection.firstPage = printer.fromPage();
        selection.lastPage = std::max(printer.fromPage(), printer.toPage());
    }
    selection.copies = std::max(1, printer.copyCount());
    selection.collate = printer.collateCopies();
    printer.setCopyCount(1);
    return selection;
}

void paintSelection(QPagedPaintDevice &device, QPainter &painter, int pageCount,
                    const PageSelection &selection,
                    const std::function<void(QPainter &, int page)> &paint)
{
    bool first = true;
    for (const int page : selection.order(pageCount)) {
        if (!first)
            device.newPage();
        first = false;
        paint(painter, page);
    }
}

bool askPrinter(QPrinter &printer, int pageCount, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::max(1, pageCount));
    return ShowModal(&dialog) == QDialog::Accepted;
}

bool writePdf(const QString &path, const std::function<void(QPdfWriter &)> &setUp, int pageCount,
              const PageSelection &selection, const std::function<void(QPainter &, int page)> &paint,
              QString *error)
{
    SaveFile file(path);
    if (!file.open())
        return fail(error, file.error());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tarvelo"));
        writer.setResolution(300);
        setUp(writer);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            file.fail(QStringLiteral("o PDF não pôde ser começado"));
        else {
            paintSelection(writer, painter, pageCount, selection, paint);
            // The writer puts the document's index at its end here.
            if (!painter.end())
                file.fail(QStringLiteral("o PDF não pôde ser terminado"));
        }
    }
    if (!file.commit())
        return fail(error, file.error());
    return true;
}

bool saveJobPdf(const PrintJob &job, const QString &path, QString *error,
                const PageSelection &selection)
{
    return writePdf(
        path,
        [&job](QPdfWriter &writer) {
            writer.setTitle(job.title());
            writer.setPageSize(pageSizeOf(job.profile()));
        },
        job.pageCount(), selection, [&job](QPainter &p, int page) { paintJobPage(p, job, page); }, error);
}

bool printJobTo(const PrintJob &job, const QString &printerName, QString *error,
                const PageSelection &selection)
{
    if (takesRawCodes(printerMode(printerName)))
        return sendRaw(epsonBytes(job, selection), printerName, job.title(), error);

    // The printer keeps its own paper; the page is reduced to fit it, never enlarged.
    const QSizeF paper = matrix::paperInches(job.profile());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setDocName(job.title());
    printer.setFullPage(true);
    printer.setPageOrientation(paper.width() > paper.height() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("Não foi possível imprimir em %1.").arg(printerName));
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double scale = std::min({1.0, page.width() / (paper.width() * printer.logicalDpiX()),
                                   page.height() / (paper.height() * printer.logicalDpiY())});
    painter.scale(scale, scale);
    paintSelection(printer, painter, job.pageCount(), selection,
                   [&job](QPainter &p, int index) { paintJobPage(p, job, index); });
    painter.end();
    return true;
}

void printJob(const PrintJob &job, QWidget *parent)
{
    const QString printer = defaultPrinter();
    QString error;
    if (printer.isEmpty())
        error = QStringLiteral("Nenhuma impressora instalada.");
    else if (printJobTo(job, printer, &error))
        return;
    platform::Warn(parent, error, platform::titles::Atencao);
}

} // namespace platform

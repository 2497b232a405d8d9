#include "platform/print/preview.h"

#include "platform/dialogs.h"
#include "platform/print/epson.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/printer.h"
#include "platform/print/printjob.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

constexpr double kScreenDpi = 96;
// What a window manager's borders and title bar take, at most, beside a window.
constexpr int kFrameRoom = 12;

// A page is some 4 MB that the system hands over a page of memory at a time
// as it is first written (a thousand faults, 2 ms and more on a busy
// machine): the last page drawn is drawn over again once nothing shows it
// any more. Widgets live on the one GUI thread, and so does this. Of that
// memory only what the last page drew on is not white, when the page told
// where it drew; white paper is made of that part alone (4 MB of white is
// most of a short printout's time).
QImage g_spare;
QList<QRect> g_spareDrawn;

// White paper of the page's size at the resolution: the spare memory when
// nothing else holds it.
QImage whitePage(const QSize &size, double dpi)
{
    QImage image;
    QList<QRect> toWhiten;
    if (g_spare.isDetached() && g_spare.size() == size) {
        image = std::move(g_spare);
        toWhiten = g_spareDrawn;
    } else {
        image = QImage(size, QImage::Format_RGB32);
        toWhiten = {image.rect()};
    }
    g_spare = QImage();
    g_spareDrawn.clear();
    const int dotsPerMeter = qRound(dpi / 0.0254); // not a money figure
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (toWhiten == QList<QRect>{image.rect()}) {
        image.fill(Qt::white);
    } else if (!toWhiten.isEmpty()) {
        // Straight into the memory, a row of each area at a time: white is
        // every bit set in this format (every page here is made in it), and
        // a painter spends more on each of these small areas (a few letters
        // each) than on its filling.
        Q_ASSERT(image.format() == QImage::Format_RGB32);
        const QRect page = image.rect();
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (const QRect &area : toWhiten) {
            const QRect r = area & page;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb *>(bits + y * stride) + r.left(), r.width(),
                            QRgb(0xffffffffu));
        }
    }
    return image;
}

// The page's memory given back, with where it was drawn on.
void keepSpare(const QImage &image, const QList<QRect> &drawn)
{
    g_spare = image;
    g_spareDrawn = drawn;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// The page shown, drawn as far down as it is seen.
class PaperView : public QWidget
{
public:
    explicit PaperView(std::function<const QImage &(int bottom)> drawnDownTo)
        : m_drawnDownTo(std::move(drawnDownTo))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect area = event->rect();
        const QImage &page = m_drawnDownTo(area.bottom());
        QPainter painter(this);
        painter.drawImage(area, page, area);
    }

private:
    std::function<const QImage &(int bottom)> m_drawnDownTo;
};

} // namespace

PrintPreview::PrintPreview(const QString &title, Pages pages, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(title);
    createControls();
    layoutControls();
    connectControls();
    resize(openingSize());
    // The scroll area's size as it will open: the page is drawn down to
    // what shows of it, the rest as it is scrolled to.
    layout()->activate();
    showPage(0);
}

// The page's whole width shows without scrolling sideways (a landscape page
// is wider than the usual opening), as far as the screen has room: its title
// bar and borders, not yet known, are left room for.
QSize PrintPreview::openingSize() const
{
    const QMargins margins = layout()->contentsMargins();
    const int chrome = margins.left() + margins.right() + 2 * m_scroll->frameWidth() +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const int page = qRound(m_pages.paperInches.width() * kScreenDpi); // pixels: not a money figure
    QSize size(std::max(1000, page + chrome), 760);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(kFrameRoom, 3 * kFrameRoom));
    return size;
}

PrintPreview::~PrintPreview()
{
    letShownPageGo();
}

void PrintPreview::createControls()
{
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAnterior = new QPushButton(QStringLiteral("<"), this);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProxima = new QPushButton(QStringLiteral(">"), this);
    btnProxima->setObjectName(QStringLiteral("btnProxima"));
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_paper = new PaperView([this](int bottom) -> const QImage & {
        drawShownDownTo(bottom);
        return m_shown;
    });
    m_scroll->setWidget(m_paper);
}

void PrintPreview::layoutControls()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnSalvar);
    buttons->addSpacing(20);
    buttons->addWidget(btnAnterior);
    buttons->addWidget(lblPagina);
    buttons->addWidget(btnProxima);
    buttons->addStretch();
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_scroll, 1);
}

void PrintPreview::connectControls()
{
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAnterior, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (m_pages.print)
            m_pages.print(this);
    });
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        if (m_pages.save)
            m_pages.save(this);
    });
}

QImage PrintPreview::drawPage(int page, double dpi, QList<QRect> &drawn) const
{
    // Pixels: not a money figure.
    const QSize size(qRound(m_pages.paperInches.width() * dpi),
                     qRound(m_pages.paperInches.height() * dpi));
    QImage image = whitePage(size.expandedTo(QSize(1, 1)), dpi);
    const bool painted = page >= 0 && page < m_pages.count && (m_pages.paint || m_pages.linesOnWhite);
    drawn.clear();
    if (painted) {
        QPainter painter(&image);
        prepare(painter);
        if (m_pages.linesOnWhite) {
            drawn = m_pages.linesOnWhite(page)(painter, 0, -1);
        } else {
            m_pages.paint(painter, page);
            drawn = {image.rect()};
        }
    }
    return image;
}

QImage PrintPreview::pageImage(int page, double dpi) const
{
    QList<QRect> drawn;
    QImage image = drawPage(page, dpi, drawn);
    keepSpare(image, drawn); // shared with what shows it: not written again until let go
    return image;
}

void PrintPreview::letShownPageGo()
{
    if (!m_shown.isNull())
        keepSpare(m_shown, m_shownDrawn);
    m_shown = QImage();
    m_shownDrawn.clear();
    m_shownLinesOnWhite = nullptr;
}

void PrintPreview::drawShownDownTo(int bottom)
{
    if (!m_shownInParts)
        return;
    const int lines = m_pages.linesDownTo(m_current, kScreenDpi, bottom);
    if (lines <= m_shownLines)
        return;
    QPainter painter(&m_shown);
    prepare(painter);
    m_shownDrawn += m_shownLinesOnWhite(painter, m_shownLines, lines - m_shownLines);
    m_shownLines = lines;
}

void PrintPreview::showPage(int page)
{
    m_current = qBound(0, page, std::max(0, m_pages.count - 1));
    letShownPageGo();
    m_shownInParts = m_pages.linesOnWhite && m_pages.linesDownTo && m_current < m_pages.count;
    if (m_shownInParts) {
        // Pixels: not a money figure.
        const QSize size(qRound(m_pages.paperInches.width() * kScreenDpi),
                         qRound(m_pages.paperInches.height() * kScreenDpi));
        m_shown = whitePage(size.expandedTo(QSize(1, 1)), kScreenDpi);
        m_shownLines = 0;
        // Laid out once: every further scroll only draws the lines it reaches.
        m_shownLinesOnWhite = m_pages.linesOnWhite(m_current);
        // What shows of the page as it opens is drawn now; an unknown view
        // draws it whole.
        const int seen = m_scroll->maximumViewportSize().height();
        drawShownDownTo(seen > 0 ? seen : m_shown.height());
    } else {
        // Held by the view until let go, with where it was drawn on.
        m_shown = drawPage(m_current, kScreenDpi, m_shownDrawn);
    }
    m_paper->setFixedSize(m_shown.size());
    m_paper->update();
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(m_current + 1).arg(m_pages.count));
    btnAnterior->setEnabled(m_current > 0);
    btnProxima->setEnabled(m_current + 1 < m_pages.count);
}

namespace {

void tellFailure(QWidget *parent, const QString &error)
{
    platform::Warn(parent, error, platform::titles::Atencao);
}

// The printer the user picks, with the pages and copies he asked for; empty
// when the dialog is cancelled. A file chosen in the dialog ("Imprimir em
// arquivo") comes back as its path.
struct Choice
{
    QString printer;
    QString pdfFile;
    PageSelection selection;
};

std::optional<Choice> choosePrinter(QWidget *parent, int pageCount)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer, pageCount, parent))
        return std::nullopt;
    const PageSelection selection = takeSelection(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return Choice{{}, printer.outputFileName(), selection};
    return Choice{printer.printerName(), {}, selection};
}

} // namespace

QString chooseSaveFile(QWidget *parent, const QStringList &filters, QString *filter)
{
    // It starts where the user saved last, else in his documents, never in
    // the program's working folder.
    static QString lastFolder;
    QString start = lastFolder;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Salvar"), start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The list view: the details view's columns and file kinds come in
    // English from the toolkit ("Folder", "Date Modified").
    dialog.setViewMode(QFileDialog::List);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filter)
        *filter = dialog.selectedNameFilter();
    const QString chosen = dialog.selectedFiles().constFirst();
    lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

int previewJob(const PrintJob &job, QWidget *parent)
{
    PrintPreview::Pages pages;
    pages.count = job.pageCount();
    pages.paperInches = matrix::paperInches(job.profile());
    pages.linesOnWhite = [&job](int page) -> PrintPreview::Pages::LinesOnWhite {
        auto lines = std::make_shared<JobPageLines>(job, page);
        return [lines](QPainter &painter, int first, int count) { return lines->paint(painter, first, count); };
    };
    pages.linesDownTo = [&job](int, double dpi, int bottom) { return jobLinesDownTo(job, dpi, bottom); };
    pages.print = [&job](QWidget *owner) {
        const std::optional<Choice> choice = choosePrinter(owner, job.pageCount());
        if (!choice)
            return;
        QString error;
        const bool done = choice->printer.isEmpty()
                              ? saveJobPdf(job, choice->pdfFile, &error, choice->selection)
                              : printJobTo(job, choice->printer, &error, choice->selection);
        if (!done)
            tellFailure(owner, error);
    };
    pages.save = [&job](QWidget *owner) {
        const QString pdf = QStringLiteral("Arquivo PDF (*.pdf)");
        const QString prn = QStringLiteral("Arquivo da impressora matricial (*.prn)");
        QString filter;
        QString path = chooseSaveFile(owner, {pdf, prn}, &filter);
        if (path.isEmpty())
            return;
        const bool raw = filter == prn || path.endsWith(QLatin1String(".prn"), Qt::CaseInsensitive);
        if (QFileInfo(path).suffix().isEmpty())
            path += raw ? QLatin1String(".prn") : QLatin1String(".pdf");
        QString error;
        if (!(raw ? writeRaw(epsonBytes(job), path, &error) : saveJobPdf(job, path, &error)))
            tellFailure(owner, error);
    };
    PrintPreview preview(job.title(), std::move(pages), parent);
    preview.setJob(&job);
    preview.setMadeAt(job.madeAt());
    return ShowModal(&preview);
}

} // namespace platform

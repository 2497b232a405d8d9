#pragma once

#include "platform/print/printjob.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>

#include <functional>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

namespace platform {

class PrintJob;
class ReportDocument;

// The "Salvar" file chooser of the previews, shown through the dialog service:
// the chosen path (empty when cancelled) and, in `filter`, the filter picked.
QString chooseSaveFile(QWidget *parent, const QStringList &filters, QString *filter = nullptr);

// The print preview of character-mode jobs and graphical reports: the pages on
// white paper at 100 %, one at a time, with "Imprimir", "Salvar" and "Fechar".
// It is shown modally through ShowModal (see previewJob and
// GraphicReport::preview); tests reach what it shows through job() or
// document().
class PrintPreview : public QDialog
{
    Q_OBJECT

public:
    struct Pages
    {
        int count = 0;
        QSizeF paperInches{};
        std::function<void(QPainter &, int page)> paint{}; // page from 0
        // In place of `paint`: made once for a page, draws its lines from
        // `first`, `count` of them (count < 0: to the end), on an image
        // already white, and gives the area it drew on, in the image's
        // pixels, so that only that area is made white again before another
        // page is drawn on the same memory.
        using LinesOnWhite = std::function<QList<QRect>(QPainter &, int first, int count)>;
        std::function<LinesOnWhite(int page)> linesOnWhite{};
        // With linesOnWhite, for a page drawn as far down as it is seen: how
        // many lines from the top make the page whole down to a pixel row at
        // a resolution.
        std::function<int(int page, double dpi, int bottom)> linesDownTo{};
        std::function<void(QWidget *)> print{};
        std::function<void(QWidget *)> save{};
    };

    PrintPreview(const QString &title, Pages pages, QWidget *parent = nullptr);
    ~PrintPreview() override;

    const PrintJob *job() const { return m_job; }
    void setJob(const PrintJob *job) { m_job = job; }
    const ReportDocument *document() const { return m_document; }
    void setDocument(const ReportDocument *document) { m_document = document; }
    // Where the printout made what the preview shows.
    SourcePlace madeAt() const { return m_madeAt; }
    void setMadeAt(SourcePlace made) { m_madeAt = made; }

    int pageCount() const { return m_pages.count; }
    int currentPage() const { return m_current; } // from 0
    void showPage(int page);
    QImage pageImage(int page, double dpi = 96) const;

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProxima = nullptr;
    QLabel *lblPagina = nullptr;

private:
    void createControls();
    QSize openingSize() const;
    void layoutControls();
    void connectControls();
    // The page shown, drawn down to the pixel row `bottom` (from the top of
    // the page) when drawn a part at a time.
    void drawShownDownTo(int bottom);
    // The page on white paper at the resolution, with where it was drawn on.
    QImage drawPage(int page, double dpi, QList<QRect> &drawn) const;
    void letShownPageGo();

    Pages m_pages;
    int m_current = 0;
    QImage m_shown;          // the page shown, at the screen's resolution
    QList<QRect> m_shownDrawn; // where it has been drawn on
    int m_shownLines = 0;    // its lines drawn so far, from the top
    Pages::LinesOnWhite m_shownLinesOnWhite; // its drawer, laid out once
    bool m_shownInParts = false;
    const PrintJob *m_job = nullptr;
    const ReportDocument *m_document = nullptr;
    SourcePlace m_madeAt;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_paper = nullptr;
};

} // namespace platform

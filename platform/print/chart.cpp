#include "platform/print/chart.h"

#include "platform/numbers/format.h"
#include "platform/settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QtCharts/QChart>

namespace platform {

// Numbers on the charts read as the rest of the program writes them (1.234,50).
static QChart *newChart()
{
    auto *chart = new QChart;
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    return chart;
}

QChart *createDateLineChart(const QList<DatePoint> &points, const DateLineOptions &options)
{
    auto *chart = newChart();
    auto *series = new QLineSeries;
    series->setName(options.seriesName);
    series->setColor(options.colour);
    series->setPointsVisible(options.points);
    series->setPointLabelsVisible(options.valueMarks);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    QList<DatePoint> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DatePoint &a, const DatePoint &b) { return a.date < b.date; });
    for (const DatePoint &p : sorted)
        series->append(double(p.date.startOfDay().toMSecsSinceEpoch()), p.value);
    chart->addSeries(series);

    auto *x = new QDateTimeAxis;
    x->setFormat(options.dateFormat);
    if (!sorted.isEmpty()) {
        QDate first = sorted.first().date;
        QDate last = sorted.last().date;
        // A lone day still needs a span to stand in.
        if (first == last) {
            first = first.addDays(-1);
            last = last.addDays(1);
        }
        x->setRange(first.startOfDay(), last.startOfDay());
    }
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    if (!sorted.isEmpty()) {
        double low = sorted.first().value;
        double high = low;
        for (const DatePoint &p : sorted) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
        if (low == high) {
            low -= 1;
            high += 1;
        }
        y->setRange(std::min(0.0, low), high);
        y->applyNiceNumbers();
    }

    chart->setTitle(options.title);
    chart->legend()->setVisible(options.legend);
    return chart;
}

// A mark written beside a pie that runs past the chart's edge is cut short
// ("ANE…"). The pie is made as small as it must be, down to a third of the
// chart, for its widest mark to stand whole beside it on either side and the
// marks above and below it to fit; a chart smaller still needs more room.
static void keepMarksWhole(QChart *chart, QPieSeries *series, const QStringList &marks)
{
    if (marks.isEmpty())
        return;
    const QFontMetricsF metrics(series->slices().constFirst()->labelFont());
    qreal widest = 0;
    for (const QString &mark : marks)
        widest = std::max(widest, metrics.horizontalAdvance(mark));
    const qreal high = metrics.height();
    QObject::connect(chart, &QChart::plotAreaChanged, series, [series, widest, high](const QRectF &area) {
        const qreal side = std::min(area.width(), area.height());
        if (side <= 0)
            return;
        // Each mark hangs on an arm of 15 % of the radius, a few points from its end.
        constexpr qreal kArm = 1.15;
        constexpr qreal kGap = 10;
        const qreal across = (area.width() - 2 * (widest + kGap)) / kArm;
        const qreal down = (area.height() - 2 * (high + kGap)) / kArm;
        series->setPieSize(std::clamp(std::min(across, down) / side, 0.3, 0.7));
    });
}

QChart *createPieChart(const QList<PieSlice> &slices, const PieOptions &options)
{
    auto *chart = newChart();
    auto *series = new QPieSeries;
    double total = 0;
    for (const PieSlice &s : slices)
        total += s.value;

    // Each slice is finished before the series reaches the chart: a label set
    // on a slice already shown lays the whole pie out again, which a pie of
    // thousands of slices cannot afford.
    QList<QPieSlice *> pieces;
    pieces.reserve(slices.size());
    for (const PieSlice &s : slices) {
        const double share = total != 0 ? s.value * 100.0 / total : 0;
        const QString percent = FormatFloat(options.percentFormat, share);
        auto *piece = new QPieSlice(s.label, s.value);
        switch (options.marks) {
        case PieMarks::None:
            break;
        case PieMarks::Percent:
            piece->setLabel(percent);
            break;
        case PieMarks::LabelAndPercent:
            piece->setLabel(s.label + u' ' + percent);
            break;
        }
        piece->setLabelVisible(options.marks != PieMarks::None);
        pieces.append(piece);
    }
    series->append(pieces);
    // A hidden legend before the series arrives: it then lays out no marker.
    chart->legend()->setVisible(options.legend);
    chart->addSeries(series);
    chart->setTitle(options.title);
    if (options.marks != PieMarks::None) {
        QStringList marks;
        marks.reserve(pieces.size());
        for (const QPieSlice *piece : std::as_const(pieces))
            marks << piece->label();
        keepMarksWhole(chart, series, marks);
    }
    // The legend names the slices even where the marks show their shares
    // (a hidden legend is left alone: each name set lays it out again).
    if (options.legend) {
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (int i = 0; i < markers.size() && i < slices.size(); ++i)
            markers.at(i)->setLabel(slices.at(i).label);
    }
    return chart;
}

void deleteChart(QChart *chart)
{
    if (!chart)
        return;
    // The legend keeps one marker per slice in a group of items and, freed,
    // takes them out of it one at a time, the group measuring the markers
    // left at each one: half a second for a pie of 2,500 slices, hidden legend
    // or not. The markers' items are lifted out of their group first, all at
    // once; the legend then finds the group empty and each marker is freed
    // with its item as before.
    const auto lift = [](const auto &self, QGraphicsItem *item) -> void {
        for (QGraphicsItem *child : item->childItems()) {
            if (child->type() == QGraphicsItemGroup::Type) {
                for (QGraphicsItem *member : child->childItems())
                    member->setParentItem(nullptr);
            } else {
                self(self, child);
            }
        }
    };
    lift(lift, chart->legend());
    delete chart;
}

QImage renderChart(QChart *chart, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!chart)
        return image;

    QGraphicsScene scratch;
    const bool shown = chart->scene() != nullptr;
    if (!shown) {
        scratch.addItem(chart);
        chart->resize(size);
        chart->layout()->activate();
        QCoreApplication::sendPostedEvents(chart);
        QCoreApplication::sendPostedEvents(&scratch);
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)),
                               chart->sceneBoundingRect());
    }
    if (!shown)
        scratch.removeItem(chart);
    return image;
}

bool saveChart(QChart *chart, const QString &path, QSize size)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    return renderChart(chart, size).save(path);
}

ChartPicture::ChartPicture(const QString &windowsFile)
{
    static QAtomicInt counter;
    const QFileInfo fixed(windowsPath(windowsFile));
    m_path = fixed.absolutePath() + u'/' + fixed.completeBaseName() +
             QStringLiteral("-%1-%2.").arg(QCoreApplication::applicationPid()).arg(++counter) +
             fixed.suffix();
}

ChartPicture::~ChartPicture()
{
    remove();
}

bool ChartPicture::save(QChart *chart, QSize size)
{
    return saveChart(chart, m_path, size);
}

void ChartPicture::remove()
{
    QFile::remove(m_path);
}

} // namespace platform

#include "platform/print/chart.h"

#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/savefile.h"
#include "platform/settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QFontMetricsF>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <cmath>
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

namespace {

// A mark written beside a pie that runs past the chart's edge is cut short
// ("ANE…"). The pie is made as small as it must be, down to a third of the
// chart, for its widest mark to stand whole beside it on either side and the
// marks above and below it to fit; a chart smaller still needs more room.
void keepMarksWhole(QChart *chart, QPieSeries *series, const QStringList &marks)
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

// The text a slice shows on the pie: nothing, its share, or its label and share.
QStringList pieMarks(const QList<PieSlice> &slices, const PieOptions &options)
{
    double total = 0;
    for (const PieSlice &s : slices)
        total += s.value;
    QStringList marks;
    marks.reserve(slices.size());
    for (const PieSlice &s : slices) {
        const double share = total != 0 ? s.value * 100.0 / total : 0;
        switch (options.marks) {
        case PieMarks::None:
            marks << QString();
            break;
        case PieMarks::Percent:
            marks << FormatFloat(options.percentFormat, share);
            break;
        case PieMarks::LabelAndPercent:
            marks << s.label + u' ' + FormatFloat(options.percentFormat, share);
            break;
        }
    }
    return marks;
}

// A pie of more slices than Qt Charts can lay out in good time (each of its
// slices is an object with items of its own: a quarter of a second per
// thousand, and as much again to free them): the same wedges, in the same
// colours and order (clockwise from twelve o'clock), and the same marks
// outside them on short arms, drawn by one item over the chart's plot area.
// The pie is made small enough for the widest mark to fit beside it, and a
// mark that would fall on the one drawn before it on its side of the pie is
// left out, so those shown can be read (a thousand marks around one pie
// would be a black ring).
class ManySlicePie : public QGraphicsItem
{
public:
    enum { Type = UserType + 801 };

    ManySlicePie(QChart *chart, const QList<PieSlice> &slices, const QStringList &marks)
        : QGraphicsItem(chart), m_slices(slices), m_marks(marks), m_font(chart->font())
    {
        for (const PieSlice &s : slices)
            m_total += s.value;
        const QFontMetricsF metrics(m_font);
        for (const QString &mark : marks)
            m_widest = std::max(m_widest, metrics.horizontalAdvance(mark));
        m_lineHeight = metrics.height();
    }

    int type() const override { return Type; }
    QRectF boundingRect() const override { return m_area; }
    void setArea(const QRectF &area)
    {
        prepareGeometryChange();
        m_area = area;
    }
    const QList<PieSlice> &slices() const { return m_slices; }
    const QStringList &marks() const { return m_marks; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_total <= 0 || m_area.isEmpty())
            return;
        constexpr double kArm = 10;
        const bool marked = m_widest > 0;
        const double room = marked ? m_widest + kArm + 4 : 0;
        const double radius = std::max(8.0, std::min((m_area.width() - 2 * room) / 2,
                                                     (m_area.height() - 2 * (marked ? m_lineHeight + kArm : 0)) / 2));
        const QPointF centre = m_area.center();
        const QRectF disc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        static const QColor kColours[] = {QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625), QColor(0x6d5fd5),
                                          QColor(0xbf593e)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setFont(m_font);
        // The last mark drawn on each side, and the first on the right,
        // which the last ones on the left come round to meet.
        QRectF lastRight, lastLeft, firstRight;
        double before = 0;
        for (qsizetype i = 0; i < m_slices.size(); ++i) {
            const double span = m_slices.at(i).value * 360.0 / m_total;
            const QColor colour = kColours[i % std::size(kColours)];
            // A wedge too thin for a border would be all border.
            painter->setPen(span * radius * M_PI / 180 > 3 ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
            painter->setBrush(colour);
            // QPainter counts in sixteenths of a degree, anticlockwise from
            // three o'clock: not a money figure.
            painter->drawPie(disc, qRound((90 - before) * 16), -qRound(span * 16));
            if (marked && !m_marks.at(i).isEmpty()) {
                const double middle = (before + span / 2) * M_PI / 180;
                const QPointF way(std::sin(middle), -std::cos(middle));
                const QPointF edge = centre + way * radius;
                const QPointF end = centre + way * (radius + kArm);
                const bool right = way.x() >= 0;
                const double width = m_widest + 2;
                const QRectF box = right ? QRectF(end.x() + 2, end.y() - m_lineHeight / 2, width, m_lineHeight)
                                         : QRectF(end.x() - 2 - width, end.y() - m_lineHeight / 2, width,
                                                  m_lineHeight);
                QRectF &last = right ? lastRight : lastLeft;
                if (!box.intersects(last) && (right || !box.intersects(firstRight))) {
                    painter->setPen(QPen(colour, 1));
                    painter->drawLine(edge, end);
                    painter->setPen(Qt::black);
                    painter->drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                                      m_marks.at(i));
                    last = box;
                    if (right && firstRight.isNull())
                        firstRight = box;
                }
            }
            before += span;
        }
        painter->restore();
    }

private:
    QList<PieSlice> m_slices;
    QStringList m_marks;
    QFont m_font;
    QRectF m_area;
    double m_total = 0;
    double m_widest = 0;
    double m_lineHeight = 0;
};

// Up to this many slices, or with a legend naming them, a pie is Qt Charts' own.
constexpr qsizetype kChartSlices = 100;

} // namespace

QChart *createPieChart(const QList<PieSlice> &slices, const PieOptions &options)
{
    auto *chart = newChart();
    if (slices.size() > kChartSlices && !options.legend) {
        chart->legend()->setVisible(false);
        chart->setTitle(options.title);
        auto *pie = new ManySlicePie(chart, slices, pieMarks(slices, options));
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [pie](const QRectF &area) { pie->setArea(area); });
        pie->setArea(chart->plotArea());
        return chart;
    }
    auto *series = new QPieSeries;
    // Each slice is finished before the series reaches the chart: a label set
    // on a slice already shown lays the whole pie out again.
    const QStringList marks = pieMarks(slices, options);
    QList<QPieSlice *> pieces;
    pieces.reserve(slices.size());
    for (qsizetype i = 0; i < slices.size(); ++i) {
        auto *piece = new QPieSlice(options.marks == PieMarks::None ? slices.at(i).label : marks.at(i),
                                    slices.at(i).value);
        piece->setLabelVisible(options.marks != PieMarks::None);
        pieces.append(piece);
    }
    series->append(pieces);
    // A hidden legend before the series arrives: it then lays out no marker.
    chart->legend()->setVisible(options.legend);
    chart->addSeries(series);
    chart->setTitle(options.title);
    if (options.marks != PieMarks::None)
        keepMarksWhole(chart, series, marks);
    // The legend names the slices even where the marks show their shares
    // (a hidden legend is left alone: each name set lays it out again).
    if (options.legend) {
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (int i = 0; i < markers.size() && i < slices.size(); ++i)
            markers.at(i)->setLabel(slices.at(i).label);
    }
    return chart;
}

QList<PieSlice> shownSlices(const QChart *chart)
{
    QList<PieSlice> shown;
    if (!chart)
        return shown;
    for (QGraphicsItem *item : chart->childItems())
        if (const auto *pie = qgraphicsitem_cast<const ManySlicePie *>(item)) {
            for (qsizetype i = 0; i < pie->slices().size(); ++i)
                shown.append({pie->marks().at(i).isEmpty() ? pie->slices().at(i).label : pie->marks().at(i),
                              pie->slices().at(i).value});
            return shown;
        }
    for (QAbstractSeries *series : chart->series())
        if (const auto *pie = qobject_cast<const QPieSeries *>(series))
            for (const QPieSlice *s : pie->slices())
                shown.append({s->label(), s->value()});
    return shown;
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

bool saveChart(QChart *chart, const QString &path, QSize size, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SaveFile file(path);
    if (file.open() && !renderChart(chart, size).save(&file, QFileInfo(path).suffix().toLatin1().constData()))
        file.fail(QStringLiteral("a imagem não pôde ser gerada"));
    if (file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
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
    QString error;
    if (saveChart(chart, m_path, size, &error))
        return true;
    Warn(nullptr, error, titles::Atencao);
    return false;
}

void ChartPicture::remove()
{
    QFile::remove(m_path);
}

} // namespace platform

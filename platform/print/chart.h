#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QChart;

namespace platform {

// Charts of the analysis windows, drawn with Qt Charts. Each returns a new
// chart that the caller owns (a QChartView takes it over).

struct DatePoint
{
    QDate date{};
    double value = 0;
};
struct DateLineOptions
{
    QString title{};
    QColor colour = Qt::red;
    bool points = true;      // a dot at each point, so that a lone day still shows
    bool valueMarks = false; // the value written over each point
    bool legend = false;
    QString seriesName{};
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
};
// One line over the dates (ascending), one point per given day.
QChart *createDateLineChart(const QList<DatePoint> &points, const DateLineOptions &options = {});

struct PieSlice
{
    QString label{};
    double value = 0;
};
enum class PieMarks { None, Percent, LabelAndPercent };
struct PieOptions
{
    QString title{};
    PieMarks marks = PieMarks::Percent;
    QString percentFormat = QStringLiteral("##0.## %"); // FormatFloat mask of the share
    bool legend = true;                                 // names the slices by their labels
};
// One slice per value, in the given order; a pie of more than a hundred
// slices without a legend is drawn whole by one item rather than as Qt
// Charts' slice objects.
QChart *createPieChart(const QList<PieSlice> &slices, const PieOptions &options = {});
// The slices a pie chart shows: each one's mark (its label when it shows
// none) and value, in order; none for another chart.
QList<PieSlice> shownSlices(const QChart *chart);

// Frees a chart that no view shows any more (QChartView::setChart leaves the
// old one to its caller), in time linear in its slices and points.
void deleteChart(QChart *chart);

// The chart as a picture of the given size; a chart shown in a view is drawn as
// it is on the screen.
QImage renderChart(QChart *chart, QSize size = {800, 500});
// Written in the format of the file's suffix (".bmp" a Windows bitmap), put
// in place whole; false with the box's message in `error`.
bool saveChart(QChart *chart, const QString &path, QSize size = {800, 500}, QString *error = nullptr);

// The picture a window hands to its report where the program wrote the fixed
// file "C:\Grafico.bmp": a file in that same folder of the Windows-path mapping
// with a name of its own for each window, so that two windows never print each
// other's chart. The file goes with the object.
//
//     ChartPicture m_grafico;                      // member of the window
//     m_grafico.save(DBChart1->chart());
//     rv.pictures = {{m_grafico.path()}};
class ChartPicture
{
public:
    explicit ChartPicture(const QString &windowsFile = QStringLiteral("C:\\Grafico.bmp"));
    ~ChartPicture();
    ChartPicture(const ChartPicture &) = delete;
    ChartPicture &operator=(const ChartPicture &) = delete;

    QString path() const { return m_path; }
    // Replaces the file with the chart's picture. A picture that cannot be
    // written is told in a box ("Atenção"), and the report goes without it.
    bool save(QChart *chart, QSize size = {800, 500});
    void remove();

private:
    QString m_path;
};

} // namespace platform

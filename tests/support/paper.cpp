#include "tests/support/paper.h"

#include "platform/print/epson.h"
#include "platform/print/preview.h"
#include "platform/print/printjob.h"
#include "tests/support/testsupport.h"

#include <QDialog>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace tests {

namespace {

// The printer's state, as ESC @ leaves it: 10 cpi, nothing else.
struct Head
{
    int pitch = 10; // 10, 12 or 15
    bool condensed = false;
    bool expandedLine = false; // SO: until the line ends
    bool expanded = false;     // ESC W 1
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int margin = 0; // units
    int x = 0;

    int units() const
    {
        int u = pitch == 12 ? 10 : pitch == 15 ? 8 : 12;
        if (condensed && pitch == 10)
            u = 7; // 17.14 cpi
        else if (condensed && pitch == 12)
            u = 6; // 20 cpi
        return expandedLine || expanded ? 2 * u : u;
    }
    int style() const
    {
        int bits = 0;
        switch (units()) {
        case 24: bits = 8; break;
        case 12: bits = 16; break;
        case 10: bits = 32; break;
        case 7: bits = 64; break;
        case 6: bits = 128; break;
        case 8: bits = 256; break;
        default: bits = 1000 + units(); break; // no pitch of the printouts
        }
        return bits + (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
    }
};

// Blanks at the ends of a run print nothing.
void trim(PaperText &run)
{
    if (run.isImage() || (run.style & 4))
        return;
    qsizetype first = 0;
    while (first < run.text.size() && run.text.at(first) == u' ')
        ++first;
    qsizetype last = run.text.size();
    while (last > first && run.text.at(last - 1) == u' ')
        --last;
    run.x += int(first) * run.units;
    run.text = run.text.mid(first, last - first);
}

void finish(PaperPage &page)
{
    QList<PaperText> kept;
    for (PaperText run : page.texts) {
        trim(run);
        if (run.isImage() || !run.text.isEmpty())
            kept.append(run);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const PaperText &a, const PaperText &b) {
        return a.line != b.line ? a.line < b.line : a.x < b.x;
    });
    page.texts = kept;
}

QString place(int units, int columnUnits, bool end)
{
    // A start counts from the left edge of its column, an end from the right edge.
    const int column = end ? units / columnUnits : units / columnUnits + 1;
    const int rest = units % columnUnits;
    return rest ? QStringLiteral("%1+%2").arg(column).arg(rest) : QString::number(column);
}

} // namespace

QList<PaperPage> readEpson(const QByteArray &bytes)
{
    QList<PaperPage> pages(1);
    Head head;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    auto byte = [&](qsizetype at) { return at < n ? int(uchar(bytes.at(at))) : -1; };
    auto fault = [&](const QString &what) { pages.last().faults << what; };
    auto strike = [&](QChar c) {
        PaperPage &page = pages.last();
        const int units = head.units();
        const int style = head.style();
        if (!page.texts.isEmpty()) {
            PaperText &last = page.texts.last();
            if (!last.isImage() && last.line == line && last.style == style &&
                last.units == units && last.end() == head.x) {
                last.text += c;
                head.x += units;
                return;
            }
        }
        page.texts.append(PaperText{line, head.x, units, style, QString(c)});
        head.x += units;
    };

    while (i < n) {
        const int c = byte(i++);
        if (c >= 32 && c != 127) {
            strike(QChar(c));
            continue;
        }
        switch (c) {
        case 13: head.x = head.margin; break;
        case 10:
            ++line;
            head.expandedLine = false;
            break;
        case 12:
            pages.append(PaperPage());
            line = 1;
            head.x = head.margin;
            head.expandedLine = false;
            break;
        case 14: head.expandedLine = true; break;
        case 15: head.condensed = true; break;
        case 18: head.condensed = false; break;
        case 20: head.expandedLine = false; break;
        case 27: {
            const int code = byte(i++);
            auto arg = [&] { return byte(i++); };
            switch (code) {
            case '@': head = Head(); break;
            case 'P': head.pitch = 10; break;
            case 'M': head.pitch = 12; break;
            case 'g': head.pitch = 15; break;
            case 15: head.condensed = true; break;
            case 14: head.expandedLine = true; break;
            case 'W': head.expanded = (arg() % 48) == 1; break;
            case 'E': head.bold = true; break;
            case 'F': head.bold = false; break;
            case '4': head.italic = true; break;
            case '5': head.italic = false; break;
            case '-': head.underline = (arg() % 48) == 1; break;
            case '0':
            case '2': break; // line spacing: lines are counted by line feeds
            case '3':
            case 'A': arg(); break;
            case 'C':
                if (arg() == 0)
                    arg(); // page length in inches
                break;
            case 'l': {
                // Set at the start of a line, the margin is where the line starts.
                const bool atStart = head.x == head.margin;
                head.margin = arg() * head.units();
                if (atStart)
                    head.x = head.margin;
                break;
            }
            case '$': {
                const int low = arg();
                head.x = head.margin + 2 * (low + 256 * arg());
                break;
            }
            case '\\': {
                const int low = arg();
                const int step = low + 256 * arg();
                head.x += step >= 32768 ? step - 65536 : step;
                break;
            }
            case 'L': {
                const int low = arg();
                const int dots = low + 256 * arg();
                i += dots;
                PaperText image{line, head.x, 1, -1};
                image.dots = dots;
                pages.last().texts.append(image);
                head.x += dots;
                break;
            }
            default:
                fault(QStringLiteral("ESC %1").arg(code));
            }
            break;
        }
        default:
            fault(QStringLiteral("%1").arg(c));
        }
    }
    if (pages.size() > 1 && pages.last().texts.isEmpty() && pages.last().faults.isEmpty())
        pages.removeLast();
    for (PaperPage &page : pages)
        finish(page);
    return pages;
}

QString paperText(const QList<PaperPage> &pages, int columnUnits)
{
    QString out;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("== página %1 de %2 ==\n").arg(p + 1).arg(pages.size());
        for (const PaperText &run : pages.at(p).texts) {
            const QString where = place(run.x, columnUnits, false) + QStringLiteral("..") +
                                  place(run.end(), columnUnits, true);
            const QString style =
                run.isImage() ? QStringLiteral("img") : QString::number(run.style);
            const QString text =
                run.isImage() ? QStringLiteral("%1 pontos").arg(run.dots) : run.text;
            out += QStringLiteral("%1  %2 %3  %4\n")
                       .arg(run.line, 2, 10, QChar(u'0'))
                       .arg(where, -14)
                       .arg(style, 3)
                       .arg(text);
        }
        for (const QString &fault : pages.at(p).faults)
            out += QStringLiteral("?? código desconhecido: %1\n").arg(fault);
    }
    return out;
}

QList<PaperPage> paperPages(const platform::PrintJob &job)
{
    return readEpson(platform::epsonBytes(job));
}

QString paperText(const platform::PrintJob &job)
{
    const int cpi = job.profile().cpi > 0 ? job.profile().cpi : 12;
    return paperText(paperPages(job), qRound(120.0 / cpi));
}

const platform::PrintJob &previewJob(QDialog *preview)
{
    return *static_cast<platform::PrintPreview *>(preview)->job();
}

RuledPaper splitRules(const QString &paper)
{
    static const QRegularExpression run(QStringLiteral("^(\\d+)  (\\d+)\\S*\\s+\\d+  \\|$"));
    static const QRegularExpression image(QStringLiteral("^(\\d+)  \\S+\\s+img  (\\d+) pontos$"));
    RuledPaper split;
    QString imageLine;
    int imageDots = 0;
    const auto putImage = [&] {
        if (imageDots > 0)
            split.text += QStringLiteral("%1  img  %2 pontos\n").arg(imageLine).arg(imageDots);
        imageDots = 0;
    };
    QMap<int, QList<int>> columns;
    const auto flush = [&] {
        int first = -1, last = -1;
        QList<int> set;
        const auto put = [&] {
            if (first < 0)
                return;
            QStringList numbers;
            for (int c : set)
                numbers << QString::number(c);
            split.bars += (first == last ? QString::number(first)
                                         : QStringLiteral("%1-%2").arg(first).arg(last)) +
                          QStringLiteral(": ") + numbers.join(u' ') + u'\n';
        };
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            if (first >= 0 && it.key() == last + 1 && it.value() == set) {
                last = it.key();
                continue;
            }
            put();
            first = last = it.key();
            set = it.value();
        }
        put();
        columns.clear();
    };
    for (const QString &row : paper.split(u'\n', Qt::SkipEmptyParts)) {
        if (row.startsWith(QStringLiteral("=="))) {
            flush();
            split.bars += row + u'\n';
            split.text += row + u'\n';
            continue;
        }
        const QRegularExpressionMatch picture = image.match(row);
        if (picture.hasMatch()) {
            if (picture.captured(1) != imageLine)
                putImage();
            imageLine = picture.captured(1);
            imageDots += picture.captured(2).toInt();
            continue;
        }
        putImage();
        const QRegularExpressionMatch m = run.match(row);
        if (m.hasMatch())
            columns[m.captured(1).toInt()] << m.captured(2).toInt();
        else
            split.text += row + u'\n';
    }
    putImage();
    flush();
    return split;
}

QString previewedPaper(const std::function<void()> &print)
{
    QString paper;
    dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = paperText(previewJob(d));
        return 0;
    });
    print();
    return paper;
}

namespace {

// Each run of paperText's rows: its line and its letters.
QList<std::pair<QString, QString>> printedRuns(const QString &paper)
{
    static const QRegularExpression run(QStringLiteral("^(\\d+)\\s+\\S+\\s+\\d+  (.*)$"));
    QList<std::pair<QString, QString>> runs;
    for (const QString &row : paper.split(u'\n')) {
        const QRegularExpressionMatch match = run.match(row);
        if (match.hasMatch())
            runs.append({match.captured(1), match.captured(2)});
    }
    return runs;
}

} // namespace

QStringList printedTexts(const QString &paper)
{
    QStringList texts;
    for (const auto &[line, text] : printedRuns(paper))
        texts << text;
    return texts;
}

QStringList printedLines(const QString &paper)
{
    QStringList lines;
    QString current;
    for (const auto &[line, text] : printedRuns(paper)) {
        if (line != current) {
            current = line;
            lines << text;
        } else {
            lines.last() += u'|' + text;
        }
    }
    return lines;
}

} // namespace tests

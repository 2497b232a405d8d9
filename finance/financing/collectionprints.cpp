/*
 * Lays out the payment booklet and the collection letter. printMatrixBooklet writes coupons to a
 * print job by line and column, with printHalf called once for the stub and once for the
 * customer's part. graphicBooklet builds the same booklet as a document of text and line drawings
 * measured in points, and collectionLetter builds its single page the same way. Names and other
 * free texts are shortened to the room they have, so they do not run over the fold, a box or the
 * page edge.
 */
#include "finance/financing/collectionprints.h"

#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

#include <QPageSize>

using namespace Qt::StringLiterals;
namespace Style = platform::Style;
using platform::ReportDrawing;

namespace finance {

namespace {

constexpr int kCouponLines = 16;
constexpr int kFirstCouponLine = 2;
constexpr int kLastFoldLine = 62;
const QString kMoneyMask = u"##,##0.00"_s;

// Page measures are in points, 72 to the inch: inch(0.4) is 28.8.
constexpr double inch(double inches)
{
    return inches * 72;
}

// Asked for in points so that it can be combined with inch().
QSizeF portraitPage()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

ReportDrawing text(const QRectF &rect, const QString &value, int flags, const QFont &font)
{
    ReportDrawing d;
    d.kind = ReportDrawing::Kind::Text;
    d.rect = rect;
    d.text = value;
    d.flags = flags;
    d.font = font;
    return d;
}

// The rectangle only carries the two end points: its top left is the start and its bottom right
// the end, so a horizontal line has height 0.
ReportDrawing line(QPointF from, QPointF to, Qt::PenStyle style)
{
    ReportDrawing d;
    d.kind = ReportDrawing::Kind::Line;
    d.rect = QRectF(from, to);
    d.penStyle = style;
    return d;
}

// One half of a coupon: the items at their columns, the stub's or the customer's;
// the room of the trade name and of the customer's name, and the payment day's
// blank, which on the stub ends before "Vl.Pag.:".
struct HalfColumns
{
    int name, label, value, label2, value2, date, paid, boxRight;
    int nameRoom, customerRoom;
    QString payDay;
};

// Prints one half of a coupon, with rows counted from the coupon's first line "at" and columns
// taken from h. Both halves share the rows, so a row moved here moves on both sides of the fold.
// The last row is at + 14, which leaves the dotted line at at + 16 clear.
void printHalf(platform::PrintJob &job, int at, const BookletCoupon &c, const QString &tradeName,
               const HalfColumns &h, bool boldDate)
{
    const int bold = Style::Cpi12 | Style::Bold;
    // The order and the parcel end a blank before the second caption of
    // their line; the value and the due date before the half's right edge
    // (the box's).
    const int beforeCaption = h.label2 - h.value - 1;
    // For the stub, label2 23 and value 12 make beforeCaption 23 - 12 - 1 = 10: the text fills
    // columns 12 to 21 and column 22 stays blank.
    job.field(at + 2, h.name, h.nameRoom, tradeName, Style::Expanded);
    job.frame(at + 4, h.name - 1, at + 6, h.boxRight);
    job.text(at + 5, h.label, u"Cliente:"_s, Style::Cpi12);
    job.field(at + 5, h.value, h.customerRoom, c.cliente, bold);
    job.text(at + 8, h.label, u"Pedido.:"_s, Style::Cpi12);
    job.field(at + 8, h.value, beforeCaption, QString::number(c.numped), bold);
    job.text(at + 8, h.label2, u"Valor..:"_s, Style::Cpi12);
    // The + 1 counts both end columns: 47 - 32 + 1 gives the stub 16 columns, 95 - 83 + 1 gives
    // the customer's part 13.
    const int valueRoom = h.boxRight - h.value2 + 1;
    job.figure(at + 8, h.value2, valueRoom, kMoneyMask, c.vlliq, bold);
    job.text(at + 11, h.label, u"Parcela:"_s, Style::Cpi12);
    job.field(at + 11, h.value, beforeCaption, c.parcela, bold);
    job.text(at + 11, h.label2, u"Vencim.:"_s, Style::Cpi12);
    job.field(at + 11, h.date, h.boxRight - h.date + 1, platform::DateToStr(c.dtvencimento),
              boldDate ? bold : Style::Cpi12);
    job.text(at + 14, h.label, u"Pagamen:"_s, bold);
    job.text(at + 14, h.value, h.payDay, Style::Cpi12);
    job.text(at + 14, h.label2, u"Vl.Pag.:"_s, bold);
    job.text(at + 14, h.paid, u"R$_____________"_s, Style::Cpi12);
}

} // namespace

void printMatrixBooklet(platform::PrintJob &job, const QList<BookletCoupon> &coupons,
                        const QString &tradeName)
{
    // The fold between the stub and the customer's part, on every page.
    job.onNewPage([&job](int) {
        for (int l = kFirstCouponLine; l <= kLastFoldLine; ++l)
            job.text(l, 48, u":"_s);
    });
    job.open();
    const QString dots(80, QLatin1Char('.'));
    int at = kFirstCouponLine;
    for (const BookletCoupon &c : coupons) {
        if (at >= kLastFoldLine) {
            job.newPage();
            at = kFirstCouponLine;
        }
        job.text(at, 1, dots, Style::Cpi10);
        // Each text stops short of the fold, the box or the page's edge: the
        // trade name (expanded, 2.4 columns a letter), the name within its box.
        printHalf(job, at, c, tradeName, {3, 3, 12, 23, 32, 35, 32, 47, 18, 35, u"__/__/____"_s}, true);
        job.text(at + 2, 48, u"|"_s);
        printHalf(job, at, c, tradeName, {50, 50, 59, 73, 83, 85, 82, 95, 19, 36, u"___/___/______"_s},
                  false);
        // The next coupon on the page starts on this same line, so its opening dots fall on these.
        job.text(at + 16, 1, dots, Style::Cpi10);
        at += kCouponLines;
    }
}

// Builds the booklet for a graphic printer, one band per coupon with the same content on both
// sides of the fold. The size of the list is printed as the number of installments, so the caller
// has to pass the whole booklet and not a part of it.
platform::ReportDocument graphicBooklet(const QList<BookletCoupon> &coupons,
                                        const QString &tradeName)
{
    platform::ReportDocument doc;
    doc.title = u"Carnê de mensalidade"_s;
    doc.pageSize = portraitPage();
    const double margin = inch(0.4);
    const double band = inch(2.2);
    const double fold = inch(4.27);
    const double right = doc.pageSize.width() - margin;
    // Only whole bands count: A4 is 842 points high, less 57.6 of margins leaves 784.4, and
    // divided by 158.4 that is 4.95, so 4 coupons a page.
    const int perPage = int((doc.pageSize.height() - 2 * margin) / band);
    const QFont plain = platform::reportFont(9);
    const QFont bold = platform::reportFont(9, true);
    const QString count = QString::number(coupons.size());
    for (int i = 0; i < coupons.size(); ++i) {
        if (i % perPage == 0)
            doc.pages.append(QList<ReportDrawing>());
        // Taken anew for each coupon, because appending a page to the list may move the pages and
        // leave an older reference invalid.
        QList<ReportDrawing> &page = doc.pages.last();
        const BookletCoupon &c = coupons.at(i);
        const double top = margin + (i % perPage) * band;
        // Each pair is the left edge and width of a half. The stub runs from 0.4 to 4.17 inches
        // and the other half from 4.37 to the right margin, so 0.1 inch stays free on both sides
        // of the fold.
        for (const auto &half : {std::pair{margin, fold - margin - inch(0.1)},
                                 std::pair{fold + inch(0.1), right - fold - inch(0.1)}}) {
            const double left = half.first;
            const double width = half.second;
            const double step = inch(0.25);
            double y = top + inch(0.1);
            // The value starts 0.8 inch after the caption. With an empty value the caption has the
            // whole line, which the longer rows use by joining both into one text. The trade name
            // and seven rows of 0.25 inch take 2 of the band's 2.2 inches.
            const auto row = [&](const QString &caption, const QString &value, bool boldValue) {
                page.append(text(QRectF(left, y, width, step), caption,
                                 Qt::AlignLeft | Qt::AlignVCenter, plain));
                if (!value.isEmpty())
                    page.append(text(QRectF(left + inch(0.8), y, width - inch(0.8), step), value,
                                     Qt::AlignLeft | Qt::AlignVCenter, boldValue ? bold : plain));
                y += step;
            };
            page.append(text(QRectF(left, y, width, step), platform::elidedText(tradeName, bold, width),
                             Qt::AlignHCenter | Qt::AlignVCenter, bold));
            y += step;
            row(u"Cliente:"_s, platform::elidedText(c.cliente, bold, width - inch(0.8)), true);
            row(u"Pedido: "_s + QString::number(c.numped), {}, false);
            // The installment, a text, shortened with its "…" where the half
            // ends (a point spare: the pieces are measured apart), the number
            // of installments after it kept whole.
            const QString of = u"/"_s + count;
            const QString caption = u"Parcela: "_s;
            row(caption + platform::elidedText(c.parcela, plain,
                                               width - platform::textWidth(caption + of, plain) - 1) + of,
                {}, false);
            row(u"Valor:"_s, platform::FormatFloat(kMoneyMask, c.vlliq), true);
            row(u"Vencimento: "_s + platform::DateToStr(c.dtvencimento), {}, false);
            row(u"Dt. Pagto: ______/______/_________ "_s, {}, false);
            row(u"Vl. Recebido: _____________________"_s, {}, false);
        }
        // The lines to cut along: the fold down the band, and the band's lower edge across the
        // full page width.
        page.append(line({fold, top}, {fold, top + band}, Qt::DotLine));
        page.append(line({0, top + band}, {doc.pageSize.width(), top + band}, Qt::DotLine));
    }
    // An empty list still gives one blank page, so the document has a page in any case.
    if (doc.pages.isEmpty())
        doc.pages.append(QList<ReportDrawing>());
    return doc;
}

// Gives the city as it came, then the day in two digits, the month name in capitals and the year
// in four digits; day 5 becomes "05". The city is joined outside the pattern, so a "%" in it is
// not taken for a placeholder.
QString collectionLetterDate(const QString &city, QDate date)
{
    return city + u", "_s +
           u"%1 DE %2 DE %3"_s.arg(date.day(), 2, 10, QLatin1Char('0'))
               .arg(platform::MonthName(date.month()).toUpper())
               .arg(date.year(), 4, 10, QLatin1Char('0'));
}

platform::ReportDocument collectionLetter(const CollectionLetter &l)
{
    platform::ReportDocument doc;
    doc.title = u"Carta de Cobrança"_s;
    doc.pageSize = portraitPage();
    const double width = doc.pageSize.width();
    const double end = inch(7.84);
    const int justified = Qt::AlignJustify | Qt::AlignTop | Qt::TextWordWrap;
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    QList<ReportDrawing> page;
    page.append(text(QRectF(inch(0.38), inch(2.63), end - inch(0.38), inch(0.25)), l.data,
                     Qt::AlignRight | Qt::AlignTop, platform::reportFont(10)));
    // The name stays on the paragraph's first line, the footer's lines on the page.
    const QString greeting = u"               Senhor(a) "_s;
    const QFont letterFont = platform::reportFont(11);
    // The width left for the name once the indented greeting and the closing comma are measured in
    // the same font. Changing the greeting or the font in only one place would let the name wrap.
    const double nameRoom = end - inch(0.38) - platform::textWidth(greeting + u","_s, letterFont);
    page.append(text(QRectF(inch(0.38), inch(3.51), end - inch(0.38), inch(0.8)),
                     greeting + platform::elidedText(l.cliente, letterFont, nameRoom) + u","_s, justified,
                     letterFont));
    page.append(text(QRectF(inch(0.42), inch(4.42), end - inch(0.42), inch(1.0)),
                     u"Nosso controle de pagamentos acusa débito(s) vencido(s), motivo pelo qual "
                     "solicitamos o comparecimento de V.Sa. para sua imediata regularização."_s,
                     justified, platform::reportFont(11)));
    page.append(text(QRectF(inch(0.42), inch(5.53), end - inch(0.42), inch(1.0)),
                     u"               Caso V.Sa. já tenha efetuado o pagamento até a data da "
                     "entrega da presente carta, favor desconsiderar esta correspondência."_s,
                     justified, platform::reportFont(11)));
    // Footer lines are centred on the full page width but shortened to leave 0.38 inch at each
    // side, so a long address loses its end instead of running off the paper.
    const auto foot = [&](double top, const QString &value, bool bold) {
        const QFont font = platform::reportFont(9, bold);
        page.append(text(QRectF(0, inch(top), width, inch(0.22)),
                         platform::elidedText(value, font, width - 2 * inch(0.38)), centred, font));
    };
    foot(10.12, l.empresa, true);
    foot(10.35, u"CNPJ: "_s + l.cnpj, false);
    foot(10.57, l.endereco + u" - "_s + l.bairro + u" - "_s + l.cidade + u" - CEP: "_s + l.cep,
         false);
    foot(10.80, l.email, false);
    doc.pages.append(page);
    return doc;
}

} // namespace finance

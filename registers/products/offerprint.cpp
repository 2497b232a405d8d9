#include "registers/products/offerprint.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"

using namespace platform;

namespace offerprint {

namespace {

struct GroupColumns
{
    const char *offerPrice;
    const char *suggestion;
    const char *offer;
    const char *references;
};

constexpr auto kAccessoryReferences = "(left(Referencia, 2) = 'AC' or left(Referencia, 2) = 'DV')";
constexpr auto kPieceReferences = "(left(Referencia, 2) <> 'AC' and left(Referencia, 2) <> 'DV')";

GroupColumns columnsOf(Group group)
{
    switch (group) {
    case Group::Gross: return {"PRBRUTO", "VlSugeridoBR", "OfertaBruto", kPieceReferences};
    case Group::Plated: return {"punit", "sugindice", "OfertaFolheado", kPieceReferences};
    case Group::Kit: return {"VlKit", "VlSugVendaKit", "OfertaKit", kPieceReferences};
    case Group::Accessory: break;
    }
    return {"punit", "VlSugeridoPR", "OfertaAcessorio", kAccessoryReferences};
}

// Every text is fixed by the program: the group chooses among them.
constexpr auto kList = R"(
select codprod, Referencia, descricao, %1 pOferta, %2 pSugestao
from cadprod
where %3
  and %4
  and foradelinha = 'N'
  and excluido = 'N'
order by Referencia, descricao)";

const QString kMoney = QStringLiteral("##,##0.00");

// A price padded on the left to ten characters, ending at its column; one of
// millions takes twelve, up to what stands left of it.
Cell price(const char *field, int column, int room)
{
    const QString name = QString::fromLatin1(field);
    return {.column = column, .align = Align::Right,
            .value = [name](const PrintContext &c) {
                return QVariant(FormatFloat(kMoney, c.money(name)).rightJustified(10));
            },
            .room = room, .figure = true};
}

} // namespace

QString title(Group group)
{
    switch (group) {
    case Group::Gross: return QStringLiteral("BRUTOS");
    case Group::Plated: return QStringLiteral("FOLHEADO");
    case Group::Kit: return QStringLiteral("KIT");
    case Group::Accessory: break;
    }
    return QStringLiteral("ACESSÓRIOS");
}

QString listSql(Group group, bool audit)
{
    const GroupColumns g = columnsOf(group);
    const QString offer = QString::fromLatin1(g.offer);
    const QString offerPrice = QString::fromLatin1(g.offerPrice);
    const QString chosen =
        audit ? QStringLiteral("%1 = 'N' and %2 <> %3")
                    .arg(offer, offerPrice, QString::fromLatin1(g.suggestion))
              : QStringLiteral("%1 = 'S'").arg(offer);
    return QString::fromLatin1(kList).arg(offerPrice, QString::fromLatin1(g.suggestion), chosen,
                                          QString::fromLatin1(g.references));
}

void print(QWidget *parent, const QString &title, const ReportRows &rows)
{
    PrintProfile profile;
    profile.title = QStringLiteral("Produtos em Oferta");
    profile.lines = 88;
    profile.columns = 96;
    profile.cpi = 12;
    profile.linesPerInch = 8;
    Listing listing;
    listing.bodyFirst = 6;
    listing.bodyLast = 88;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .text = printableText(title)},
        {.line = 1, .column = 96, .align = Align::Right,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 2, .column = 96, .align = Align::Right,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Impresso em.: ") + DateToStr(c.now.date()) + u' '
                             + c.now.time().toString(QStringLiteral("HH:mm:ss")));
         }},
        {.line = 3, .column = 96, .align = Align::Right,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Página......: %1 de &page&").arg(c.page));
         }},
        {.line = 4, .column = 1, .text = QStringLiteral("REFERENCIA")},
        {.line = 4, .column = 15, .text = printableText(QStringLiteral("DESCRICÃO"))},
        {.line = 4, .column = 80, .align = Align::Right,
         .text = printableText(QStringLiteral("SUGESTÃO"))},
        {.line = 4, .column = 96, .align = Align::Right, .text = QStringLiteral("OFERTA")},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    listing.detail.cells = {
        // The reference up to the description, a blank between: a code is
        // never cut, so one longer than the 13 letters it has there at 12
        // cpi prints condensed, as a figure does. The first 70 letters of the
        // description condensed (17 cpi) from column 15: at 12 cpi they would
        // run over the suggested price's twelve letters ending at 80, which
        // they stop short of condensed, a blank between.
        {.column = 1, .field = QStringLiteral("Referencia"), .room = 13, .figure = true},
        {.column = 15, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(printableText(c.text(QStringLiteral("descricao")).left(70)));
         }, .room = 77},
        price("pSugestao", 80, 12),
        price("pOferta", 96, 15),
    };
    listing.total.cells = {{.column = 1, .text = SeparatorLine}};
    PrintJob job(profile);
    printListing(job, listing, rows);
    job.close(parent);
}

} // namespace offerprint

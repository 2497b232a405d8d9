/*
 * Lists the orders that still have open titles of a species of type CN, one row per order and
 * customer, and prints the coupons of the highlighted row in one of two layouts. Both commands go
 * through askCoupons(), which puts the question and then reads the coupons from the database, and
 * both pass them on with the company's trade name. When it gives nullopt the command ends and
 * nothing is printed.
 */
#include "finance/financing/tfrmemissaopromissoria.h"

#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/print/printjob.h"

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Icon;

namespace {

// Orders with open installments of a booklet species, by customer name.
constexpr auto kOrders = R"(
select cr.numped, c.codcli, c.cliente, count(*) as qtparc, sum(cr.vlliq) as valor
from contasreceber cr
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
where cr.dtquitacao is null
  and m.tipo = 'CN'
  and (:texto = '%' or c.cliente like :texto)
group by cr.numped, c.codcli, c.cliente
order by c.cliente, cr.numped)";
// The coupons of the listed row: its order and its customer, since the titles
// typed by hand all carry order 0.
constexpr auto kCoupons = R"(
select cr.numped, cr.parcela, cr.vlliq, cr.vltotal, c.cliente, cr.dtvencimento
from contasreceber cr
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
where cr.dtquitacao is null
  and m.tipo = 'CN'
  and cr.numped = :numped
  and cr.codcli = :codcli
order by cr.dtvencimento, cr.codrec)";
// With several companies registered, the one with the lowest code gives the name on the coupons.
constexpr auto kCompany = "select fantasia from cadempresa order by codempresa limit 1";

CustomerListWindow::Setup setup()
{
    return {"frmEmissaoPromissoria",
            u"Emissão de Promisórias"_s,
            QSize(640, 420),
            "qryLista",
            QString::fromLatin1(kOrders),
            {gridColumn(u"numped"_s, u"Pedido"_s, 70), gridColumn(u"codcli"_s, u"Código"_s, 60),
             gridColumn(u"cliente"_s, u"Cliente"_s, 300),
             gridColumn(u"qtparc"_s, u"Qt. Parc"_s, 70),
             gridColumn(u"valor"_s, u"Valor"_s, 100, u"##,##0.00"_s)}};
}

} // namespace

TfrmEmissaoPromissoria::TfrmEmissaoPromissoria(QWidget *owner) : CustomerListWindow(owner, setup())
{
    qryLista = list();
    // A row here sums several titles and matches no single stored row; the text handed over states
    // that as the reason.
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryLista->setDisplayFormat(u"valor"_s, u"##,##0.00"_s);
    ImprimirMatricial1 = popupItem(DBGrid1, "ImprimirMatricial1",
                                   u"Imprimir Carnê - Impressora Matricial"_s,
                                   [this] { ImprimirMatricial1Click(); });
    ImprimirJatoTinta1 = popupItem(DBGrid1, "ImprimirJatoTinta1",
                                   u"Imprimir Carnê - Jato de Tinta e Laser"_s,
                                   [this] { ImprimirJatoTinta1Click(); });
}

QString TfrmEmissaoPromissoria::tradeName()
{
    platform::Query company(this);
    company.setSql(QString::fromLatin1(kCompany));
    company.Open();
    return company.FieldByName(u"fantasia"_s).AsString();
}

std::optional<QList<finance::BookletCoupon>> TfrmEmissaoPromissoria::askCoupons()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return std::nullopt;
    if (!platform::Ask(this, u"Deseja imprimir este carnê?"_s, platform::titles::Atencao, platform::Preset::No))
        return std::nullopt;
    // The coupons come from a query of their own, so an installment settled since the list was
    // read is left out: a row that shows 10 prints 8 if two were received meanwhile. If all were
    // received the result is an empty list, not nullopt, and the caller goes on with it.
    platform::Query q(this);
    q.setSql(QString::fromLatin1(kCoupons));
    q.bind(u"numped"_s, qryLista->FieldByName(u"numped"_s).value());
    q.bind(u"codcli"_s, qryLista->FieldByName(u"codcli"_s).value());
    q.Open();
    QList<finance::BookletCoupon> coupons;
    // The braces fill BookletCoupon by position, so these five values must keep the order in which
    // its fields are declared.
    for (q.First(); !q.Eof(); q.Next())
        coupons.append({q.FieldByName(u"numped"_s).AsInteger(), q.FieldByName(u"parcela"_s).AsString(),
                        q.FieldByName(u"vlliq"_s).AsMoney(), q.FieldByName(u"cliente"_s).AsString(),
                        q.FieldByName(u"dtvencimento"_s).AsDate()});
    return coupons;
}

void TfrmEmissaoPromissoria::ImprimirMatricial1Click()
{
    const auto coupons = askCoupons();
    if (!coupons)
        return;
    platform::PrintJob job(platform::PrintProfile{.title = u"Carnê de mensalidade"_s});
    // This layout is written into a print job that has to be closed here, while the graphic one
    // gives an object that is previewed directly.
    finance::printMatrixBooklet(job, *coupons, tradeName());
    job.close(this);
}

void TfrmEmissaoPromissoria::ImprimirJatoTinta1Click()
{
    const auto coupons = askCoupons();
    if (!coupons)
        return;
    finance::graphicBooklet(*coupons, tradeName()).preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmEmissaoPromissoria)

#include "reports/invoices/tfrmmovitensfiscal.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Every item line is a movement of its own: two equal lines of one invoice
// are both listed, so the quantities shown add up to what moved. A year of
// items is a hundred and fifty thousand lines, read again at every letter
// typed: they are read a page at a time (platform::Query::setPaging), in the
// order of the date, the direction ('E' before 'S'), the invoice's number
// (none first), the product and the line. Each half stops after a page.
// %1: how the outgoing items are read. With no text typed every product
// counts: they are read in the list's order from the index that holds it,
// and stop after a page; with a text, the server reads the products that
// start with it first when they are few, and then sorts their lines.
constexpr auto kMovement = R"sql(
(select i.dtsaida data, i.codprod, p.descricao, i.und, i.qtsaida qt, 'S' tipo, i.numnota nota, i.numsaidas linha
 %1
 where p.descricao like :descricao
   and n.dtcancel is null
   and i.dtsaida between :d1 and :d2
   and %2
 order by i.dtsaida, i.numnota, i.codprod, i.numsaidas
 limit :linhas)
union all
(select e.dtentrada data, i.codprod, p.descricao, i.und, i.qtent qt, 'E' tipo, i.numnota nota, i.codent linha
 from nfentradasitens i
 join cadprod p on p.codprod = i.codprod
 join nfentradas e on e.numtransent = i.numtransent
 where p.descricao like :descricao
   and e.dtentrada between :d1 and :d2
   and e.QtItens is not null
   and %3
 order by e.dtentrada, i.numnota, i.codprod, i.codent
 limit :linhas)
order by data, tipo, nota, codprod, linha
limit :linhas)sql";

// The lines of one direction (`kind`, 'E' or 'S') that come after the last
// line read, `date` and `line` naming that direction's columns.
QString linesAfter(const QString &date, const QString &kind, const QString &line)
{
    return uR"sql((:pagina = 0 or %1 > :apos_data
        or (%1 = :apos_data
            and ('%2' > :apos_tipo
                 or ('%2' = :apos_tipo
                     and (i.numnota > :apos_nota or (:apos_nota is null and i.numnota is not null)
                          or (i.numnota <=> :apos_nota
                              and (i.codprod > :apos_codprod
                                   or (i.codprod = :apos_codprod and %3 > :apos_linha)))))))))sql"_s
        .arg(date, kind, line);
}

constexpr auto kEveryOutgoingItem = R"sql(from nfsaidasitens i force index (ix_nfsaidasitens_movimento)
 straight_join nfsaidas n on n.numtranssaida = i.numtranssaida
 straight_join cadprod p on p.codprod = i.codprod)sql";

constexpr auto kOutgoingItems = R"sql(from nfsaidasitens i
 join cadprod p on p.codprod = i.codprod
 join nfsaidas n on n.numtranssaida = i.numtranssaida)sql";

// A page fills the grid a few times over; the rest is read as it is
// scrolled to.
constexpr int kPageRows = 200;

} // namespace

TfrmMovItensFiscal::TfrmMovItensFiscal(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Movimentação de Itens"_s);
    qryMovimento = dataset(u"qryMovimento"_s);
    qryMovimento->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryMovimento->setPaging(kPageRows, {u"data"_s, u"tipo"_s, u"nota"_s, u"codprod"_s, u"linha"_s});
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(D1, D2) = addPeriod(u"D1"_s, u"D2"_s, PeriodDefault::MonthToDate);
    headerLayout()->addStretch(1);
    auto *prompt = new QLabel(u"Digite a descrição do produto desejado:"_s, Panel2);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    bodyLayout()->insertWidget(0, prompt);
    bodyLayout()->insertWidget(1, Edit1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryMovimento,
                      {gridColumn(u"data"_s, u"Data"_s, 80), gridColumn(u"codprod"_s, u"Código"_s, 70),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 300), gridColumn(u"und"_s, u"UND"_s, 50),
                       gridColumn(u"qt"_s, u"Qtde"_s, 80), gridColumn(u"tipo"_s, u"TP"_s, 40),
                       gridColumn(u"nota"_s, u"Nota"_s, 80)});
    setClientSize(780, 480);
    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit1Change(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    Edit1Change();
}

void TfrmMovItensFiscal::Edit1Change()
{
    const QString text = Edit1->text();
    reopen(qryMovimento,
           QString::fromLatin1(kMovement)
               .arg(QLatin1StringView(text.isEmpty() ? kEveryOutgoingItem : kOutgoingItems),
                    linesAfter(u"i.dtsaida"_s, u"S"_s, u"i.numsaidas"_s),
                    linesAfter(u"e.dtentrada"_s, u"E"_s, u"i.codent"_s)),
           {{u"descricao"_s, likePrefix(text)}, {u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}});
}

TARVELO_REGISTER_WINDOW(TfrmMovItensFiscal)

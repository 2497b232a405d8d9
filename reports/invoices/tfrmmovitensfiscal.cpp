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
// are both listed, so the quantities shown add up to what moved.
constexpr auto kMovement = R"sql(
select i.dtsaida data, i.codprod, p.descricao, i.und, i.qtsaida qt, 'S' tipo, i.numnota nota
from nfsaidasitens i
join cadprod p on p.codprod = i.codprod
join nfsaidas n on n.numtranssaida = i.numtranssaida
where p.descricao like :descricao
  and n.dtcancel is null
  and i.dtsaida between :d1 and :d2
union all
select e.dtentrada data, i.codprod, p.descricao, i.und, i.qtent qt, 'E' tipo, i.numnota nota
from nfentradasitens i
join cadprod p on p.codprod = i.codprod
join nfentradas e on e.numtransent = i.numtransent
where p.descricao like :descricao
  and e.dtentrada between :d1 and :d2
order by data, tipo, nota, codprod)sql";

} // namespace

TfrmMovItensFiscal::TfrmMovItensFiscal(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Movimentação de Itens"_s);
    qryMovimento = dataset(u"qryMovimento"_s);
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
    reopen(qryMovimento, QString::fromLatin1(kMovement),
           {{u"descricao"_s, likePrefix(Edit1->text())}, {u"d1"_s, D1->date()}, {u"d2"_s, D2->date()}});
}

TARVELO_REGISTER_WINDOW(TfrmMovItensFiscal)

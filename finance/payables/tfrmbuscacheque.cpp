#include "finance/payables/tfrmbuscacheque.h"

#include "app/windownames.h"
#include "finance/chequestates.h"
#include "finance/radiogroup.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr auto kCheques = R"(
select contasreceber.codrec, contasreceber.dtvencimento, contasreceber.codcli,
       cadcliente.cliente, contasreceber.vlliq, contasreceber.numcheque, contasreceber.numbanco
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where %1
  and %2 like :texto
order by %2, contasreceber.codrec)";

enum Filter { ByCustomer, ByNumber };

QString chequesBy(int filter)
{
    return QString::fromLatin1(kCheques)
        .arg(finance::chequestate::kSupplierPaymentPick,
             filter == ByCustomer ? QStringLiteral("cadcliente.cliente")
                                  : QStringLiteral("contasreceber.numcheque"));
}

SearchDialog::Setup setup(const QString &objectName, const QString &caption)
{
    SearchDialog::Setup s;
    s.objectName = objectName;
    s.caption = caption;
    s.clientSize = QSize(640, 400);
    s.prompt = QStringLiteral("Digite o Número do Cheque desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryCheques");
    s.sql = chequesBy(ByNumber);
    s.columns = {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód. Cliente"), 75),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
                 gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80,
                            QStringLiteral("##,##0.00")),
                 gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
                 gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 65)};
    s.pickField = QStringLiteral("codrec");
    return s;
}

} // namespace

ChequeSearch::ChequeSearch(QWidget *owner, const QString &objectName, const QString &caption)
    : SearchDialog(owner, setup(objectName, caption))
{
    RadioGroup1 = new RadioGroup("RadioGroup1", QStringLiteral("Filtros:"),
                                 {QStringLiteral("Cliente"), QStringLiteral("Nº Cheque")}, 2, Panel2);
    RadioGroup1->setItemIndex(ByNumber);
    // Above the list: the header's row is the prompt's.
    auto *choice = new QHBoxLayout;
    choice->addWidget(RadioGroup1);
    choice->addStretch(1);
    static_cast<QBoxLayout *>(Panel2->layout())->insertLayout(0, choice);
    connect(RadioGroup1, &RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    FormCreate();
}

void ChequeSearch::RadioGroup1Click()
{
    promptLabel->setText(RadioGroup1->itemIndex() == ByCustomer
                             ? QStringLiteral("Digite o Nome do Cliente desejado:")
                             : QStringLiteral("Digite o Número do Cheque desejado:"));
    search();
}

void ChequeSearch::bindSearch(const QString &text)
{
    query()->setSql(chequesBy(RadioGroup1 ? RadioGroup1->itemIndex() : ByNumber));
    SearchDialog::bindSearch(text);
}

TfrmBuscaCheque::TfrmBuscaCheque(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque"), QStringLiteral("Busca de Cheques"))
{
}

TfrmBuscaCheque2::TfrmBuscaCheque2(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque2"), QStringLiteral("Busca Cheques"))
{
}

TARVELO_REGISTER_WINDOW(TfrmBuscaCheque)
TARVELO_REGISTER_WINDOW(TfrmBuscaCheque2)

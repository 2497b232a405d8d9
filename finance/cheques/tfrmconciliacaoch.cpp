/*
 * Lists the open titles in cheque currencies, filtered by the beginning of the customer's name and
 * by kind, and conciliates the one double-clicked. The constructor builds the controls, lays them
 * out, connects them and then reads the list for the first time. Each change of a filter goes
 * through Edit1Change, which binds both filters again and reopens the query. A conciliation works
 * over the row as the list shows it, and the list is read again afterwards even when the move was
 * refused.
 */
#include "finance/cheques/tfrmconciliacaoch.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cheques/chequemoves.h"
#include "finance/cheques/creamcolumn.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::Button;

namespace {

// :avulso '' takes both kinds.
constexpr auto kOpenCheques = R"(
select r.codcli, c.cliente, r.dtvencimento, r.vlliq, r.codrec, r.numped, r.dtfaturamento,
       r.avulso
from contasreceber r
join cadcliente c on c.codcli = r.codcli
where r.dtquitacao is null
  and r.moeda in (select codmoeda from cadmoeda where tipo = 'CH')
  and c.cliente like :texto
  and (:avulso = '' or r.avulso = :avulso)
order by r.dtvencimento, c.cliente, r.codrec)";

constexpr const char *kKinds[] = {"Avulso", "Não Avulso", "Todos"};
constexpr const char *kKindValues[] = {"S", "N", ""};
constexpr int kAll = 2;

} // namespace

// Edit1Change comes last because it reads the text field and the chosen radio button and opens
// qryCheques, all made by createControls.
TfrmConciliacaoCH::TfrmConciliacaoCH(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmConciliacaoCH"));
    setWindowTitle(QStringLiteral("Conciliação de Cheques"));
    createControls();
    layOut();
    connectHandlers();
    Edit1Change();
}

void TfrmConciliacaoCH::createControls()
{
    // Only prepared here; it is opened by Edit1Change, once its parameters have values.
    qryCheques = dataset(QStringLiteral("qryCheques"), QString::fromLatin1(kOpenCheques));
    qryCheques->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                             QStringLiteral("r"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo CH:"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    tipos = new QButtonGroup(RadioGroup1);
    auto *row = new QHBoxLayout(RadioGroup1);
    row->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < int(std::size(kKinds)); ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(kKinds[i]), RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioGroup1%1").arg(i));
        // The id is the index in kKinds, so checkedId can be used directly on kKindValues.
        tipos->addButton(radio, i);
        row->addWidget(radio);
    }
    // Set before the handlers are connected, so it does not read the list.
    tipos->button(kAll)->setChecked(true);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryCheques, {gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 85),
                     gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 85),
                     gridColumn(QStringLiteral("numped"), QStringLiteral("Nº OS"), 70),
                     gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
                     gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90,
                                QStringLiteral("##,##0.00"))});
    // Counted from zero, column 5 is vlliq. The number has to follow if columns are added before
    // it.
    creamColumn(DBGrid1, 5);
}

void TfrmConciliacaoCH::layOut()
{
    setClientSize(720, 440);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    auto *prompt = new QVBoxLayout;
    prompt->addWidget(new QLabel(QStringLiteral("Digite o nome do cliente desejado:"), Panel1));
    prompt->addWidget(Edit1);
    // The stretch gives the search field the width left over by the filter and the button.
    header->addLayout(prompt, 1);
    header->addWidget(RadioGroup1);
    header->addWidget(btnSair);
    layout::VBox{DBGrid1}.attachTo(Panel2);
}

void TfrmConciliacaoCH::connectHandlers()
{
    // The list is read again at each character typed or removed, and at each click on a kind.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(tipos, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    onClick(btnSair, &TfrmConciliacaoCH::btnSairClick);
}

void TfrmConciliacaoCH::Edit1Change()
{
    // Closed before the new values are bound, then opened with them.
    qryCheques->Close();
    qryCheques->bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()));
    // checkedId is -1 when no button is checked; the lower limit of 0 keeps the index inside the
    // array.
    qryCheques->bind(QStringLiteral("avulso"),
                     QString::fromLatin1(kKindValues[std::max(0, tipos->checkedId())]));
    qryCheques->Open();
}

void TfrmConciliacaoCH::DBGrid1DblClick()
{
    // A double click with no cheque under it ends here, before any question.
    if (!qryCheques->Active() || qryCheques->IsEmpty())
        return;
    // The question comes before the row is taken, and the list is not read in between, so the move
    // is made over the values the user saw.
    if (!platform::Ask(this, QStringLiteral("Conciliar este cheque?"), platform::titles::Atencao))
        return;
    try {
        // As the list shows it: changed at another workstation, it is told
        // and listed again as it now is.
        finance::cheques::conciliate(
            finance::HolderLog::forEveryUser(),
            platform::sql::RowAsRead::of(*qryCheques, QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                                         QStringLiteral("r")));
    } catch (const finance::cheques::MoveRefused &refused) {
        // Only a refused move is told here. Other exceptions go on to the guarded call in
        // connectHandlers, and the list is then not read again.
        platform::MessageBox(this, {.text = refused.refusal().text, .title = platform::titles::Atencao, .icon = refused.refusal().icon});
    }
    // Reads the titles without a settlement date again, so a cheque settled meanwhile, here or
    // elsewhere, leaves the list.
    Edit1Change();
}

void TfrmConciliacaoCH::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmConciliacaoCH)

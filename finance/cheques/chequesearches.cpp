/*
 * Sets up the cheque and bank search dialogs on top of SearchDialog, which receives its SQL, grid
 * columns and pick field in a Setup built before the base is constructed. Cheque searches combine
 * a fixed condition, the pick, with a filter chosen by radio button. A click changes the prompt
 * and runs search(), which rebuilds the SQL from the checked button and m_pick before handing over
 * to the base. The bank searches keep one SQL text throughout. The concrete windows differ in
 * object name, and the bank ones also in caption.
 */
#include "finance/cheques/chequesearches.h"

#include "app/windownames.h"
#include "finance/chequestates.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString kMoney = QStringLiteral("##,##0.00");

// %1 the column matched and ordered by, %2 the conditions of the pick.
constexpr auto kCheques = R"(
select contasreceber.codrec, contasreceber.dtvencimento, contasreceber.codcli,
       cadcliente.cliente, contasreceber.vlliq, contasreceber.numcheque, contasreceber.numbanco
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where %2
  and %1 like :texto
order by %1)";

// A row's index in kFilters is also the id of its radio button, so reordering the rows means
// changing kByNumber too.
struct Filter
{
    const char *caption;
    const char *column;
    const char *prompt;
};
constexpr Filter kFilters[] = {
    {"Cliente", "cadcliente.cliente", "Digite o Nome do Cliente desejado:"},
    {"Nº Cheque", "contasreceber.numcheque", "Digite o Número do Cheque desejado:"},
};
constexpr int kByNumber = 1;

// Filter 0 gives "where <pick> and cadcliente.cliente like :texto order by cadcliente.cliente". A
// pick with a top-level "or" needs its own brackets, because "and" binds tighter. Both arguments
// go in with one arg call, so a %1 inside the pick would stay as it is.
QString chequesSql(int filter, const QString &pick)
{
    return QString::fromLatin1(kCheques).arg(QString::fromLatin1(kFilters[filter].column), pick);
}

SearchDialog::Setup chequeSetup(const QString &objectName, const QString &caption,
                                const QString &pick)
{
    SearchDialog::Setup s;
    s.objectName = objectName;
    s.caption = caption;
    s.clientSize = {640, 400};
    // The prompts and captions hold non-ASCII letters: read as Latin-1, "Nº" would show as "NÂº".
    s.prompt = QString::fromUtf8(kFilters[kByNumber].prompt);
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryCheques");
    s.shownTable = QStringLiteral("contasreceber");
    s.shownKey = QStringLiteral("codrec");
    // Prompt, SQL and the button checked at the start all use kByNumber, so the dialog opens
    // consistent.
    s.sql = chequesSql(kByNumber, pick);
    s.columns = {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                 gridColumn(QStringLiteral("codcli"), QStringLiteral("Cód. Cliente"), 80),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                 gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, kMoney),
                 gridColumn(QStringLiteral("numcheque"), QStringLiteral("Nº Cheque"), 80),
                 gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 70)};
    // codrec is selected by the SQL for the pick although no grid column shows it.
    s.pickField = QStringLiteral("codrec");
    return s;
}

constexpr auto kBanks = R"(
select codbanco, banco
from bancos
where banco like :texto
order by banco)";

SearchDialog::Setup bankSetup(const QString &objectName, const QString &caption)
{
    SearchDialog::Setup s;
    s.objectName = objectName;
    s.caption = caption;
    s.prompt = QStringLiteral("Digite o nome do banco desejado:");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.queryName = QStringLiteral("qryBancos");
    s.shownTable = QStringLiteral("bancos");
    s.shownKey = QStringLiteral("codbanco");
    s.sql = QString::fromLatin1(kBanks);
    s.columns = {
        gridColumn(QStringLiteral("codbanco"), QStringLiteral("Código"), 70, QStringLiteral("000")),
        gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 380)};
    s.pickField = QStringLiteral("codbanco");
    return s;
}

} // namespace

ChequeSearch::ChequeSearch(QWidget *owner, const QString &objectName)
    : ChequeSearch(owner, objectName, QStringLiteral("Procura Cheque"),
                   finance::chequestate::kCustodyOrDepositPick)
{
}

ChequeSearch::ChequeSearch(QWidget *owner, const QString &objectName, const QString &caption,
                           const QString &pick)
    : SearchDialog(owner, chequeSetup(objectName, caption, pick)), m_pick(pick)
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros:"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    filtros = new QButtonGroup(RadioGroup1);
    auto *row = new QHBoxLayout(RadioGroup1);
    row->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < int(std::size(kFilters)); ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(kFilters[i].caption), RadioGroup1);
        radio->setObjectName(QStringLiteral("RadioGroup1%1").arg(i));
        // The explicit id is needed: ids the group assigns itself are negative, from -2 down, and
        // std::max(0, ...) would turn each of them into the customer filter.
        filtros->addButton(radio, i);
        row->addWidget(radio);
    }
    // setChecked does not emit idClicked, so this starts no search.
    filtros->button(kByNumber)->setChecked(true);
    header()->insertWidget(0, RadioGroup1);
    connect(filtros, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    // Comes last because search() reads filtros and m_pick. The object is still a ChequeSearch
    // here, so an override in a derived window would not be reached.
    FormCreate();
}

void ChequeSearch::RadioGroup1Click()
{
    promptLabel->setText(QString::fromUtf8(kFilters[std::max(0, filtros->checkedId())].prompt));
    search();
}

void ChequeSearch::search()
{
    // checkedId() is -1 when no button is checked; the customer filter then applies.
    query()->setSql(chequesSql(std::max(0, filtros->checkedId()), m_pick));
    SearchDialog::search();
}

TfrmBuscaCheque3::TfrmBuscaCheque3(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque3"))
{
}

TfrmBuscaCheque4::TfrmBuscaCheque4(QWidget *owner)
    : ChequeSearch(owner, QStringLiteral("frmBuscaCheque4"))
{
}

TfrmProcBanco::TfrmProcBanco(QWidget *owner)
    : TfrmProcBanco(owner, QStringLiteral("frmProcBanco"), QStringLiteral("Procura Banco"))
{
}

TfrmProcBanco::TfrmProcBanco(QWidget *owner, const QString &objectName, const QString &caption)
    : SearchDialog(owner, bankSetup(objectName, caption))
{
    // Already run for TfrmProcBanco2 as well, whose constructor must not call it again.
    FormCreate();
}

TfrmProcBanco2::TfrmProcBanco2(QWidget *owner)
    : TfrmProcBanco(owner, QStringLiteral("frmProcBanco2"), QStringLiteral("Procurar Banco"))
{
}

TARVELO_REGISTER_WINDOW(TfrmBuscaCheque3)
TARVELO_REGISTER_WINDOW(TfrmBuscaCheque4)
TARVELO_REGISTER_WINDOW(TfrmProcBanco)
TARVELO_REGISTER_WINDOW(TfrmProcBanco2)

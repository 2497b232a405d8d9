/*
 * Lists the own-cheque leaves that have no payment date, for one bank or for all, and opens the
 * launch window on the one picked. prepare must bring the payable's callbacks first; it then runs
 * CheckBox1Click, which also serves the check box, a bank choice and the refresh after a launch.
 * The launched leaf is not kept here: launchedLeaf is asked for it each time, with 0 meaning none.
 * Leaving through Sair calls save only when a leaf has been launched.
 */
#include "finance/payables/tfrmchdisponiveis.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/wayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The leaf launched for the payable and not yet written is no longer offered.
constexpr auto kCheques = R"(
select c.*, b.banco
from cadchequeproprio c
join bancos b on b.codbanco = c.CodBanco
where c.DtPagamento is null
  and (:todos = 1 or c.CodBanco = :codbanco)
  and c.CodCheque <> :lancado
order by b.banco, c.NumCheque)";
// Used for the first fill; the first drop-down replaces it with kBanksWithLeaves for the rest of
// the window's life.
constexpr auto kAllBanks = "select * from bancos order by banco";
// The banks that still have leaves without a payment date.
constexpr auto kBanksWithLeaves = R"(
select *
from bancos
where codbanco in (select distinct c.CodBanco
                   from cadchequeproprio c
                   where c.DtPagamento is null)
order by banco)";

} // namespace

// The banks are read here, but qryCheques stays closed, since its :lancado parameter comes from
// the payment that prepare brings.
TfrmCHDisponiveis::TfrmCHDisponiveis(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCHDisponiveis"));
    setWindowTitle(QStringLiteral("Relação de Cheques Disponíveis"));
    createControls();
    layOut();
    connectHandlers();
    qryBancos->Open();
    fillBanks();
}

void TfrmCHDisponiveis::createControls()
{
    qryBancos = dataset(QStringLiteral("qryBancos"), QString::fromLatin1(kAllBanks));
    qryBancos->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    qryCheques = dataset(QStringLiteral("qryCheques"), QString::fromLatin1(kCheques));
    qryCheques->setShownRows(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"),
                             QStringLiteral("c"));
    DBLookupComboBox1 = new DropDownLookup(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(220);
    // Disabled to match CheckBox1, which starts checked; CheckBox1Click keeps the two opposite
    // from then on.
    DBLookupComboBox1->setEnabled(false);
    DBText5 = label("DBText5", QStringLiteral("TODOS"));
    CheckBox1 = new QCheckBox(QStringLiteral("Listar Todos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryCheques,
                        {gridColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"), 80),
                         gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 220),
                         gridColumn(QStringLiteral("DtEmissaoTalao"),
                                    QStringLiteral("Dt. EmissãoTalão"), 110),
                         gridColumn(QStringLiteral("CodBanco"), QStringLiteral("Cod. Banco"), 70)});
}

void TfrmCHDisponiveis::layOut()
{
    setClientSize(660, 380);
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(new QLabel(QStringLiteral("Selecione o banco do cheque:"), Panel1));
    header->addWidget(DBLookupComboBox1);
    header->addWidget(DBText5);
    header->addWidget(CheckBox1);
    header->addStretch(1);
    header->addWidget(btnSair);
    layout::VBox{DBGrid1}.attachTo(Panel2);
}

void TfrmCHDisponiveis::connectHandlers()
{
    onClick(CheckBox1, &TfrmCHDisponiveis::CheckBox1Click);
    onClick(btnSair, &TfrmCHDisponiveis::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    // open stays false unless the handler finishes, so a failed read of the banks keeps the list
    // closed.
    DBLookupComboBox1->beforeDropDown = [this] {
        bool open = false;
        platform::guarded([&] { open = DBLookupComboBox1DropDown(); });
        return open;
    };
    // activated comes only from a choice made by the user, so refilling the list in fillBanks does
    // not reload the cheques.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { platform::guarded([this] { CheckBox1Click(); }); });
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // Escape goes the way of Sair, so it too saves the payable once a leaf is launched.
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The payment is stored before the reload because CheckBox1Click asks its launchedLeaf which leaf
// to leave out.
void TfrmCHDisponiveis::prepare(const OwnChequePayment &payment)
{
    m_payment = payment;
    CheckBox1Click();
}

void TfrmCHDisponiveis::fillBanks()
{
    DBLookupComboBox1->fill(*qryBancos, QStringLiteral("codbanco"), QStringLiteral("banco"));
    // As wide as the longest bank name of the list.
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // 220 is the floor: a size hint of 180 gives 220, one of 310 gives 310.
    DBLookupComboBox1->setMinimumWidth(std::max(220, DBLookupComboBox1->sizeHint().width()));
}

// Reads the banks again at each drop-down, so a bank whose last leaf has been paid meanwhile drops
// out.
bool TfrmCHDisponiveis::DBLookupComboBox1DropDown()
{
    qryBancos->Close();
    qryBancos->setSql(QString::fromLatin1(kBanksWithLeaves));
    qryBancos->Open();
    fillBanks();
    return true;
}

void TfrmCHDisponiveis::CheckBox1Click()
{
    const bool all = CheckBox1->isChecked();
    DBLookupComboBox1->setEnabled(!all);
    DBText5->setText(all ? QStringLiteral("TODOS") : DBLookupComboBox1->currentText());
    qryCheques->Close();
    // With 1 the bank condition holds for each row and codbanco is ignored; with 0 and bank 3
    // chosen, only leaves of bank 3 pass.
    qryCheques->bind(QStringLiteral("todos"), all ? 1 : 0);
    qryCheques->bind(QStringLiteral("codbanco"), DBLookupComboBox1->currentData());
    qryCheques->bind(QStringLiteral("lancado"),
                     m_payment.launchedLeaf ? m_payment.launchedLeaf() : qint64(0));
    qryCheques->Open();
}

void TfrmCHDisponiveis::DBGrid1DblClick()
{
    if (!DBGrid1->isEnabled() || !qryCheques->Active() || qryCheques->IsEmpty())
        return;
    // Taken before the launch window opens, to tell a new launch from one made earlier; this
    // relies on OpenWindowWith returning after that window has closed.
    const qint64 before = m_payment.launchedLeaf ? m_payment.launchedLeaf() : 0;
    platform::OpenWindowWith(
        windows::TfrmLancContasPagar, this,
        OwnChequeLaunch{qryCheques->FieldByName(QStringLiteral("CodCheque")).AsInteger(),
                        m_payment});
    CheckBox1Click();
    // One leaf per opening of the list: a leaf launched ends the choice.
    const qint64 after = m_payment.launchedLeaf ? m_payment.launchedLeaf() : 0;
    // From 0 to 17, or from 17 to 18, the grid locks; 17 before and after means the window was
    // left without a new launch, and the choice stays open.
    if (after != 0 && after != before)
        DBGrid1->setEnabled(false);
}

// With a leaf launched, leaving saves and pays the payable; with none it
// leaves the payable as it is, unpaid.
void TfrmCHDisponiveis::btnSairClick()
{
    // save runs before close, so an exception from it leaves this window open with the leaf still
    // launched.
    if (m_payment.launchedLeaf && m_payment.launchedLeaf() != 0 && m_payment.save)
        m_payment.save();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCHDisponiveis)

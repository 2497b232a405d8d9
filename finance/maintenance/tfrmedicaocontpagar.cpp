#include "finance/maintenance/tfrmedicaocontpagar.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/leavewriting.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr auto kPayable = "select * from contaspagar where coddebito = :coddebito";

} // namespace

TfrmEdicaoContPagar::TfrmEdicaoContPagar(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEdicaoContPagar"));
    setWindowTitle(QStringLiteral("Edição de Contas a Pagar"));
    createControls();
    layOut();
    onClick(btnSair, &TfrmEdicaoContPagar::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmEdicaoContPagar::createControls()
{
    tblContasPagar = dataset(QStringLiteral("tblContasPagar"), QString::fromLatin1(kPayable));
    tblContasPagar->setUpdateTable(QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    edtCodFornec = boundEdit("edtCodFornec", tblContasPagar, QStringLiteral("codfornec"));
    const auto date = [this](const char *name, const char *field) {
        auto *e = new platform::DateEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        new platform::EditBinder(e, tblContasPagar, QString::fromLatin1(field));
        return e;
    };
    edtDtLancamento = date("edtDtLancamento", "dtlancamento");
    edtDtVencimento = date("edtDtVencimento", "dtvencimento");
    edtDtPagamento = date("edtDtPagamento", "dtpagamento");
    edtValor = boundEdit("edtValor", tblContasPagar, QStringLiteral("valor"));
    edtVlPago = boundEdit("edtVlPago", tblContasPagar, QStringLiteral("vlpago"));
    for (const char *money : {"valor", "vlpago"})
        tblContasPagar->setDisplayFormat(QString::fromLatin1(money), QStringLiteral("##,##0.00"));
    edtHistorico = boundEdit("edtHistorico", tblContasPagar, QStringLiteral("historico"), 500);
    setCharCase(edtHistorico, CharCase::Upper);
    edtCodConta = boundEdit("edtCodConta", tblContasPagar, QStringLiteral("codconta"));
    for (QLineEdit *e : {edtCodFornec, edtValor, edtVlPago, edtCodConta})
        e->setMaximumWidth(120);
    edtHistorico->setMinimumWidth(420);
}

void TfrmEdicaoContPagar::layOut()
{
    setClientSize(560, 300);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Form{{u"Cód. Fornecedor:", edtCodFornec},
              {u"Dt. Lançamento:", edtDtLancamento},
              {u"Dt. Vencimento:", edtDtVencimento},
              {u"Dt. Pagamento:", edtDtPagamento},
              {u"Valor:", edtValor},
              {u"Vl. Pago:", edtVlPago},
              {u"Histórico", edtHistorico},
              {u"Cod. Conta:", edtCodConta}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmEdicaoContPagar::prepare(const PayableToEdit &payable)
{
    tblContasPagar->Close();
    tblContasPagar->bind(QStringLiteral("coddebito"), payable.coddebito);
    tblContasPagar->Open();
    if (!tblContasPagar->IsEmpty())
        tblContasPagar->Edit();
    m_readAccount = tblContasPagar->IsEmpty() ? QVariant()
                                              : tblContasPagar->FieldByName(QStringLiteral("codconta")).value();
    m_readSupplier = tblContasPagar->IsEmpty() ? QVariant()
                                               : tblContasPagar->FieldByName(QStringLiteral("codfornec")).value();
}

// Paid, a payable reaches the cash book through its account: one changed to
// none, or to a code nobody has, would be money no report shows. An account
// left as it was read is the supervisor's to keep.
bool TfrmEdicaoContPagar::accountRefused()
{
    if (!tblContasPagar->Active() || tblContasPagar->IsEmpty())
        return false;
    const QVariant account = tblContasPagar->FieldByName(QStringLiteral("codconta")).value();
    if (account == m_readAccount)
        return false;
    platform::Query row(nullptr);
    row.setSql(QStringLiteral("select codconta from cadcontagerencial where codconta = :codconta"));
    row.bind(QStringLiteral("codconta"), account.isNull() ? QVariant(0) : account);
    row.Open();
    if (!account.isNull() && account.toLongLong() != 0 && !row.IsEmpty())
        return false;
    platform::Warn(this, QStringLiteral("Por favor, informe uma conta gerencial cadastrada."),
                   platform::titles::Atencao);
    edtCodConta->setFocus();
    return true;
}

// A payable names whom it is owed to: the maintenance list, the open
// payables and the cash flow reach it through its supplier, so one left on
// "0", empty or on a code nobody has is a debt owed to nobody on any screen.
// One owed to an employee instead keeps his code; a supplier left as it was
// read is the supervisor's to keep.
bool TfrmEdicaoContPagar::supplierRefused()
{
    if (!tblContasPagar->Active() || tblContasPagar->IsEmpty())
        return false;
    const QVariant supplier = tblContasPagar->FieldByName(QStringLiteral("codfornec")).value();
    if (supplier == m_readSupplier)
        return false;
    const qint64 code = supplier.isNull() ? 0 : supplier.toLongLong();
    QString refusal;
    if (code == 0) {
        if (tblContasPagar->FieldByName(QStringLiteral("codfunc")).AsInteger() != 0)
            return false;
        refusal = QStringLiteral("Informe em \"Cód. Fornecedor:\" o fornecedor cadastrado a quem esta conta é "
                                 "devida: sem ele ela não aparece em nenhuma lista. Nada foi gravado.");
    } else {
        platform::Query row(nullptr);
        row.setSql(QStringLiteral("select codfornec from cadfornec where codfornec = :codfornec"));
        row.bind(QStringLiteral("codfornec"), code);
        row.Open();
        if (!row.IsEmpty())
            return false;
        refusal = QStringLiteral("O código %1 do campo \"Cód. Fornecedor:\" não está no cadastro de fornecedores: "
                                 "informe um fornecedor cadastrado. Nada foi gravado.")
                      .arg(code);
    }
    platform::Warn(this, refusal, platform::titles::Atencao);
    edtCodFornec->setFocus();
    return true;
}

// Leaving writes what the fields hold; what cannot be written is given up
// only when the user says so.
void TfrmEdicaoContPagar::btnSairClick()
{
    if (supplierRefused() || accountRefused())
        return;
    if (leaving::writeOrAsk(this, {tblContasPagar}) == leaving::Outcome::Stay)
        return;
    tblContasPagar->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmEdicaoContPagar)

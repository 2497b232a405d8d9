/*
 * Takes a voucher from entry to cash payment. The constructor builds the fields, btnNovoClick
 * fills in what the clerk doesn't type, the exit handlers check one field at a time, and
 * btnSalvarClick checks everything again before it posts. The payable is booked by bookCashOut,
 * hung on the table's BeforePost for that one Post. qryFuncionario is shared state: findEmployee
 * opens it for the code in the table, the name label shows its row and the payable's history takes
 * the name from it, so it must match the voucher before a save. A voucher picked in the list is
 * opened to be looked at only.
 */
#include "finance/payroll/tfrminclusaovale.h"

#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/payroll/employeepayments.h"
#include "finance/payroll/voucherreceipt.h"
#include "platform/data/binders.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/print/bands.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// One voucher by its key; openVoucher binds codvale and opens it.
constexpr auto kVoucher = "select * from vale where codvale = :codvale";
// Vouchers not yet settled, the earliest due first.
constexpr auto kList = R"(
select v.codvale, v.codfunc, f.nome, v.dtvale, v.dtvenc, v.valor, v.historico, f.cpf,
       v.dtvenc < current_date atrasado
from cadfunc f
join vale v on v.codfunc = f.codfunc
where f.nome like :texto
  and v.dtpagamento is null
order by v.dtvenc, v.codvale)";
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codfunc";

// One mask for the amount in the grid column, the voucher's table and the list, so a value reads
// alike in all three.
const QString kMoney = QStringLiteral("##,##0.00");
// Used both on leaving the code and on saving, where the code is looked up a second time.
const QString kUnknownEmployee = QStringLiteral(
    "Funcionário inexistentente, por favor, verifique se digitou corretamente o código dele.");
// Describes the window to RegisterWindow: the editable table with its key, the list with its
// columns, and the button names. The keys here must agree with the SQL above, as listAlias "v"
// does with the alias of vale in kList.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmInclusaoVale");
    s.caption = QStringLiteral("Inclusão de Vales");
    s.clientSize = QSize(640, 420);
    s.tableName = QStringLiteral("tblVale");
    s.tableSql = QString::fromLatin1(kVoucher);
    s.updateTable = QStringLiteral("vale");
    s.keyField = QStringLiteral("codvale");
    s.listName = QStringLiteral("qryVale");
    s.listSql = QString::fromLatin1(kList);
    s.listAlias = QStringLiteral("v");
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(QStringLiteral("dtvale"), QStringLiteral("Dt. Vale"), 80),
                     gridColumn(QStringLiteral("dtvenc"), QStringLiteral("Vencimento"), 80),
                     gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90, kMoney),
                     gridColumn(QStringLiteral("codvale"), QStringLiteral("Vale"), 60),
                     gridColumn(QStringLiteral("codfunc"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 220)};
    s.searchEditName = QStringLiteral("Edit1");
    s.searchPrompt = QStringLiteral("Digite o nome do funcionário desejado:");
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.cancelar = {QStringLiteral("btnCancel"), QStringLiteral("Cancelar")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.escCloses = false;
    return s;
}

// Changes only the Base role, the background behind the typed text, on a copy of the widget's
// palette; the other colours stay as they were.
void paint(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Null, empty and spaces-only all count as blank. A zero doesn't: "0" passes here and is stopped
// by the separate amount test in btnSalvarClick.
bool blank(const platform::Field &field)
{
    return field.IsNull() || field.AsString().trimmed().isEmpty();
}

} // namespace

// The order matters: layOutFields and connectFields use the widgets createFields makes, and
// FormCreate runs once they are all in place.
TfrmInclusaoVale::TfrmInclusaoVale(QWidget *owner) : RegisterWindow(owner, setup())
{
    createFields();
    layOutFields();
    connectFields();
    FormCreate();
    showDetails();
}

void TfrmInclusaoVale::createFields()
{
    table()->setDisplayFormat(QStringLiteral("valor"), kMoney);
    list()->setDisplayFormat(QStringLiteral("valor"), kMoney);
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRow(this);

    lblCodVale = dataLabel(QStringLiteral("lblCodVale"), QStringLiteral("codvale"));
    lblDtVale = dataLabel(QStringLiteral("lblDtVale"), QStringLiteral("dtvale"));
    edtCodFunc = dataEdit(QStringLiteral("edtCodFunc"), QStringLiteral("codfunc"), Case::Normal, 11);
    btnBuscaFunc = button("btnBuscaFunc", QStringLiteral("..."));
    btnBuscaFunc->setToolTip(QStringLiteral("Pesquisar Funcionário"));
    lblNome = label("lblNome");
    lblNome->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The label is bound to the employee query, so no handler here writes the name; opening the
    // query on another employee is enough.
    new platform::LabelBinder(lblNome, qryFuncionario, QStringLiteral("nome"));
    edtDtVenc = dataEdit(QStringLiteral("edtDtVenc"), QStringLiteral("dtvenc"), Case::Normal, 10,
                         QStringLiteral("00/00/0000"));
    edtValor = dataEdit(QStringLiteral("edtValor"), QStringLiteral("valor"), Case::Normal, 0);
    memHistorico = boundMemo("memHistorico", table(), QStringLiteral("historico"));
    // boundMemo is not told a parent, so the memo is moved to the details page by hand. It also
    // starts disabled by hand, and setFieldsEnabled switches it from then on.
    memHistorico->setParent(tsDetalhes);
    memHistorico->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(edtCodFunc), static_cast<QWidget *>(edtDtVenc),
                       static_cast<QWidget *>(edtValor), static_cast<QWidget *>(memHistorico)})
        paintWhileFocused(w);

    Edit1 = searchEdit();
    finance::paintPastDue(DBGrid1);
    // With this policy Qt builds the context menu from the actions added to the grid, so addAction
    // below is all the menu needs.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ImprimirVale1 = new QAction(QStringLiteral("Imprimir Vale"), DBGrid1);
    ImprimirVale1->setObjectName(QStringLiteral("ImprimirVale1"));
    DBGrid1->addAction(ImprimirVale1);
}

void TfrmInclusaoVale::layOutFields()
{
    // The code and its search button share one cell of the grid, so they are wrapped in a widget
    // of their own, without margins to keep it in line with the other fields.
    auto *employee = new QWidget(tsDetalhes);
    auto *row = new QHBoxLayout(employee);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edtCodFunc);
    row->addWidget(btnBuscaFunc);
    // The width comes from the button's height, which keeps it nearly square: a height hint of 24
    // gives a width of 30.
    btnBuscaFunc->setFixedWidth(btnBuscaFunc->sizeHint().height() + 6);
    for (QWidget *w : {static_cast<QWidget *>(edtCodFunc), static_cast<QWidget *>(edtDtVenc),
                       static_cast<QWidget *>(edtValor)})
        w->setMaximumWidth(110);
    lblNome->setMinimumWidth(260);
    memHistorico->setMinimumHeight(90);
    place(QStringLiteral("Número do Vale:"), lblCodVale, 0, 0);
    place(QStringLiteral("Dt. Vale:"), lblDtVale, 0, 1);
    place(QStringLiteral("Cod. Funcionário:"), employee, 1, 0);
    place(QStringLiteral("Nome:"), lblNome, 1, 1, 2);
    place(QStringLiteral("Dt. Vencimento:"), edtDtVenc, 2, 0);
    place(QStringLiteral("Valor:"), edtValor, 3, 0);
    place(QStringLiteral("Histórico:"), memHistorico, 4, 0, 3);
    // The memo is several lines tall; its caption is held at the top, beside the first line,
    // instead of halfway down.
    captionOf(memHistorico)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Spare width goes to column 5, to the right of the fields, so they stay together at the left
    // when the window grows.
    detailsGrid()->setColumnStretch(5, 1);
}

void TfrmInclusaoVale::connectFields()
{
    onExit(edtCodFunc, [this] { edtCodFuncExit(); });
    onExit(edtDtVenc, [this] { edtDtVencExit(); });
    onExit(edtValor, [this] { edtValorExit(); });
    onExit(memHistorico, [this] { memHistoricoExit(); });
    onClick(btnBuscaFunc, &TfrmInclusaoVale::btnBuscaFuncClick);
    connect(ImprimirVale1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImprimirVale1Click(); }); });
}

// Takes the base class's states and turns Alterar off whatever the mode, so also in Mode::Picked,
// after a double click on the list.
RegisterWindow::ButtonStates TfrmInclusaoVale::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    s.alterar = false; // a saved voucher is not changed
    return s;
}

// The memo is switched here in addition to what the base class does. The null test covers a call
// made before createFields has created it.
void TfrmInclusaoVale::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    if (memHistorico)
        memHistorico->setEnabled(enabled);
}

// ---------------------------------------------------------------- commands

void TfrmInclusaoVale::btnNovoClick()
{
    // Read before the window turns to entering: a connection lost here leaves
    // it as it was, Novo to be pressed again.
    const QDate today = platform::ServerClock::today(); // shown, never typed
    // Drops the employee of the voucher last shown; otherwise the new voucher would open with that
    // person's name beside an empty code.
    qryFuncionario->Close();
    // Comes before the values are set, as they belong to the new row this call starts.
    RegisterWindow::btnNovoClick();
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("dtvale", today);
    set("codusur", CurrentUserCode.toLongLong());
    set("nomeusur", CurrentLogin);
    set("quitado", QStringLiteral("N"));
}

// Nothing is written before Post. Each failed check returns with the window still in entry and the
// typed values kept, so the clerk can correct and save again; only an answer other than Yes throws
// the entry away. The checks run from what the clerk can mend in the fields to what depends on the
// parameters and the user's cash box.
void TfrmInclusaoVale::btnSalvarClick()
{
    // The checks below read the table's fields, not the widgets, so what is typed has to reach the
    // table first. Input the table did not accept ends the save here.
    commitEdits();
    if (!table()->inputAccepted())
        return;
    if (ask(QStringLiteral("Deseja gravar esse vale?")) != Button::Yes) {
        table()->Cancel();
        backToIdle();
        return;
    }
    // The return type is spelled out to hand back a reference; left to deduction, the lambda would
    // return a copy of the field.
    const auto field = [this](const char *name) -> const platform::Field & {
        return table()->FieldByName(QString::fromLatin1(name));
    };
    // The cyan set here lasts until the field is left with an accepted value or backToIdle paints
    // all four white.
    if (blank(field("codfunc")) || blank(field("dtvenc")) || blank(field("valor")) ||
        blank(field("historico"))) {
        inform(QStringLiteral("Por favor, verifique os campos em destaques e veja se estão "
                              "preenchidos"),
               platform::titles::Atencao, Icon::Warning);
        for (QWidget *w : {static_cast<QWidget *>(edtCodFunc), static_cast<QWidget *>(edtDtVenc),
                           static_cast<QWidget *>(edtValor), static_cast<QWidget *>(memHistorico)})
            paint(w, Qt::cyan);
        edtCodFunc->setFocus();
        return;
    }
    // A code typed and not left, or an amount that pays nothing out, would
    // book a voucher nobody can be charged for.
    if (!findEmployee()) {
        // findEmployee has just read the code from the table again, so this also catches a code
        // changed since the last lookup.
        refuse(edtCodFunc, kUnknownEmployee);
        return;
    }
    // Refuses zero and negative amounts alike: 0,00 and -5,00 both stop here, 0,01 goes on.
    if (field("valor").AsMoney() <= platform::Money()) {
        refuse(edtValor, QStringLiteral("Por favor, informe um valor para o vale"));
        return;
    }
    if (!finance::voucherAccountRegistered(*qryParametros)) {
        inform(finance::voucherAccountMissing(), platform::titles::Atencao, Icon::Warning);
        return;
    }
    // An empty result means there is no cash box to take the money from, and the save stops before
    // anything is posted.
    const std::optional<qint64> cashBox = finance::userCashBoxOrTell(this);
    if (!cashBox)
        return;
    // Paid in the cash species: one naming none writes nothing.
    if (!finance::parameterSpeciesOrTell(this, finance::parameterNow(*qryParametros, "moedadinheiro"),
                                         finance::kCashSpeciesField))
        return;
    // The voucher is kept on the account its payable is booked on.
    table()->FieldByName(QStringLiteral("codconta")).setValue(finance::parameterNow(*qryParametros, "contavale"));
    // The cash box is copied into the hook, which runs inside Post. The hook is cleared before the
    // result is looked at, so it is gone after a Post that returned false too; left in place, it
    // would book money again on the next Post of this table.
    table()->BeforePost = [this, box = *cashBox](platform::Query &voucher) { return bookCashOut(voucher, box); };
    const bool posted = table()->Post();
    table()->BeforePost = nullptr;
    if (!posted)
        return;
    inform(QStringLiteral("Vale gravado com sucesso!"), platform::titles::Atencao, Icon::Information);
    // The list holds vouchers without a payment date, so it is read again for the new one to
    // appear.
    refreshList();
    backToIdle();
}

// The money the voucher takes out of the user's cash box, paid on the day.
bool TfrmInclusaoVale::bookCashOut(platform::Query &voucher, qint64 cashBox)
{
    // The employee code and amount come from the row being posted, but the name comes from
    // qryFuncionario, which btnSalvarClick has opened for the same code through findEmployee. The
    // account is the same parameter, contavale, that was put into the voucher's codconta, so
    // voucher and payable agree.
    finance::bookPaidToEmployee(
        {.codfunc = voucher.FieldByName(QStringLiteral("codfunc")).value(),
         .valor = voucher.FieldByName(QStringLiteral("valor")).AsMoney(),
         .moeda = finance::parameterNow(*qryParametros, "moedadinheiro"),
         .historico = finance::voucherHistory(
             qryFuncionario->FieldByName(QStringLiteral("nome")).AsString()),
         .codconta = finance::parameterNow(*qryParametros, "contavale"),
         .codbanco = cashBox});
    return true;
}

// Drops the entry without asking; the confirmation exists only on saving.
void TfrmInclusaoVale::btnCancelarClick()
{
    table()->Cancel();
    backToIdle();
}

// The common way out of entry, after a save, a cancel or a declined confirmation. Painting the
// fields white removes the cyan that a failed check may have left.
void TfrmInclusaoVale::backToIdle()
{
    setMode(Mode::Browsing);
    showDetails();
    for (QWidget *w : {static_cast<QWidget *>(edtCodFunc), static_cast<QWidget *>(edtDtVenc),
                       static_cast<QWidget *>(edtValor), static_cast<QWidget *>(memHistorico)})
        paint(w, Qt::white);
}

// Ignored while a voucher is being entered, so a double click can't replace what is typed. The
// voucher must be opened before findEmployee, which reads codfunc from it.
void TfrmInclusaoVale::DBGrid1DblClick()
{
    if (isEditing() || !list()->Active() || list()->IsEmpty())
        return;
    openVoucher(list()->FieldByName(QStringLiteral("codvale")).value());
    findEmployee();
    showDetails();
    setMode(Mode::Picked);
}

// Closed first, so that the query runs again with the new key.
void TfrmInclusaoVale::openVoucher(const QVariant &codvale)
{
    table()->Close();
    table()->bind(QStringLiteral("codvale"), codvale);
    table()->Open();
}

// The picked code goes through the same exit handler as a typed one, so the employee is looked up
// and the name shown at once.
void TfrmInclusaoVale::btnBuscaFuncClick()
{
    openSearch(windows::TfrmPesquisaFuncionarioVale, edtCodFunc, [this] { edtCodFuncExit(); });
}

// Prints the list's current row, not the voucher open in the details. That is why kList also
// selects historico and cpf, which no grid column shows: the receipt needs them.
void TfrmInclusaoVale::ImprimirVale1Click()
{
    if (!list()->Active() || list()->IsEmpty())
        return;
    const platform::QueryRows rows(*list());
    platform::PrintJob job(finance::voucherReceiptProfile());
    job.open();
    finance::printVoucherReceipt(job, platform::PrintContext(rows, rows.current()));
    job.close(this);
}

// ---------------------------------------------------------------- fields

bool TfrmInclusaoVale::findEmployee()
{
    // Looks up the code held by the table, not the text of the edit. On success the query stays
    // open on the employee, for the label and for bookCashOut. A null code matches no row in SQL,
    // so it gives false like an unknown one.
    qryFuncionario->Close();
    qryFuncionario->bind(QStringLiteral("codfunc"),
                         table()->FieldByName(QStringLiteral("codfunc")).value());
    qryFuncionario->Open();
    return !qryFuncionario->IsEmpty();
}

// The message comes first and the focus after it, so the clerk is back on the field once the box
// is closed.
void TfrmInclusaoVale::refuse(QWidget *field, const QString &text)
{
    inform(text, platform::titles::Atencao, Icon::Warning);
    field->setFocus();
}

// An emptied code also closes the employee query, so the previous employee doesn't stay behind it.
// The field turns white only when the code is found.
void TfrmInclusaoVale::edtCodFuncExit()
{
    if (edtCodFunc->text().trimmed().isEmpty()) {
        qryFuncionario->Close();
        refuse(edtCodFunc, QStringLiteral("Por favor, selecione um funcionário"));
        return;
    }
    if (!findEmployee()) {
        refuse(edtCodFunc, kUnknownEmployee);
        return;
    }
    paint(edtCodFunc, Qt::white);
}

void TfrmInclusaoVale::edtDtVencExit()
{
    if (edtDtVenc->text().trimmed().isEmpty())
        refuse(edtDtVenc, QStringLiteral("Por favor, informe um vencimento"));
    else
        paint(edtDtVenc, Qt::white);
}

// Tests only that something is typed; a zero amount gets past here and is refused on saving.
void TfrmInclusaoVale::edtValorExit()
{
    if (edtValor->text().trimmed().isEmpty())
        refuse(edtValor, QStringLiteral("Por favor, informe um valor para o vale"));
    else
        paint(edtValor, Qt::white);
}

// Spaces and empty lines alone count as no history, the same rule blank applies on saving.
void TfrmInclusaoVale::memHistoricoExit()
{
    if (memHistorico->toPlainText().trimmed().isEmpty())
        refuse(memHistorico, QStringLiteral("Por favor, digite um histórico"));
    else
        paint(memHistorico, Qt::white);
}

TARVELO_REGISTER_WINDOW(TfrmInclusaoVale)

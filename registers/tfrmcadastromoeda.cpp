/*
 * Edits the payment species kept in cadmoeda, on top of RegisterWindow, which takes its table,
 * list and buttons from setup(). The constructor binds the controls to columns of that table,
 * while two further queries turn the supplier and bank codes of the current row into the names
 * shown beside them. Picking a row and leaving a code field both run these queries. Saving runs
 * them once more and is refused while a code that is neither blank nor 0 finds no row.
 */
#include "registers/tfrmcadastromoeda.h"

#include "app/fieldkit.h"
#include "app/actionlist.h"
#include "app/tfrmpincipal.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "app/windownames.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kTable = "select * from cadmoeda";
// The code is bound to :codfornec before each opening. An empty result is how the exit step and
// the save check recognise an unknown supplier; kBank does the same for banks.
constexpr auto kSupplier = R"(
select *
from cadfornec
where codfornec = :codfornec)";
constexpr auto kBank = R"(
select *
from cadbanco
where codbanco = :codbanco)";

// A free function, because its result is an argument of the base constructor and is needed before
// the window's own members exist. It sets no separate list query, so the columns named in
// listColumns have to come from cadmoeda.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroMoeda");
    s.caption = QStringLiteral("Cadastro de Moedas");
    s.clientSize = QSize(640, 470);
    s.tableName = QStringLiteral("tblMoeda");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadmoeda");
    s.keyField = QStringLiteral("codmoeda");
    s.listColumns = {gridColumn(QStringLiteral("codmoeda"), QStringLiteral("Código"), 60),
                     gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 240),
                     gridColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), 70),
                     gridColumn(QStringLiteral("prazo"), QStringLiteral("Prazo"), 60),
                     gridColumn(QStringLiteral("parcela"), QStringLiteral("Parcela"), 60),
                     gridColumn(QStringLiteral("tipo"), QStringLiteral("Tipo"), 50)};
    s.alterar = {QStringLiteral("btnAlterar"), QStringLiteral("Alterar")};
    s.sair = {QStringLiteral("btnSair"), QStringLiteral("Sair")};
    s.buttonOrder = {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                     QStringLiteral("btnCancelar"), QStringLiteral("btnSalvar"),
                     QStringLiteral("btnSair")};
    s.escCloses = false;
    return s;
}

// Caption first, stored code second: choosing "Sim" stores S. Both the instalment and the debit
// card groups use this list, so a change here reaches two columns.
QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")},
            {QStringLiteral("Não"), QStringLiteral("N")}};
}

} // namespace

// The second text of each pair is what goes into the tipo column. A caption can be reworded
// freely, but a changed code would leave the rows already stored with the old one matching no
// choice.
QList<QPair<QString, QString>> TfrmCadastroMoeda::types()
{
    return {{QStringLiteral("Borderô"), QStringLiteral("BD")},
            {QStringLiteral("Cartão de Crédito"), QStringLiteral("CC")},
            {QStringLiteral("Cheque"), QStringLiteral("CH")},
            {QStringLiteral("Cheque Próprio"), QStringLiteral("CP")},
            {QStringLiteral("Depósito Bancário"), QStringLiteral("DB")},
            {QStringLiteral("Dinheiro"), QStringLiteral("D")},
            {QStringLiteral("Duplicata Simples"), QStringLiteral("DS")},
            {QStringLiteral("Promissória"), QStringLiteral("PR")}};
}

TfrmCadastroMoeda::TfrmCadastroMoeda(QWidget *owner) : RegisterWindow(owner, setup())
{
    // Both lookups are created without a code; showSupplier and showBank bind one before they open
    // them.
    qryFornec = dataset(QStringLiteral("qryFornec"), QString::fromLatin1(kSupplier));
    qryFornec->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBank));
    qryBanco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    lblCodigo = dataLabel(QStringLiteral("lblCodigo"), QStringLiteral("codmoeda"));
    edtMoeda = dataEdit(QStringLiteral("edtMoeda"), QStringLiteral("moeda"), Case::Upper, 50);
    edtTaxa = dataEdit(QStringLiteral("edtTaxa"), QStringLiteral("txadministrativa"), Case::Normal);
    edtTxFixa = dataEdit(QStringLiteral("edtTxFixa"), QStringLiteral("txfixa"), Case::Normal);
    decimalField(edtTaxa, platform::TypedNumber::amount());
    decimalField(edtTxFixa, platform::TypedNumber::amount());
    edstPrazo = dataEdit(QStringLiteral("edstPrazo"), QStringLiteral("prazo"), Case::Normal);
    decimalField(edstPrazo, platform::TypedNumber::count());
    rgParcela = dataRadioGroup(QStringLiteral("rgParcela"), QStringLiteral("Aceita Parcelar:"),
                               QStringLiteral("parcela"), yesNo(), 2);
    rgTipo = dataRadioGroup(QStringLiteral("rgTipo"), QStringLiteral("Tipo:"),
                            QStringLiteral("tipo"), types(), 2);
    edtCodFornec =
        dataEdit(QStringLiteral("edtCodFornec"), QStringLiteral("codfornec"), Case::Normal);
    // These name labels follow the lookup queries, not the edited table, so they are built by hand
    // here instead of through dataLabel. tsDetalhes is their parent and deletes them.
    lblFantasia = new QLabel(tsDetalhes);
    lblFantasia->setObjectName(QStringLiteral("lblFantasia"));
    new platform::LabelBinder(lblFantasia, qryFornec, QStringLiteral("fantasia"));
    lblFornecedor = new QLabel(tsDetalhes);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    new platform::LabelBinder(lblFornecedor, qryFornec, QStringLiteral("fornecedor"));
    edtCodBanco = dataEdit(QStringLiteral("edtCodBanco"), QStringLiteral("codbanco"), Case::Normal);
    lblBanco = new QLabel(tsDetalhes);
    lblBanco->setObjectName(QStringLiteral("lblBanco"));
    new platform::LabelBinder(lblBanco, qryBanco, QStringLiteral("banco"));
    rgDebito = dataRadioGroup(QStringLiteral("rgDebito"), QStringLiteral("Cartão de Dédito:"),
                              QStringLiteral("CartDebito"), yesNo(), 2);
    // The exit steps read the code from the table's field and not from the edit's text, so the
    // typed value must have reached the field by the time they run.
    onExit(edtCodBanco, [this] { edtCodBancoExit(); });
    onExit(edtCodFornec, [this] { edtCodFornecExit(); });

    place(QStringLiteral("Código"), lblCodigo, 0, 0);
    place(QStringLiteral("Descrição:"), edtMoeda, 1, 0, 2);
    place(QStringLiteral("% Taxa Administrativa:"), edtTaxa, 2, 0);
    place(QStringLiteral("Taxa Fixa(R$):"), edtTxFixa, 2, 1);
    place(QStringLiteral("Dias de Prazo:"), edstPrazo, 3, 0);
    place({}, rgParcela, 3, 1);
    place({}, rgTipo, 4, 0, 2);
    place(QStringLiteral("Cód. Fornecedor:"), edtCodFornec, 5, 0);
    place({}, lblFantasia, 5, 1);
    place({}, lblFornecedor, 6, 1);
    place(QStringLiteral("Caixa/Banco de Baixa:"), edtCodBanco, 7, 0);
    place({}, lblBanco, 7, 1);
    place({}, rgDebito, 8, 0);
    // The casts give the list a single element type; labels and line edits mixed in one braced
    // list would not compile.
    for (QWidget *w : {static_cast<QWidget *>(lblCodigo), static_cast<QWidget *>(edtCodFornec),
                       static_cast<QWidget *>(edtCodBanco), static_cast<QWidget *>(edstPrazo)})
        w->setMaximumWidth(90);

    // With this policy Qt builds the context menu from the actions added to the widget. Without a
    // main window there is no action to add, and the page simply gets none.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal)
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadForncedor")));

    // Both calls stay at the end, when the controls, lookups and exit steps they may touch are in
    // place.
    FormCreate();
    showList();
}

// A blank code starts no lookup. A stored 0 is not blank, so it is looked up like any other code.
void TfrmCadastroMoeda::rowPicked()
{
    if (!table()->FieldByName(QStringLiteral("codfornec")).AsString().isEmpty())
        showSupplier();
    if (!table()->FieldByName(QStringLiteral("codbanco")).AsString().isEmpty())
        showBank();
}

// The query is closed first so that opening it again runs the SQL with the newly bound code. The
// two name labels are bound to this query and need no separate update.
void TfrmCadastroMoeda::showSupplier()
{
    qryFornec->Close();
    qryFornec->bind(QStringLiteral("codfornec"),
                    table()->FieldByName(QStringLiteral("codfornec")).value());
    qryFornec->Open();
}

void TfrmCadastroMoeda::showBank()
{
    qryBanco->Close();
    qryBanco->bind(QStringLiteral("codbanco"),
                   table()->FieldByName(QStringLiteral("codbanco")).value());
    qryBanco->Open();
}

void TfrmCadastroMoeda::edtCodBancoExit()
{
    // A blank bank becomes 0 in the row before the lookup, so the query is bound to 0 and not to
    // an empty value.
    if (table()->FieldByName(QStringLiteral("codbanco")).AsString().isEmpty())
        table()->FieldByName(QStringLiteral("codbanco")).setValue(0);
    showBank();
    // The list opens at once, without the question the supplier step asks. Its callback runs this
    // step again, so that the code brought back is looked up too.
    if (qryBanco->IsEmpty())
        openSearch(windows::TfrmProcBanco4, edtCodBanco, [this] { edtCodBancoExit(); });
}

void TfrmCadastroMoeda::edtCodFornecExit()
{
    if (table()->FieldByName(QStringLiteral("codfornec")).AsString().isEmpty())
        table()->FieldByName(QStringLiteral("codfornec")).setValue(0);
    showSupplier();
    // The question is asked only when the lookup came back empty. Answering no leaves the typed
    // code in the field, and validateBeforeSave stops it later unless it is 0.
    if (qryFornec->IsEmpty() &&
        ask(QStringLiteral("Não foi encontrado o fornecedor desejado. Deseja procurar em uma "
                           "lista agora?")) == platform::Button::Yes)
        openSearch(windows::TfrmProcFornecedor2, edtCodFornec, [this] { edtCodFornecExit(); });
}

// A supplier or bank code the field's step did not find is not stored: the
// step's question or list comes again. "0" is a species of no supplier, of
// no bank.
bool TfrmCadastroMoeda::validateBeforeSave()
{
    // Tells whether a column really names somebody: "12" does, while blank, spaces and "0" do not
    // and pass without a query.
    const auto named = [this](const char *column) {
        const QString code = table()->FieldByName(QString::fromLatin1(column)).AsString().trimmed();
        return !code.isEmpty() && code != u"0";
    };
    if (named("codfornec")) {
        showSupplier();
        if (qryFornec->IsEmpty()) {
            // The save is refused even if the user now picks a valid supplier from the list; it
            // has to be asked for again, and the check then starts over. The bank is not examined
            // until the supplier has passed.
            edtCodFornecExit();
            return false;
        }
    }
    if (named("codbanco")) {
        showBank();
        if (qryBanco->IsEmpty()) {
            edtCodBancoExit();
            return false;
        }
    }
    return true;
}

TARVELO_REGISTER_WINDOW(TfrmCadastroMoeda)

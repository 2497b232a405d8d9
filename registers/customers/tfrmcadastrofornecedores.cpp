/*
 * Registers suppliers: one record form over cadfornec, a searchable listing, and a tab with the
 * supplier's payable titles, split into open and settled. A base window supplies the record and
 * listing mechanics from the setup structure, and the overrides here adjust buttons, saving,
 * deleting and searching. Picking a row reloads both title queries for that supplier's code. The
 * m_listFiltered flag joins the search to the button states: a search raises it, and browse(),
 * which ends a save, a cancel or a deletion, lowers it again.
 */
#include "registers/customers/tfrmcadastrofornecedores.h"

#include "platform/dialogs.h"
#include "app/fieldkit.h"
#include "app/windownames.h"
#include "app/maskedtext.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Read with no condition, so the record side covers the whole table while the listing is narrowed
// on its own through kList.
constexpr auto kTable = "select * from cadfornec";
constexpr auto kList = R"(
select *
from cadfornec
where fornecedor like :texto
order by fornecedor)";
// A title is open while dtpagamento is null. The delay counts days from the due date to today: due
// on the 10th and seen on the 15th gives 5, and a title not yet due gives a negative number. The
// joins are inner, so a title whose codconta has no row in cadcontagerencial does not appear.
constexpr auto kOpenTitles = R"(
select p.dtvencimento, p.dtlancamento, datediff(current_date, p.dtvencimento) as atraso, p.valor,
       g.descricao, p.historico
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
join cadcontagerencial g on g.codconta = p.codconta
where p.codfornec = :codfornec and p.dtpagamento is null
order by p.dtvencimento)";
// The complement of the open titles: dtpagamento is filled, and the delay is fixed at the payment
// instead of growing daily. Due on the 10th and paid on the 8th gives -2; paid on the 13th gives
// 3.
constexpr auto kPaidTitles = R"(
select p.dtvencimento, p.dtpagamento, datediff(p.dtpagamento, p.dtvencimento) as atraso, p.valor,
       g.descricao, p.historico
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
join cadcontagerencial g on g.codconta = p.codconta
where p.codfornec = :codfornec and p.dtpagamento is not null
order by p.dtvencimento)";

// A company tax id typed as all zeros stands for "none": the person's CPF stays open.
const QString kZeroCnpj = QStringLiteral("00.000.000/0000-00");

// A free function because its result is handed to the base constructor, at a time when this
// window's own members do not exist yet.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroFornecedores");
    s.caption = QStringLiteral("Cadastro de Fornecedores");
    s.clientSize = QSize(800, 560);
    s.tableName = QStringLiteral("tblForncedor");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadfornec");
    s.keyField = QStringLiteral("codfornec");
    s.listName = QStringLiteral("qryFornec");
    s.listSql = QString::fromLatin1(kList);
    // Goes with the "like :texto" of kList: typing MAR finds MARTINS but not OSMAR.
    s.like = RegisterWindow::Like::Prefix;
    // Field names are plain ASCII, but the captions carry accents and so have to be read as UTF-8;
    // read as Latin-1, "Código" would come out garbled.
    const auto c = [](const char *field, const char *caption, int width) {
        return gridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    s.listColumns = {c("codfornec", "Código", 60),     c("fornecedor", "Fornecedor", 220),
                     c("endereco", "Endereço", 180),   c("bairro", "Bairro", 120),
                     c("uf", "UF", 30),                c("cep", "Cep", 80),
                     c("cgc", "Cnpj", 130),            c("ie", "Inscrição", 100),
                     c("cpf", "Cpf", 100),             c("tel1", "Telefone1", 100),
                     c("tel2", "Telefone2", 100),      c("tel3", "Fax", 100),
                     c("contato", "Contato", 120),     c("telcontato", "Tel.Contato", 100)};
    s.searchEditName = QStringLiteral("edtPesquisa");
    s.searchPrompt = QStringLiteral("Digite o Nome do Forncedor:");
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    return s;
}

// The amounts of the payable titles stand out on a cream background.
constexpr int kValueColumn = 3;

// Changes only how a cell is painted; the value and its formatting stay those of the standard
// delegate.
class CreamColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the whole option from the model, background
        // included; called afterwards, it could overwrite the cream brush.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(0xFF, 0xFB, 0xF0);
    }
};

// Both title grids share this layout and differ only in the second column: the entry date for open
// titles, the payment date for settled ones. The date field passed in must be one the grid's query
// selects. The order matters too: counting from zero, the amount is column 3, the position
// kValueColumn paints, so a column inserted before it means changing that constant.
QList<platform::GridColumn> titleColumns(const QString &dateField, const QString &dateCaption)
{
    return {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
            gridColumn(dateField, dateCaption, 80),
            gridColumn(QStringLiteral("atraso"), QStringLiteral("Atraso"), 50),
            gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80,
                       QStringLiteral("##,##0.00")),
            gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 160),
            gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 200)};
}

// The page becomes the parent of both grid and layout and deletes them with itself, so the
// returned pointer is for use only. The page must not have a layout yet, as Qt refuses a second
// one.
platform::DBGrid *titleGrid(QWidget *page, const char *name, platform::Query *query,
                            const QList<platform::GridColumn> &columns)
{
    auto *grid = new platform::DBGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataset(query, columns);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(grid);
    return grid;
}

} // namespace

// The order of the steps matters. The count label and the title grids must exist before
// FormCreate, since filling the listing writes to the label, and the handlers need the edits that
// declareMainFields creates.
TfrmCadastroFornecedores::TfrmCadastroFornecedores(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    edtPesquisa = searchEdit();
    PageControl1->setTabText(PageControl1->indexOf(tsDetalhes), QStringLiteral("Dados"));
    createListCount();
    declareMainFields();
    createTitlesTab();
    connectHandlers();
    FormCreate();
    PageControl2->setCurrentWidget(tsAberto);
    showDetails();
}

// Builds the line that listSearch fills with the number of rows found. It takes the grid's present
// position in the layout, which pushes the grid one place down.
void TfrmCadastroFornecedores::createListCount()
{
    lblQuantidade = new QLabel(tsListagem);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Quantidade:"), tsListagem));
    count->addWidget(lblQuantidade);
    count->addStretch();
    // Between the search edit and the grid.
    listLayout()->insertLayout(listLayout()->indexOf(DBGrid1), count);
}

void TfrmCadastroFornecedores::declareMainFields()
{
    constexpr auto U = Case::Upper;
    constexpr bool S = true; // beside the field before
    const QList<QPair<QString, QString>> yesNo{{QStringLiteral("Sim"), QStringLiteral("S")},
                                               {QStringLiteral("Não"), QStringLiteral("N")}};
    // Each entry passes the address of a member pointer along with its object name, caption and
    // column. The call fills those pointers, so code that uses the edits has to come after it.
    declareFields({
        {&lblCodigo, "lblCodigo", "Código:", "codfornec"},
        {&edtFornecedor, "edtFornecedor", "Razão Social do Fornecedor:", "fornecedor", 90, U, false, 0, {}, {}, 2},
        {&edtFantasia, "edtFantasia", "Nome Fantasia:", "fantasia", 50, U, false, 0, {}, {}, 2},
        {&edtCnpj, "edtCnpj", "CNPJ:", "cgc", 19, U, false, 0, {}, masks::Cnpj},
        {&edtCpf, "edtCpf", "CPF:", "cpf", 50, U, S, 0, {}, masks::Cpf},
        {&edtIe, "edtIe", "Inscrição Estadual:", "ie", 50},
        {&edtIeSt, "edtIeSt", "Insc. Substituição:", "ie_st", 20, U, S},
        {&edtInscMunicipal, "edtInscMunicipal", "Insc. Municipal:", "insc_municipal", 20},
        {&edtSuframa, "edtSuframa", "SUFRAMA:", "suframa", 9, U, S},
        {&edtCei, "edtCei", "CEI:", "cei", 20},
        {&edtNit, "edtNit", "NIT:", "nit", 20, U, S},
        {&edtEndereco, "edtEndereco", "Endereço:", "endereco", 60},
        {&edtNumero, "edtNumero", "Número:", "numero", 5, U, S},
        {&edtBairro, "edtBairro", "Bairro:", "bairro", 50},
        {&edtCidade, "edtCidade", "Cidade:", "cidade", 30, U, S},
        {&edtUf, "edtUf", "UF", "uf", 2},
        {&edtCep, "edtCep", "CEP:", "cep", 11, U, S, 0, {}, masks::Cep},
        {&edtCodMunicipio, "edtCodMunicipio", "Cód. Municipio:", "codmunicipio", 9},
        {&edtCodPais, "edtCodPais", "Cód. País:", "codpais", 5, U, S},
        {&edtCaixaPostal, "edtCaixaPostal", "Cx. Postal:", "caixapostal", 20},
        {&edtCepCaixaPostal, "edtCepCaixaPostal", "CEP Cx. Postal:", "cep_caixapostal", 20, U, S},
        {&edtTel1, "edtTel1", "Telefone 1", "tel1", 20, U, false, 0, {}, masks::Phone},
        {&edtTel2, "edtTel2", "Telefone 2", "tel2", 20, U, S, 0, {}, masks::Phone},
        {&edtFax, "edtFax", "Fax:", "tel3", 20, U, false, 0, {}, masks::Phone},
        {&edtContato, "edtContato", "Contato:", "contato", 50},
        {&edtTelContato, "edtTelContato", "Tel.Contato:", "telcontato", 20, U, S, 0, {}, masks::Phone},
        {&edtPrazoEntrega, "edtPrazoEntrega", "Prazo de Entrega de Mercadorias:", "diasentregamercadoria", 5},
        {&rgAtivo, "rgAtivo", "Ativo:", "ativo", 2, U, S, 0, yesNo},
        {&edtCodFortes, "edtCodFortes", "Cod. Fortes:", "CodPartFortes", 18},
    });
    for (QLineEdit *e : {edtSuframa, edtPrazoEntrega})
        decimalField(e, platform::TypedNumber::count());
    edtCei->setToolTip(QStringLiteral("Número de Inscrição no Cadastro Específico do INSS"));
}

// Builds the payables tab just before the listing tab. The queries are created first because each
// grid is tied to its dataset as it is built; they get their supplier code later, in loadTitles.
void TfrmCadastroFornecedores::createTitlesTab()
{
    qryAberto = dataset(QStringLiteral("qryAberto"), QString::fromLatin1(kOpenTitles));
    // The alias given here must stay the one contaspagar has in the query text, p in both queries.
    qryAberto->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                            QStringLiteral("p"));
    qryQuitado = dataset(QStringLiteral("qryQuitado"), QString::fromLatin1(kPaidTitles));
    qryQuitado->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                             QStringLiteral("p"));
    tsLancamentos = new QWidget;
    tsLancamentos->setObjectName(QStringLiteral("tsLancamentos"));
    PageControl1->insertTab(PageControl1->indexOf(tsListagem), tsLancamentos,
                            QStringLiteral("Lançamentos"));
    PageControl2 = new QTabWidget(tsLancamentos);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    (new QVBoxLayout(tsLancamentos))->addWidget(PageControl2);
    // Created without a parent; addTab hands the pages over to PageControl2, which then owns them.
    tsAberto = new QWidget;
    tsQuitado = new QWidget;
    PageControl2->addTab(tsAberto, QStringLiteral("Em Aberto"));
    PageControl2->addTab(tsQuitado, QStringLiteral("Quitado"));
    dbgAberto = titleGrid(tsAberto, "dbgAberto", qryAberto,
                          titleColumns(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento")));
    dbgQuitado = titleGrid(tsQuitado, "dbgQuitado", qryQuitado,
                           titleColumns(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")));
    // A view does not take ownership of a column delegate, so each grid gets its own, with the
    // grid as parent to delete it.
    for (auto *grid : {dbgAberto, dbgQuitado})
        grid->setItemDelegateForColumn(kValueColumn, new CreamColumn(grid));
}

void TfrmCadastroFornecedores::connectHandlers()
{
    for (QWidget *w : {edtFornecedor, edtEndereco, edtBairro, edtCidade, edtUf, edtCep, edtCnpj,
                       edtIe, edtCpf, edtContato, edtFantasia})
        paintWhileFocused(w);
    // These checks run when the user leaves the field. The one for the name is also called by
    // validateBeforeSave, so that both places give the same message.
    onExit(edtFornecedor, [this] { edtFornecedorExit(); });
    onExit(edtCnpj, [this] { edtCnpjExit(); });
    onExit(edtCpf, [this] { edtCpfExit(); });
    // Connected after the grid's own sorting, so the listing is already sorted.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { platform::guarded([this] { DBGrid1TitleClick(); }); });
}

void TfrmCadastroFornecedores::FormCreate()
{
    RegisterWindow::FormCreate();
    // The opening filter fills the listing without offering Editar yet.
    browse();
}

// The result depends on the mode and on m_listFiltered, so whoever changes the flag must have the
// buttons worked out again, as listSearch does with refreshButtons.
RegisterWindow::ButtonStates TfrmCadastroFornecedores::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // The filtered listing offers Editar and Cancelar before a supplier is chosen:
    // Editar then takes the row the record is on.
    if ((mode == Mode::Browsing || mode == Mode::Picked) && m_listFiltered)
        s.alterar = s.cancelar = true;
    // Excluir is offered while the row is being edited, which is why answering no to the deletion
    // also has to cancel the edit.
    if (mode == Mode::Editing)
        s.excluir = true;
    return s;
}

// The base runs first because it sets the fields as a group; in the other order it could lock the
// code again.
void TfrmCadastroFornecedores::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // The accounting participant code is never locked.
    edtCodFortes->setEnabled(true);
}

// The count is read after the base has run the search, so it belongs to the new result. The flag
// rises even when nothing was found.
void TfrmCadastroFornecedores::listSearch()
{
    RegisterWindow::listSearch();
    lblQuantidade->setText(QString::number(list()->RecordCount()));
    m_listFiltered = true;
    refreshButtons();
}

// Sorting leaves the current row wherever it was; this moves to the top of the new order. A closed
// listing has no row to go to and is left alone.
void TfrmCadastroFornecedores::DBGrid1TitleClick()
{
    if (list()->Active())
        list()->First();
}

// Returns the window to rest. The flag is lowered before the mode is set, so button states worked
// out from then on no longer count the listing as filtered.
void TfrmCadastroFornecedores::browse()
{
    m_listFiltered = false;
    setMode(Mode::Browsing);
}

void TfrmCadastroFornecedores::btnNovoClick()
{
    // Read again, so that the new row joins what other workstations saved.
    table()->Close();
    RegisterWindow::btnNovoClick();
}

// A table already open is left as it is, because the row it stands on is the one to be edited.
void TfrmCadastroFornecedores::btnAlterarClick()
{
    if (!table()->Active())
        table()->Open();
    RegisterWindow::btnAlterarClick();
}

void TfrmCadastroFornecedores::btnSalvarClick()
{
    // Text still in the edits has to reach the record first: the validation reads the supplier's
    // name from the field, and the post stores the fields, not the edits.
    commitEdits();
    if (!validateBeforeSave())
        return;
    // A failed post keeps the row in editing, to save again or cancel.
    if (!table()->Post())
        return;
    browse();
}

void TfrmCadastroFornecedores::btnCancelarClick()
{
    table()->Cancel();
    browse();
}

void TfrmCadastroFornecedores::newRowDefaults()
{
    table()->FieldByName(QStringLiteral("prazoentrega")).setValue(0);
    // "S" is the stored value behind "Sim" in rgAtivo, so a new supplier starts as active.
    table()->FieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("S"));
    table()->FieldByName(QStringLiteral("codpais")).setValue(1058);
}

// Refuses a name that is empty or only spaces, and fills in a blank delivery time. It can change
// the record, so it must run before the post.
bool TfrmCadastroFornecedores::validateBeforeSave()
{
    if (table()->FieldByName(QStringLiteral("fornecedor")).AsString().trimmed().isEmpty()) {
        // Called for its message and for putting the cursor back in the name field.
        edtFornecedorExit();
        return false;
    }
    // A blank delivery time is stored as 0 instead of being left empty.
    if (edtPrazoEntrega->text().trimmed().isEmpty())
        table()->FieldByName(QStringLiteral("diasentregamercadoria")).setValue(0);
    return true;
}

// Each newly picked supplier starts on the open titles, whichever page was showing for the one
// before.
void TfrmCadastroFornecedores::rowPicked()
{
    PageControl2->setCurrentWidget(tsAberto);
    loadTitles();
}

// Both queries are closed before either is bound again, so neither grid keeps the previous
// supplier's titles while the other is loading. A row without a code yields two empty grids, as an
// SQL comparison with null matches nothing.
void TfrmCadastroFornecedores::loadTitles()
{
    qryAberto->Close();
    qryQuitado->Close();
    const QVariant code = table()->FieldByName(QStringLiteral("codfornec")).value();
    qryAberto->bind(QStringLiteral("codfornec"), code);
    qryAberto->Open();
    qryQuitado->bind(QStringLiteral("codfornec"), code);
    qryQuitado->Open();
}

// Asks first, then deletes only if no other table still uses the supplier's code. Answering no
// drops the pending edit and returns to browsing.
void TfrmCadastroFornecedores::btnExcluirClick()
{
    if (ask(QStringLiteral("Tem certeza de que quer excluir esse fornecedor?")) != platform::Button::Yes) {
        table()->Cancel();
        browse();
        inform(QStringLiteral("Operação abortada com sucesso!"), platform::titles::Atencao, platform::Icon::None);
        return;
    }
    // Money, products, entry invoices, card species and purchase orders still
    // to come keep the supplier's code: deleting it would leave them pointing
    // at nobody (a card species' settlement refuses every title of it).
    const QString held = QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem %1 no "
                                        "código dele.");
    // The text is passed with its %1 still open for the money tables; the entries added below fill
    // it in themselves.
    QList<Reference> references = moneyReferences(QStringLiteral("cadfornec"), held);
    // Each entry names a table, its column holding the supplier's code and the message for a
    // refusal. The last adds a condition: only purchase orders with no DtRecReal count, so a
    // supplier whose orders have all been received is not held back by them.
    references += QList<Reference>{
        {QStringLiteral("cadprod"), QStringLiteral("codfornec"), held.arg(QStringLiteral("produtos"))},
        {QStringLiteral("nfentradas"), QStringLiteral("codfornec"), held.arg(QStringLiteral("notas fiscais"))},
        {QStringLiteral("cadmoeda"), QStringLiteral("codfornec"), held.arg(QStringLiteral("moedas de cartão"))},
        {QStringLiteral("pedidocompra"), QStringLiteral("CodFornec"),
         held.arg(QStringLiteral("pedidos de compra pendentes")), QStringLiteral("and DtRecReal is null")}};
    // When the deletion does not go through, the window stays in its present mode and no success
    // message appears.
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Error))
        return;
    browse();
    inform(QStringLiteral("Fornecedor excluído com sucesso!"), platform::titles::Atencao, platform::Icon::None);
}

void TfrmCadastroFornecedores::edtFornecedorExit()
{
    if (!edtFornecedor->text().trimmed().isEmpty())
        return;
    inform(QStringLiteral("Por favor, digite o nome do fornecedor."), platform::titles::Atencao,
           platform::Icon::Error);
    edtFornecedor->setFocus();
}

// Decides whether the supplier is a company and then checks the number. Any CNPJ with its first
// digits typed closes the CPF field, even before it is found valid; an empty one, or one starting
// with the mask's dot because those digits are blank, leaves CPF open.
void TfrmCadastroFornecedores::edtCnpjExit()
{
    const QString text = edtCnpj->text().trimmed();
    const bool company = !text.isEmpty() && !text.startsWith(u'.') && text != kZeroCnpj;
    edtCpf->setEnabled(!company);
    const DocumentState state = cnpjState(edtCnpj->text());
    // Only an incomplete or wrong number brings the user back; other states, such as a field left
    // empty, pass without a message.
    if (state == DocumentState::Incomplete || state == DocumentState::Wrong) {
        platform::ShowMessage(QStringLiteral("Existe um erro do CNPJ informado"), this);
        edtCnpj->setFocus();
    }
}

// The same check for a person's number, but it has no effect on the CNPJ field: the locking goes
// one way, from CNPJ to CPF.
void TfrmCadastroFornecedores::edtCpfExit()
{
    const DocumentState state = cpfState(edtCpf->text());
    if (state == DocumentState::Incomplete || state == DocumentState::Wrong) {
        platform::ShowMessage(QStringLiteral("Existe um erro do CPF informado"), this);
        edtCpf->setFocus();
    }
}

TARVELO_REGISTER_WINDOW(TfrmCadastroFornecedores)

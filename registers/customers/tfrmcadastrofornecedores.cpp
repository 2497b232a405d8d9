#include "registers/customers/tfrmcadastrofornecedores.h"

#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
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

constexpr auto kTable = "select * from cadfornec";
constexpr auto kList = R"(
select *
from cadfornec
where fornecedor like :texto
order by fornecedor)";
constexpr auto kOpenTitles = R"(
select p.dtvencimento, p.dtlancamento, datediff(:hoje, p.dtvencimento) as atraso, p.valor,
       g.descricao, p.historico
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
join cadcontagerencial g on g.codconta = p.codconta
where p.codfornec = :codfornec and p.dtpagamento is null
order by p.dtvencimento)";
constexpr auto kPaidTitles = R"(
select p.dtvencimento, p.dtpagamento, datediff(p.dtpagamento, p.dtvencimento) as atraso, p.valor,
       g.descricao, p.historico
from contaspagar p
join cadfornec f on f.codfornec = p.codfornec
join cadcontagerencial g on g.codconta = p.codconta
where p.codfornec = :codfornec and p.dtpagamento is not null
order by p.dtvencimento)";

const QString kWarning = QStringLiteral("Atenção");
// A company tax id typed as all zeros stands for "none": the person's CPF stays open.
const QString kZeroCnpj = QStringLiteral("00.000.000/0000-00");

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
    s.like = RegisterWindow::Like::Prefix;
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

class CreamColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(0xFF, 0xFB, 0xF0);
    }
};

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

TfrmCadastroFornecedores::TfrmCadastroFornecedores(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    edtPesquisa = searchEdit();
    PageControl1->setTabText(PageControl1->indexOf(tsDetalhes), QStringLiteral("Dados"));
    lblQuantidade = new QLabel(tsListagem);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Quantidade:"), tsListagem));
    count->addWidget(lblQuantidade);
    count->addStretch();
    // Between the search edit and the grid.
    listLayout()->insertLayout(listLayout()->indexOf(DBGrid1), count);

    const auto edit = [this](const char *name, const char *field, int length,
                             const QString &mask = {}) {
        return dataEdit(QString::fromLatin1(name), QString::fromLatin1(field), Case::Upper,
                        length, mask);
    };
    lblCodigo = dataLabel(QStringLiteral("lblCodigo"), QStringLiteral("codfornec"));
    edtFornecedor = edit("edtFornecedor", "fornecedor", 90);
    edtFantasia = edit("edtFantasia", "fantasia", 50);
    edtCnpj = edit("edtCnpj", "cgc", 19, masks::Cnpj);
    edtCpf = edit("edtCpf", "cpf", 50, masks::Cpf);
    edtIe = edit("edtIe", "ie", 50);
    edtIeSt = edit("edtIeSt", "ie_st", 20);
    edtInscMunicipal = edit("edtInscMunicipal", "insc_municipal", 20);
    edtSuframa = edit("edtSuframa", "suframa", 9);
    edtCei = edit("edtCei", "cei", 20);
    edtCei->setToolTip(QStringLiteral("Número de Inscrição no Cadastro Específico do INSS"));
    edtNit = edit("edtNit", "nit", 20);
    edtEndereco = edit("edtEndereco", "endereco", 60);
    edtNumero = edit("edtNumero", "numero", 5);
    edtBairro = edit("edtBairro", "bairro", 50);
    edtCidade = edit("edtCidade", "cidade", 30);
    edtUf = edit("edtUf", "uf", 2);
    edtCep = edit("edtCep", "cep", 11, masks::Cep);
    edtCodMunicipio = edit("edtCodMunicipio", "codmunicipio", 9);
    edtCodPais = edit("edtCodPais", "codpais", 5);
    edtCaixaPostal = edit("edtCaixaPostal", "caixapostal", 20);
    edtCepCaixaPostal = edit("edtCepCaixaPostal", "cep_caixapostal", 20);
    edtTel1 = edit("edtTel1", "tel1", 20, masks::Phone);
    edtTel2 = edit("edtTel2", "tel2", 20, masks::Phone);
    edtFax = edit("edtFax", "tel3", 20, masks::Phone);
    edtContato = edit("edtContato", "contato", 50);
    edtTelContato = edit("edtTelContato", "telcontato", 20, masks::Phone);
    edtPrazoEntrega = edit("edtPrazoEntrega", "diasentregamercadoria", 5);
    rgAtivo = dataRadioGroup(QStringLiteral("rgAtivo"), QStringLiteral("Ativo:"),
                             QStringLiteral("ativo"),
                             {{QStringLiteral("Sim"), QStringLiteral("S")},
                              {QStringLiteral("Não"), QStringLiteral("N")}},
                             2);
    edtCodFortes = edit("edtCodFortes", "CodPartFortes", 18);

    place(QStringLiteral("Código:"), lblCodigo, 0, 0);
    place(QStringLiteral("Razão Social do Fornecedor:"), edtFornecedor, 1, 0, 3);
    place(QStringLiteral("Nome Fantasia:"), edtFantasia, 2, 0, 3);
    place(QStringLiteral("CNPJ:"), edtCnpj, 3, 0);
    place(QStringLiteral("CPF:"), edtCpf, 3, 1);
    place(QStringLiteral("Inscrição Estadual:"), edtIe, 4, 0);
    place(QStringLiteral("Insc. Substituição:"), edtIeSt, 4, 1);
    place(QStringLiteral("Insc. Municipal:"), edtInscMunicipal, 5, 0);
    place(QStringLiteral("SUFRAMA:"), edtSuframa, 5, 1);
    place(QStringLiteral("CEI:"), edtCei, 6, 0);
    place(QStringLiteral("NIT:"), edtNit, 6, 1);
    place(QStringLiteral("Endereço:"), edtEndereco, 7, 0);
    place(QStringLiteral("Número:"), edtNumero, 7, 1);
    place(QStringLiteral("Bairro:"), edtBairro, 8, 0);
    place(QStringLiteral("Cidade:"), edtCidade, 8, 1);
    place(QStringLiteral("UF"), edtUf, 9, 0);
    place(QStringLiteral("CEP:"), edtCep, 9, 1);
    place(QStringLiteral("Cód. Municipio:"), edtCodMunicipio, 10, 0);
    place(QStringLiteral("Cód. País:"), edtCodPais, 10, 1);
    place(QStringLiteral("Cx. Postal:"), edtCaixaPostal, 11, 0);
    place(QStringLiteral("CEP Cx. Postal:"), edtCepCaixaPostal, 11, 1);
    place(QStringLiteral("Telefone 1"), edtTel1, 12, 0);
    place(QStringLiteral("Telefone 2"), edtTel2, 12, 1);
    place(QStringLiteral("Fax:"), edtFax, 13, 0);
    place(QStringLiteral("Contato:"), edtContato, 14, 0);
    place(QStringLiteral("Tel.Contato:"), edtTelContato, 14, 1);
    place(QStringLiteral("Prazo de Entrega de Mercadorias:"), edtPrazoEntrega, 15, 0);
    place({}, rgAtivo, 15, 1);
    place(QStringLiteral("Cod. Fortes:"), edtCodFortes, 16, 0);

    for (QWidget *w : {edtFornecedor, edtEndereco, edtBairro, edtCidade, edtUf, edtCep, edtCnpj,
                       edtIe, edtCpf, edtContato, edtFantasia})
        paintWhileFocused(w);
    onExit(edtFornecedor, [this] { edtFornecedorExit(); });
    onExit(edtCnpj, [this] { edtCnpjExit(); });
    onExit(edtCpf, [this] { edtCpfExit(); });

    qryAberto = dataset(QStringLiteral("qryAberto"), QString::fromLatin1(kOpenTitles));
    qryQuitado = dataset(QStringLiteral("qryQuitado"), QString::fromLatin1(kPaidTitles));
    tsLancamentos = new QWidget;
    tsLancamentos->setObjectName(QStringLiteral("tsLancamentos"));
    PageControl1->insertTab(PageControl1->indexOf(tsListagem), tsLancamentos,
                            QStringLiteral("Lançamentos"));
    PageControl2 = new QTabWidget(tsLancamentos);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    (new QVBoxLayout(tsLancamentos))->addWidget(PageControl2);
    tsAberto = new QWidget;
    tsQuitado = new QWidget;
    PageControl2->addTab(tsAberto, QStringLiteral("Em Aberto"));
    PageControl2->addTab(tsQuitado, QStringLiteral("Quitado"));
    dbgAberto = titleGrid(tsAberto, "dbgAberto", qryAberto,
                          titleColumns(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento")));
    dbgQuitado = titleGrid(tsQuitado, "dbgQuitado", qryQuitado,
                           titleColumns(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento")));
    for (auto *grid : {dbgAberto, dbgQuitado})
        grid->setItemDelegateForColumn(kValueColumn, new CreamColumn(grid));
    // Connected after the grid's own sorting, so the listing is already sorted.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { platform::guarded([this] { DBGrid1TitleClick(); }); });

    FormCreate();
    PageControl2->setCurrentWidget(tsAberto);
    showDetails();
}

void TfrmCadastroFornecedores::FormCreate()
{
    RegisterWindow::FormCreate();
    // The opening filter fills the listing without offering Editar yet.
    browse();
}

RegisterWindow::ButtonStates TfrmCadastroFornecedores::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // The filtered listing offers Editar and Cancelar before a supplier is chosen:
    // Editar then takes the row the record is on.
    if ((mode == Mode::Browsing || mode == Mode::Picked) && m_listFiltered)
        s.alterar = s.cancelar = true;
    if (mode == Mode::Editing)
        s.excluir = true;
    return s;
}

void TfrmCadastroFornecedores::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // The accounting participant code is never locked.
    edtCodFortes->setEnabled(true);
}

void TfrmCadastroFornecedores::listSearch()
{
    RegisterWindow::listSearch();
    lblQuantidade->setText(QString::number(list()->RecordCount()));
    m_listFiltered = true;
    refreshButtons();
}

void TfrmCadastroFornecedores::DBGrid1TitleClick()
{
    if (list()->Active())
        list()->First();
}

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

void TfrmCadastroFornecedores::btnAlterarClick()
{
    if (!table()->Active())
        table()->Open();
    RegisterWindow::btnAlterarClick();
}

void TfrmCadastroFornecedores::btnSalvarClick()
{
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
    table()->FieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("S"));
    table()->FieldByName(QStringLiteral("codpais")).setValue(1058);
}

bool TfrmCadastroFornecedores::validateBeforeSave()
{
    if (table()->FieldByName(QStringLiteral("fornecedor")).AsString().trimmed().isEmpty()) {
        edtFornecedorExit();
        return false;
    }
    if (edtPrazoEntrega->text().trimmed().isEmpty())
        table()->FieldByName(QStringLiteral("diasentregamercadoria")).setValue(0);
    return true;
}

void TfrmCadastroFornecedores::rowPicked()
{
    PageControl2->setCurrentWidget(tsAberto);
    loadTitles();
}

void TfrmCadastroFornecedores::loadTitles()
{
    qryAberto->Close();
    qryQuitado->Close();
    const QVariant code = table()->FieldByName(QStringLiteral("codfornec")).value();
    qryAberto->bind(QStringLiteral("codfornec"), code);
    qryAberto->bind(QStringLiteral("hoje"), platform::Clock::today());
    qryAberto->Open();
    qryQuitado->bind(QStringLiteral("codfornec"), code);
    qryQuitado->Open();
}

void TfrmCadastroFornecedores::btnExcluirClick()
{
    if (ask(QStringLiteral("Tem certeza de que quer excluir esse fornecedor?")) != platform::Button::Yes) {
        table()->Cancel();
        browse();
        inform(QStringLiteral("Operação abortada com sucesso!"), kWarning, platform::Icon::None);
        return;
    }
    // Payables, products and entry invoices keep the supplier's code: deleting it
    // would leave them pointing at nobody.
    const QList<Reference> references{
        {QStringLiteral("contaspagar"), QStringLiteral("codfornec"),
         QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem contas a pagar "
                        "no código dele.")},
        {QStringLiteral("cadprod"), QStringLiteral("codfornec"),
         QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem produtos no "
                        "código dele.")},
        {QStringLiteral("nfentradas"), QStringLiteral("codfornec"),
         QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem notas fiscais "
                        "no código dele.")}};
    if (!deleteCurrentRow(references, kWarning, platform::Icon::Error))
        return;
    browse();
    inform(QStringLiteral("Fornecedor excluído com sucesso!"), kWarning, platform::Icon::None);
}

void TfrmCadastroFornecedores::edtFornecedorExit()
{
    if (!edtFornecedor->text().trimmed().isEmpty())
        return;
    inform(QStringLiteral("Por favor, digite o nome do fornecedor."), kWarning,
           platform::Icon::Error);
    edtFornecedor->setFocus();
}

void TfrmCadastroFornecedores::edtCnpjExit()
{
    const QString text = edtCnpj->text().trimmed();
    const bool company = !text.isEmpty() && !text.startsWith(u'.') && text != kZeroCnpj;
    edtCpf->setEnabled(!company);
    const DocumentState state = cnpjState(edtCnpj->text());
    if (state == DocumentState::Incomplete || state == DocumentState::Wrong) {
        platform::ShowMessage(QStringLiteral("Existe um erro do CNPJ informado"), this);
        edtCnpj->setFocus();
    }
}

void TfrmCadastroFornecedores::edtCpfExit()
{
    const DocumentState state = cpfState(edtCpf->text());
    if (state == DocumentState::Incomplete || state == DocumentState::Wrong) {
        platform::ShowMessage(QStringLiteral("Existe um erro do CPF informado"), this);
        edtCpf->setFocus();
    }
}

TARVELO_REGISTER_WINDOW(TfrmCadastroFornecedores)
